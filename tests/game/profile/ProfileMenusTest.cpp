/*
 * Drives the player list, the new-player dialog and the yes/no window through the game's menu
 * machine and checks what the screens show and what the preferences hold. The fixture registers
 * the classes, sets the services and builds the screens; a test then creates players, sends menu
 * events or calls button handlers, and lets frames pass until the state changes have settled. The
 * tests read the current player from the store and stored players from the preferences text. Some
 * of the flags and events involved are static, so the fixture sets them back between tests.
 */
#include "profile/menus/PlayerProfileMenu.h"
#include "profile/menus/PlayerProfileNew.h"
#include "profile/menus/TMPlayerProfileNew.h"

#include "engine/app/SceneLoader.h"
#include "engine/motion/MotionAssets.h"
#include "engine/motion/StateMachine.h"
#include "engine/render/FolderAssetSource.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/SceneFile.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/GameStart.h"
#include "framework/language/LangManager.h"
#include "framework/scenes/BaseSceneManager.h"
#include "framework/startup/TMInitManager.h"
#include "game/LoaderFrame.h"
#include "game/profile/ProfileTestSupport.h"
#include "profile/AchievementManager.h"
#include "ui/menus/TMUIManager.h"
#include "ui/menus/dialogs/ConfirmationMenu.h"
#include "ui/menus/dialogs/KVToggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nk::testing {
namespace {

/// Any file decodes as one texel: the screens need their pictures' sizes only.
class OneTexelCodec final : public ImageCodec {
public:
    Image Decode(std::span<const uint8_t>, std::string_view) const override { return Image(1, 1); }
    bool SavePng(const Image&, const std::string&) const override { return false; }
};

/// Stands for the screens around the player screens; shows at once and does nothing.
class StandInMenu final : public TMBaseMenu {
public:
    void OnMenuStart() override {
        BaseMenu::OnMenuStart();
        Show(0);
    }
    void OnExitButton() override {}
};

/// The two player screens and the yes/no window as the game builds them from their
/// templates, in one scene with stand-ins for the screens around them, driven by the
/// game's own menu machine. Preferences live in a temporary folder.
class ProfileMenusTest : public ::testing::Test {
protected:
    // One frame at 60 per second, so Run(0.5) takes 30 frames and the 1.5 s in Send takes 90.
    static constexpr double kStep = 1.0 / 60;

    // The order matters: classes are registered and services set before the templates are built,
    // and the linker and the manager exist before List adds to them. The first frame comes last,
    // when the menus are already listed.
    ProfileMenusTest() {
        RegisterGameClasses();
        InstallGameFactory();
        World::SetCurrent(&world);
        MotionAssets::UseFolder(data);
        world.SetService<SceneLoader>(&loader);
        world.SetService<const AssetFolder>(&data);
        world.SetService<Preferences>(&preferences);
        world.SetService<RenderAssets>(&renderAssets);
        // These are static and outlive a fixture; a value left by one test would otherwise carry
        // over into the next.
        BaseMenu::AnimatingMenus.clear();
        BaseMenu::_changingState = false;
        PlayerProfileNewLinks::fromIntro = false;
        IntroLinks::WasIntroWatched = true;
        BaseSceneManager::Instance();
        LangManager::Instance();

        Scene& scene = world.CreateScene("PersistentUI", false);
        Object& root = world.CreateObject("PersistentUI", nullptr, &scene);
        linker = root.AddComponent<MenuSceneLinker>();
        Object& managerObject = world.CreateObject("TMUIManager");
        machine = managerObject.AddComponent<StateMachine>();
        machine->SetGraphPath("fsm/Menu.xml");
        manager = managerObject.AddComponent<TMUIManager>();
        for (const char* name : {"Splash", "Intro", "LevelMenu", "Overlay"}) {
            Object& standIn = world.CreateObject(name, &root);
            standIn.AddComponent<CanvasGroup>();
            List(*standIn.AddComponent<StandInMenu>());
        }
        list = &Build<PlayerProfileMenu>("Menus/PlayerProfileMenu", root);
        dialog = &Build<TMPlayerProfileNew>("Menus/PlayerProfileNew", root);
        confirm = &Build<ConfirmationMenu>("Menus/ConfirmationMenu", root);
        Frame();  // the manager starts the machine: Splash
    }
    // The world is shut down by hand while it is still the current one. Left to the members'
    // destructors, the preferences and the loader would go first, as they are declared after the
    // world that points to them.
    ~ProfileMenusTest() override {
        world.Shutdown();
        World::SetCurrent(nullptr);
        AchievementManager::OnAchiUnlockedEv.Clear();
    }

