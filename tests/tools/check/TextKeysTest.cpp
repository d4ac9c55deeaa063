/*
 * Checks how text keys are gathered from scene files and compared with the language tables. One
 * test parses small scene bodies and reads the keys with their lines straight from the XML. The
 * others share a fixture that runs the content compiler over three tables and reads the compiled
 * folder back, first to compare the languages with each other, then to look up the keys a scene
 * uses. For that last step the scene is parsed and also built into a world, because keys come
 * partly from the document and partly from the built objects.
 */
#include "check/TextKeys.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"
#include "framework/GameStart.h"
#include "nelkac/Builder.h"

namespace nk::check {
namespace {

namespace fs = std::filesystem;

// Each entry ends with a space, the last one too, so an expected string such as "a@2 b@2 " needs
// it; no uses give an empty string.
std::string Keys(const std::vector<TextKeyUse>& uses) {
    std::string text;
    for (const TextKeyUse& use : uses)
        text += fmt::format("{}@{} ", use.key, use.line);
    return text;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(TextKeysWritten, FindsTheKeysThatDataWritesAndNothingElse) {
    // Each test that reads a scene registers the classes itself, so either can run alone; when
    // both run in one process this is called twice.
    RegisterGameClasses();
    struct Case {
        const char* body;
        const char* keys;
    };
    const Case cases[] = {
        {R"(<object><Text text="#gui_play"/></object>)", "gui_play@2 "},
        {"<object>\n<Text>\n<text>#gui_quit</text></Text></object>", "gui_quit@4 "},
        {R"(<instance template="ui/Button"><Text path="Label" text="#gui_back"/></instance>)", "gui_back@2 "},
        {R"(<object><object><Text text="#a"/><TranslatingObject key="b"/></object></object>)", "a@2 b@2 "},
        {R"(<object><MovieSetHelperUsable textToSay="#scene_helper_cart"/></object>)",
         "#scene_helper_cart@2 "},
        // Plain texts, a lone mark, a plain helper line, and references written "#id".
        {R"(<object><Text text="0"/><Text text="#"/><MovieSetHelperUsable textToSay="Hi"/></object>)", ""},
        {R"(<object id="a"><Button target="#a"/><Image text="#a"/></object>)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        auto document = SceneDocument::Parse("scenes/Case.xml", fmt::format("<scene>\n{}\n</scene>", c.body));
        EXPECT_EQ(Keys(TextKeysWritten(*document)), c.keys);
    }
}

class NoTemplates : public TemplateSource {
public:
    // Finding nothing is enough here, because the scene built below names no template.
    std::shared_ptr<const SceneDocument> FindTemplate(std::string_view) override { return nullptr; }
};

// A data folder built by the content compiler from three small language tables and
// a scene naming some of their keys; removed afterwards.
class LanguageFolder : public ::testing::Test {
protected:
    void SetUp() override {
        _root = fs::temp_directory_path() / fmt::format("nelka-check-keys-{}", ::getpid());
        // A run that was killed never reaches TearDown, and process ids come round again, so
        // leftovers are cleared before anything is written.
        fs::remove_all(_root);
        Write("tables/Lang_en-US/Signs.tsv",
              "#id\t#text\nsign_open\tOpen\nsign_hint\tMind the step\nsign_only_en\tEnglish only\n");
        Write("tables/Lang_de-DE/Signs.tsv",
              "#id\t#text\nsign_open\tGeöffnet\nsign_hint\tVorsicht, Stufe\nsign_only_de\tNur Deutsch\n");
        // Has the same ids as the English table, so it must add no line to the differences; German
        // alone departs, with one id missing and one extra.
        Write("tables/Lang_ja-JP/Signs.tsv",
              "#id\t#text\nsign_open\t営業中\nsign_hint\t段差に注意\nsign_only_en\t英語のみ\n");
        const content::BuildReport report = content::Build({_root / "content", Data(), 1, {}});
        ASSERT_TRUE(report.Succeeded());
    }
    void TearDown() override { fs::remove_all(_root); }

    fs::path Data() const { return _root / "data"; }

    void Write(const std::string& relative, std::string_view text) const {
        const fs::path file = _root / "content" / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    fs::path _root;
};

TEST_F(LanguageFolder, EveryLanguageMustHaveTheDefaultLanguagesKeys) {
    const LanguageKeys languages = LanguageKeys::Read(AssetFolder(Data()));
    EXPECT_EQ(languages.Cultures(), (std::vector<std::string>{"de-DE", "en-US", "ja-JP"}));
    EXPECT_EQ(Lines(languages.KeySetDifferences()),
              "Lang_de-DE: lacks the text key 'sign_only_en' of Lang_en-US/Signs\n"
              "Lang_de-DE/Signs: the text key 'sign_only_de' is not in Lang_en-US\n");
}

TEST_F(LanguageFolder, AKeyNamedBySceneDataMustExistInEveryLanguage) {
    RegisterGameClasses();
    const char* text = R"(<scene>
      <object name="Board"><RectTransform/><Text text="#sign_open"/>
        <object name="Typo"><RectTransform/><Text text="#sign_opne"/></object>
        <object name="Hidden" active="false"><RectTransform/><Text text="#sign_only_en"/></object>
        <object name="Hint"><RectTransform/><Text text="sign_hint"/><TranslatingObject/></object>
        <object name="Gone" active="false"><RectTransform/><Text text=" sign_gone "/><TranslatingObject/></object>
        <object name="Again"><RectTransform/><Text text="sign_opne"/><TranslatingObject/></object>
      </object>
    </scene>)";
    World world;
    NoTemplates templates;
    auto document = SceneDocument::Parse("scenes/Board.xml", text);
    Scene& scene = world.CreateScene("Board");
    SceneBuilder(world, templates).BuildScene(*document, scene);

    std::vector<TextKeyUse> uses = TextKeysWritten(*document);
    for (const TextKeyUse& use : TextKeysTranslated(scene, *document))
        uses.push_back(use);
    // A template's Text without a place in this scene, naming a key found elsewhere.
    uses.push_back({"scenes/Board.xml", 0, "sign_only_en"});
    EXPECT_EQ(Lines(MissingTextKeys(uses, LanguageKeys::Read(AssetFolder(Data())))),
              "scenes/Board.xml:3: the text key 'sign_opne' is missing in de-DE, en-US, ja-JP\n"
              "scenes/Board.xml:4: the text key 'sign_only_en' is missing in de-DE\n"
              "scenes/Board.xml:6: the text key 'sign_gone' is missing in de-DE, en-US, ja-JP\n"
              "scenes/Board.xml:7: the text key 'sign_opne' is missing in de-DE, en-US, ja-JP\n");
    world.UnloadScene(scene);
    world.EndFrame();
}

}  // namespace
}  // namespace nk::check
