/*
 * Loads the achievement room and the trophy room as scenes from a small data folder and checks how
 * they are entered, what their tiles and frames show and how they are left. The fixture writes the
 * files, adds the rooms to the menu machine and selects a player whose achievements come from a
 * workbook. A test sets progress or diamonds in that player's data, enters a room by its event,
 * fetches parts by their path, calls their handlers and waits for the windows' animations. The
 * handlers work on the same data object the tests hold, so its changes can be checked directly.
 */
#include "game/ui/MenuFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/motion/Animator.h"
#include "engine/motion/MotionAssets.h"
#include "engine/render/FolderAssetSource.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RenderAssets.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Outline.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/GameStart.h"
#include "framework/utils/Utils.h"
#include "game/core/SheetFixture.h"
#include "game/profile/ProfileTestSupport.h"
#include "level/core/CEManager.h"
#include "profile/AchievementManager.h"
#include "profile/PlayerProfile.h"
#include "profile/rooms/AchievementRoom.h"
#include "profile/rooms/TrophyRoom.h"

#include <string>
#include <vector>

namespace nk::testing {
namespace {

/// Any file decodes as one texel: the rooms need their pictures to exist, not their looks.
class RoomsTexelCodec final : public ImageCodec {
public:
    Image Decode(std::span<const uint8_t>, std::string_view) const override { return Image(1, 1); }
    bool SavePng(const Image&, const std::string&) const override { return false; }
};

// The graph has no transitions: it rests in "WindowHidden" until a frame's code starts "WindowIn"
// or "WindowOut" by name, which lets the tests read the window's phase from the state.
constexpr const char* kWindowGraph = R"(<animator><layer name="Base" default="WindowHidden">
  <state name="WindowHidden" clip="animations/hidden.clip.xml" loop="false"/>
  <state name="WindowIn" clip="animations/in.clip.xml" loop="false"/>
  <state name="WindowOut" clip="animations/out.clip.xml" loop="false"/>
</layer></animator>)";

// Four plaques: halfway, the walk in yards, a target of 0, and one just completed.
constexpr const char* kAchievementScene = R"(<scene>
  <object name="AchievementRoom"><MenuSceneLinker menus="#room"/></object>
  <object name="Canvas">
    <RectTransform/><Canvas mode="overlay"/>
    <object name="AchievementMenu" id="room">
      <RectTransform/><CanvasGroup/>
      <AchievementMenu _backButton="#back" infoFrame="#frame" _mouseInputBlocker="#blocker"
                       _achievementObjects="#half #walk #zero #done"/>
      <object name="Back" id="back"><RectTransform/><Image/><Button/></object>
      <object name="Half" id="half">
        <RectTransform/><AchievementObject achiID="achi_half" unlockedIcon="#half/Icon" button="#half/Press" _highlightMaterial="Materials/Glow"/>
        <object name="Icon"><RectTransform/><Image/></object><object name="Press"><RectTransform/><Image/><Button/></object>
      </object>
      <object name="Walk" id="walk">
        <RectTransform/><AchievementObject achiID="achi_cover_distance" unlockedIcon="#walk/Icon" button="#walk/Press" _highlightMaterial="Materials/Glow"/>
        <object name="Icon"><RectTransform/><Image/></object><object name="Press"><RectTransform/><Image/><Button/></object>
      </object>
      <object name="Zero" id="zero">
        <RectTransform/><AchievementObject achiID="achi_zero" unlockedIcon="#zero/Icon" button="#zero/Press"/>
        <object name="Icon"><RectTransform/><Image/></object><object name="Press"><RectTransform/><Image/><Button/></object>
      </object>
      <object name="Done" id="done">
        <RectTransform/><AchievementObject achiID="achi_done" unlockedIcon="#done/Icon" button="#done/Press" _highlightMaterial="Materials/Glow"/>
        <object name="Icon"><RectTransform/><Image/></object><object name="Press"><RectTransform/><Image/><Button/></object>
      </object>
      <object name="Blocker" id="blocker"><RectTransform/><Image/></object>
      <object name="AchievementPopup" id="frame">
        <RectTransform/><CanvasGroup/><Animator graph="animations/window.graph.xml"/>
        <ImageSwapper><achiIcons><item id="achi_done" sprite="Pictures/done"/></achiIcons></ImageSwapper>
        <AchievementInfoFrame achiTitle="#frame/Title" achiDescription="#frame/Text" achiProgress="#frame/Progress"
                              progressBar="#frame/Bar" achiIcon="#frame/Icon" animator="#frame"
                              _mouseInputBlocker="#blocker" achievementMenu="#room"/>
        <object name="Title"><RectTransform/><Text/></object>
        <object name="Text"><RectTransform/><Text/></object>
        <object name="Progress"><RectTransform/><Text/></object>
        <object name="Bar"><RectTransform/><Image type="filled"/></object>
        <object name="Icon"><RectTransform/><Image/></object>
      </object>
    </object>
  </object>
</scene>)";