    // A menu has to be known twice: the linker holds the reference to it, and the manager's
    // dictionary pairs a state's name with a scene. The object's name serves as the state's name
    // here.
    void List(BaseMenu& menu) {
        linker->menus.emplace_back(&menu);
        manager->dictionary.push_back({menu.GetObject().Name(), "PersistentUI"});
    }
    template <typename T>
    T& Build(const std::string& path, Object& parent) {
        // The checks are EXPECTs because an ASSERT returns without a value, which a function
        // returning a reference doesn't allow.
        auto document = loader.FindTemplate(path);
        EXPECT_NE(document, nullptr) << path << ": build the content first";
        Object& object = SceneBuilder(world, loader).BuildTemplate(*document, &parent, nullptr);
        T* menu = object.GetComponent<T>();
        EXPECT_NE(menu, nullptr) << path;
        List(*menu);
        return *menu;
    }

    void Frame() { RunLoaderFrame(world, loader, kStep); }
    void Run(double seconds) {
        // The steps of 1/60 add up with rounding errors. The small margin keeps a sum that lands
        // just under `seconds` from adding a frame.
        for (double t = 0; t < seconds - 1e-9; t += kStep)
            Frame();
    }
    /// Sends an event the way a button would and lets the screens settle.
    void Send(const std::string& event) {
        manager->ChangeFSMState(event);
        Run(1.5);
    }
    std::string State() { return machine->ActiveStateName(); }

    PlayerProfile& Store() { return *PlayerProfile::Instance(); }
    /// Creates the players in order and makes `current` the current one.
    void Players(const std::vector<std::string>& names, const std::string& current) {
        for (const std::string& name : names)
            Store().CreateProfile(name);
        // Creating a player doesn't select it, so without this step nobody would be current.
        if (!current.empty())
            Store().SelectProfile(current);
    }
    /// From the title to the player list.
    void OpenList() {
        Send("OnSkip");  // Splash -> title
        Send("OnProfile");
    }
    // Gathers every focused plate, so comparing with a list of one name also proves that no second
    // plate has the focus.
    std::vector<std::string> Focused() const {
        std::vector<std::string> names;
        for (const Ref<PlayerProfilePlate>& plate : list->profilePlates) {
            if (plate->hasFocus)
                names.push_back(plate->Name());
        }
        return names;
    }
    /// The stored document of a player.
    std::shared_ptr<PlayerProfileData> Stored(const std::string& name) {
        // Reads the preferences and not the data in memory, so a test that uses it also proves
        // that the player was saved.
        return PlayerProfileData::FromString(preferences.GetText("PlayerProfile_" + name)).data;
    }
    void TypeName(const std::string& name) { dialog->inputField->SetText(name); }

