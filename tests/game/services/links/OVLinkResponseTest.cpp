#include "services/links/OVLinkData.h"

#include "engine/base/Log.h"
#include "services/links/OVLFButton.h"
#include "services/sdk/Promotion.h"

#include "game/services/links/LinkFixture.h"

#include <optional>

namespace nk {
namespace {

class LinksFollowTest : public testing::LinkFixture {
protected:
    LinksFollowTest() { owner = world.CreateObject("Owner").AddComponent<LinksOwner>(); }

    class LinksOwner : public Component {};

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
        const size_t before = Opened().size();
        web.SetResponder([&](const std::string&) { return c.answer; });
        web.SetHeld(true);
        OVLinkData::Follow(*owner, link);
        Frames(3);
        EXPECT_EQ(Opened().size(), before) << "opened before the answer came";
        web.SetHeld(false);
        Frames(2);
        ASSERT_EQ(Opened().size(), before + 1);
        EXPECT_EQ(Opened().back(), c.opened);
    }
    EXPECT_EQ(web.RequestedUrls(), std::vector<std::string>(std::size(cases), link));
}

TEST_F(LinksFollowTest, WithoutARedirectHostNothingIsRequestedOrOpened) {
    LinkSettings::Current().host.clear();
    OVLinkData::Follow(*owner, "https:///redirect?ac=up");
    Frames(3);
    EXPECT_TRUE(web.RequestedUrls().empty());
    EXPECT_TRUE(Opened().empty());
}

/// Stands in for the SDK's promotion functions, writing down what they are given.
struct LinksFakePromotion {
    static inline std::vector<ovsdk::Promotion::CPromotionEvent> events;
    static inline std::vector<int32_t> errorCodes;
    static void Initialize() {}
    static bool Enforce(const ovsdk::Promotion::CPromotionEvent* event,
                        ovsdk::Promotion::CClosedCallbackDelegate, void*, int32_t* errorCode) {
        events.push_back(*event);
        errorCodes.push_back(*errorCode);
        return true;
    }
};

TEST_F(LinksFollowTest, TheFamilyButtonAsksForOneWonBonusLevelPromotion) {
    ovsdk::Promotion::UseFunctions({&LinksFakePromotion::Initialize, &LinksFakePromotion::Enforce});
    LinksFakePromotion::events.clear();
    auto* button = world.CreateObject("FamilyButton").AddComponent<ovlfbutton::OVLFButton>();
    EXPECT_FALSE(ovlfbutton::OVLFButton::TryOpenOVLFApp());
    button->OpenOVLFApp();
    ASSERT_EQ(LinksFakePromotion::events.size(), 1u);
    const auto& event = LinksFakePromotion::events[0];
    EXPECT_EQ(event.levelChapter, 50u);
    EXPECT_EQ(event.levelNumber, 50u);
    EXPECT_EQ(event.levelType, 1);  // bonus
    EXPECT_EQ(event.type, 3);       // end of level
    EXPECT_EQ(event.status, 0);     // won
    EXPECT_EQ(LinksFakePromotion::errorCodes[0], -1);
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(web.RequestedUrls().empty());
}

}  // namespace
}  // namespace nk