// Two trophies for sale and one that isn't.
constexpr const char* kTrophyScene = R"(<scene>
  <object name="TrophyRoom"><MenuSceneLinker menus="#room"/></object>
  <object name="Canvas">
    <RectTransform/><Canvas mode="overlay"/>
    <object name="TrophyMenu" id="room">
      <RectTransform/><CanvasGroup/>
      <TrophyMenu backButton="#back" buyFrame="#frame" diamondsAmount="#diamonds" _mouseInputBlocker="#blocker"
                  trophies="#cup #free #reel"/>
      <object name="Back" id="back"><RectTransform/><Image/><Button/></object>
      <object name="Diamonds" id="diamonds"><RectTransform/><Text/></object>
      <object name="Cup" id="cup"><RectTransform/><TrophyObject trophyID="t_cup" unlockedIcon="#cup/Icon" costLabel="#cup/Price" buyFrame="#frame" trophyMenu="#room"/>
        <object name="Icon"><RectTransform/><Image/></object><object name="Price"><RectTransform/><Text/></object></object>
      <object name="Free" id="free"><RectTransform/><TrophyObject trophyID="t_free" unlockedIcon="#free/Icon" buyFrame="#frame" trophyMenu="#room"/>
        <object name="Icon"><RectTransform/><Image/></object></object>
      <object name="Reel" id="reel"><RectTransform/><TrophyObject trophyID="t_reel" unlockedIcon="#reel/Icon" buyFrame="#frame" trophyMenu="#room"/>
        <object name="Icon"><RectTransform/><Image/></object></object>
      <object name="Blocker" id="blocker"><RectTransform/><Image/></object>
      <object name="BuyFrame" id="frame">
        <RectTransform/><CanvasGroup/><Animator graph="animations/window.graph.xml"/>
        <ImageSwapper><achiIcons><item id="t_cup" sprite="Pictures/cup"/></achiIcons></ImageSwapper>
        <TrophyBuyFrame trophyTitle="#frame/Title" trophyDescription="#frame/Text" trophyUnlockedDescription="#owned/Words"
                        trophyCost="#frame/Price/Cost" trophyIcon="#frame/Icon" buyButton="#frame/Buy" costInfoPanel="#frame/Price"
                        _descriptionGroup="#owned/Words" _scrollGroup="#owned" animator="#frame" _mouseInputBlocker="#blocker"
                        trophyMenu="#room"/>
        <object name="Title"><RectTransform/><Text/></object>
        <object name="Text"><RectTransform/><Text/></object>
        <object name="Owned" id="owned"><RectTransform/><CanvasGroup/>
          <object name="Words"><RectTransform/><CanvasGroup/><Text/></object></object>
        <object name="Price"><RectTransform/><object name="Cost"><RectTransform/><Text/></object></object>
        <object name="Icon"><RectTransform/><Image/></object>
        <object name="Buy"><RectTransform/><Image/><Button/>
          <object name="Rim" active="false"><RectTransform/><Image/><Outline/></object></object>
      </object>
    </object>
  </object>
