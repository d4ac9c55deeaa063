/*
 * Follows links through the fixture's frames and looks at what reaches the browser. A followed
 * link becomes a web request, and once its answer arrives either the redirect target or the link
 * itself is opened. The family button takes another path: it tries to launch an installed app and
 * otherwise asks the SDK library for a promotion. Since requests are answered only while frames
 * run, each test must step frames before it looks at the result.
 */
#include "services/links/OVLinkData.h"

#include "engine/base/Log.h"
#include "services/links/OVLFButton.h"
#include "services/sdk/Promotion.h"

#include "game/services/links/LinkFixture.h"
#include "game/services/sdk/FakeSdk.h"

#include <gmock/gmock.h>

#include <optional>

namespace nk {
namespace {

using ::testing::ElementsAre;

class LinksFollowTest : public testing::LinkFixture {
protected:
    // Follow and FollowSitePage take the component on whose behalf they run, so each test gets one
    // living in the fixture's world.
    LinksFollowTest() { owner = world.CreateObject("Owner").AddComponent<LinksOwner>(); }

    class LinksOwner : public Component {};

    // An unrelated header goes in first, so the target has to be found by header name and not by
    // position. Passing nullopt leaves LOCATION out entirely, which is different from sending it
    // empty.
    static WebResponse Answer(int status, std::optional<std::string> location) {
        WebResponse answer;
        answer.status = status;
        answer.headers.emplace_back("CONTENT-TYPE", "text/html");
        if (location)
            answer.headers.emplace_back("LOCATION", *location);
        return answer;
    }

