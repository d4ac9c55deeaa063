#pragma once

#include "engine/app/RegisterEngine.h"
#include "engine/app/SceneLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/motion/StateMachine.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/TestFolders.h"
#include "engine/widgets/Canvas.h"
#include "framework/scenes/BaseSceneManager.h"
#include "ui/menus/BaseMenu.h"
#include "ui/menus/RegisterMenus.h"
#include "ui/menus/TMUIManager.h"

#include "game/LoaderFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace nk::testing {

/// A screen that writes down what happens to it, so tests can follow the sequences.
class RecordingMenu : public TMBaseMenu {
public:
    static inline std::vector<std::string> journal;
    /// An event this screen sends from its start step, once.
    std::string sendOnStart;

    void OnMenuStart() override {
        BaseMenu::OnMenuStart();
        journal.push_back("start " + GetObject().Name());
        if (!sendOnStart.empty()) {
            std::string event = std::exchange(sendOnStart, {});
            TMUIManager::Instance()->ChangeFSMState(event);
        }
    }
    void OnShowComplete() override {
        BaseMenu::OnShowComplete();
        journal.push_back("shown " + GetObject().Name());
    }
    void OnHideComplete() override { journal.push_back("hidden " + GetObject().Name()); }
    void OnExitButton() override {}
};

/// A world with a scene loader, the game's scene manager and a menu manager whose
/// machine is built in code. Frames advance real time by a fixed step.
class MenuFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60;

    MenuFixture() {
        RegisterEngineClasses();
        RegisterMenus();
        Registry::Add<RecordingMenu, TMBaseMenu>("RecordingMenu");
        World::SetCurrent(&world);
        world.SetService<SceneLoader>(&loader);
        world.SetService<const AssetFolder>(&assets);
        world.SetService<Preferences>(&preferences);
        BaseMenu::AnimatingMenus.clear();
        BaseMenu::_changingState = false;
        RecordingMenu::journal.clear();
        BaseSceneManager::Instance();
        Object& managerObject = world.CreateObject("TMUIManager");
        machine = managerObject.AddComponent<StateMachine>();
        manager = managerObject.AddComponent<TMUIManager>();
        machine->EditGraph().AddState("Boot");
        menus = &AddMenuScene("Menus");
        AddListedMenu("Boot", *menus);
    }
    ~MenuFixture() override {
        world.Shutdown();
        World::SetCurrent(nullptr);
    }

    /// A screen object with a canvas group, under `parent`.
    template <typename T = RecordingMenu>
    T& AddMenu(const std::string& name, Object& parent) {
        Object& object = world.CreateObject(name, &parent);
        object.AddComponent<CanvasGroup>();
        return *object.AddComponent<T>();
    }
    /// A scene named `name` holding a linker over the given screens, listed in the manager.
    Object& AddMenuScene(const std::string& name) {
        Scene& scene = world.CreateScene(name, false);
        Object& root = world.CreateObject(name, nullptr, &scene);
        root.AddComponent<MenuSceneLinker>();
        return root;
    }
    template <typename T = RecordingMenu>
    T& AddListedMenu(const std::string& name, Object& sceneRoot) {
        T& menu = AddMenu<T>(name, sceneRoot);
        sceneRoot.GetComponent<MenuSceneLinker>()->menus.emplace_back(&menu);
        manager->dictionary.push_back({name, sceneRoot.Name()});
        return menu;
    }

    void Frame() { RunLoaderFrame(world, loader, kStep, lateUpdates); }
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kStep)
            Frame();
    }
    /// Builds `xml` (a <scene>) into a new scene `name` of the world; the XML may not
    /// name templates.
    void Load(const std::string& name, const std::string& xml) {
        auto document = SceneDocument::Parse("scenes/" + name + ".xml", xml);
        SceneBuilder(world, templates).BuildScene(*document, world.CreateScene(name, false));
    }
    bool Saw(const std::string& line) const {
        return std::find(RecordingMenu::journal.begin(), RecordingMenu::journal.end(), line) !=
               RecordingMenu::journal.end();
    }

    class NoTemplates : public TemplateSource {
    public:
        std::shared_ptr<const SceneDocument> FindTemplate(std::string_view) override { return nullptr; }
    };

    /// Whether frames run the late updates too (scroll areas, canvas layout, late input).
    bool lateUpdates = false;
    TempFolder folder;
    NoTemplates templates;
    World world;
    AssetFolder assets{folder.Path()};
    SceneLoader loader{world, assets, true};
    Preferences preferences{folder / "preferences.xml"};
    StateMachine* machine = nullptr;
    TMUIManager* manager = nullptr;
    /// The scene "Menus", whose linker lists the start state's screen "Boot".
    Object* menus = nullptr;
};

/// The menu fixture with input: frames that take key and touch events.
class InputMenuFixture : public MenuFixture {
protected:
    /// One frame with the given input.
    void Step(std::vector<InputEvent> events = {}) {
        input.ProcessFrame(events);
        Frame();
    }
    /// Frames without input for `seconds`.
    void Wait(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kStep)
            Step();
    }
    /// `key` goes down in one frame and up in the next.
    void Press(Key key) {
        InputEvent down;
        down.type = InputEvent::Type::KeyDown;
        down.key = key;
        InputEvent up = down;
        up.type = InputEvent::Type::KeyUp;
        Step({down});
        Step({up});
    }

    InputSystem input{world};
};

}  // namespace nk::testing
