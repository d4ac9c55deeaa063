/*
 * Runs one question panel that its callers share, with its buttons bound anew for each question.
 * Choice opens the panel, hands the given actions to Bind and decides which buttons show; a press
 * then runs the action and calls ClosePanel. Instance finds the panel and caches it for later
 * callers.
 */
#include "ui/menus/dialogs/Dialogbox.h"

#include "engine/base/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"

namespace nk {

void Dialogbox::Describe(Schema<Dialogbox>& schema) {
    schema.Field("question", &Dialogbox::question)
        .Field("iconImage", &Dialogbox::iconImage)
        .Field("iconName", &Dialogbox::iconName)
        .Field("confirmButton", &Dialogbox::confirmButton)
        .Field("discardButton", &Dialogbox::discardButton)
        .Field("cancelButton", &Dialogbox::cancelButton)
        .Field("dialogBoxObject", &Dialogbox::dialogBoxObject)
        .Field("overrideClose", &Dialogbox::overrideClose);
    schema.Handler("ClosePanel", &Dialogbox::ClosePanel);
}

Dialogbox* Dialogbox::Instance() {
    // A panel already marked for destruction counts as gone, so the cache is dropped and the world
    // searched again. A failed search leaves the cache empty, and the next call searches and logs
    // once more.
    if (Dialogbox* live = _instance.Get(); live && !live->IsDoomed())
        return live;
    _instance.Reset();
    if (World* world = World::Current())
        _instance = Ref<Dialogbox>(world->FindFirst<Dialogbox>());
    if (!_instance)
        Log::Error("There needs to be one active Dialogbox script on a GameObject in your scene.");
    return _instance.Get();
}

void Dialogbox::OnCreate() {
    if (LangManager* language = LangManager::InstanceIfAny())
        language->TranslateTextObjects(&GetObject());
}

void Dialogbox::OnDestroy() {
    // A button may be gone before the panel or outlive it, so each handle is checked and only this
    // panel's subscriptions are removed.
    for (const Ref<Button>& button : {confirmButton, discardButton, cancelButton}) {
        if (Button* live = button.Get()) {
            if (PointerTrigger* trigger = live->GetComponent<PointerTrigger>())
                trigger->On(PointerEventType::Down).UnsubscribeAll(this);
        }
    }
}

void Dialogbox::Bind(Button& button, Action action) {
    PointerTrigger* trigger = button.GetComponent<PointerTrigger>();
    if (!trigger)
        trigger = button.GetObject().AddComponent<PointerTrigger>();
    trigger->entries.clear();
    Event<const PointerEvent&>& pressed = trigger->On(PointerEventType::Down);
    // The subscription from an earlier question is dropped before the new one is added, so that
    // one press runs one action.
    pressed.UnsubscribeAll(this);
    Ref<Dialogbox> self(this);
    // The action runs before the panel closes, so it can still set overrideClose. It may also
    // destroy the panel, hence the handle checked after it.
    pressed.Subscribe(this, [self, action = std::move(action)](const PointerEvent&) {
        if (action)
            action();
        if (Dialogbox* panel = self.Get())
            panel->ClosePanel();
    });
}

void Dialogbox::Choice(const std::string& questionText, Action confirmEvent, Action discardEvent,
                       Action cancelEvent, bool isImageActive) {
    if (Object* panel = dialogBoxObject.Get())
        panel->SetActive(true);
    // Bound even when confirmEvent is empty: a press then just calls ClosePanel.
    if (Button* confirm = confirmButton.Get())
        Bind(*confirm, std::move(confirmEvent));
    // Noted before the actions are moved from, because the visibility below depends on it. With a
    // confirm and a discard action but no cancel action, discards is true, cancels is false and
    // two buttons show.
    const bool discards = bool(discardEvent);
    const bool cancels = bool(cancelEvent);
    if (Button* discard = discardButton.Get(); discard && discards)
        Bind(*discard, std::move(discardEvent));
    if (Button* cancel = cancelButton.Get(); cancel && cancels)
        Bind(*cancel, std::move(cancelEvent));
    if (Text* text = question.Get(); text && !questionText.empty())
        text->SetText(questionText);
    // An icon hidden for one question stays hidden for the next unless its caller switches it on.
    if (UiImage* icon = iconImage.Get(); icon && !isImageActive)
        icon->GetObject().SetActive(false);
    if (Button* confirm = confirmButton.Get())
        confirm->GetObject().SetActive(true);
    if (Button* discard = discardButton.Get())
        discard->GetObject().SetActive(discards);
    if (Button* cancel = cancelButton.Get())
        cancel->GetObject().SetActive(cancels);
}

void Dialogbox::ClosePanel() {
    if (overrideClose)
        return;
    if (Object* panel = dialogBoxObject.Get())
        panel->SetActive(false);
}

}  // namespace nk
