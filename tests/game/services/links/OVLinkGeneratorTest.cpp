/*
 * Checks how redirect links are spelled and how scenes name their parts. A link record and a
 * context of host, version, language, platform and device id go into a generator, which gives the
 * finished address as text. A separate helper masks the device id in such an address before it is
 * logged. The last test reads the same records from scene XML through a small component, so the
 * words a scene uses are held to the spellings a link carries.
 */
#include "services/links/OVLinkGenerator.h"

#include "engine/base/Error.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace nk {
namespace {

using Action = OVLinkData::Action;
using Games = OVLinkData::Games;
using Partners = OVLinkData::Partners;

// The context is passed in by value, so no world, service or global setting has to be prepared
// before a link is built.
TEST(OVLinkGeneratorTest, JoinsThePartsInOrderWithTheirValuesPercentEncoded) {
    const LinkContext android{{"go.example", "1.4.0"}, "en-US", "android", "d3v1ce"};
    const LinkContext desktop{{"go.example", "1.4.0"}, "ja-JP", "", ""};
    const std::string base = "https://go.example/redirect?";
    // The product code is read through GameName rather than written out, so the expected query
    // follows the code if that name changes.
    const std::string other(OVLinkData::GameName(Games::game3));
    // The record's game fills subject, while game stays nk1: the up link for game3 has game=nk1
    // and subject set to game3's code. A support link carries no subject at all. Partner is left
    // out when it is none, but an empty platform or device id still appears as "pf=&udid=". The
    // last case puts "&", "=", a space, "/" and a non-ASCII letter into values, and each must
    // arrive encoded so that it cannot start a new parameter.
    struct Case {
        OVLinkData data;
        LinkContext context;
        std::string query;
    } cases[] = {
        {{Action::like, Games::nk1, Partners::none},
         android,
         "ac=like&game=nk1&subject=nk1&lang=en-US&pf=android&udid=d3v1ce&version=1.4.0"},
        {{Action::support, Games::game3, Partners::none},
         android,
         "ac=support&game=nk1&lang=en-US&pf=android&udid=d3v1ce&version=1.4.0"},
        {{Action::up, Games::game3, Partners::palvik},
         android,
         "ac=up&game=nk1&subject=" + other +
             "&lang=en-US&partner=palvik&pf=android&udid=d3v1ce&version=1.4.0"},
        {{Action::video, Games::nk1, Partners::appstore},
         desktop,
         "ac=video&game=nk1&subject=nk1&lang=ja-JP&partner=appstore&pf=&udid=&version=1.4.0"},
        {{Action::fbpost, Games::nk1, Partners::orvanta},
         {{"go.example", "1.4.0 beta&x"}, "de-DE&ac=like", "", "ä/1"},
         "ac=fbpost&game=nk1&subject=nk1&lang=de-DE%26ac%3Dlike&partner=orvanta&pf=&udid=%C3%A4%2F1"
         "&version=1.4.0%20beta%26x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        OVLinkGenerator link(c.data, c.context);
        EXPECT_EQ(link.ToString(), base + c.query);
        // The public field must hold the same text that ToString returns, since callers can read
        // either.
        EXPECT_EQ(link.generatedURL, link.ToString());
    }
}

TEST(OVLinkGeneratorTest, TheLogSeesALinkWithoutItsDeviceId) {
    // The mask covers the value up to the next "&", or up to the end of the text when udid comes
    // last. A link without that parameter comes back unchanged.
    EXPECT_EQ(OVLinkGenerator::ForLog("https://h/redirect?ac=up&udid=d3v1ce&version=1"),
              "https://h/redirect?ac=up&udid=(left out)&version=1");
    EXPECT_EQ(OVLinkGenerator::ForLog("https://h/redirect?ac=up&udid=d3v1ce"),
              "https://h/redirect?ac=up&udid=(left out)");
    EXPECT_EQ(OVLinkGenerator::ForLog("https://h/redirect?ac=up"), "https://h/redirect?ac=up");
}

TEST(OVLinkGeneratorTest, TheOtherGamesHaveProductCodesOfTheirOwn) {
    std::vector<std::string> names;
    // The values 0 to 8 are cast straight to the enum, so a game added beyond 8 is not covered
    // until this bound grows. Each name is compared with those gathered before it, which catches
    // two games sharing a code.
    for (int game = 0; game <= 8; ++game) {
        std::string name(OVLinkData::GameName(Games(game)));
        EXPECT_FALSE(name.empty()) << game;
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name;
        names.push_back(name);
    }
    EXPECT_EQ(names[0], "nk1");
}

/// Holds link records as a scene sets them.
class LinksHolder : public Component {
public:
    std::vector<OVLinkData> links;
    // The field name given here is the element name that the scene text below uses for the list.
    static void Describe(Schema<LinksHolder>& schema) { schema.Field("links", &LinksHolder::links); }
};

// The test scenes refer to no template, so the source the builder requires can answer every lookup
// with null.
class LinksNoTemplates : public TemplateSource {
public:
    std::shared_ptr<const SceneDocument> FindTemplate(std::string_view) override { return nullptr; }
};

TEST(OVLinkDataTest, ScenesNameTheValuesAsTheLinksSpellThem) {
    // Scene elements find their component class by its registered name, so this has to come before
    // a scene is built.
    Registry::Add<LinksHolder>("LinksHolder");
    World world;
    LinksNoTemplates templates;
    const std::string product(OVLinkData::GameName(Games::game8));
    auto scene = [](const std::string& item) {
        return "<scene><object name=\"Holder\"><LinksHolder>\n<links>\n" + item +
               "\n</links></LinksHolder></object></scene>";
    };
    // The second item gives only an action, so its game and partner must come out as the defaults,
    // nk1 and none.
    auto document =
        SceneDocument::Parse("scenes/Links.xml", scene("<item action=\"support\" game=\"" + product +
                                                       "\" partner=\"palvik\"/><item action=\"fbpost\"/>"));
    SceneBuilder(world, templates).BuildScene(*document, world.CreateScene("Links", false));
    LinksHolder* holder = world.FindByName("Holder")->GetComponent<LinksHolder>();
    ASSERT_EQ(holder->links.size(), 2u);
    EXPECT_EQ(holder->links[0].action, Action::support);
    EXPECT_EQ(holder->links[0].game, Games::game8);
    EXPECT_EQ(holder->links[0].partner, Partners::palvik);
    EXPECT_EQ(holder->links[1].action, Action::fbpost);
    EXPECT_EQ(holder->links[1].game, Games::nk1);
    EXPECT_EQ(holder->links[1].partner, Partners::none);

    // Only the capital letter is wrong here, which shows that the names are matched with regard to
    // case.
    auto wrong = SceneDocument::Parse("scenes/Wrong.xml", scene("<item action=\"Support\"/>"));
    try {
        // Parsing stands outside the try block, so the bad value has to be reported while the
        // scene is built, with file, line and the accepted names.
        SceneBuilder(world, templates).BuildScene(*wrong, world.CreateScene("Wrong", false));
        ADD_FAILURE() << "a misspelt action loaded";
    } catch (const LoadError& error) {
        EXPECT_EQ(error.File(), "scenes/Wrong.xml");
        EXPECT_EQ(error.Line(), 3);
        EXPECT_NE(std::string(error.what()).find("'Support' is not one of: up, fbpost, like, support, video"),
                  std::string::npos)
            << error.what();
    }
    world.Shutdown();
}

}  // namespace
}  // namespace nk
