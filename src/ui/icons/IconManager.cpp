/*
 * Resolves an icon name to a cached sprite, or queues the asking object and loads the picture in a
 * coroutine. LoadSprite checks the name, cancels what the target still waited for, then either
 * answers from the cache or goes through Request, LoadIcon, ReadIcon and Serve. The sprite caches
 * and both waiting queues share one key, the final icon name, so a load finds its targets by name
 * alone. PreloadSprite takes the same reading path but stops once the pair is cached.
 */
#include "ui/icons/IconManager.h"

#include "framework/language/LangManager.h"

#include "engine/base/Log.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/widgets/Image.h"

#include <algorithm>
#include <exception>

namespace nk {

namespace {

constexpr std::string_view kI18n = "i18n";
constexpr std::string_view kPictureExtension = ".png";

SpriteLibrary* Library(const World& world) {
    RenderAssets* assets = world.GetService<RenderAssets>();
    return assets ? &assets->Sprites() : nullptr;
}

/// A sprite over the whole picture of `source`, sharing its texture.
SpriteRef Derive(const SpriteRef& source, const std::string& name, Vec2 pivot, float density) {
    // Copying the sprite lets name, pivot, density and border change without touching the
    // library's own sprite, which both derived sprites start from.
    auto sprite = std::make_shared<Sprite>(*source);
    sprite->name = name;
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = density;
    sprite->border = Vec4(0);
    return sprite;
}

}  // namespace

void IconManager::OnCreate() {
    // The field starts at 100, so without this line icons loaded on demand would get the preload
    // density instead of 75.
    pixelsPerUnit = kOnDemandPixelsPerUnit;
    PATH = std::string(kIconFolder);
    BaseManager<IconManager>::OnCreate();
}

// Searches only the input, never the growing result, so the "i18n" inside each replacement is not
// replaced again. For "i18n/Title_1" and "de-DE", the match at 0 appends "i18n/de-DE", the search
// resumes at 4, and the tail "/Title_1" completes "i18n/de-DE/Title_1".
std::string IconManager::LocalizedName(std::string_view filename, std::string_view culture) {
    const std::string replacement = std::string(kI18n) + "/" + std::string(culture);
    std::string result;
    size_t at = 0;
    while (true) {
        const size_t found = filename.find(kI18n, at);
        if (found == std::string_view::npos)
            break;
        result.append(filename.substr(at, found - at));
        result.append(replacement);
        at = found + kI18n.size();
    }
    result.append(filename.substr(at));
    return result;
}

std::string IconManager::IconAddress(std::string_view name) {
    return PATH + std::string(name) + std::string(kPictureExtension);
}

bool IconManager::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return false;
    // Both slash kinds split segments, and only a whole segment equal to ".." is refused: "a/../b"
    // fails while "a..b" passes. A trailing slash leaves one empty last segment, which the "<=" in
    // the loop condition still admits.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

void IconManager::RunCallbacks(std::vector<Callback>& actions) {
    for (Callback& action : actions) {
        // Calling an empty std::function would throw, so such entries are skipped instead of being
        // logged as failures.
        if (!action)
            continue;
        try {
            action();
        } catch (const std::exception& error) {
            Log::Error("{}", error.what());
        } catch (...) {
            Log::Error("IconManager callback failed");
        }
    }
}

void IconManager::LoadSprite(UiImage* image, std::string_view filename, std::vector<Callback> actions) {
    if (!image)
        return;
    std::string culture = std::string(kDefaultCulture);
    if (const LangManager* lang = LangManager::InstanceIfAny())
        culture = lang->CurrentLanguage();
    const std::string name = LocalizedName(filename, culture);
    // The check follows the culture rewrite so that it covers the culture text too. A refused name
    // returns before anything is dropped or queued: the target's earlier request stays alive and
    // the new callbacks do not run.
    if (!IsSafeName(name)) {
        Log::Error("ICON MANAGER ERROR: refused icon name '{}'", name);
        return;
    }
    // This must come before the cache lookup. Even when the new icon is cached, an older load
    // still waiting for this object would otherwise finish later and replace it.
    DropEarlierRequest(image->GetObject());
    if (auto found = spritesIMG.find(name); found != spritesIMG.end()) {
        image->SetSprite(found->second);
        RunCallbacks(actions);
        return;
    }
    Request(image->GetObject(), name, actions);
}

void IconManager::LoadSprite(SpriteRenderer* renderer, std::string_view filename,
                             std::vector<Callback> actions) {
    if (!renderer)
        return;
    const std::string name(filename);
    if (!IsSafeName(name)) {
        Log::Error("ICON MANAGER ERROR: refused icon name '{}'", name);
        return;
    }
    DropEarlierRequest(renderer->GetObject());
    // World renderers look in their own cache, under the name exactly as given, so a name
    // containing "i18n" has a different key here than in the UI overload.
    if (auto found = spritesSR.find(name); found != spritesSR.end()) {
        renderer->SetSprite(found->second);
        RunCallbacks(actions);
        return;
    }
    Request(renderer->GetObject(), name, actions);
}

void IconManager::PreloadSprite(std::string_view filename) {
    const std::string name(filename);
    if (!IsSafeName(name)) {
        Log::Error("ICON MANAGER ERROR: refused icon name '{}'", name);
        return;
    }
    // ReadIcon fills both caches together, so a hit in either one means the pair exists.
    if (spritesSR.contains(name) || spritesIMG.contains(name))
        return;
    StartRoutine(PreloadIcon(name));
}

// Looks through every name, because the target may be waiting under any of them. Only the queue
// entries go: the load itself continues and still caches its icon, but the dropped request's
// callbacks never run.
void IconManager::DropEarlierRequest(const Object& target) {
    const Handle handle = target.GetHandle();
    for (auto& [name, objects] : waitingObjectLists)
        std::erase_if(objects, [&](const Ref<Object>& waiting) { return waiting.GetHandle() == handle; });
    for (auto& [name, actions] : waitingActions) {
        std::erase_if(actions,
                      [&](const WaitingAction& waiting) { return waiting.requester.GetHandle() == handle; });
    }
}

void IconManager::Request(Object& target, const std::string& name, std::vector<Callback>& actions) {
    // Queueing comes before the routine starts so that Serve can find the target. Each miss starts
    // its own routine, even for a name already loading; the first to succeed serves everyone
    // queued, and later ones find those entries gone.
    waitingObjectLists[name].emplace_back(target);
    if (!actions.empty()) {
        std::vector<WaitingAction>& queue = waitingActions[name];
        for (Callback& action : actions)
            queue.push_back({Ref<Object>(target), std::move(action)});
    }
    StartRoutine(LoadIcon(name));
}

bool IconManager::ReadIcon(const std::string& name, float density) {
    SpriteLibrary* library = Library(GetWorld());
    if (!library)
        return false;
    const std::string address = IconAddress(name);
    // The library names pictures without extension and finds the picture file itself.
    SpriteRef source = library->Get(PATH + name);
    if (!source)
        return false;
    // A placeholder is logged but not treated as failure, so waiting targets are still served and
    // later requests hit the cache instead of reading the file again.
    if (library->IsPlaceholder(source)) {
        Log::Error("ICON MANAGER ERROR: '{}'", "no readable picture");
        Log::Error("ICON MANAGER ERROR: Couldn't load '{}' at path '{}'", name, address);
    }
    _sources[name] = source;
    // Density sets the world size: a picture 150 pixels wide spans 2 units at 75 and 1.5 units at
    // 100.
    spritesSR[name] = Derive(source, name, Vec2(0.5f), density);
    spritesIMG[name] = Derive(source, name, Vec2(0), density);
    return true;
}

void IconManager::Serve(const std::string& name) {
    if (auto waiting = waitingObjectLists.find(name); waiting != waitingObjectLists.end()) {
        // The list is moved out and its entry erased before any sprite is set, so the loop runs
        // over a vector that no other method can reach.
        std::vector<Ref<Object>> objects = std::move(waiting->second);
        waitingObjectLists.erase(waiting);
        for (const Ref<Object>& ref : objects) {
            Object* object = ref.Get();
            if (!object)
                continue;
            // The queue remembers the object, not the component that asked, so both kinds are
            // tried and each gets the sprite with its own pivot.
            if (auto* renderer = object->GetComponent<SpriteRenderer>())
                renderer->SetSprite(spritesSR[name]);
            if (auto* image = object->GetComponent<UiImage>())
                image->SetSprite(spritesIMG[name]);
        }
    }
    if (auto waiting = waitingActions.find(name); waiting != waitingActions.end()) {
        // Callbacks may call LoadSprite again, which edits waitingActions. Collecting them and
        // erasing the entry first keeps that from disturbing this loop. The requester is not
        // consulted here; it only lets DropEarlierRequest find its entries.
        std::vector<Callback> actions;
        for (WaitingAction& entry : waiting->second)
            actions.push_back(std::move(entry.action));
        waitingActions.erase(waiting);
        RunCallbacks(actions);
    }
}

// The name is taken by value because the coroutine uses it after suspending, when a caller's
// string may be gone.
Routine IconManager::LoadIcon(std::string name) {
    if (SpriteLibrary* library = Library(GetWorld())) {
        const std::string path = PATH + name;
        library->Preload(std::span<const std::string>(&path, 1));
    }
    // The picture decodes in the background; it arrives on the next frame, whatever
    // the machine's speed, so what waits for it happens on a frame that repeats.
    co_await NextFrame{};
    // Without a picture nothing is served, and the queue entries stay until a later load of the
    // same name succeeds.
    if (!ReadIcon(name, pixelsPerUnit))
        co_return;
    Serve(name);
}

Routine IconManager::PreloadIcon(std::string name) {
    if (SpriteLibrary* library = Library(GetWorld())) {
        const std::string path = PATH + name;
        library->Preload(std::span<const std::string>(&path, 1));
    }
    co_await NextFrame{};
    // Uses the fixed preload density, not the member, so a later LoadSprite that hits this entry
    // gets a sprite made at 100 rather than 75.
    ReadIcon(name, kPreloadPixelsPerUnit);
}

}  // namespace nk
