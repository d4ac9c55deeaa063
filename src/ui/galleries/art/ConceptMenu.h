#pragma once

#include "engine/motion/Tween.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "ui/menus/BaseMenu.h"

#include <vector>

namespace nk {

class Button;
class CanvasGroup;
class Outline;
class UiImage;

/// The concept-art gallery of the bonus content: a grid of thumbnails; a tap opens the
/// picture full size over the grid, where arrows step through the pictures with a
/// cross-fade (wrapping at both ends) and Back closes the preview before the gallery.
/// Opened by the bonus map's "OnConceptBtn"; it leaves with "OnComplete".
///
/// Every fade runs on real time. While the preview opens or closes, and while any screen
/// changes, the back action does nothing; while a cross-fade runs the arrows are locked.
class ConceptMenu final : public TMBaseMenu {
public:
    /// Seconds of real time from the start to the show, and the show's and hide's fades.
    static constexpr double kShowDelay = 1.0;
    static constexpr float kFadeSeconds = 1.0f;

    /// The pictures, in gallery order.
    std::vector<SpriteRef> _concepts;
    /// The thumbnail buttons; button i shows picture i on its own image.
    std::vector<Ref<Button>> _buttons;
    Ref<CanvasGroup> _buttonsGroup;
    Ref<CanvasGroup> _previewGroup;
    Ref<UiImage> _previewImage;
    /// The preview picture's rim (optional).
    Ref<Outline> _previewOutline;
    /// The preview's arrows (optional).
    Ref<Button> _nextButton;
    Ref<Button> _prevButton;

    bool InPreview() const { return _inPreview; }
    int Current() const { return _current; }

    void OnMenuStart() override;
    void OnShowComplete() override;
    /// Shows the first buttons with the pictures and hides those without one.
    void InitButtons() override;
    /// Sends "OnComplete".
    void OnComplete() override;
    /// Same as OnCloseBtn.
    void OnExitButton() override;

    /// Thumbnail i: opens the preview on picture i, or cross-fades to it when open.
    void OnButton(int index);
    /// The arrows: steps `step` pictures on, wrapping at both ends.
    void ChangePreview(int step);
    /// Back (also Escape): closes the preview when open, else the gallery; nothing while
    /// a screen changes or the preview fades.
    void OnBackButton();
    /// Hides the gallery over 1 s; "OnComplete" follows 1 s later.
    void OnCloseBtn();

    // The fades' steps, by their names.
    /// The preview's alpha `value`, the thumbnails' 1 - `value`.
    void ChangeAlphaPreview(float value);
    /// The preview has closed: its object goes off and input is accepted again.
    void DisablePreview();
    void ChangeAlphaImage(float value);
    /// Halfway through a cross-fade: the new picture, still transparent, fades in.
    void _ChangeImage();
    /// The cross-fade has ended: the arrows work again.
    void _ChangeImageEnd();

    static void Describe(Schema<ConceptMenu>& schema);

protected:
    void OnUpdate() override;

private:
    void PreviewStep();
    void CrossFade();
    void ClosePreview();
    void SetArrowsInteractable(bool interactable);
    SpriteRef Picture(int index) const;
    /// Runs a value tween of the preview on real time, calling `step` and then `done`.
    TweenId FadeValue(float from, float to, void (ConceptMenu::*step)(float), void (ConceptMenu::*done)());

    bool _inPreview = false;
    int _current = 0;
    TweenId _previewFade = 0;
    TweenId _imageFade = 0;
};

}  // namespace nk
