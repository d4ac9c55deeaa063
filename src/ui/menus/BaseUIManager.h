#pragma once

#include "engine/base/Log.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "framework/core/BaseManager.h"
#include "ui/menus/BaseMenu.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class MessageMenu;
class StateMachine;

/// The component of a menu scene, on an object named as the scene, that lists the
/// scene's screens.
class MenuSceneLinker final : public Component {
public:
    std::vector<Ref<BaseMenu>> menus;

    static void Describe(Schema<MenuSceneLinker>& schema);
};

/// The generic menu manager. Code never sets a menu state itself: it sends the menu
/// machine on the manager's object a named event, and the manager then enables the
/// screen named by the machine's new state. A state's screen is named by the state's
/// name up to its first "_" ("LevelMenu_Back" shows "LevelMenu").
///
/// It also keeps the actions the loading overlay runs while it covers the screen,
/// holds the message panel, and watches the window's screen mode each frame: when the
/// full-screen flag differs from the one seen last, the settings' screen-mode step
/// runs with the new flag.
class BaseUIManager : public BaseManager<BaseUIManager> {
public:
    using Action = std::function<void()>;

    /// The menu machine; taken from the manager's own object at start when unset.
    Ref<StateMachine> fsm;

    /// The screen named by a state: its name up to the first "_", or all of it.
    static std::string MenuNameOf(std::string_view state);

    /// Sends `eventName` to the machine, then enables the screen of the state it is in
    /// afterwards (the same screen again when the event leads nowhere). Without a
    /// machine nothing happens. What EnableMenu raises reaches the caller.
    void ChangeFSMState(const std::string& eventName);
    /// Hides every known screen but the one whose object is named as `objException`
    /// and those that ask not to be hidden at start. A failure on one object is logged
    /// and the others are still handled.
    virtual void DisableMenusInChildren(Object* objException);
    /// Activates the screen of state `name` among the known ones and starts it;
    /// nothing when it is unknown or already active.
    virtual void EnableMenu(const std::string& name);

    /// The first screen of class T listed by an active linker, in search order; null,
    /// with the error "Couldnt find menu of desired type", when none is.
    template <typename T>
    T* GetMenu() const;
    /// The same without a word when none is: for a screen that may not be loaded yet.
    template <typename T>
    T* FindMenu() const;
    /// The same, within the linker of scene `sceneName`; null when there is none.
    template <typename T>
    T* GetMenu(std::string_view sceneName) const;

    /// Queues an action for the loading overlay.
    void OnOverlayShow(Action action);
    /// Runs the queued actions in order, each on its own (a failure is logged and the
    /// next runs), then empties the queue.
    void OnOverlayShowExecute();

    BaseMenu* CurrentMenu() const { return _currentMenu.Get(); }

    /// Keeps `panel` as the panel ShowMessage shows on.
    void RegisterMessageMenu(MessageMenu* panel);
    /// Shows the text "message_" + `message` on the registered panel; nothing without
    /// one, or while a message is up.
    void ShowMessage(const std::string& message);
    MessageMenu* RegisteredMessageMenu() const;

    /// The full-screen flag the screen-mode watch saw last.
    bool LastSeenFullscreen() const { return _isFullscreen; }

    static void Describe(Schema<BaseUIManager>& schema);

protected:
    /// Hides the screens, sends the machine "OnComplete", then checks the screen mode.
    void OnStart() override;
    /// The screen-mode watch.
    void OnUpdate() override;
    /// Runs the screen-mode step when the window's full-screen flag differs from the
    /// one seen last, and remembers the new flag. Nothing without a window.
    void WatchScreenMode();
    /// The machine on the manager's object, taken when none is set.
    StateMachine* TakeMachine();

    std::vector<Ref<Object>> _menus;
    bool _isFullscreen = true;
    std::vector<Action> _onOverlayShowActions;
    Ref<BaseMenu> _currentMenu;
    Ref<MessageMenu> _mm;

private:
    void CollectMenus();
    template <typename T>
    static T* FirstListed(const MenuSceneLinker& linker);
};

template <typename T>
T* BaseUIManager::FirstListed(const MenuSceneLinker& linker) {
    for (const Ref<BaseMenu>& menu : linker.menus) {
        if (T* match = dynamic_cast<T*>(menu.Get()))
            return match;
    }
    return nullptr;
}

template <typename T>
T* BaseUIManager::FindMenu() const {
    for (MenuSceneLinker* linker : GetWorld().FindAll<MenuSceneLinker>()) {
        if (T* found = FirstListed<T>(*linker))
            return found;
    }
    return nullptr;
}

template <typename T>
T* BaseUIManager::GetMenu() const {
    T* found = FindMenu<T>();
    if (!found)
        Log::Error("Couldnt find menu of desired type");
    return found;
}

template <typename T>
T* BaseUIManager::GetMenu(std::string_view sceneName) const {
    for (MenuSceneLinker* linker : GetWorld().FindAll<MenuSceneLinker>()) {
        if (linker->GetObject().Name() != sceneName)
            continue;
        if (T* found = FirstListed<T>(*linker))
            return found;
        Log::Error("Couldnt find menu of desired type");
        return nullptr;
    }
    return nullptr;
}

}  // namespace nk