</scene>)";

/// The two rooms as scenes the loader loads from a small data folder, entered from a
/// stand-in map through the menu machine, with a profile "Ann" seeded from a small
/// achievement workbook. States "Map" and "Bonus" stand for where the rooms lead.
class RoomsTest : public InputMenuFixture {
protected:
    // Files are written before anything loads them, and the workbook before the achievement
    // manager is initialized. The player is selected before its achievement records are filled in,
    // as that step takes the current data.
    RoomsTest() {
        RegisterGameClasses();
        InstallGameFactory();
        Write("animations/window.graph.xml", kWindowGraph);
        Write("animations/hidden.clip.xml", R"(<clip length="0.01"/>)");
        // Opening and closing take 0.3 s each. The tests' waits of 0.4 s and 0.5 s are chosen to
        // outlast them.
        Write("animations/in.clip.xml", R"(<clip length="0.3"/>)");
        Write("animations/out.clip.xml", R"(<clip length="0.3"/>)");
        Write("Materials/Glow.xml", R"(<material shader="Highlight" blend="alpha"/>)");
        // One letter is enough for a picture, because the codec above never looks at the bytes.
        Write("Pictures/done.png", "x");
        Write("Pictures/cup.png", "x");
        Write("scenes/AchievementRoom.xml", kAchievementScene);
        Write("scenes/TrophyRoom.xml", kTrophyScene);
        // The first row of a table names its columns and the rest hold one entry each. The walk's
        // target is in yards: 17600 are 10 miles of 1760 yards. The achievement for trophies has
        // no plaque in the scene, but the purchase test reads its progress.
        auto book = WriteWorkbook({{MakeTable("Achievements", {{"#id", "#title", "#description", "#valueCE"},
                                                               {"achi_half", "", "", "30"},
                                                               {"achi_cover_distance", "", "", "17600"},
                                                               {"achi_zero", "", "", "0"},
                                                               {"achi_done", "", "", "30"},
                                                               {"achi_all_trophies", "", "", "8"}}),
                                    MakeTable("Trophies", {{"#id", "#title", "#description", "#costCE"},
                                                           {"t_cup", "", "", "25"},
                                                           {"t_free", "", "", "0"},
                                                           {"t_reel", "", "", "40"}})}});
        Write("Sheets/AchievementsSheet.nkc", std::string(book.begin(), book.end()));
        MotionAssets::UseFolder(assets);
        world.SetService<RenderAssets>(&renderAssets);

        // These two are menus that exist from the start. The rooms below get a dictionary entry
        // alone, a state's name with a scene's name, and their menus arrive when the scene is
        // loaded.
        for (const char* state : {"Map", "Bonus"})
            AddListedMenu(state, *menus);
        manager->dictionary.push_back({AchievementMenu::kStateName, AchievementMenu::kSceneName});
        manager->dictionary.push_back({TrophyMenu::kStateName, TrophyMenu::kSceneName});
        MachineGraph& graph = machine->EditGraph();
        // Either room can be left in two ways, to the map or to the bonus map, and the map leads
        // back to each room by that room's own event.
        for (const char* room : {AchievementMenu::kStateName, TrophyMenu::kStateName}) {
            graph.AddTransition(room, "OnComplete", "Map");
            graph.AddTransition(room, "OnCEBtn", "Bonus");
            // One side is made a std::string so that the texts are compared; two plain pointers
            // would be compared by address.
            graph.AddTransition("Map", room == std::string("AchievementMenu") ? "OnAchiBtn" : "OnTrophyBtn",
                                room);
        }
        // Lets a test enter a room straight from the machine's first state, without passing the
        // map.
        graph.AddTransition("Boot", "OnAchiBtn", AchievementMenu::kStateName);
        graph.AddTransition("Boot", "OnTrophyBtn", TrophyMenu::kStateName);

        PlayerProfile::Instance()->CreateProfile("Ann");
        PlayerProfile::Instance()->SelectProfile("Ann");
        achievements = AchievementManager::Instance();
        achievements->Initialize();
        achievements->UpdateProfileAchievementData(PlayerProfile::Data());
        // Shares the current player's data with the game: what a test sets here the rooms see, and
        // what a purchase changes shows up here.
        profile = PlayerProfile::Data();
        Frame();
    }
    // These are static, so they are set back here, where it happens even when a failed ASSERT has
    // cut a test short. A bonus flag left on would send the next test's room to the wrong map.
    ~RoomsTest() override {
        CEManager::inCEContent = false;
        AchievementInfoFrame::OnAchievementCheck.Clear();
        TrophyBuyFrame::OnBuy.Clear();
    }

