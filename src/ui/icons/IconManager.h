#pragma once

#include "framework/core/BaseManager.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class Object;
class SpriteRenderer;
class UiImage;

/// Turns item names into pictures. Each icon is a picture of the data folder's
/// "Sprites/Objects/" folder, read on first use and kept as two sprites sharing its
/// texture: one with a centred pivot for world sprite renderers and one with its pivot
/// at the lower-left corner for UI images, both cached under the requested name.
/// Translated pictures are asked for by names containing "i18n"; for UI images that
/// part becomes "i18n/" plus the current culture ("i18n/de-DE/Title_1").
///
/// A request that misses the cache returns at once: the target is queued under the
/// name and a load starts, which serves every target and callback queued for that
/// name on a later frame, sprite first, callbacks after. A new request for a target
/// drops that target's earlier request still waiting, so an icon that arrives late
/// never overwrites a newer one. Names with a ".." segment are refused (logged).
///
/// The manager lives with the level: removing the level destroys its object, and with
/// it the caches, the queues and the loads still running.
class IconManager final : public BaseManager<IconManager> {
public:
    using Callback = std::function<void()>;

    /// The icon folder of the data folder; set by every instance when it is created.
    static inline std::string PATH;
    static constexpr std::string_view kIconFolder = "Sprites/Objects/";
    /// Density of icons loaded on demand, pixels per world unit.
    static constexpr float kOnDemandPixelsPerUnit = 75;
    /// Density of preloaded icons (the engine's default).
    static constexpr float kPreloadPixelsPerUnit = 100;

    std::map<std::string, SpriteRef, std::less<>> spritesSR;
    std::map<std::string, SpriteRef, std::less<>> spritesIMG;
    std::map<std::string, std::vector<Ref<Object>>, std::less<>> waitingObjectLists;
    struct WaitingAction {
        Ref<Object> requester;  // the target whose request queued it
        Callback action;
    };
    std::map<std::string, std::vector<WaitingAction>, std::less<>> waitingActions;
    float pixelsPerUnit = 100;

    /// Fills a UI image with the icon `filename` (after the culture rewrite), then runs
    /// `actions` in order: at once on a cache hit, else once the icon has arrived. A
    /// callback that throws is logged and the next one runs. Nothing for a null image.
    void LoadSprite(UiImage* image, std::string_view filename, std::vector<Callback> actions = {});
    /// The same for a world sprite renderer, without the culture rewrite.
    void LoadSprite(SpriteRenderer* renderer, std::string_view filename, std::vector<Callback> actions = {});
    /// Starts reading the icon unless either cache holds it; nothing is queued. Preloaded
    /// icons are made at 100 pixels per unit.
    void PreloadSprite(std::string_view filename);

    /// The name a UI image request is cached under: every "i18n" becomes "i18n/" + culture.
    static std::string LocalizedName(std::string_view filename, std::string_view culture);
    /// The asset the icon of `name` is read from (the icon folder, the name, ".png").
    static std::string IconAddress(std::string_view name);
    /// False for names with a ".." segment, absolute names and empty names.
    static bool IsSafeName(std::string_view name);

    bool IsCached(std::string_view name) const { return spritesIMG.contains(name); }

protected:
    void OnCreate() override;

private:
    void Request(Object& target, const std::string& name, std::vector<Callback>& actions);
    /// Forgets whatever `target` still waits for.
    void DropEarlierRequest(const Object& target);
    static void RunCallbacks(std::vector<Callback>& actions);
    /// Reads the icon and caches its sprite pair at `density`; false (nothing cached)
    /// when no picture came. Logs the two error lines for an unreadable file, whose
    /// stand-in picture is then cached like a real icon.
    bool ReadIcon(const std::string& name, float density);
    void Serve(const std::string& name);
    Routine LoadIcon(std::string name);
    Routine PreloadIcon(std::string name);
    /// Library sprites behind the cached pairs, kept so their texture stays.
    std::map<std::string, SpriteRef, std::less<>> _sources;
};

}  // namespace nk