    // Declared in the order they need each other: the preferences lie in the folder, the loader
    // takes the world and the data, and the render assets take the source, the codec and the
    // device.
    TempFolder folder;
    World world;
    AssetFolder data{NELKA_BUILD_DATA};
    FolderAssetSource source{data};
    OneTexelCodec codec;
    NullGraphicsDevice device;
    RenderAssets renderAssets{source, codec, device};
    RenderAssets::Scope renderScope{renderAssets};
    SceneLoader loader{world, data, true};
    Preferences preferences{folder / "preferences.xml"};
    StateMachine* machine = nullptr;
    TMUIManager* manager = nullptr;
    MenuSceneLinker* linker = nullptr;
    PlayerProfileMenu* list = nullptr;
    TMPlayerProfileNew* dialog = nullptr;
    ConfirmationMenu* confirm = nullptr;
    LogCapture log;
};

TEST_F(ProfileMenusTest, TheListFocusesTheCurrentPlayerAndDeletingMovesTheFocus) {
    struct Case {
        std::string current;
        std::string deleted;
        std::string focused;  // and current afterwards
    };
    // After a deletion the last listed player takes over: of Anna, Ben and Cleo, deleting Cleo
    // leaves Ben last, and deleting Anna leaves Cleo last.
    const Case cases[] = {
        {"Ben", "Anna", "Ben"},  // another player's deletion leaves the focus alone
        {"Cleo", "Cleo", "Ben"},
        {"Anna", "Anna", "Cleo"},  // the deleted current player's place goes to the last listed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current + " deletes " + c.deleted);
        // Players of the previous case must go first, since creating a name that is already listed
        // throws.
        for (const std::string& name : Store().ProfileArray())
            Store().DeleteProfile(name);
        Players({"Anna", "Ben", "Cleo"}, c.current);
        // Later cases find the list still open. The players were changed behind its back, so it is
        // told to load them again below.
        if (State() != "PlayerProfileMenu")
            OpenList();
        ASSERT_EQ(State(), "PlayerProfileMenu");
        list->LoadProfileList();
        EXPECT_EQ(Focused(), std::vector<std::string>{c.current});

        // The delete handler takes no name and works on the focused plate, so the focus moves
        // there first. In the first case it goes from Ben to Anna and must come back to Ben.
        list->SwitchFocusedPlate(c.deleted);
        list->DeletaButtonHandler();
        Run(0.5);
        ASSERT_EQ(State(), "ConfirmationMenu");
        EXPECT_NE(confirm->question->GetText().find(c.deleted), std::string::npos);
        confirm->YesButtonHandler();
        Run(0.5);
        EXPECT_EQ(State(), "PlayerProfileMenu");
        EXPECT_EQ(Focused(), std::vector<std::string>{c.focused});
        ASSERT_NE(PlayerProfile::Data(), nullptr);
        EXPECT_EQ(PlayerProfile::Data()->ProfileName, c.focused);
        // The achievement manager has to follow the switch and hold the very same data object, not
        // the deleted player's.
        EXPECT_EQ(AchievementManager::Instance()->ProfileData(), PlayerProfile::Data());
    }
}

TEST_F(ProfileMenusTest, DeletingTheLastPlayerOpensTheDialogForAFirstPlayer) {
    Players({"Anna"}, "Anna");
    OpenList();
    std::vector<std::string> announced;
    // The subscriber refers to a local vector and the event is static, so the event is cleared
    // before the test ends.
    PlayerProfileMenuLinks::OnPlayerNameSelectEv.Subscribe(
        nullptr, [&](const std::string& name) { announced.push_back(name); });
    list->DeletaButtonHandler();
    Run(0.5);
    confirm->YesButtonHandler();
    Run(1.5);
    PlayerProfileMenuLinks::OnPlayerNameSelectEv.Clear();

    // One announcement with an empty name tells listeners that no player is selected any more.
    EXPECT_EQ(announced, std::vector<std::string>{""});
    EXPECT_EQ(State(), "PlayerProfileNew");
    EXPECT_TRUE(dialog->IsFirstProfile());
    // With no player left there is nothing to go back to, so both ways out are disabled and the
    // label's outline turns grey.
    for (Button* button : {dialog->cancelButton.Get(), dialog->backButton.Get()})
        EXPECT_FALSE(button->Interactable()) << button->GetObject().Name();
    EXPECT_EQ(dialog->cancelButton->GetObject().FindChild("Label")->GetComponent<Text>()->OutlineColor(),
              (Color{0.196f, 0.196f, 0.196f, 1}));
    // Direct calls bypass the disabled buttons, which shows that the handlers refuse as well.
    dialog->CloseButtonHandler();
    dialog->OnExitButton();
    Run(1.5);
    EXPECT_EQ(State(), "PlayerProfileNew");
}

TEST_F(ProfileMenusTest, AFullListRefusesASixthPlayer) {
    Players({"A", "B", "C", "D", "E"}, "A");
    OpenList();
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Cleared on each pass, so the second attempt can't succeed on the message of the first.
        log.lines.clear();
        if (attempt == 0)
            list->NewNameButtonHandler(false);
        else
            list->SwitchFocusedPlate("");  // an empty plate's tap
        Run(0.5);
        EXPECT_TRUE(log.Has({"To many profiles. Please delete one of the existing profiles."}));
        EXPECT_EQ(State(), "PlayerProfileMenu");
    }
    EXPECT_EQ(Store().ProfileArray().size(), 5u);
}

TEST_F(ProfileMenusTest, ATakenNameShowsTheNoticeUntilThePlayerTypes) {
    Players({"Anna"}, "Anna");
    OpenList();
    list->NewNameButtonHandler(false);
    Run(1.5);
    ASSERT_EQ(State(), "PlayerProfileNew");
    TypeName("Anna");
    // The store refuses the double name with an error; the dialog logs its message, shows the
    // notice and stays open.
    dialog->ConfirmButtonHandler();
    Run(0.5);
    EXPECT_TRUE(log.Has({"profile 'Anna' already exists"}));
    EXPECT_TRUE(dialog->nameTaken->GetObject().IsActive());
    EXPECT_EQ(State(), "PlayerProfileNew");
    TypeName("Anna B");
    EXPECT_FALSE(dialog->nameTaken->GetObject().IsActive());

    TypeName("");
    dialog->ConfirmButtonHandler();  // an empty name is ignored
    Run(0.5);
    EXPECT_EQ(State(), "PlayerProfileNew");
    // Neither the taken name nor the empty one has added a player.
    EXPECT_EQ(Store().ProfileArray().size(), 1u);
}

