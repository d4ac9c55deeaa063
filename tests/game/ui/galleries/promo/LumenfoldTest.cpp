/*
 * Checks a carousel of game pages and that its download button opens the address to which the link
 * of the page in view redirects. A fake web client answers each request with a redirect that
 * contains the requested link, and a fake window records what is opened, so a test can tell which
 * page's link was used. The fixture opens the screen in its constructor and runs its own frames,
 * since web answers must be polled between starts and updates. Tests first wait out the starting
 * time, then slide and download.
 */
#include "ui/galleries/promo/Lumenfold.h"

#include "engine/app/NullPlatform.h"
#include "engine/app/WebRequests.h"
#include "services/links/OVLinkGenerator.h"
#include "ui/galleries/promo/RegisterPromo.h"

#include "game/ui/MenuFixture.h"

namespace nk::testing {
namespace {

/// The carousel as a listed screen of the menu machine, with three slots 400 units apart,
/// eleven link records, and a redirect service that sends every link on to a shop page
/// naming it.
class LumenfoldTest : public MenuFixture {
protected:
    // The requested link is appended to this, so the opened address shows which link was asked
    // for.
    static constexpr const char* kShop = "https://shop.example/?to=";

    LumenfoldTest() {
        RegisterPromo();
        world.SetService<Window>(&window);
        world.SetService<WebRequests>(&requests);
        // Fixed values keep the generated links independent of the build's own settings, which the
        // destructor puts back.
        LinkSettings::Current() = {"links.test", "3.0.0"};
        web.SetResponder([](const std::string& url) {
            WebResponse answer;
            // Status 302 is a redirect; the browser address comes from the header and not from a
            // body.
            answer.status = 302;
            answer.headers = {{"LOCATION", kShop + url}};
            return answer;
        });

        pager = &AddListedMenu<Lumenfold>("Lumenfold", *menus);
        Object& container = world.CreateObject("Container", &pager->GetObject());
        pager->_container = Ref<Object>(container);
        // Each entry carries a pointer to the pager's reference, so one loop can both place a slot
        // and bind it.
        for (auto [name, x, slot] : {std::tuple{"Current", 0.0f, &pager->_currentContent},
                                     std::tuple{"Previous", -400.0f, &pager->_previousContent},
                                     std::tuple{"Next", 400.0f, &pager->_nextContent}}) {
            Object& object = world.CreateObject(name, &container);
            object.SetLocalPosition(Vec2(x, 0));
            *slot = Ref<LumenfoldContent>(object.AddComponent<LumenfoldContent>());
        }
        // _count is the last page index, not the number of pages, hence the <=. There are nine
        // games, so pages 9 and 10 reuse games 0 and 1; the different partner keeps their links
        // distinct.
        for (int page = 0; page <= pager->_count; ++page) {
            pager->Games.push_back({OVLinkData::Action::up, OVLinkData::Games(page % 9),
                                    page < 9 ? OVLinkData::Partners::none : OVLinkData::Partners::palvik});
        }
        machine->EditGraph().AddState("Lumenfold");
        machine->EditGraph().AddTransition("Boot", "OnLumenfoldBtn", "Lumenfold");
        machine->EditGraph().AddTransition("Lumenfold", "OnComplete", "Boot");
        Frame();
        manager->ChangeFSMState("OnLumenfoldBtn");
    }
    ~LumenfoldTest() override { LinkSettings::Current() = LinkSettings::Built(); }

    /// A frame as the engine runs it, web answers included.
    void Step() {
        // Answers are polled before the updates, so an answer that is ready reaches the pager
        // within the same frame.
        loader.BuildFinished();
        world.BeginFrame(kStep);
        world.RunStarts();
        loader.CompleteBuilt();
        requests.Poll();
        world.RunUpdates();
        world.RunLateUpdates();
        world.EndFrame();
    }
    void Wait(double seconds) {
        // The small tolerance keeps rounding in the summed steps from adding one frame too many.
        for (double t = 0; t < seconds - 1e-9; t += kStep)
            Step();
    }
    /// Runs frames until the slide has ended; how long it took.
    double FinishSlide() {
        double seconds = 0;
        // The limit of two seconds ends the loop if a slide never does. With no slide under way
        // the result is 0 at once.
        while (pager->IsChanging() && seconds < 2) {
            Step();
            seconds += kStep;
        }
        return seconds;
    }
    /// What the browser opens when the download button is pressed now.
    std::string Download() {
        // Compares the count before and after, so a press that opens nothing returns "(0 opened)"
        // and not an older address.
        const size_t before = window.OpenedUrls().size();
        pager->DownloadGame();
        // The address is opened only after the redirect has been answered, which takes some
        // frames.
        Wait(0.1);
        if (window.OpenedUrls().size() != before + 1)
            return "(" + std::to_string(window.OpenedUrls().size() - before) + " opened)";
        return window.OpenedUrls().back();
    }
    // Builds the expected address from the link record alone, without a web request.
    std::string ShopPageOf(int page) const {
        return kShop + OVLinkGenerator(pager->Games[size_t(page)]).ToString();
    }