    void Write(const std::string& path, const std::string& text) { WriteFile(folder / path, text); }
    /// Sends the entry's event and lets the room load and settle.
    template <typename T>
    T& Enter(const char* event) {
        // The room doesn't exist until its scene has been loaded, so it is looked up after the
        // wait. An event the machine doesn't take shows as a missing room, with the event's name
        // in the message.
        manager->ChangeFSMState(event);
        Wait(0.6);
        T* room = world.FindFirst<T>();
        EXPECT_NE(room, nullptr) << event;
        return *room;
    }
    template <typename T>
    T& Part(const char* path) {
        // Deactivated objects have to be found too: the plaque with a target of 0 and the frames
        // before they open are switched off. The path is relative to the canvas and may be a bare
        // name such as "Half".
        Object* object = Utils::FindChildIncludingDeactivated(world.FindByPath("Canvas"), path);
        EXPECT_NE(object, nullptr) << path;
        return *object->GetComponent<T>();
    }
    // Writes to the player's record directly and not through the achievement manager, which the
    // test of a completed plaque uses instead.
    void SetProgress(const char* id, int progress) { profile->UpdateAchievement(id, progress, false); }
    std::string StateOf(const Ref<Animator>& animator) { return std::string(animator->CurrentStateName()); }

    FolderAssetSource source{assets};
    RoomsTexelCodec codec;
    NullGraphicsDevice device;
    // Made from the three members before it, so they have to be declared, and thus constructed,
    // first.
    RenderAssets renderAssets{source, codec, device};
    RenderAssets::Scope renderScope{renderAssets};
    AchievementManager* achievements = nullptr;
    std::shared_ptr<PlayerProfileData> profile;
};

// What the frame shows for a plaque: "p / max" in the current culture's digits and a bar
// at p / max; the walk counts yards and shows miles. A target of 0 has no plaque.
TEST_F(RoomsTest, APlaqueShowsItsProgressInTheFrame) {
    SetProgress("achi_half", 12);
    SetProgress("achi_cover_distance", 5000);
    // Progress on a target of 0 could give no sensible fraction. The plaque stays hidden even
    // though there is progress.
    SetProgress("achi_zero", 4);
    AchievementMenu& room = Enter<AchievementMenu>("OnAchiBtn");
    EXPECT_FALSE(Part<AchievementObject>("Zero").GetObject().IsActiveSelf());

    struct Case {
        const char* tile;
        const char* shown;
        float fill;
    };
    // 12 of 30 is 0.4. The walk's 5000 yards are 2.84 miles, shown as 2 of 10. The bar follows the
    // whole miles and stands at 0.2, not at 0.284.
    const Case cases[] = {{"Half", "12 / 30", 0.4f}, {"Walk", "2 / 10", 0.2f}};
    AchievementInfoFrame& frame = Part<AchievementInfoFrame>("AchievementPopup");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        EXPECT_TRUE(Part<AchievementObject>(c.tile).GetObject().IsActive());
        Part<AchievementObject>(c.tile).ShowAchiframe();
        EXPECT_TRUE(frame.GetObject().IsActive());
        EXPECT_TRUE(room.isFrameOpen);
        EXPECT_EQ(frame.achiProgress->GetText(), c.shown);
        EXPECT_FLOAT_EQ(frame.progressBar->FillAmount(), c.fill);
        // The frame is shared by the plaques, so it is closed and given time to switch off before
        // the next case opens it.
        frame.BackButtonHandler();
        Wait(0.5);
    }
    // Looking at an unfinished plaque doesn't count as seeing the achievement; otherwise its later
    // completion would raise no badge.
    EXPECT_FALSE(profile->WasHintSeen("achi_half"));
}

