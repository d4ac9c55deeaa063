/*
 * Checks the way from program start to the menus: which scene comes first, how the consent window
 * reacts to a stored or fresh answer, and where the end of the intro leads. Both fixtures hand the
 * world raw pointers to services they own, so they shut the world down before those members go.
 * The host, the counter of built scenes and the intro flag are static and outlive a test, so they
 * are set anew before use. Time passes only through the frames a test asks for.
 */
#include "engine/app/NullPlatform.h"
#include "engine/motion/Animator.h"
#include "engine/motion/AnimatorGraph.h"
#include "engine/motion/StateMachine.h"
#include "engine/scene/Registry.h"
#include "engine/storage/Preferences.h"
#include "framework/scenes/TMSceneManager.h"
#include "framework/startup/GDPR.h"
#include "game/profile/ProfileTestSupport.h"
#include "game/startup/SceneFixture.h"
#include "ui/menus/BaseUIManager.h"
#include "ui/menus/ScreenLinks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nk {
namespace {

/// Counts how often the start-up scene was built.
class InitMarker final : public Component {
public:
    // Static, so the count can be read without an instance and survives the unloading of the scene
    // that held it.
    static inline int created = 0;

protected:
    void OnCreate() override { ++created; }
};

// An empty host skips the consent scene and also yields an empty page address, not a path without
// a host.
TEST(FirstScene, IsTheConsentWindowOnlyWhenTheBuildNamesAHost) {
    struct Case {
        const char* host;
        const char* scene;
        const char* terms;
    } cases[] = {
        {"", "Preloader", ""},
        {"legal.example", "Consent", "https://legal.example/static/terms-of-service.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_STREQ(GDPR::FirstSceneFor(c.host), c.scene);
        EXPECT_EQ(GDPR::PageUrl(c.host, GDPR::kTermsPath), c.terms);
    }
}

/// The first scene with the consent window over an empty start-up scene "Init".
class ConsentTest : public testing::SceneFixture {
protected:
    // The component is registered under the tag name that the scene file below uses. The member
    // initialisers have run by now, so the preferences exist when their pointer is handed over.
    ConsentTest() {
        Registry::Add<InitMarker>("InitMarker");
        InitMarker::created = 0;
        world.SetService<Preferences>(preferences.get());
        world.SetService<Window>(&window);
        testing::WriteFile(folder / "scenes/Init.xml",
                           "<scene><object name=\"Init\"><InitMarker/></object></scene>");
        GDPR::host = "legal.example";
    }
    // Members of this class are destroyed before those of the base, so without this shutdown the
    // world would outlive the preferences and the window it points to. The host is static and is
    // put back for the tests that follow.
    ~ConsentTest() override {
        world.Shutdown();
        GDPR::host = std::string(GDPR::LegalHost());
    }

    /// The consent component with its window, switched off as the scene holds it.
    GDPR& AddConsent() {
        Object& root = world.CreateObject("Consent");
        Object& frame = world.CreateObject("Window", &root);
        frame.SetActive(false);
        animator = frame.AddComponent<Animator>();
        // The states are empty and the graph has no transitions, so a change from WindowHidden to
        // WindowIn or WindowOut must come from the consent component.
        animator->SetGraph(
            AnimatorGraph::Parse("consent.graph.xml", R"(<animator><layer name="Base" default="WindowHidden">
            <state name="WindowHidden"/><state name="WindowIn"/><state name="WindowOut"/></layer></animator>)"));
        GDPR* consent = root.AddComponent<GDPR>();
        consent->_animator = Ref<Animator>(animator);
        return *consent;
    }
    // Adding 0.5 rounds to the nearest frame, so a product just below a whole number does not lose
    // one: 0.4 s is 24 frames and 0.3 s is 18.
    void Wait(double seconds) { Frames(int(seconds * 60 + 0.5)); }
    bool InitLoaded() const { return world.FindScene("Init") != nullptr; }

    std::unique_ptr<Preferences> preferences = std::make_unique<Preferences>(folder / "preferences.xml");
    NullWindow window;
    Animator* animator = nullptr;
};

TEST_F(ConsentTest, OnlyAStoredLowerCaseTrueGoesStraightOn) {
    struct Case {
        const char* stored;  // nothing stored when null
        bool shown;
    } cases[] = {{nullptr, true}, {"true", false}, {"TRUE", true}, {"True", true}, {"yes", true}, {"", true}};
    // All cases share one world and one preferences object, so each starts by clearing the stored
    // answer and the counter and ends by removing what it loaded or created.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        preferences->DeleteAll();
        if (c.stored)
            preferences->SetText(GDPR::kPreferenceKey, c.stored);
        InitMarker::created = 0;
        GDPR& consent = AddConsent();
        Frames(3);
        EXPECT_EQ(consent.IsShown(), c.shown);
        EXPECT_EQ(animator->GetObject().IsActive(), c.shown);
        if (c.shown) {
            EXPECT_EQ(animator->CurrentStateName(), "WindowIn");
        }
        EXPECT_EQ(InitMarker::created, c.shown ? 0 : 1);
        // A start-up scene left loaded would still be there when the next case runs.
        if (Scene* init = world.FindScene("Init"))
            world.UnloadScene(*init);
        if (Object* left = world.FindByName("Consent"))
            world.DestroyNow(*left);
        Frame();
    }
}

TEST_F(ConsentTest, AcceptingStoresTheAnswerAndLoadsInitOnceHalfASecondLater) {
    GDPR& consent = AddConsent();
    Frame();
    consent.DisplayToS();
    consent.DisplayPP();
    EXPECT_TRUE(consent.IsShown());
    EXPECT_EQ(window.OpenedUrls(),
              (std::vector<std::string>{"https://legal.example/static/terms-of-service.html",
                                        "https://legal.example/static/privacy-policy.html"}));
    // Reading the pages is no answer: two seconds later nothing has been loaded.
    Wait(2);
    EXPECT_FALSE(InitLoaded());

    consent.Accept();
    // The second call must not start a second load, which the count of 1 at the end proves.
    consent.Accept();
    EXPECT_FALSE(consent.IsShown());
    EXPECT_EQ(animator->CurrentStateName(), "WindowOut");
    // A second Preferences object reads the file itself, so this holds only if Accept has written
    // the answer to disk and not just to memory.
    EXPECT_EQ(Preferences(folder / "preferences.xml").GetText(GDPR::kPreferenceKey), "true");
    // The two waits enclose the half second: nothing is loaded after 24 frames, and Init is there
    // after 42, which is 0.7 s.
    Wait(0.4);
    EXPECT_FALSE(InitLoaded());
    Wait(0.3);
    EXPECT_TRUE(InitLoaded());
    EXPECT_EQ(InitMarker::created, 1);
}

TEST_F(ConsentTest, WithoutAHostThePagesOpenNothingAndTheWindowWaits) {
    // Cleared after the fixture has set it and before the component exists. The window still
    // shows, because that depends on the stored answer and not on the host.
    GDPR::host.clear();
    GDPR& consent = AddConsent();
    Frame();
    consent.DisplayToS();
    consent.DisplayPP();
    EXPECT_TRUE(window.OpenedUrls().empty());
    EXPECT_TRUE(consent.IsShown());
}

/// The end of the intro as the start-up scene's loader handles it, with a menu
/// machine that knows the two ways on.
class IntroEndTest : public testing::SceneFixture {
protected:
    IntroEndTest() {
        world.SetService<Preferences>(preferences.get());
        testing::InstallGameFactory();
        WriteScene("Intro", "IntroRoot");
        scenes = world.CreateObject("TMSceneManager").AddComponent<TMSceneManager>();
        Object& menus = world.CreateObject("Menus");
        machine = menus.AddComponent<StateMachine>();
        // The trigger decides the state reached, so the active state tells which of the two events
        // was sent.
        machine->EditGraph().AddTransition("Intro", "OnComplete", "LevelMenu");
        machine->EditGraph().AddTransition("Intro", "OnNoProfile", "PlayerProfileNew");
        menus.AddComponent<BaseUIManager>();
        // Both managers start before the intro ends, as in the game.
        Frame();
    }
    // The profile store writes its preferences as the world goes.
    ~IntroEndTest() override { world.Shutdown(); }

    std::unique_ptr<Preferences> preferences = std::make_unique<Preferences>(folder / "preferences.xml");
    TMSceneManager* scenes = nullptr;
    StateMachine* machine = nullptr;
};

TEST_F(IntroEndTest, LeadsToTheMapOrToTheFirstProfileAndUnloadsTheIntro) {
    // The order matters: the profile made in the second case stays in the store, so the case
    // without one has to come first.
    struct Case {
        bool withProfile;
        const char* state;
        bool fromIntro;
    } cases[] = {{false, "PlayerProfileNew", true}, {true, "LevelMenu", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        if (c.withProfile) {
            PlayerProfile::Instance()->CreateProfile("Anna");
            PlayerProfile::Instance()->SelectProfile("Anna");
        }
        // Preset to false, since the first case leaves it true and the second expects false.
        PlayerProfileNewLinks::fromIntro = false;
        // The first case ends in PlayerProfileNew, which has no way on in this graph, so the
        // machine has to begin again.
        machine->Reset();
        scenes->LoadLevel("Intro", true);
        Frames(2);
        ASSERT_TRUE(scenes->IsSceneLoaded("Intro"));
        // No frame runs after the event, so the change of state, the flag and the unloading must
        // all happen within Raise.
        IntroLinks::OnIntroEndEvent.Raise();
        EXPECT_EQ(machine->ActiveStateName(), c.state);
        EXPECT_EQ(PlayerProfileNewLinks::fromIntro, c.fromIntro);
        EXPECT_EQ(world.FindScene("Intro"), nullptr);
        if (c.withProfile) {
            // Asked only with a profile selected, as the mark is kept in that profile's data.
            EXPECT_TRUE(PlayerProfile::Data()->introWatched);
        }
    }
}

}  // namespace
}  // namespace nk