TEST_F(ProfileMenusTest, ExpertAsksFirstAndNoGoesBackToNormal) {
    struct Case {
        int from;
        bool yes;
        int chosen;
    };
    // No leads to 1 whatever was set before: the second case starts at 0 and still ends at 1. The
    // case with yes comes last, so the dialog is left at 2 for the creation below.
    const Case cases[] = {{1, false, 1}, {0, false, 1}, {1, true, 2}};
    Players({"Anna"}, "Anna");
    OpenList();
    list->NewNameButtonHandler(false);
    Run(1.5);
    LangManager& texts = *LangManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << (c.yes ? " yes" : " no"));
        dialog->_difficultyToggles->SetValue(c.from);
        dialog->_difficultyToggles->SetValue(PlayerProfileNew::kExpert);
        Run(0.5);
        ASSERT_EQ(State(), "ConfirmationMenu");
        // The dialog counts as waiting while the window is open, and either answer ends that.
        EXPECT_TRUE(dialog->IsWaitingOnConfirm());
        c.yes ? confirm->YesButtonHandler() : confirm->NoButtonHandler();
        Run(0.5);
        EXPECT_EQ(State(), "PlayerProfileNew");
        EXPECT_FALSE(dialog->IsWaitingOnConfirm());
        EXPECT_EQ(dialog->GetDifficulty(), c.chosen);
        // The expected text comes from the language manager, so the check doesn't depend on the
        // wording.
        EXPECT_EQ(dialog->difficultyDescription->GetText(),
                  texts[PlayerProfileNew::DescriptionKey(c.chosen)]);
    }
    TypeName("Ben");
    dialog->ConfirmButtonHandler();
    Run(1.5);
    EXPECT_EQ(Stored("Ben")->difficulty, 2);
}

TEST_F(ProfileMenusTest, ACreatedPlayerIsStoredAndGetsItsAchievementsOneFrameLater) {
    struct Case {
        int difficulty;
        bool introWatched;
        std::string name;
    };
    const Case cases[] = {{0, true, "Anna"}, {2, false, "Ben"}};
    Players({"Zoe"}, "Zoe");
    OpenList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->NewNameButtonHandler(false);
        Run(1.5);
        ASSERT_EQ(State(), "PlayerProfileNew");
        IntroLinks::WasIntroWatched = c.introWatched;
        dialog->CreatePlayerProfile(c.name, c.difficulty);
        // A snapshot of the text stored at this moment. It doesn't change later, so the check
        // after the frames reads the preferences again.
        const auto stored = Stored(c.name);
        EXPECT_EQ(stored->difficulty, c.difficulty);
        EXPECT_EQ(stored->introWatched, c.introWatched);
        EXPECT_EQ(PlayerProfile::Data()->ProfileName, c.name);
        // The achievements aren't filled in during creation. Two frames later they are in the
        // stored document too.
        EXPECT_TRUE(stored->Achievements.empty());
        Frame();
        Frame();
        EXPECT_EQ(Stored(c.name)->Achievements.size(), AchievementManager::Instance()->achievements.size());
        // Keeps the comparison above from passing as 0 equal to 0.
        EXPECT_FALSE(AchievementManager::Instance()->achievements.empty());
        IntroLinks::WasIntroWatched = true;
        dialog->CloseButtonHandler();
        Run(1.5);
    }
}

TEST_F(ProfileMenusTest, TheFirstPlayerAfterTheStoryStartsTheDefaultLevel) {
    PlayerProfileNewLinks::fromIntro = true;
    Send("OnSkip");
    Send("OnNoProfile");
    ASSERT_EQ(State(), "PlayerProfileNew");
    // After the story the cancel button is hidden, while after deleting the last player it is
    // shown but disabled. The exit handler is refused in both cases.
    EXPECT_FALSE(dialog->cancelButton->GetObject().IsActive());
    dialog->OnExitButton();
    Run(0.5);
    EXPECT_EQ(State(), "PlayerProfileNew");
    TypeName("Anna");
    dialog->ConfirmButtonHandler();
    // No frame runs in between: the confirm handler itself changes the state, clears the flag and
    // picks the level.
    EXPECT_EQ(State(), "Overlay_Play");
    EXPECT_FALSE(PlayerProfileNewLinks::fromIntro);
    EXPECT_EQ(manager->currentLMState, "LM");
    EXPECT_EQ(TMInitManager::currentLevel, "1_1");
}

}  // namespace
}  // namespace nk::testing
