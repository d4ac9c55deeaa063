/*
 * Keeps the active screen in step with the menu machine. ChangeFSMState sends the event, reads the
 * state reached and hands it to EnableMenu, which searches `_menus` for the matching object. Here
 * that list is filled only through DisableMenusInChildren, so OnStart runs it before the first
 * event, and a screen loaded later is found only after it has run again. The overlay queue, the
 * message panel and the screen-mode watch work apart from this path.
 */
#include "ui/menus/BaseUIManager.h"

#include "engine/app/Platform.h"
#include "engine/motion/StateMachine.h"
#include "engine/widgets/Canvas.h"
#include "ui/menus/dialogs/MessageMenu.h"
#include "ui/menus/pause/SettingsMenu.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace nk {

void MenuSceneLinker::Describe(Schema<MenuSceneLinker>& schema) {
    schema.Field("menus", &MenuSceneLinker::menus);
}

void BaseUIManager::Describe(Schema<BaseUIManager>& schema) {
    schema.Field("fsm", &BaseUIManager::fsm);
    schema.Handler("ChangeFSMState", &BaseUIManager::ChangeFSMState);
}

std::string BaseUIManager::MenuNameOf(std::string_view state) {
    // Without a "_" find returns npos, and substr then takes the whole name.
    return std::string(state.substr(0, state.find('_')));
}

StateMachine* BaseUIManager::TakeMachine() {
    if (!fsm)
        fsm = Ref<StateMachine>(GetComponent<StateMachine>());
    return fsm.Get();
}

void BaseUIManager::ChangeFSMState(const std::string& eventName) {
    StateMachine* machine = fsm.Get();
    if (!machine)
        return;
    machine->SendEvent(eventName);
    std::string state = machine->ActiveStateName();
    EnableMenu(state);
}

void BaseUIManager::OnStart() {
    DisableMenusInChildren(nullptr);
    if (TakeMachine())
        ChangeFSMState("OnComplete");
    if (const Window* window = GetWorld().GetService<Window>()) {
        // Remembered before the first OnUpdate, so the watch sees no difference and doesn't repeat
        // the step.
        _isFullscreen = window->IsFullscreen();
        SettingsMenu::ResolutionAdjust(_isFullscreen);
    }
}

void BaseUIManager::OnUpdate() {
    WatchScreenMode();
}

void BaseUIManager::WatchScreenMode() {
    const Window* window = GetWorld().GetService<Window>();
    if (!window)
        return;
    bool fullscreen = window->IsFullscreen();
    if (fullscreen == _isFullscreen)
        return;
    _isFullscreen = fullscreen;
    SettingsMenu::ResolutionAdjust(fullscreen);
}

void BaseUIManager::RegisterMessageMenu(MessageMenu* panel) {
    _mm = Ref<MessageMenu>(panel);
}

MessageMenu* BaseUIManager::RegisteredMessageMenu() const {
    return _mm.Get();
}

void BaseUIManager::ShowMessage(const std::string& message) {
    if (MessageMenu* panel = _mm.Get())
        panel->Show(message);
}

// Direct children are taken with or without a BaseMenu, then screens elsewhere in the world are
// added. The check for listed objects matters because a child that is a screen turns up in both
// searches.
void BaseUIManager::CollectMenus() {
    _menus.clear();
    Object& own = GetObject();
    for (size_t i = 0; i < own.ChildCount(); ++i)
        _menus.emplace_back(own.Child(i));
    for (BaseMenu* menu : GetWorld().FindAll<BaseMenu>()) {
        Object* object = &menu->GetObject();
        bool listed =
            std::any_of(_menus.begin(), _menus.end(), [&](const Ref<Object>& at) { return at == object; });
        if (!listed)
            _menus.emplace_back(object);
    }
}

void BaseUIManager::DisableMenusInChildren(Object* objException) {
    try {
        CollectMenus();
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
        return;
    }
    for (const Ref<Object>& entry : _menus) {
        try {
            Object* object = entry.Get();
            if (!object || !object->IsActive())
                continue;
            // Compared by name, so every object that shares the exception's name is spared.
            if (objException && objException->Name() == object->Name())
                continue;
            BaseMenu* menu = object->GetComponent<BaseMenu>();
            if (menu && !menu->hideOnStart)
                continue;
            // With its alpha at 0, an object activated later stays invisible until its Show raises
            // it.
            if (CanvasGroup* group = object->GetComponent<CanvasGroup>())
                group->alpha = 0;
            object->SetActive(false);
        } catch (const std::exception& error) {
            Log::Error("{}", error.what());
        }
    }
}

void BaseUIManager::EnableMenu(const std::string& name) {
    std::string menuName = MenuNameOf(name);
    auto found = std::find_if(_menus.begin(), _menus.end(),
                              [&](const Ref<Object>& at) { return at && at->Name() == menuName; });
    // An active object is left alone: going from "LevelMenu" to "LevelMenu_Back" doesn't call
    // OnMenuStart again.
    if (found == _menus.end() || (*found)->IsActive())
        return;
    Object& object = **found;
    // Activation comes before OnMenuStart, because the timers a screen starts there need an active
    // host.
    object.SetActive(true);
    for (size_t i = 0; i < object.ChildCount(); ++i)
        object.Child(i)->SetActive(true);
    if (BaseMenu* menu = object.GetComponent<BaseMenu>())
        menu->OnMenuStart();
}

void BaseUIManager::OnOverlayShow(Action action) {
    _onOverlayShowActions.push_back(std::move(action));
}

void BaseUIManager::OnOverlayShowExecute() {
    // The queue is moved out first, so an action that queues another doesn't disturb this loop;
    // the new one waits for the next run.
    std::vector<Action> actions = std::move(_onOverlayShowActions);
    _onOverlayShowActions.clear();
    for (const Action& action : actions) {
        try {
            if (action)
                action();
        } catch (const std::exception& error) {
            Log::Error("{}", error.what());
        }
    }
}

}  // namespace nk