// A completed plaque glows with the highlight material until it is pressed; opening it
// makes it seen, which the badge count of unseen achievements reflects at once.
TEST_F(RoomsTest, OpeningACompletedPlaqueMakesItSeen) {
    // Goes through the manager, and 30 reaches the target of 30, so the achievement is completed
    // and not yet seen.
    achievements->UpdateAchievementProgress("achi_done", 30, false);
    SetProgress("achi_half", 12);
    // The plaque at 12 of 30 isn't completed and doesn't count, which leaves one.
    ASSERT_EQ(achievements->GetUnseenAchievementsCount(), 1);
    Enter<AchievementMenu>("OnAchiBtn");
    AchievementObject& done = Part<AchievementObject>("Done");
    AchievementObject& half = Part<AchievementObject>("Half");
    // The picture is drawn for the completed plaque and switched off for the other.
    EXPECT_TRUE(done.unlockedIcon->IsEnabled());
    EXPECT_FALSE(half.unlockedIcon->IsEnabled());
    EXPECT_EQ(done.unlockedIcon->SharedMaterial(), done._highlightMaterial);

    done.ShowAchiframe();
    AchievementInfoFrame& frame = Part<AchievementInfoFrame>("AchievementPopup");
    EXPECT_EQ(frame.achiProgress->GetText(), "30 / 30");
    // The glow goes with the opening itself; no frame has to pass.
    EXPECT_NE(done.unlockedIcon->SharedMaterial(), done._highlightMaterial);
    // The picture comes from the frame's own ImageSwapper, which lists "achi_done" in this scene.
    EXPECT_NE(frame.achiIcon->GetSprite(), nullptr);
    // Being seen is stored among the player's hints, under the achievement's id, so it lasts as
    // long as the profile.
    EXPECT_TRUE(profile->WasHintSeen("achi_done"));
    EXPECT_EQ(achievements->GetUnseenAchievementsCount(), 0);
}

// Escape with a frame open closes the frame ("WindowOut", off after 0.35 s) and keeps the
// room; the next Escape, once the room takes it again, leaves.
TEST_F(RoomsTest, EscapeClosesAnOpenFrameBeforeTheRoom) {
    AchievementMenu& room = Enter<AchievementMenu>("OnAchiBtn");
    AchievementInfoFrame& frame = Part<AchievementInfoFrame>("AchievementPopup");
    Part<AchievementObject>("Half").ShowAchiframe();
    EXPECT_EQ(StateOf(frame.animator), "WindowIn");
    // While a frame is open the blocker lies over the room and keeps the mouse from the plaques
    // behind it.
    EXPECT_TRUE(room._mouseInputBlocker->IsActive());
    // Longer than the 0.3 s of the opening clip, so Escape meets a window that is fully open.
    Wait(0.4);
    Press(Key::Escape);
    EXPECT_EQ(StateOf(frame.animator), "WindowOut");
    // The object stays active while the closing clip plays. Switched off at once, it would vanish
    // without the animation.
    EXPECT_TRUE(frame.GetObject().IsActive());
    Wait(0.4);
    EXPECT_FALSE(frame.GetObject().IsActive());
    EXPECT_FALSE(room._mouseInputBlocker->IsActive());
    // This flag tells the room whether a frame is open. Once it is down, the next Escape is for
    // the room.
    EXPECT_FALSE(room.isFrameOpen);
    EXPECT_EQ(machine->ActiveStateName(), AchievementMenu::kStateName);
    Press(Key::Escape);
    EXPECT_EQ(machine->ActiveStateName(), "Map");
}