    NullWindow window;
    NullWebClient web;
    // Takes the address of web, so it is declared after it.
    WebRequests requests{&web};
    Lumenfold* pager = nullptr;
};

TEST_F(LumenfoldTest, ElevenPagesEachWithItsOwnGameAndTexts) {
    Wait(0.8);
    ASSERT_FALSE(pager->IsChanging());
    EXPECT_EQ(pager->PreviousPage()->id, 10);
    EXPECT_EQ(pager->NextPage()->id, 1);
    const LumenfoldContent* shown = pager->_currentContent.Get();
    ASSERT_TRUE(shown->Data());
    EXPECT_EQ(shown->Data()->header, "!gui_lumenfoldHeader01");
    EXPECT_EQ(shown->Data()->subHeader, "!gui_lumenfoldSub01");
    EXPECT_EQ(shown->Data()->text, "!gui_lumenfoldDesc01");
    EXPECT_EQ(pager->_previousContent->Data()->header, "!gui_lumenfoldHeader11");
    std::vector<std::string> links;
    for (int page = 0; page <= pager->_count; ++page) {
        pager->GoTo(page);
        FinishSlide();
        ASSERT_EQ(pager->CurrentPage()->id, page);
        links.push_back(pager->CurrentPage()->link);
        EXPECT_EQ(links.back(), OVLinkGenerator(pager->Games[size_t(page)]).ToString());
        // Each new link is counted among all gathered so far; a count of 1 means that no earlier
        // page had the same one.
        EXPECT_EQ(std::count(links.begin(), links.end(), links.back()), 1) << "page " << page;
    }
}

TEST_F(LumenfoldTest, DownloadOpensThePageInViewAlsoRightAfterASlide) {
    Wait(0.8);
    EXPECT_EQ(Download(), ShopPageOf(0));
    pager->Change(1);
    // Time is counted in whole frames, so the slide may come out up to two frames off.
    EXPECT_NEAR(FinishSlide(), Lumenfold::kSlideTime, 2 * kStep);
    EXPECT_EQ(Download(), ShopPageOf(1));
    pager->Change(-1);
    FinishSlide();
    // The first step back returns to page 0, the second wraps round to page 10.
    pager->Change(-1);
    FinishSlide();
    EXPECT_EQ(pager->CurrentIndex(), 10);
    EXPECT_EQ(Download(), ShopPageOf(10));
    pager->GoTo(4);
    FinishSlide();
    EXPECT_EQ(Download(), ShopPageOf(4));
    // Four downloads make four requests, so sliding past a page asks for nothing.
    EXPECT_EQ(web.RequestedUrls().size(), 4u);
}

TEST_F(LumenfoldTest, ChangesAreIgnoredWhileStartingAndWhileSliding) {
    // About 0.7 seconds is still within the starting time; 0.1 more is enough for a change to be
    // accepted.
    Wait(0.7);
    pager->Change(1);
    pager->GoTo(3);
    EXPECT_EQ(pager->CurrentIndex(), 0);
    Wait(0.1);
    pager->Change(1);
    EXPECT_EQ(pager->CurrentIndex(), 1);
    Wait(0.25);
    pager->Change(1);
    pager->GoTo(7);
    pager->Change(-1);
    EXPECT_EQ(pager->CurrentIndex(), 1);
    // After the slide the page is still 1, so the three refused calls were dropped and not carried
    // out late.
    FinishSlide();
    EXPECT_EQ(pager->CurrentPage()->id, 1);
    EXPECT_EQ(Download(), ShopPageOf(1));
}

// OnComplete is the only transition out of the screen in this graph, so reaching "Boot" shows that
// the button sent it.
TEST_F(LumenfoldTest, BackLeavesWithComplete) {
    Wait(0.8);
    pager->OnBackButton();
    Wait(0.5);
    EXPECT_EQ(machine->ActiveStateName(), "Boot");
}

}  // namespace
}  // namespace nk::testing
