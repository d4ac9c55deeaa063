#include "actors/rig/RigView.h"

#include "engine/base/Log.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"

#include <array>

namespace nk {
namespace {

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
    _viewName = std::string(ViewName(view));
    Apply();
}

void RigView::Apply() {
    RenderAssets* assets = RenderAssets::Current();
    for (const Part& part : parts) {
        SpriteRenderer* renderer = part.renderer.Get();
        if (!renderer)
            continue;
        if (assets)
            renderer->SetSprite(assets->Sprites().Get(PicturePath(part, _view)));
        renderer->GetObject().SetLocalPosition(JointIn(part, _view));
    }
    RefreshOrder();
}

void RigView::RefreshOrder() {
    const SpriteRenderer* under = base.Get();
    int bottom = under ? under->SortingOrder() : 0;
    for (const Part& part : parts) {
        if (SpriteRenderer* renderer = part.renderer.Get())
            renderer->SetSortingOrder(bottom + OrderIn(part, _view));
    }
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
