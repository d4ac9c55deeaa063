#pragma once

#include "framework/core/Singleton.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace nk {

class AnimationClip;

/// The cache of the actors' animation clips. A character's clips live in the folder
/// "Prefabs/Actors/Animator/" + its folder name, a clip per file ("idle.clip.xml",
/// "happy_idle.clip.xml"). The folder name is the character's name with every "Play"
/// and then every "Direct" removed and each "_" turned into "/". All characters are
/// cut-out rigs with the same part names, so most clips are shared: a character's
/// folder holds only the clips it does differently, and a clip it lacks comes from
/// "Prefabs/Actors/Animator/Shared/".
///
/// Each answer, found or not, is cached under the character and the entry name
/// (prefix + clip name), so a miss is looked up once and stays a miss; misses are silent.
class AnimationManager final : public Singleton<AnimationManager> {
public:
    using ClipRef = std::shared_ptr<const AnimationClip>;
    static constexpr std::string_view kClipRoot = "Prefabs/Actors/Animator/";
    static constexpr std::string_view kSharedFolder = "Shared";
    static constexpr std::string_view kClipExtension = ".clip.xml";

    /// The moods a clip can be asked for in; the values of the characters' mood.
    enum class Mood : int { Normal = 0, Angry = 1, Happy = 2 };

    /// The clip `prefix` + `animationName` of the character, or null. The look-up: the
    /// character's folder with the prefixed name, then with the plain name, then the
    /// shared folder the same two ways. Empty names give null and cache nothing.
    ClipRef GetAnimation(std::string_view characterName, std::string_view animationName,
                         std::string_view prefix);
    ClipRef GetAnimation(std::string_view characterName, std::string_view animationName) {
        return GetAnimation(characterName, animationName, std::string_view{});
    }
    /// With the prefix of a mood: "happy_", "angry_" or none.
    ClipRef GetAnimation(std::string_view characterName, std::string_view animationName, Mood mood) {
        return GetAnimation(characterName, animationName, MoodPrefix(mood));
    }
    /// Whether the character's cache holds the entry (found or missed); loads nothing.
    bool HasAnimation(std::string_view characterName, std::string_view entryName) const;
    /// Empties the cache; the level's removal calls it.
    void UnloadAnimations() { _animations.clear(); }
    /// Does nothing; the level calls it while it sets up.
    void PreLoadAnimations(std::string_view /*name*/) {}

    static std::string_view MoodPrefix(Mood mood);
    /// The folder name of a character: "Play" and "Direct" removed, "_" as "/".
    static std::string FolderOf(std::string_view characterName);
    /// The asset path of a clip file in a folder.
    static std::string ClipPath(std::string_view folder, std::string_view entryName);

private:
    /// The clip at the path, or null without logging when there is no such file.
    static ClipRef LoadClip(const std::string& path);

    std::map<std::string, std::map<std::string, ClipRef, std::less<>>, std::less<>> _animations;
};

}  // namespace nk
