/*
 * Holds what the rooms share: RoomMenu runs a room from its opening to its leaving, and RoomFrame
 * runs the window that opens over it. Starting a room raises its on event and shows it, which
 * reloads its contents; going back raises the off event and leaves the scene. The two meet in
 * isFrameOpen, which the frame sets on opening and has the room clear after a delay on closing, so
 * that Escape acts on one of them at a time.
 */
#include "profile/rooms/RoomBase.h"

#include "engine/input/InputSystem.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Selectable.h"
#include "framework/language/LangManager.h"
#include "framework/utils/Utils.h"
#include "profile/rooms/RoomSupport.h"
#include "ui/effects/SpriteSorting.h"
#include "ui/menus/ScreenLinks.h"

namespace nk {

// RoomMenu --------------------------------------------------------------------

RoomMenu::RoomMenu(const char* stateName, const char* sceneName, Event<>& onEvent, Event<>& offEvent,
                   bool holdsScreens)
    : _stateName(stateName),
      _sceneName(sceneName),
      _onEvent(&onEvent),
      _offEvent(&offEvent),
      _holdsScreens(holdsScreens) {}

void RoomMenu::Describe(Schema<RoomMenu>& schema) {
    schema.Field("_mouseInputBlocker", &RoomMenu::_mouseInputBlocker);
    schema.Handler("BackButtonHandler", &RoomMenu::BackButtonHandler);
}

void RoomMenu::ListenForPlayerSelect() {
    // OnMenuStart can run more than once; the flag keeps a second subscription from making each
    // player change reload the room twice.
    if (_listens)
        return;
    _listens = true;
    PlayerProfileMenuLinks::OnPlayerSelectEv.Subscribe(this, [this] { Reload(); });
}

void RoomMenu::OnMenuStart() {
    BaseMenu::OnMenuStart();
    if (_holdsScreens)
        _changingState = true;
    if (LangManager* language = LangManager::InstanceIfAny())
        language->TranslateTextObjects(&GetObject());
    ListenForPlayerSelect();
    _leaving = false;
    _onEvent->Raise();
    _animDelay = 0;
    Show(rooms::kShowTime);
}

void RoomMenu::OnShowStart() {
    Reload();
    // A room entered again starts with its window closed and the blocker off, whatever state they
    // were left in.
    if (RoomFrame* frame = Frame())
        frame->GetObject().SetActive(false);
    rooms::SetShown(_mouseInputBlocker, false);
}

// The flag is dropped late on purpose: the Escape press that closes the frame is also seen by the
// room's OnUpdate, and clearing at once could let the same press leave the room.
void RoomMenu::ReleaseFrameFlag() {
    Ref<RoomMenu> self(this);
    Utils::DelayedCall(this, rooms::kFrameFlagDelay, [self] {
        if (RoomMenu* room = self.Get())
            room->isFrameOpen = false;
    });
}

void RoomMenu::BackButtonHandler() {
    // _leaving stays set until the next OnMenuStart, so a second press can't raise the off event
    // again. Rooms that hold the screens also refuse while a change is running.
    if ((_holdsScreens && _changingState) || _leaving)
        return;
    _leaving = true;
    _offEvent->Raise();
    OnComplete();
}

void RoomMenu::OnComplete() {
    if (_holdsScreens)
        _changingState = true;
    rooms::Leave(_sceneName);
}

void RoomMenu::OnHideComplete() {
    BaseMenu::OnHideComplete();
    OnComplete();
}

void RoomMenu::OnUpdate() {
    BaseMenu::OnUpdate();
    if (!isFrameOpen && EscapeFor(_stateName))
        BackButtonHandler();
}

void RoomMenu::OnDestroy() {
    // The event is static and outlives the room, and its lambda holds a raw pointer to it.
    PlayerProfileMenuLinks::OnPlayerSelectEv.UnsubscribeAll(this);
    BaseMenu::OnDestroy();
}

// RoomFrame -------------------------------------------------------------------

void RoomFrame::Describe(Schema<RoomFrame>& schema) {
    schema.Field("backBtn", &RoomFrame::backBtn)
        .Field("animator", &RoomFrame::animator)
        .Field("_mouseInputBlocker", &RoomFrame::_mouseInputBlocker)
        .Field("_delay", &RoomFrame::_delay);
    schema.Handler("BackButtonHandler", &RoomFrame::BackButtonHandler);
}

void RoomFrame::OpenWindow() {
    rooms::SetShown(_mouseInputBlocker, true);
    _closing = false;
    GetObject().SetActive(true);
    rooms::Play(animator, rooms::kWindowIn);
    if (RoomMenu* room = Room())
        room->isFrameOpen = true;
}

void RoomFrame::ShowIcon(const Ref<UiImage>& icon, const std::string& id) {
    // The swapper field is filled in a derived frame's OnStart, so the component is looked up
    // directly if an icon is wanted before that.
    ImageSwapper* pictures = swapper ? swapper.Get() : GetComponent<ImageSwapper>();
    if (UiImage* image = icon.Get(); image && pictures)
        image->SetSprite(pictures->SwapAchiIcon(id));
}

void RoomFrame::BackButtonHandler() {
    // _closing stays set until OpenWindow clears it, so repeated presses start one closing only.
    if (_closing || !GetObject().IsActive())
        return;
    _closing = true;
    if (RoomMenu* room = Room())
        room->ReleaseFrameFlag();
    rooms::Play(animator, rooms::kWindowOut);
    // The window and blocker stay for _delay seconds while the closing state plays. The handle
    // comes back null if the frame is destroyed meanwhile, and the callback then does nothing.
    Ref<RoomFrame> self(this);
    Utils::DelayedCall(this, _delay, [self] {
        if (RoomFrame* frame = self.Get()) {
            frame->GetObject().SetActive(false);
            rooms::SetShown(frame->_mouseInputBlocker, false);
        }
    });
}

void RoomFrame::OnUpdate() {
    // Escape is left alone during a screen change, a flag shared with the menus.
    if (_closing || BaseMenu::_changingState)
        return;
    InputSystem* input = InputSystem::Find(GetWorld());
    if (input && input->KeyDown(Key::Escape))
        BackButtonHandler();
}

}  // namespace nk
