#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class SpriteRenderer;

template <typename T>
class Schema;

/// Turns a cut-out character between the ways it is drawn: seen from the front, from the
/// back, or from the side (facing east; the character's own mirroring makes west). Each
/// part of the rig is a sprite object with one picture per view, "<folder>/<part>_<view>",
/// its joint placed where that view has it and its draw order set above the rig's base
/// sprite (the contact shadow) by the view's own layering, so that a far arm can pass
/// behind the body in profile and in front of it face on.
///
/// Clips switch views through the text property "view"; everything else a clip moves
/// (rotations, the body's bob) is independent of it. The draw order is refreshed after
/// every frame's updates, so it follows the base sprite when a depth sort moves it.
///
/// A character's look is the rig template named after it ("Prefabs/Actors/Rigs/" + name).
/// When the character's name changes (a customer who changes clothes), `Wear` dresses the
/// rig in the look of the new name: the part objects, the clips and the view stay, only
/// pictures, joints and layers are taken from the other template.
class RigView : public Component {
public:
    enum class View { Front = 0, Back = 1, Side = 2 };
    static constexpr int kViewCount = 3;
    static constexpr std::string_view kLookFolder = "Prefabs/Actors/Rigs/";

    /// One part: the picture name and renderer, and per view its joint (in the parent's
    /// units) and its order above the base sprite.
    struct Part {
        std::string name;
        Ref<SpriteRenderer> renderer;
        Vec2 front{0}, back{0}, side{0};
        int frontOrder = 0, backOrder = 0, sideOrder = 0;

        static void Describe(Schema<Part>& schema);
    };

    /// Folder of the pictures, e.g. "Sprites/Actors/Nelka".
    std::string folder;
    std::vector<Part> parts;
    /// The sprite the parts are layered above; without one they count from order 0.
    Ref<SpriteRenderer> base;

    static void Describe(Schema<RigView>& schema);

    /// The view's data name ("front", "back", "side"), or none for anything else.
    static std::optional<View> ParseView(std::string_view name);
    static std::string_view ViewName(View view);

    View CurrentView() const { return _view; }
    /// Shows the named view: swaps every part's picture and moves its joint. An unknown
    /// name is logged and leaves the rig as it was.
    void SetView(std::string_view name);
    void SetView(View view);
    /// Sets each part's draw order from the base sprite's and the current view.
    void RefreshOrder();
    /// The picture a part shows in a view.
    std::string PicturePath(const Part& part, View view) const;

    /// Takes the look of the rig template kLookFolder + `look`: its picture folder, its
    /// base sprite's picture and, for every part of the same name, its joints and layers;
    /// the current view is shown in the new look at once. Returns false when there is no
    /// such template, and logs a warning naming it when it has no RigView or lacks one of
    /// this rig's parts; the rig keeps its look then.
    bool Wear(std::string_view look);

protected:
    void OnCreate() override;
    void OnLateUpdate() override { RefreshOrder(); }

private:
    void Apply();
    /// Copies the look of `model`, whose parts all match this rig's by name.
    void TakeLook(const RigView& model);
    /// Starts decoding every view's pictures, so that a turn does not wait for them.
    void Preload() const;

    View _view = View::Front;
    /// The view as written in data, applied once the parts' references are resolved.
    std::string _viewName = "front";
};

}  // namespace nk
