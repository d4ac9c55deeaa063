/*
 * Checks the concept gallery and the wallpaper gallery as a player meets them, from the bonus map
 * and back. The fixture adds the menus, links them as states of the menu machine, fills their
 * fields by hand and enters the bonus map. Each test then opens a gallery by sending an event,
 * acts through keys or the menu's own methods, and waits for fades measured in seconds.
 * BaseMenu::_changingState is the shared lock: while it is set, Escape has no effect. Wallpaper
 * tests also compare real files in a temporary data folder and desktop folder.
 */
#include "game/ui/MenuFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/storage/UserFolders.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Outline.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "ui/galleries/art/ConceptMenu.h"
#include "ui/galleries/art/RegisterArtGalleries.h"
#include "ui/galleries/art/WallpaperMenu.h"

#include <map>

namespace nk::testing {
namespace {

namespace fs = std::filesystem;

// A sprite with nothing but a name. That is enough here, because the tests compare names or
// references and the wallpaper menu derives its file names from them.
SpriteRef Picture(const std::string& name) {
    return std::make_shared<Sprite>(Sprite{name});
}

/// Both galleries in the scene "Menus" under the bonus map "CEMenu", with keys, the
/// data folder of the fixture and a desktop folder of the test's own.
class ArtGalleriesFixture : public InputMenuFixture {
protected:
    ArtGalleriesFixture()
        : bonusMap(AddListedMenu("CEMenu", *menus)),
          sketches(AddListedMenu<ConceptMenu>("ConceptMenu", *menus)),
          wallpapers(AddListedMenu<WallpaperMenu>("WallpaperMenu", *menus)) {
        RegisterArtGalleries();
        world.SetService<const UserFolders>(&folders);
        fs::create_directories(desktop);
        MachineGraph& graph = machine->EditGraph();
        graph.AddTransition("Boot", "Go", "CEMenu");
        graph.AddTransition("CEMenu", "OnConceptBtn", "ConceptMenu");
        graph.AddTransition("CEMenu", "OnWallpaperBtn", "WallpaperMenu");
        graph.AddTransition("ConceptMenu", "OnComplete", "CEMenu");
        graph.AddTransition("WallpaperMenu", "OnComplete", "CEMenu");
        // The menus are filled before the first frame, so that their fields are already set when
        // they begin to run.
        BuildConcept();
        BuildWallpapers();
        Frame();
        manager->ChangeFSMState("Go");
        Wait(0.5);
    }

    /// Enters a gallery from the bonus map and waits until it takes input.
    void Open(const std::string& event) {
        // Waits out the screen change, since input is refused until it ends. A failed assertion
        // here leaves only this helper; the calling test goes on and reports its own failures.
        manager->ChangeFSMState(event);
        Wait(2.5);
        ASSERT_FALSE(BaseMenu::_changingState);
    }

    Object& Child(Object& parent, const std::string& name) { return world.CreateObject(name, &parent); }
    template <typename T>
    T& With(Object& object) {
        return *object.AddComponent<T>();
    }

    /// Three pictures, five thumbnails, a preview with an outline and two arrows.
    void BuildConcept() {
        Object& root = sketches.GetObject();
        Object& grid = Child(root, "Grid");
        sketches._buttonsGroup = Ref<CanvasGroup>(&With<CanvasGroup>(grid));
        // There are deliberately more thumbnails than pictures, five against three, so that the
        // last two have nothing to show.
        for (int i = 0; i < 5; ++i) {
            Object& thumb = Child(grid, "Thumb" + std::to_string(i + 1));
            With<UiImage>(thumb);
            sketches._buttons.emplace_back(&With<Button>(thumb));
        }
        for (const char* name : {"Concept/a", "Concept/b", "Concept/c"})
            sketches._concepts.push_back(Picture(name));
        Object& preview = Child(root, "Preview");
        sketches._previewGroup = Ref<CanvasGroup>(&With<CanvasGroup>(preview));
        Object& picture = Child(preview, "Picture");
        sketches._previewImage = Ref<UiImage>(&With<UiImage>(picture));
        // The outline sits on the same object as the picture but has a colour of its own, so a
        // fade has to change both.
        sketches._previewOutline = Ref<Outline>(&With<Outline>(picture));
        sketches._nextButton = Ref<Button>(&With<Button>(Child(preview, "Next")));
        sketches._prevButton = Ref<Button>(&With<Button>(Child(preview, "Prev")));
    }