    LinksOwner* owner = nullptr;
};

TEST_F(LinksFollowTest, OpensTheRedirectTargetOnlyWhenItIsAWebAddress) {
    const std::string link = "https://links.test/redirect?ac=up&game=nk1";
    WebResponse failed;
    failed.error = "Connection refused";
    // Only http and https targets are opened, with the scheme read in any letter case. Whatever
    // else comes back, be it a failed request, a missing header, another scheme or none, the link
    // itself is opened instead, so a press still leads somewhere.
    struct Case {
        const char* what;
        WebResponse answer;
        std::string opened;
    } cases[] = {
        {"redirect", Answer(302, "https://shop.example/game?id=4"), "https://shop.example/game?id=4"},
        {"plain http in capitals", Answer(301, "HTTP://shop.example/"), "HTTP://shop.example/"},
        {"no header", Answer(200, std::nullopt), link},
        {"failed request", failed, link},
        {"script", Answer(302, "javascript:alert(1)"), link},
        {"file", Answer(302, "file:///home/player/.bashrc"), link},
        {"other scheme", Answer(302, "market://details?id=x"), link},
        {"no scheme", Answer(302, "shop.example/game"), link},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list of opened addresses grows over all cases, so each one is measured against the
        // length it started with.
        const size_t before = Opened().size();
        web.SetResponder([&](const std::string&) { return c.answer; });
        // Holding the answer keeps the request pending for three frames, which proves that the
        // link is not opened early as a fallback. After the release exactly one address may be
        // added.
        web.SetHeld(true);
        OVLinkData::Follow(*owner, link);
        Frames(3);
        EXPECT_EQ(Opened().size(), before) << "opened before the answer came";
        web.SetHeld(false);
        Frames(2);
        ASSERT_EQ(Opened().size(), before + 1);
        EXPECT_EQ(Opened().back(), c.opened);
    }
    // One request per case, each for the link: the redirect target is handed to the browser and
    // not requested by the game.
    EXPECT_EQ(web.RequestedUrls(), std::vector<std::string>(std::size(cases), link));
}

TEST_F(LinksFollowTest, WithoutARedirectHostNothingIsRequestedOrOpened) {
    // The fixture sets a host for every test, so it has to be cleared here. The link passed in is
    // not empty, so the missing host alone must stop both the request and the fallback opening.
    LinkSettings::Current().host.clear();
    OVLinkData::Follow(*owner, "https:///redirect?ac=up");
    Frames(3);
    EXPECT_TRUE(web.RequestedUrls().empty());
    EXPECT_TRUE(Opened().empty());
}

TEST_F(LinksFollowTest, TheStudiosPageOpensOnTheLinkHostOrEachPressSaysItCannot) {
    std::vector<std::string> said;
    // Only lines naming this page are kept, so other log output cannot upset the count.
    const auto sink = Log::AddSink([&](LogLevel, std::string_view line) {
        if (line.find("link_facebook_nelka") != std::string_view::npos)
            said.emplace_back(line);
    });
    web.SetResponder([](const std::string&) { return Answer(302, "https://social.example/nelka"); });
    struct Case {
        std::string host;
        std::vector<std::string> opened;
    };
    // The empty host comes twice in a row to show that the refusal is logged on each press and not
    // just the first. The third case sets the host again and must work without anything being
    // recreated.
    const Case cases[] = {{"", {}}, {"", {}}, {kHost, {"https://social.example/nelka"}}};
    size_t refusals = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        LinkSettings::Current().host = c.host;
        const size_t before = Opened().size();
        OVLinkData::FollowSitePage(*owner, "link_facebook_nelka");
        Frames(3);
        // Compares only the addresses added by this case, from the old length to the end.
        EXPECT_EQ(std::vector<std::string>(Opened().begin() + long(before), Opened().end()), c.opened);
        if (c.host.empty()) {
            EXPECT_EQ(said.size(), ++refusals) << "every press without a host says why nothing opens";
        }
    }
    // The two presses without a host made no request, so the list holds just the third one, built
    // from the host and the page name.
    EXPECT_EQ(web.RequestedUrls(), std::vector<std::string>{"https://links.test/link_facebook_nelka"});
    // The sink writes into a local vector by reference, so it must be gone before the test
    // returns.
    Log::RemoveSink(sink);
}

TEST_F(LinksFollowTest, TheFamilyButtonLaunchesTheAppOrElseAsksForOneWonBonusLevelPromotion) {
    testing::FakeSdk sdk;
    ServiceJournal journal;
    RecordingAppLauncher launcher(journal);
    // The button reaches the launcher as a world service, so it is set before the first press.
    world.SetService<AppLauncher>(&launcher);
    auto* button = world.CreateObject("FamilyButton").AddComponent<ovlfbutton::OVLFButton>();

    button->OpenOVLFApp();
    EXPECT_THAT(journal.Lines(), ElementsAre("launch com.orvanta.tqa (not installed)"));
    // Won (0), end of level (3), the bonus (1) level 50_50, the error code as first given.
    EXPECT_THAT(sdk.Journal(), ElementsAre("sdk promotion type=3 status=0 level=50_50 kind=1 error=-1"));

    // From here the same press must launch the app and leave the SDK alone. The SDK journal is
    // cleared first, while the launcher's journal keeps its earlier line, hence the look at its
    // last entry.
    launcher.Install(ovlfbutton::OVLFButton::kPackage);
    sdk.Clear();
    button->OpenOVLFApp();
    EXPECT_EQ(journal.Lines().back(), "launch com.orvanta.tqa");
    EXPECT_TRUE(sdk.Journal().empty());
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(web.RequestedUrls().empty());
}

TEST_F(LinksFollowTest, WithoutTheSdkTheFamilyButtonLogsAndCarriesOn) {
    testing::MissingSdk missing;
    auto* button = world.CreateObject("FamilyButton").AddComponent<ovlfbutton::OVLFButton>();
    // The second press matters because a module that failed to start raises a different error on
    // later calls, and the button has to absorb that one too.
    EXPECT_NO_THROW(button->OpenOVLFApp());
    EXPECT_NO_THROW(button->OpenOVLFApp());
}

}  // namespace
}  // namespace nk
