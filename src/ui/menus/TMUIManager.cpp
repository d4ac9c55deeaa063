/*
 * Turns the name of a menu state into a started screen, and a quit request into that state's back
 * action. EnableMenu looks the screen up in the dictionary and sees to its scene; Resolve then
 * finds the screen in that scene's linker, either at once or when the loader runs the stored
 * action. Start-up and quitting steer the flow mainly by events sent to the state machine, so the
 * order of those events matters.
 */
#include "ui/menus/TMUIManager.h"

#include "ui/menus/intro/Splash.h"

#include "engine/motion/StateMachine.h"
#include "framework/scenes/BaseSceneManager.h"
#include "framework/startup/TMStatics.h"
#include "profile/PlayerProfile.h"
#include "profile/TMPlayerData.h"
#include "ui/maps/LevelMenu.h"
#include "ui/menus/ScreenLinks.h"
#include "ui/menus/results/LevelInfo.h"
#include "ui/menus/states/StateInGame.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>

namespace nk {

void TMUIManager::MenuSceneIndexer::Describe(Schema<MenuSceneIndexer>& schema) {
    schema.Field("menuName", &MenuSceneIndexer::menuName).Field("sceneName", &MenuSceneIndexer::sceneName);
}

void TMUIManager::Describe(Schema<TMUIManager>& schema) {
    schema.Field("dictionary", &TMUIManager::dictionary);
}

TMUIManager* TMUIManager::Instance() {
    if (BaseUIManager* live = BaseUIManager::InstanceIfAny())
        return dynamic_cast<TMUIManager*>(live);
    World* world = World::Current();
    // No manager is created while the world is being torn down, so late callers must be ready for
    // null.
    if (!world || world->IsTearingDown())
        return nullptr;
    Object& object = world->CreateObject("TMUIManager");
    TMUIManager* created = object.AddComponent<TMUIManager>();
    created->Init();
    return created;
}

void TMUIManager::OnCreate() {
    BaseUIManager::OnCreate();
    currentLMState = kTitleFace;
}

void TMUIManager::OnStart() {
    DisableMenusInChildren(nullptr);
    // The splash's end moves the flow on once more, by the same rule as the start.
    SplashLinks::OnSplashEnd.Subscribe(this, [this] { Splash::OnSplashEnded(*this); });
    if (StateMachine* machine = TakeMachine()) {
        // The start state is set before the first event is sent, so that event is answered from
        // the state menuStart names.
        if (!TMStatics::menuStart.empty())
            machine->SetStartState(TMStatics::menuStart);
        // The cast gives null both without a profile and for a profile of another class; either
        // case counts as an intro not yet watched and sends "OnComplete".
        auto profile = std::dynamic_pointer_cast<TMPlayerData>(PlayerProfile::Data());
        ChangeFSMState(profile && profile->introWatched ? "OnSkip" : "OnComplete");
    }
    if (TMStatics::debug)
        ChangeFSMState("OnPlayBtn");
}

void TMUIManager::OnQuitRequested(QuitRequest& request) {
    // The first request finds the flag clear, is cancelled and sets it; a second one returns here
    // untouched and goes through.
    if (exitState)
        return;
    // Cancelling comes before the routing, so the quit is also held back in a state without a
    // branch below, or without a machine, when the state name is empty.
    request.Cancel();
    exitState = true;
    StateMachine* machine = fsm.Get();
    const std::string state = machine ? machine->ActiveStateName() : std::string();
    if (state == "LevelMenu") {
        if (LevelMenu* map = GetMenu<LevelMenu>())
            map->OnExitButton();
    } else if (state == "LevelInfo") {
        if (LevelInfo* info = GetMenu<LevelInfo>())
            info->OnExitButton();
    } else if (state == StateInGame::kStateName) {
        // The pause of a level, not the map's menu, whichever opened the window last.
        PauseMenuLinks::fromLevelMenu = false;
        ChangeFSMState("OnPauseBtn");
    } else if (state == StateInLevelEdit::kStateName) {
        if (StateInLevelEdit* shop = GetMenu<StateInLevelEdit>())
            shop->OnExitButton();
    }
}

void TMUIManager::EnableMenu(const std::string& name) {
    std::string menuName = MenuNameOf(name);
    // The first match wins: a second entry with the same menuName is not reached.
    auto entry = std::find_if(dictionary.begin(), dictionary.end(),
                              [&](const MenuSceneIndexer& at) { return at.menuName == menuName; });
    if (entry == dictionary.end())
        throw std::invalid_argument("Couldnt find scene where desired menu: '" + menuName +
                                    "' would be located");
    // The action may run long after this call has returned, so it carries copies of both names and
    // a handle to the manager, which it checks before use.
    std::string sceneName = entry->sceneName;
    Ref<TMUIManager> self(this);
    auto resolve = [self, menuName, sceneName] {
        if (TMUIManager* manager = self.Get())
            manager->Resolve(menuName, sceneName);
    };
    BaseSceneManager* scenes = BaseSceneManager::Instance();
    // A scene the loader did not load itself (the start-up scene, or one already there)
    // must not be loaded a second time.
    if (!scenes || (!scenes->IsSceneLoaded(sceneName) && GetWorld().FindScene(sceneName))) {
        // Errors are caught here so that a missing linker or screen is only logged, as on the
        // loader's path. The lookup error above does reach the caller.
        try {
            resolve();
        } catch (const std::exception& error) {
            Log::Error("{}", error.what());
        }
        return;
    }
    scenes->DoWhenSceneLoaded(sceneName, resolve, true);
}

void TMUIManager::Resolve(const std::string& menuName, const std::string& sceneName) {
    MenuSceneLinker* linker = nullptr;
    for (MenuSceneLinker* candidate : GetWorld().FindAll<MenuSceneLinker>()) {
        // The linker is matched by its object's name, which has to equal the scene's name;
        // disabled linkers are passed over.
        if (candidate->IsEnabled() && candidate->GetObject().Name() == sceneName) {
            linker = candidate;
            break;
        }
    }
    if (!linker)
        throw std::invalid_argument("MenuSceneLinker not found for name '" + sceneName + "'");
    BaseMenu* menu = nullptr;
    for (const Ref<BaseMenu>& listed : linker->menus) {
        if (BaseMenu* candidate = listed.Get(); candidate && candidate->GetObject().Name() == menuName) {
            menu = candidate;
            break;
        }
    }
    if (!menu)
        throw std::invalid_argument("Menu '" + menuName + "' not found in linker '" +
                                    linker->GetObject().Name() + "'");
    Object& object = menu->GetObject();
    // Direct children are switched on only when the screen itself was off. On a screen already
    // active, a child that was hidden stays hidden.
    if (!object.IsActive()) {
        object.SetActive(true);
        for (size_t i = 0; i < object.ChildCount(); ++i)
            object.Child(i)->SetActive(true);
    }
    // Recorded before the start, so code run by OnMenuStart already finds this screen as the
    // current one.
    _currentMenu = Ref<BaseMenu>(menu);
    menu->OnMenuStart();
}

}  // namespace nk