    /// Two wallpapers; "lot" has a picture at 1280x800 in the data folder.
    void BuildWallpapers() {
        Object& root = wallpapers.GetObject();
        Object& picture = Child(root, "Preview");
        wallpapers._previewImage = Ref<UiImage>(&With<UiImage>(picture));
        wallpapers._previewOutline = Ref<Outline>(&With<Outline>(picture));
        // The picture already in the preview is the one saved until a thumbnail is chosen, so
        // tests that choose nothing save "lot".
        wallpapers._previewImage->SetSprite(Picture("CE/Wallpapers/lot"));
        Object& confirmation = Child(root, "Saved");
        wallpapers._confrimation = Ref<CanvasGroup>(&With<CanvasGroup>(confirmation));
        Object& label = Child(confirmation, "Label");
        Text& text = With<Text>(label);
        text.SetOutline(Color::Black(), 2);
        wallpapers._confirmationOutlines.emplace_back(&text);
        Object& thumb = Child(root, "Tower");
        With<UiImage>(thumb).SetSprite(Picture("CE/Wallpapers/tower"));
        towerThumb = &thumb;
        // A file is found by sprite name, underscore and resolution: "CE/Wallpapers/lot" with
        // "1280x800" gives this path. Plain text serves as content, because the tests only compare
        // what was copied.
        WriteFile(folder / "CE/Wallpapers/lot_1280x800.jpg", "first picture");
        WriteFile(folder / "CE/Wallpapers/tower_1280x800.jpg", "tower picture");
    }

    float ConfirmationAlpha() const { return wallpapers._confrimation->alpha; }

