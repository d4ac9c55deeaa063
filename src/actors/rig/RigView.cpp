/*
 * Shows a cut-out character in one of three views by giving each part the picture, joint and draw
 * order of that view. OnCreate preloads the pictures and applies the view named in the data; later
 * turns go through SetView, which records the view and calls Apply. Apply ends in RefreshOrder,
 * which also runs by itself in each late update. Wear builds another rig template, checks that its
 * parts fit, has TakeLook copy the look, and destroys the built model again.
 */
#include "actors/rig/RigView.h"

#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <array>
#include <exception>

namespace nk {
namespace {

// The order follows the values of View: ParseView turns an index into a View and ViewName does the
// reverse, so a new view needs its name at the matching index.
constexpr std::array<std::string_view, RigView::kViewCount> kViewNames = {"front", "back", "side"};

Vec2 JointIn(const RigView::Part& part, RigView::View view) {
    switch (view) {
        case RigView::View::Back:
            return part.back;
        case RigView::View::Side:
            return part.side;
        case RigView::View::Front:
            break;
    }
    // The front case leaves the switch to end here, so a value outside the enum also gets the
    // front joint.
    return part.front;
}

int OrderIn(const RigView::Part& part, RigView::View view) {
    switch (view) {
        case RigView::View::Back:
            return part.backOrder;
        case RigView::View::Side:
            return part.sideOrder;
        case RigView::View::Front:
            break;
    }
    return part.frontOrder;
}

// The result points into `parts`, so it holds only while that vector is unchanged. Null means that
// no part has exactly this name.
const RigView::Part* FindPart(const std::vector<RigView::Part>& parts, std::string_view name) {
    auto found =
        std::find_if(parts.begin(), parts.end(), [&](const RigView::Part& p) { return p.name == name; });
    return found == parts.end() ? nullptr : &*found;
}

}  // namespace

void RigView::Part::Describe(Schema<Part>& schema) {
    schema.Field("name", &Part::name)
        .Field("renderer", &Part::renderer)
        .Field("front", &Part::front)
        .Field("back", &Part::back)
        .Field("side", &Part::side)
        .Field("frontOrder", &Part::frontOrder)
        .Field("backOrder", &Part::backOrder)
        .Field("sideOrder", &Part::sideOrder);
}

void RigView::Describe(Schema<RigView>& schema) {
    schema.Field("folder", &RigView::folder)
        .Field("view", &RigView::_viewName)
        .Field("parts", &RigView::parts)
        .Field("base", &RigView::base);
}

// The match is exact, including case: "side" sits at index 2 and gives View::Side, while "Side"
// gives none.
std::optional<RigView::View> RigView::ParseView(std::string_view name) {
    for (size_t i = 0; i < kViewNames.size(); ++i) {
        if (kViewNames[i] == name)
            return View(i);
    }
    return std::nullopt;
}

std::string_view RigView::ViewName(View view) {
    return kViewNames[size_t(view)];
}

// With folder "Sprites/Actors/Nelka", a part named "arm" and the side view, this gives
// "Sprites/Actors/Nelka/arm_side".
std::string RigView::PicturePath(const Part& part, View view) const {
    return folder + "/" + part.name + "_" + std::string(ViewName(view));
}

void RigView::OnCreate() {
    Preload();
    SetView(_viewName);
}

void RigView::SetView(std::string_view name) {
    std::optional<View> view = ParseView(name);
    if (!view) {
        Log::Warning("'{}' has no view '{}'; it shows the {} view still", GetObject().Path(), name,
                     ViewName(_view));
        return;
    }
    SetView(*view);
}

void RigView::SetView(View view) {
    _view = view;
    // The text property is kept in step with _view, so it names the shown view after a change made
    // by enum too.
    _viewName = std::string(ViewName(view));
    Apply();
}

void RigView::Apply() {
    RenderAssets* assets = RenderAssets::Current();
    for (const Part& part : parts) {
        SpriteRenderer* renderer = part.renderer.Get();
        if (!renderer)
            continue;
        // Without render assets the pictures stay as they are, but joints and draw order are still
        // set.
        if (assets)
            renderer->SetSprite(assets->Sprites().Get(PicturePath(part, _view)));
        renderer->GetObject().SetLocalPosition(JointIn(part, _view));
    }
    RefreshOrder();
}

// Orders are computed afresh from the base, so repeated calls do not add up: with the base at 40,
// a part order of 3 gives 43 each time. A negative part order puts the part beneath the base.
void RigView::RefreshOrder() {
    const SpriteRenderer* under = base.Get();
    int bottom = under ? under->SortingOrder() : 0;
    for (const Part& part : parts) {
        if (SpriteRenderer* renderer = part.renderer.Get())
            renderer->SetSortingOrder(bottom + OrderIn(part, _view));
    }
}

bool RigView::Wear(std::string_view look) {
    const std::string path = std::string(kLookFolder) + std::string(look);
    auto* loader = GetWorld().GetService<SceneLoader>();
    if (!loader || !loader->HasTemplate(path)) {
        // Not every name has a look of its own (a guest who only hung up a coat).
        Log::Info("'{}' keeps its look: there is no rig template '{}'", GetObject().Path(), path);
        return false;
    }
    std::shared_ptr<const SceneDocument> document = loader->FindTemplate(path);
    if (!document)
        return false;  // a broken template: the loader has said why
    // The template is built switched off, so none of its hooks run, read and thrown away.
    Object* model = nullptr;
    try {
        model =
            &SceneBuilder(GetWorld(), *loader).BuildTemplate(*document, nullptr, nullptr, [](Object& built) {
                built.SetActive(false);
            });
    } catch (const std::exception& error) {
        // The build threw before `model` was assigned, so there is nothing to destroy on this
        // path.
        Log::Warning("'{}' keeps its look: rig template '{}': {}", GetObject().Path(), path, error.what());
        return false;
    }
    bool fits = false;
    if (const RigView* dress = model->GetComponent<RigView>()) {
        // All parts are checked before anything is copied, so a template that lacks one leaves
        // this rig untouched. Parts found only in the template are ignored.
        auto missing = std::find_if(parts.begin(), parts.end(),
                                    [&](const Part& part) { return !FindPart(dress->parts, part.name); });
        if (missing == parts.end()) {
            TakeLook(*dress);
            fits = true;
        } else {
            Log::Warning("'{}' keeps its look: rig template '{}' has no part '{}'", GetObject().Path(), path,
                         missing->name);
        }
    } else {
        Log::Warning("'{}' keeps its look: rig template '{}' has no RigView", GetObject().Path(), path);
    }
    // The model goes whether it fitted or not, and only after the last use of `dress`, which
    // belongs to it.
    GetWorld().DestroyNow(*model);
    return fits;
}

void RigView::TakeLook(const RigView& model) {
    folder = model.folder;
    for (Part& part : parts) {
        // FindPart is dereferenced without a null test, which relies on the name check in Wear.
        const Part& worn = *FindPart(model.parts, part.name);
        part.front = worn.front;
        part.back = worn.back;
        part.side = worn.side;
        part.frontOrder = worn.frontOrder;
        part.backOrder = worn.backOrder;
        part.sideOrder = worn.sideOrder;
    }
    const SpriteRenderer* shadow = model.base.Get();
    if (SpriteRenderer* under = base.Get(); under && shadow)
        under->SetSprite(shadow->GetSprite());
    // PicturePath reads `folder`, so both calls have to follow the assignment of the new folder
    // above.
    Preload();
    Apply();
}

void RigView::Preload() const {
    RenderAssets* assets = RenderAssets::Current();
    if (!assets)
        return;
    std::vector<std::string> paths;
    for (const Part& part : parts) {
        for (size_t view = 0; view < kViewNames.size(); ++view)
            paths.push_back(PicturePath(part, View(view)));
    }
    assets->Sprites().Preload(paths);
}

}  // namespace nk
