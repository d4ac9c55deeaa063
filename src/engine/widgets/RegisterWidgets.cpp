/*
 * Enters the widget classes in the class registry, with the base class as second type where one is
 * given. The order runs from placement and canvases through graphics and layout to the interactive
 * widgets, and bases stand before the classes built on them. The field table of Mask is defined
 * here as well.
 */
#include "engine/widgets/RegisterWidgets.h"

#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/Mask.h"
#include "engine/widgets/Outline.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Scrollbar.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"

namespace nk {

void Mask::Describe(Schema<Mask>& schema) {
    schema.Field("showGraphic", &Mask::showGraphic);
}

// A new widget goes below its base class, and the string is the name by which data finds it.
void RegisterWidgets() {
    Registry::Add<RectTransform>("RectTransform");
    // Renderer is the one base named here that this function does not enter itself.
    Registry::Add<Canvas, Renderer>("Canvas");
    Registry::Add<CanvasScaler>("CanvasScaler");
    Registry::Add<CanvasGroup>("CanvasGroup");

    Registry::Add<Graphic>("Graphic");
    Registry::Add<UiImage, Graphic>("Image");
    Registry::Add<Text, Graphic>("Text");
    Registry::Add<Mask>("Mask");
    Registry::Add<RectMask, Mask>("RectMask");
    Registry::Add<Blocker>("Blocker");
    Registry::Add<Outline>("Outline");

    Registry::Add<LayoutElement>("LayoutElement");
    Registry::Add<LayoutGroup>("LayoutGroup");
    // A middle step in the chain: it needs LayoutGroup above it and must precede the horizontal
    // and vertical groups.
    Registry::Add<LinearLayoutGroup, LayoutGroup>("LinearLayoutGroup");
    Registry::Add<HorizontalLayoutGroup, LinearLayoutGroup>("HorizontalLayoutGroup");
    Registry::Add<VerticalLayoutGroup, LinearLayoutGroup>("VerticalLayoutGroup");
    Registry::Add<GridLayoutGroup, LayoutGroup>("GridLayoutGroup");
    Registry::Add<ContentSizeFitter>("ContentSizeFitter");

    Registry::Add<Selectable>("Selectable");
    Registry::Add<Button, Selectable>("Button");
    Registry::Add<ToggleGroup>("ToggleGroup");
    Registry::Add<Toggle, Selectable>("Toggle");
    Registry::Add<Slider, Selectable>("Slider");
    Registry::Add<InputField, Selectable>("InputField");
    Registry::Add<InputCaret, Graphic>("InputCaret");
    Registry::Add<Scrollbar, Selectable>("Scrollbar");
    Registry::Add<ScrollArea>("ScrollArea");
    Registry::Add<PointerTrigger>("PointerTrigger");
}

}  // namespace nk