    // The desktop path has to be declared before the folders object, whose initializer reads it.
    // The directory itself is created in the constructor.
    fs::path desktop = folder / "home/Desktop";
    UserFolders folders{folder / "user", desktop};
    RecordingMenu& bonusMap;
    ConceptMenu& sketches;
    WallpaperMenu& wallpapers;
    // The thumbnail is kept because choosing a wallpaper passes the clicked object, whose sprite
    // names the picture.
    Object* towerThumb = nullptr;
};

class ConceptMenuTest : public ArtGalleriesFixture {};

TEST_F(ConceptMenuTest, FewerPicturesThanButtonsHidesTheExtraButtons) {
    Open("OnConceptBtn");
    for (size_t i = 0; i < sketches._buttons.size(); ++i) {
        SCOPED_TRACE(i);
        Object& thumb = sketches._buttons[i]->GetObject();
        // Button and picture are matched by index: 0 to 2 show their picture, 3 and 4 are switched
        // off.
        EXPECT_EQ(thumb.IsActiveSelf(), i < 3);
        if (i < 3) {
            EXPECT_EQ(thumb.GetComponent<UiImage>()->GetSprite(), sketches._concepts[i]);
        }
    }
    EXPECT_FALSE(sketches._previewGroup->GetObject().IsActiveSelf()) << "the preview starts closed";
}

TEST_F(ConceptMenuTest, ArrowsWrapBothWaysWithACrossFade) {
    Open("OnConceptBtn");
    sketches.OnButton(0);
    Wait(0.6);
    ASSERT_TRUE(sketches.InPreview());
    EXPECT_FLOAT_EQ(sketches._previewGroup->alpha, 1);
    EXPECT_FLOAT_EQ(sketches._buttonsGroup->alpha, 0);
    EXPECT_EQ(sketches._previewImage->GetSprite()->name, "Concept/a");

    struct Case {
        int step;
        int index;
        const char* picture;
    };
    // The cases build on each other, starting at picture 0: one step back wraps to 2, one step
    // forward wraps to 0, and another reaches 1.
    for (const Case& c : {Case{-1, 2, "Concept/c"}, Case{+1, 0, "Concept/a"}, Case{+1, 1, "Concept/b"}}) {
        SCOPED_TRACE(c.picture);
        sketches.ChangePreview(c.step);
        // The index changes at once, but the shown picture follows only after the old one has
        // faded out. After 0.3 s the fade is still running, after 0.8 s the new picture is in
        // place, and after 1.2 s it is fully visible and the arrows work again.
        EXPECT_EQ(sketches.Current(), c.index);
        EXPECT_FALSE(sketches._nextButton->Interactable()) << "the arrows wait for the cross-fade";
        EXPECT_FALSE(sketches._prevButton->Interactable());
        Wait(0.3);
        EXPECT_LT(sketches._previewImage->GetColor().a, 1) << "the old picture fades out";
        Wait(0.5);
        EXPECT_EQ(sketches._previewImage->GetSprite()->name, c.picture);
        Wait(0.4);
        EXPECT_TRUE(sketches._nextButton->Interactable());
        EXPECT_EQ(sketches._previewImage->GetColor(), Color::White());
        EXPECT_FLOAT_EQ(sketches._previewOutline->effectColor.a, 1);
    }
}

TEST_F(ConceptMenuTest, EscapeClosesThePreviewFirstThenTheGallery) {
    Open("OnConceptBtn");
    sketches.OnButton(1);
    Wait(0.6);
    ASSERT_TRUE(sketches.InPreview());

    Press(Key::Escape);
    EXPECT_FALSE(sketches.InPreview());
    EXPECT_TRUE(BaseMenu::_changingState) << "no second back while the preview closes";
    // This second press falls into the closing fade and must be lost. If it counted, the gallery
    // would close together with the preview.
    Press(Key::Escape);
    Wait(0.6);
    EXPECT_FALSE(sketches._previewGroup->GetObject().IsActiveSelf());
    EXPECT_FLOAT_EQ(sketches._buttonsGroup->alpha, 1);
    EXPECT_EQ(machine->ActiveStateName(), "ConceptMenu") << "only the preview closed";
    EXPECT_TRUE(sketches.GetObject().IsActiveSelf());

    // With the preview closed and the lock released, the same key now leaves the gallery. The wait
    // covers the closing, after which the menu object is inactive.
    Press(Key::Escape);
    Wait(1.1);
    EXPECT_EQ(machine->ActiveStateName(), "CEMenu");
    EXPECT_FALSE(sketches.GetObject().IsActiveSelf());
}

TEST_F(ConceptMenuTest, BackWhileThePreviewOpensDoesNothing) {
    Open("OnConceptBtn");
    sketches.OnButton(2);
    // A single step leaves the preview still opening. The same back call works after 0.6 s, so the
    // refusal depends on the running fade and not on the preview itself.
    Step();
    sketches.OnBackButton();
    EXPECT_TRUE(sketches.InPreview());
    Wait(0.6);
    sketches.OnBackButton();
    EXPECT_FALSE(sketches.InPreview());
}

class WallpaperMenuTest : public ArtGalleriesFixture {};

TEST_F(WallpaperMenuTest, SavingCopiesToTheDesktopThenConfirms) {
    Open("OnWallpaperBtn");
    EXPECT_FLOAT_EQ(ConfirmationAlpha(), 0);
    // Save returns the path of the new copy, or nothing if no copy was made. The confirmation
    // becomes visible with the next step, not within the call.
    auto copy = wallpapers.Save("1280x800");
    ASSERT_EQ(copy, desktop / "lot_1280x800.jpg");
    EXPECT_EQ(ReadFile(*copy), "first picture");
    Step();
    EXPECT_GT(ConfirmationAlpha(), 0.9f) << "the confirmation shows at once";
    // The text outline has its own colour and is checked apart from the group's alpha, both when
    // shown and when faded out.
    EXPECT_GT(wallpapers._confirmationOutlines[0]->OutlineColor().a, 0.9f);
    Wait(2.1);
    EXPECT_FLOAT_EQ(ConfirmationAlpha(), 0) << "and fades out over 2 s";
    EXPECT_FLOAT_EQ(wallpapers._confirmationOutlines[0]->OutlineColor().a, 0);
}

TEST_F(WallpaperMenuTest, SavingTwiceLeavesTheFirstCopyUntouched) {
    Open("OnWallpaperBtn");
    ASSERT_TRUE(wallpapers.Save("1280x800"));
    // Lets the first confirmation fade out completely, so that the alpha seen at the end can come
    // only from the second save.
    Wait(2.1);
    // The source now differs from the copy on the desktop, so overwriting would show in the
    // content. The folder listing also rules out a second copy under another name.
    WriteFile(folder / "CE/Wallpapers/lot_1280x800.jpg", "second picture");
    LogCapture log;
    EXPECT_EQ(wallpapers.Save("1280x800"), std::nullopt);
    Step();
    EXPECT_EQ(ReadFile(desktop / "lot_1280x800.jpg"), "first picture");
    EXPECT_EQ(FolderNames(desktop), std::vector<std::string>{"lot_1280x800.jpg"});
    EXPECT_TRUE(log.Has({"lot_1280x800.jpg"}));
    // A file that already exists counts as success for the player: no copy is made and a line is
    // logged, yet the confirmation appears.
    EXPECT_GT(ConfirmationAlpha(), 0) << "the wallpaper asked for is on the desktop";
}

TEST_F(WallpaperMenuTest, AFailedCopyIsLoggedAndNotConfirmed) {
    Open("OnWallpaperBtn");
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* resolution;
        const char* logged;
    };
    UserFolders noDesktop{folder / "user", {}};
    UserFolders missingDesktop{folder / "user", folder / "nowhere/Desktop"};
    const Case cases[] = {
        {"no such picture", [] {}, "2560x1440", "lot_2560x1440.jpg"},
        {"no desktop on the platform", [&] { world.SetService<const UserFolders>(&noDesktop); }, "1280x800",
         "lot_1280x800.jpg"},
        {"the desktop folder is missing", [&] { world.SetService<const UserFolders>(&missingDesktop); },
         "1280x800", "lot_1280x800.jpg"},
        {"a name that leaves the data folder", [] {}, "../../../../etc/passwd", "passwd.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the working desktop folder again; otherwise the replacement made
        // by one case would carry over into the next.
        world.SetService<const UserFolders>(&folders);
        c.arrange();
        LogCapture log;
        // All four cases end alike: no path, a log line naming the file, and no confirmation. The
        // resolution is part of the file name, so in the last case the logged name ends in
        // "passwd.jpg".
        EXPECT_EQ(wallpapers.Save(c.resolution), std::nullopt);
        Step();
        EXPECT_TRUE(log.Has({c.logged})) << (log.lines.empty() ? "nothing logged" : log.lines.front());
        EXPECT_FLOAT_EQ(ConfirmationAlpha(), 0);
    }
    EXPECT_TRUE(FolderNames(desktop).empty());
    // A missing desktop folder is reported and not created.
    EXPECT_FALSE(fs::exists(folder / "nowhere"));
}

TEST_F(WallpaperMenuTest, TheCopyLandsInTheXdgDesktopFolder) {
    WriteFile(folder / "config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    // The folder has to exist beforehand, because saving does not create a missing desktop.
    fs::create_directories(folder / "home/Schreibtisch");
    std::map<std::string, std::string> environment = {{"HOME", (folder / "home").string()},
                                                      {"XDG_CONFIG_HOME", (folder / "config").string()}};
    // Variables are looked up through a function, so the test can supply its own without touching
    // the real environment. $HOME in the config file resolves to the test's home folder, and the
    // file's entry wins over home/Desktop.
    UserFolders xdg = UserFolders::FromEnvironment(folder / "user", [&](std::string_view name) {
        auto found = environment.find(std::string(name));
        return found == environment.end() ? std::nullopt : std::optional(found->second);
    });
    world.SetService<const UserFolders>(&xdg);
    Open("OnWallpaperBtn");
    EXPECT_EQ(wallpapers.Save("1280x800"), folder / "home/Schreibtisch/lot_1280x800.jpg");
    EXPECT_TRUE(FolderNames(desktop).empty());
}

TEST_F(WallpaperMenuTest, AThumbnailCrossFadesThePreviewAndChoosesWhatIsSaved) {
    Open("OnWallpaperBtn");
    wallpapers.OnWallpaperButton(towerThumb);
    // The choice takes effect at once, while the preview catches up: it still shows "lot" after
    // 0.3 s, shows "tower" after 0.7 s and is fully visible after 1.2 s.
    EXPECT_EQ(wallpapers.Current()->name, "CE/Wallpapers/tower");
    Wait(0.3);
    EXPECT_EQ(wallpapers._previewImage->GetSprite()->name, "CE/Wallpapers/lot") << "still fading out";
    EXPECT_LT(wallpapers._previewOutline->effectColor.a, 1);
    Wait(0.4);
    EXPECT_EQ(wallpapers._previewImage->GetSprite()->name, "CE/Wallpapers/tower");
    Wait(0.5);
    EXPECT_EQ(wallpapers._previewImage->GetColor(), Color::White());
    EXPECT_EQ(wallpapers.Save("1280x800"), desktop / "tower_1280x800.jpg");
}

TEST_F(WallpaperMenuTest, CloseSendsOnCompleteAndEscapeIsIgnoredWhileScreensChange) {
    // Sends the event directly instead of calling Open, which would wait until the screen change
    // is over. Here the key has to arrive during that change.
    manager->ChangeFSMState("OnWallpaperBtn");
    Step();
    ASSERT_TRUE(BaseMenu::_changingState);
    Press(Key::Escape);
    EXPECT_EQ(machine->ActiveStateName(), "WallpaperMenu");
    Wait(2.5);
    Press(Key::Escape);
    // The machine changes state as soon as the key is handled, but the menu object stays active
    // until its closing is over, hence the separate wait before the last check.
    EXPECT_EQ(machine->ActiveStateName(), "CEMenu");
    Wait(1.1);
    EXPECT_FALSE(wallpapers.GetObject().IsActiveSelf());
}

}  // namespace
}  // namespace nk::testing