// Both rooms leave for the bonus map while the bonus content is open, else for the
// map, raise their Off event, and unload their scene a second later.
TEST_F(RoomsTest, LeavingARoomGoesBackAndUnloadsItsScene) {
    struct Case {
        const char* entry;
        const char* scene;
        bool bonusOpen;
        const char* leadsTo;
    };
    const Case cases[] = {
        {"OnAchiBtn", AchievementMenu::kSceneName, false, "Map"},
        {"OnAchiBtn", AchievementMenu::kSceneName, true, "Bonus"},
        {"OnTrophyBtn", TrophyMenu::kSceneName, false, "Map"},
        {"OnTrophyBtn", TrophyMenu::kSceneName, true, "Bonus"},
    };
    // Both rooms' events add to the same counter, so the four cases must end at exactly 4.
    int offs = 0;
    AchievementMenuLinks::OnAchievementMenuOff.Subscribe(nullptr, [&] { ++offs; });
    TrophyMenuLinks::OnTrophyMenuOff.Subscribe(nullptr, [&] { ++offs; });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.bonusOpen ? " from the bonus map" : " from the map"));
        // The previous case ended on one of the two maps, and no way from "Bonus" to a room is
        // added in the fixture. Starting over makes the entry event work in each case.
        machine->Reset();
        // The back handler picks the way out by this flag: "OnCEBtn" to the bonus map when it is
        // set, "OnComplete" to the map when it isn't.
        CEManager::inCEContent = c.bonusOpen;
        manager->ChangeFSMState(c.entry);
        Wait(0.6);
        ASSERT_NE(world.FindScene(c.scene), nullptr);
        // The two menus have different types, so the object is found by its path and then asked
        // which of the two it carries.
        Object* back =
            world.FindByPath(std::string("Canvas/") +
                             (c.entry == std::string("OnAchiBtn") ? "AchievementMenu" : "TrophyMenu"));
        ASSERT_NE(back, nullptr);
        if (auto* achievementRoom = back->GetComponent<AchievementMenu>())
            achievementRoom->BackButtonHandler();
        else
            back->GetComponent<TrophyMenu>()->BackButtonHandler();
        EXPECT_EQ(machine->ActiveStateName(), c.leadsTo);
        // At 0.9 s the scene must still be there, and 0.2 s later, at 1.1 s, it must be gone. This
        // brackets the delay of one second without depending on the exact frame.
        Wait(0.9);
        EXPECT_NE(world.FindScene(c.scene), nullptr);
        Wait(0.2);
        EXPECT_EQ(world.FindScene(c.scene), nullptr);
    }
    EXPECT_EQ(offs, 4);
    // The subscribers refer to the local counter, so they must not stay on the static events after
    // the test.
    AchievementMenuLinks::OnAchievementMenuOff.Clear();
    TrophyMenuLinks::OnTrophyMenuOff.Clear();
}

