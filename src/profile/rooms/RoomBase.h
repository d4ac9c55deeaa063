#pragma once

#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "ui/menus/BaseMenu.h"

#include <string>

namespace nk {

class Animator;
class Button;
class ImageSwapper;
class Object;
class RoomFrame;
class UiImage;

/// The base of the achievement room and the trophy room: a screen in a scene of its
/// own with one framed window over it. It raises its "on" event as it starts and its
/// "off" event as the player leaves; leaving goes back where the player came from and
/// unloads the scene a second later. Escape leaves, except while the frame is open.
class RoomMenu : public BaseMenu {
public:
    /// Covers the room while a frame is open.
    Ref<Object> _mouseInputBlocker;
    /// From the moment a frame opens until 0.1 s after its back action.
    bool isFrameOpen = false;

    /// Translates the room's texts, listens for another profile being selected, raises
    /// the "on" event and fades the room in.
    void OnMenuStart() override;
    /// Sends the machine on and unloads the scene a second later.
    void OnComplete() override;
    void OnHideComplete() override;
    /// Reloads the room and closes the frame and the blocker. The room's object is
    /// already on; nothing else of the base's step happens.
    void OnShowStart() override;
    void OnExitButton() override { BackButtonHandler(); }

    /// Leaves the room: raises the "off" event, then OnComplete. Once per visit.
    void BackButtonHandler();
    /// Lets the room take Escape again 0.1 s from now.
    void ReleaseFrameFlag();

    static void Describe(Schema<RoomMenu>& schema);

protected:
    /// `holdsScreens`: the room marks the screens as changing while it starts and while
    /// it leaves, and refuses to leave while they change.
    RoomMenu(const char* stateName, const char* sceneName, Event<>& onEvent, Event<>& offEvent,
             bool holdsScreens);

    /// Reads the room's content from the profile again.
    virtual void Reload() = 0;
    /// The room's frame, or null.
    virtual RoomFrame* Frame() const = 0;
    /// From now on, reloads the room whenever another profile is selected. Once.
    void ListenForPlayerSelect();

    void OnUpdate() override;
    void OnDestroy() override;

private:
    const char* _stateName;
    const char* _sceneName;
    Event<>* _onEvent;
    Event<>* _offEvent;
    bool _holdsScreens;
    bool _listens = false;
    bool _leaving = false;
};

/// The base of a room's framed window. Opening shows the blocker under it, plays
/// "WindowIn" and tells the room a frame is open. Escape or its back button closes it:
/// "WindowOut", then off after `_delay`; the room takes Escape again 0.1 s after the call.
class RoomFrame : public Component {
public:
    Ref<Button> backBtn;
    Ref<ImageSwapper> swapper;
    Ref<Animator> animator;
    Ref<Object> _mouseInputBlocker;
    /// Seconds from the back action to switching the frame off.
    float _delay = 0.35f;

    /// Closes the frame; nothing while it is closing or off.
    void BackButtonHandler();

    static void Describe(Schema<RoomFrame>& schema);

protected:
    /// The room: the frame's own reference, else the loaded one.
    virtual RoomMenu* Room() const = 0;
    /// Shows the blocker and the frame, plays "WindowIn" and marks the room's frame open.
    void OpenWindow();
    /// Puts the swapper's picture for `id` into `icon`.
    void ShowIcon(const Ref<UiImage>& icon, const std::string& id);

    /// Escape closes the frame, unless it is closing or screens are changing.
    void OnUpdate() override;

private:
    bool _closing = false;
};

}  // namespace nk
