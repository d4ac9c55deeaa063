/*
 * Runs the concept-art gallery as a small state machine over the thumbnails and the preview.
 * Starting the menu resets both fades and, after a delay, shows the screen; a thumbnail or an
 * arrow sets _current and goes through PreviewStep, which either opens the preview or cross-fades
 * to the new picture. FadeValue builds all the preview's tweens, and their completion callbacks
 * move the state on. _changingState, _inPreview and the two tween ids are the shared state that
 * decides whether Back is accepted and what it closes.
 */
#include "ui/galleries/art/ConceptMenu.h"

#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Outline.h"
#include "engine/widgets/Selectable.h"
#include "ui/galleries/art/PictureFade.h"
#include "ui/menus/BaseUIManager.h"

namespace nk {

void ConceptMenu::Describe(Schema<ConceptMenu>& schema) {
    schema.Field("_concepts", &ConceptMenu::_concepts)
        .Field("_buttons", &ConceptMenu::_buttons)
        .Field("_buttonsGroup", &ConceptMenu::_buttonsGroup)
        .Field("_previewGroup", &ConceptMenu::_previewGroup)
        .Field("_previewImage", &ConceptMenu::_previewImage)
        .Field("_previewOutline", &ConceptMenu::_previewOutline)
        .Field("_nextButton", &ConceptMenu::_nextButton)
        .Field("_prevButton", &ConceptMenu::_prevButton);
    // The fade steps are listed as handlers too, although FadeValue reaches them through member
    // pointers and not by name.
    schema.Handler("OnButton", &ConceptMenu::OnButton)
        .Handler("ChangePreview", &ConceptMenu::ChangePreview)
        .Handler("OnBackButton", &ConceptMenu::OnBackButton)
        .Handler("OnCloseBtn", &ConceptMenu::OnCloseBtn)
        .Handler("ChangeAlphaPreview", &ConceptMenu::ChangeAlphaPreview)
        .Handler("DisablePreview", &ConceptMenu::DisablePreview)
        .Handler("ChangeAlphaImage", &ConceptMenu::ChangeAlphaImage)
        .Handler("_ChangeImage", &ConceptMenu::_ChangeImage)
        .Handler("_ChangeImageEnd", &ConceptMenu::_ChangeImageEnd);
}

void ConceptMenu::OnMenuStart() {
    // Stays true through the delay and the show until OnShowComplete clears it, so Back is ignored
    // in between.
    _changingState = true;
    BaseMenu::OnMenuStart();
    InitButtons();
    Tween::Stop(_previewFade);
    Tween::Stop(_imageFade);
    _previewFade = _imageFade = 0;
    _inPreview = false;
    if (CanvasGroup* group = _previewGroup.Get())
        group->GetObject().SetActive(false);
    if (CanvasGroup* group = _buttonsGroup.Get())
        group->alpha = 1;
    SetArrowsInteractable(true);
    // The callback holds a Ref and not a bare this, because the menu may be gone when the delay
    // ends; Get() then gives null and nothing happens.
    Ref<ConceptMenu> self(this);
    After(
        kShowDelay,
        [self] {
            if (ConceptMenu* menu = self.Get())
                menu->Show(kFadeSeconds);
        },
        TimeKind::Real);
}

void ConceptMenu::OnShowComplete() {
    BaseMenu::OnShowComplete();
    _changingState = false;
}

void ConceptMenu::InitButtons() {
    for (size_t i = 0; i < _buttons.size(); ++i) {
        Button* button = _buttons[i].Get();
        if (!button)
            continue;
        // Pictures beyond the last button have no thumbnail and are reached with the arrows alone:
        // with 8 buttons and 10 pictures, pictures 8 and 9 appear only through ChangePreview.
        bool used = i < _concepts.size();
        button->GetObject().SetActive(used);
        if (UiImage* image = button->GetComponent<UiImage>(); image && used)
            image->SetSprite(_concepts[i]);
    }
}

void ConceptMenu::OnComplete() {
    SendMenuEvent("OnComplete");
}

void ConceptMenu::OnExitButton() {
    OnCloseBtn();
}

void ConceptMenu::OnUpdate() {
    BaseMenu::OnUpdate();
    if (EscapeFor("ConceptMenu"))
        OnBackButton();
}

void ConceptMenu::OnButton(int index) {
    if (index < 0 || index >= int(_concepts.size()))
        return;
    _current = index;
    PreviewStep();
}

void ConceptMenu::ChangePreview(int step) {
    int count = int(_concepts.size());
    if (count == 0)
        return;
    // With 5 pictures, a step of 1 from 4 goes to 0 and a step of -1 from 0 goes to 4. A larger
    // overshoot also lands on the first or last picture; the remainder is not carried over.
    _current += step;
    if (_current < 0)
        _current = count - 1;
    else if (_current >= count)
        _current = 0;
    PreviewStep();
}

void ConceptMenu::OnBackButton() {
    // Two checks are needed: _changingState covers the screen's show and hide and the closing of
    // the preview, but opening the preview does not set it, so the running tween is tested as
    // well.
    if (_changingState || Tween::IsRunning(_previewFade))
        return;
    if (_inPreview)
        ClosePreview();
    else
        OnCloseBtn();
}

void ConceptMenu::OnCloseBtn() {
    _changingState = true;
    Hide(kFadeSeconds);
    Ref<ConceptMenu> self(this);
    Component* host = BaseUIManager::InstanceIfAny();
    auto complete = [self] {
        if (ConceptMenu* menu = self.Get())
            menu->OnComplete();
    };
    // The delay is scheduled on the UI manager when one exists and on this menu otherwise. In both
    // cases the Ref check lets the callback do nothing if the menu has been freed.
    if (host)
        host->After(kFadeSeconds, complete, TimeKind::Real);
    else
        After(kFadeSeconds, complete, TimeKind::Real);
}

void ConceptMenu::PreviewStep() {
    if (_inPreview) {
        CrossFade();
        return;
    }
    _inPreview = true;
    if (CanvasGroup* group = _previewGroup.Get())
        group->GetObject().SetActive(true);
    if (UiImage* image = _previewImage.Get())
        image->SetSprite(Picture(_current));
    // ClosePreview leaves a running cross-fade alone, so the picture may still be partly
    // transparent and the arrows locked from last time. Full alpha, a stopped image fade and
    // unlocked arrows give each opening the same start.
    picture_fade::SetAlpha(_previewImage.Get(), _previewOutline.Get(), 1);
    Tween::Stop(_imageFade);
    _imageFade = 0;
    SetArrowsInteractable(true);
    _previewFade = FadeValue(0, 1, &ConceptMenu::ChangeAlphaPreview, nullptr);
}

void ConceptMenu::ClosePreview() {
    _changingState = true;
    // Cleared when the closing starts, not when it ends; _changingState holds Back off until
    // DisablePreview has run.
    _inPreview = false;
    _previewFade = FadeValue(1, 0, &ConceptMenu::ChangeAlphaPreview, &ConceptMenu::DisablePreview);
}

void ConceptMenu::CrossFade() {
    SetArrowsInteractable(false);
    // Two image fades would write the same alpha in turn, so the earlier one is stopped before the
    // next begins.
    Tween::Stop(_imageFade);
    _imageFade = FadeValue(1, 0, &ConceptMenu::ChangeAlphaImage, &ConceptMenu::_ChangeImage);
}

void ConceptMenu::ChangeAlphaPreview(float value) {
    if (CanvasGroup* preview = _previewGroup.Get())
        preview->alpha = value;
    if (CanvasGroup* buttons = _buttonsGroup.Get())
        buttons->alpha = 1 - value;
}

void ConceptMenu::DisablePreview() {
    _previewFade = 0;
    if (CanvasGroup* group = _previewGroup.Get())
        group->GetObject().SetActive(false);
    _changingState = false;
}

void ConceptMenu::ChangeAlphaImage(float value) {
    picture_fade::SetAlpha(_previewImage.Get(), _previewOutline.Get(), value);
}

void ConceptMenu::_ChangeImage() {
    if (UiImage* image = _previewImage.Get()) {
        // _current is read here and not when the fade began, so the picture shown is the latest
        // one chosen. The swap happens at alpha 0, where it can't be seen.
        image->SetSprite(Picture(_current));
        image->SetColor(Color::White().WithAlpha(0));
    }
    _imageFade = FadeValue(0, 1, &ConceptMenu::ChangeAlphaImage, &ConceptMenu::_ChangeImageEnd);
}

void ConceptMenu::_ChangeImageEnd() {
    _imageFade = 0;
    SetArrowsInteractable(true);
    if (UiImage* image = _previewImage.Get())
        image->SetColor(Color::White());
}

void ConceptMenu::SetArrowsInteractable(bool interactable) {
    for (const Ref<Button>& arrow : {_nextButton, _prevButton}) {
        if (Button* live = arrow.Get())
            live->SetInteractable(interactable);
    }
}

SpriteRef ConceptMenu::Picture(int index) const {
    // An index outside the list gives an empty sprite, which also covers an empty gallery where
    // _current is still 0.
    return index >= 0 && index < int(_concepts.size()) ? _concepts[size_t(index)] : SpriteRef();
}

// Returns the tween's id for the caller to keep in _previewFade or _imageFade, since a fade can
// only be stopped through it. done may be null, as it is for the opening fade; that leaves a
// finished tween's id in _previewFade, so Back asks IsRunning instead of comparing the id with 0.
TweenId ConceptMenu::FadeValue(float from, float to, void (ConceptMenu::*step)(float),
                               void (ConceptMenu::*done)()) {
    Ref<ConceptMenu> self(this);
    return Tween::Value(
        GetObject(), from, to,
        [self, step](float value) {
            if (ConceptMenu* menu = self.Get())
                (menu->*step)(value);
        },
        {.duration = picture_fade::kHalfSeconds, .time = TimeKind::Real, .onComplete = [self, done] {
             if (ConceptMenu* menu = self.Get(); menu && done)
                 (menu->*done)();
         }});
}

}  // namespace nk