// 20 diamonds don't buy a trophy of 25: its buy button greys and takes no press. At 25
// the purchase leaves 0, owns the trophy, counts it for the trophy achievement and the
// place shows it owned at once, price tag gone. A trophy costing 0 has no place.
TEST_F(RoomsTest, DiamondsBuyATrophyOnlyWhenTheySuffice) {
    // Set before the room opens, which puts the amount on its label. The cup costs 25, so 5 are
    // missing.
    profile->premium = 20;
    TrophyMenu& room = Enter<TrophyMenu>("OnTrophyBtn");
    TrophyObject& cup = Part<TrophyObject>("Cup");
    TrophyBuyFrame& frame = Part<TrophyBuyFrame>("BuyFrame");
    // The rim is switched off in the scene. It is fetched now to follow its colour, which tells
    // whether the diamonds suffice.
    Outline& rim = Part<Outline>("Rim");
    EXPECT_FALSE(Part<TrophyObject>("Free").GetObject().IsActiveSelf());
    EXPECT_EQ(room.diamondsAmount->GetText(), "20");
    EXPECT_EQ(cup.costLabel->GetText(), "25");

    std::vector<std::string> bought;
    TrophyBuyFrame::OnBuy.Subscribe(nullptr, [&](const std::string& id) { bought.push_back(id); });
    cup.ShowBuyframe();
    EXPECT_EQ(frame.trophyCost->GetText(), "25");
    EXPECT_FALSE(frame.buyButton->Interactable());
    EXPECT_EQ(rim.effectColor, TrophyBuyFrame::kShortOutline);
    // The direct call bypasses the greyed button and shows that the handler checks the price
    // itself: nothing is taken and no purchase is announced.
    frame.BuyButtonHandler();
    EXPECT_EQ(profile->premium, 20);
    EXPECT_TRUE(bought.empty());
    frame.BackButtonHandler();
    Wait(0.5);

    // The room isn't told of the new amount. The frame compares price and diamonds each time it
    // opens, so 25 against 25 now suffices.
    profile->premium = 25;
    cup.ShowBuyframe();
    EXPECT_TRUE(frame.buyButton->Interactable());
    EXPECT_EQ(rim.effectColor, TrophyBuyFrame::kEnoughOutline);
    EXPECT_TRUE(frame.costInfoPanel->IsActive());
    frame.BuyButtonHandler();
    EXPECT_EQ(profile->premium, 0);
    EXPECT_TRUE(profile->HasTrophy("t_cup"));
    EXPECT_EQ(bought, std::vector<std::string>{"t_cup"});
    // The trophy's place and the diamonds label change within the handler, as no frame has run
    // since the purchase.
    EXPECT_TRUE(cup.unlockedIcon->IsEnabled());
    EXPECT_FALSE(cup.costLabel->GetObject().IsActive());
    EXPECT_EQ(room.diamondsAmount->GetText(), "0");
    // The frame stays open but switches from sale to ownership: price panel and button go, and the
    // text for an owned trophy appears.
    EXPECT_FALSE(frame.costInfoPanel->IsActive());
    EXPECT_FALSE(frame.buyButton->GetObject().IsActive());
    EXPECT_TRUE(frame.trophyUnlockedDescription->GetObject().IsActive());
    // The two texts cross-fade after the purchase. After 1.1 s the owned text's group is fully
    // visible and the sale text's colour fully transparent.
    Wait(1.1);
    EXPECT_FLOAT_EQ(frame._scrollGroup->alpha, 1);
    EXPECT_FLOAT_EQ(frame.trophyDescription->GetColor().a, 0);

    // Reads the player's stored text: the purchase saves both the trophy and the spent diamonds,
    // with no save called by the test.
    const auto stored = PlayerProfileData::FromString(preferences.GetText("PlayerProfile_Ann")).data;
    EXPECT_TRUE(stored->HasTrophy("t_cup"));
    EXPECT_EQ(stored->premium, 0);
    for (const auto& record : stored->Achievements) {
        if (record.id == "achi_all_trophies") {
            // Owning one trophy counts as 1 of the 8 set as the target in the workbook.
            EXPECT_EQ(record.progress, 1);
        }
    }
}

// Escape with the buy frame open closes only the frame.
TEST_F(RoomsTest, EscapeWithTheBuyFrameOpenKeepsTheTrophyRoom) {
    TrophyMenu& room = Enter<TrophyMenu>("OnTrophyBtn");
    TrophyBuyFrame& frame = Part<TrophyBuyFrame>("BuyFrame");
    Part<TrophyObject>("Reel").ShowBuyframe();
    EXPECT_TRUE(room.isFrameOpen);
    // Lets the opening clip finish first, so that the key press meets an open window.
    Wait(0.4);
    Press(Key::Escape);
    // Covers the closing clip and the moment at which the frame is switched off, as the next check
    // expects it to be inactive.
    Wait(0.5);
    EXPECT_FALSE(frame.GetObject().IsActive());
    EXPECT_EQ(machine->ActiveStateName(), TrophyMenu::kStateName);
    EXPECT_TRUE(room.GetObject().IsActive());
}

}  // namespace
}  // namespace nk::testing
