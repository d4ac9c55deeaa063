/*
 * Finds the motion clip for a character and clip name and remembers the answer per character, null
 * included. GetAnimation takes the folder from FolderOf, tries up to four ClipPath results through
 * LoadClip, and stores the first hit or the final miss. Later requests, and HasAnimation, read
 * that same map until it is cleared.
 */
#include "ui/effects/AnimationManager.h"

#include "engine/motion/AnimationClip.h"
#include "engine/motion/MotionAssets.h"
#include "engine/storage/AssetFolder.h"

#include <filesystem>

namespace nk {

namespace {

// The search resumes at the cut, so a match formed across it stays: removing "Play" from
// "PlPlayay" leaves "Play". `part` must not be empty, or the loop would never end.
void RemoveAll(std::string& text, std::string_view part) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

}  // namespace

std::string_view AnimationManager::MoodPrefix(Mood mood) {
    switch (mood) {
        case Mood::Happy:
            return "happy_";
        case Mood::Angry:
            return "angry_";
        default:
            return {};
    }
}

// "CookPlay_Old" gives "Cook/Old"; matching is case-sensitive.
std::string AnimationManager::FolderOf(std::string_view characterName) {
    std::string folder(characterName);
    RemoveAll(folder, "Play");
    RemoveAll(folder, "Direct");
    for (char& c : folder) {
        if (c == '_')
            c = '/';
    }
    return folder;
}

std::string AnimationManager::ClipPath(std::string_view folder, std::string_view entryName) {
    std::string path(kClipRoot);
    path.append(folder).append("/").append(entryName).append(kClipExtension);
    return path;
}

AnimationManager::ClipRef AnimationManager::LoadClip(const std::string& path) {
    // Misses are expected (most clips are shared), so look before asking the motion
    // cache, which would log each one.
    if (World* world = World::Current()) {
        if (const AssetFolder* folder = world->GetService<const AssetFolder>()) {
            std::optional<std::filesystem::path> file = folder->Resolve(path);
            std::error_code error;
            // The error_code overload keeps a failed check from throwing; it counts as no file.
            if (!file || !std::filesystem::is_regular_file(*file, error))
                return nullptr;
        }
    }
    return MotionAssets::Clip(path);
}

AnimationManager::ClipRef AnimationManager::GetAnimation(std::string_view characterName,
                                                         std::string_view animationName,
                                                         std::string_view prefix) {
    if (characterName.empty() || animationName.empty())
        return nullptr;
    auto& clips = _animations[std::string(characterName)];
    std::string entry = std::string(prefix) + std::string(animationName);
    if (auto found = clips.find(entry); found != clips.end())
        return found->second;

    const std::string folder = FolderOf(characterName);
    ClipRef clip = LoadClip(ClipPath(folder, entry));
    // A character's own plain clip wins over a shared mood clip. Without a prefix both names are
    // equal, so the plain retries are skipped.
    if (!clip && !prefix.empty())
        clip = LoadClip(ClipPath(folder, animationName));
    if (!clip)
        clip = LoadClip(ClipPath(kSharedFolder, entry));
    if (!clip && !prefix.empty())
        clip = LoadClip(ClipPath(kSharedFolder, animationName));
    // The key keeps the prefix even when a plain clip was found, so "happy_idle" and "idle" are
    // separate entries that may hold one clip.
    clips.emplace(std::move(entry), clip);
    return clip;
}

bool AnimationManager::HasAnimation(std::string_view characterName, std::string_view entryName) const {
    auto character = _animations.find(characterName);
    return character != _animations.end() && character->second.contains(entryName);
}

}  // namespace nk
