/*
 * Runs LangManager against the small workbooks of LangTest, from choosing a culture at start-up to
 * changing it and passing the change on to texts, fonts and buttons. Stored preferences, system
 * languages and any broken workbook are set up before the manager starts, because starting it
 * already picks and loads a culture. The tests then read texts, font, culture and the stored
 * preference, which have to agree after a change and stay as they were after a failed one.
 */
#include "game/language/LangFixture.h"

#include "framework/language/LangComponents.h"
#include "framework/language/RegisterLanguage.h"

#include "engine/base/Error.h"
#include "engine/widgets/RegisterWidgets.h"
#include "engine/widgets/Text.h"

#include <stdexcept>

namespace nk::testing {
namespace {

TEST_F(LangTest, FirstRunStoresTheSystemCultureWhenTheGameShipsIt) {
    struct Case {
        std::vector<std::string> system;
        const char* stored;
    };
    // Only the first system language counts: with fr-FR before de-DE the result is en-US, although
    // a German workbook exists. A region without its own workbook still finds its language, as
    // de-AT finds de-DE.
    const Case cases[] = {{{"de-AT", "ja"}, "de-DE"},
                          {{"ja-JP"}, "ja-JP"},
                          {{"ar-EG"}, "en-US"},
                          {{"en-GB"}, "en-US"},
                          {{"fr-FR", "de-DE"}, "en-US"},  // French has no workbook
                          {{}, "en-US"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // A culture stored by the previous case would win over the system languages.
        preferences.DeleteAll();
        window.SetPreferredLanguages(c.system);
        Object& holder = world.CreateObject("Lang");
        LangManager* lang = holder.AddComponent<LangManager>();
        lang->Init();
        EXPECT_EQ(preferences.GetText("AppLanguage"), c.stored);
        EXPECT_EQ(lang->CurrentLanguage(), c.stored);
        world.DestroyNow(holder);
    }
}

TEST_F(LangTest, AStoredCultureWinsAndABadOneFallsBackToTheSystemCulture) {
    struct Case {
        const char* stored;
        const char* chosen;
    };
    // A stored culture is refused when it has no workbook, as fr-FR, or is no valid name. The
    // system's de-DE then replaces it in the preferences as well.
    const Case cases[] = {{"ja-JP", "ja-JP"},       {"en-US", "en-US"},   {"fr-FR", "de-DE"},
                          {"../../etc/x", "de-DE"}, {"de-DE\n", "de-DE"}, {"", "de-DE"}};
    window.SetPreferredLanguages({"de-DE"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        preferences.SetText("AppLanguage", c.stored);
        Object& holder = world.CreateObject("Lang");
        LangManager* lang = holder.AddComponent<LangManager>();
        lang->Init();
        EXPECT_EQ(lang->CurrentLanguage(), c.chosen);
        EXPECT_EQ(preferences.GetText("AppLanguage"), c.chosen);
        world.DestroyNow(holder);
    }
}

TEST_F(LangTest, StartUpRaisesTheChangeTwiceAndLaterInitsDoNothing) {
    int raised = 0;
    Object& listener = world.CreateObject("Listener");
    // The event is static, so a listener can subscribe before the manager exists. It has to, since
    // both raises happen during the start.
    LangManager::OnChangeLanguageEv.Subscribe(&listener, [&] { ++raised; });
    window.SetPreferredLanguages({"en-US"});
    LangManager& lang = Started();
    EXPECT_EQ(raised, 2);
    lang.Init();
    EXPECT_EQ(raised, 2);
}

TEST_F(LangTest, TextsFollowTheLanguageAndMissingTablesKeepTheirEnglish) {
    window.SetPreferredLanguages({"de"});
    LangManager& lang = Started();
    EXPECT_EQ(lang["gui_play"], "Spielen");
    // The workbook holds a backslash and an n; the manager turns the pair into a real line break.
    EXPECT_EQ(lang["gui_lines"], "erste\nzweite");
    EXPECT_EQ(lang["gui_only_en"], "English only");
    // The exclamation mark makes a missing key visible on screen; GetTextOrNull is the way to test
    // for one.
    EXPECT_EQ(lang["gui_nothing"], "!gui_nothing");
    EXPECT_EQ(lang.GetTextOrNull("gui_nothing"), std::nullopt);
    EXPECT_EQ(lang[int64_t{1234567}], "1.234.567");
    EXPECT_EQ(lang.CurrentFont(), "Comfortaa-Bold");

    lang.ChangeLanguage("ja-JP");
    EXPECT_EQ(lang["gui_play"], "プレイ");
    EXPECT_EQ(lang[int64_t{1234567}], "1,234,567");
    EXPECT_EQ(lang.CurrentFont(), "wqy-microhei");
    EXPECT_EQ(preferences.GetText("AppLanguage"), "ja-JP");
}

TEST_F(LangTest, AFailedChangeKeepsTextsCultureFontAndPreference) {
    WriteFile(folder / "Sheets/Lang_ko-KR.nkc", "not a workbook");
    LangManager& lang = Started();
    lang.ChangeLanguage("de-DE");
    int raised = 0;
    Object& listener = world.CreateObject("Listener");
    // Subscribed after the change to de-DE, so the count covers the failing calls alone.
    LangManager::OnChangeLanguageEv.Subscribe(&listener, [&] { ++raised; });

    EXPECT_THROW(lang.ChangeLanguage("zh-CHS"), std::invalid_argument);  // no workbook
    EXPECT_THROW(lang.ChangeLanguage("ko-KR"), LoadError);               // a broken one
    EXPECT_THROW(lang.ChangeLanguage("../Lang_de-DE"), std::invalid_argument);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(lang.CurrentLanguage(), "de-DE");
    EXPECT_EQ(lang.CurrentFont(), "Comfortaa-Bold");
    EXPECT_EQ(lang["gui_play"], "Spielen");
    EXPECT_EQ(preferences.GetText("AppLanguage"), "de-DE");
    lang.ChangeLanguage("en-US");
    EXPECT_EQ(lang["gui_play"], "Play");
}

TEST_F(LangTest, ABrokenStoredWorkbookIsLoggedAndEnglishStays) {
    WriteFile(folder / "Sheets/Lang_ja-JP.nkc", "garbage");
    preferences.SetText("AppLanguage", "ja-JP");
    LangManager& lang = Started();
    // At start-up a broken workbook is logged and the game goes on in English, whereas
    // ChangeLanguage throws the error to its caller.
    EXPECT_TRUE(log.Has({"LangManager couldn't initialize"}));
    EXPECT_EQ(lang.CurrentLanguage(), "en-US");
    EXPECT_EQ(lang["gui_play"], "Play");
}

TEST_F(LangTest, HashTextsAreTranslatedByKey) {
    RegisterWidgets();
    LangManager& lang = Started();
    Object& root = world.CreateObject("Root");
    auto text = [&](const char* name, const char* shown) {
        Object& object = world.CreateObject(name, &root);
        Text* label = object.AddComponent<Text>();
        label->SetText(shown);
        return label;
    };
    Text* keyed = text("Keyed", "#gui_play");
    Text* missing = text("Missing", "#gui_nothing");
    Text* plain = text("Plain", "gui_play");
    Text* owned = text("Owned", "#gui_play");
    owned->GetObject().AddComponent<TranslatingObject>();
    // Inactive objects must be translated too, or they would show the raw key once switched on.
    keyed->GetObject().SetActive(false);
    lang.TranslateTextObjects(&root);
    EXPECT_EQ(keyed->GetText(), "Play");
    // An unknown key leaves the label as it was, without the exclamation mark that lang[key] would
    // give.
    EXPECT_EQ(missing->GetText(), "#gui_nothing");
    EXPECT_EQ(plain->GetText(), "gui_play");
}

TEST_F(LangTest, TranslatingObjectsAndFontsFollowEveryChange) {
    RegisterWidgets();
    LangManager& lang = Started();
    Object& object = world.CreateObject("Label");
    Text* label = object.AddComponent<Text>();
    // Spaces around the key are ignored.
    label->SetText(" #gui_play ");
    object.AddComponent<TranslatingObject>();
    object.AddComponent<FontLangChanger>();
    world.Step(0.02);
    EXPECT_EQ(label->GetText(), "Play");
    lang.ChangeLanguage("ja-JP");
    // By now the label reads Play, which is no key, so the component must have kept the key from
    // before. The change arrives without another Step.
    EXPECT_EQ(label->GetText(), "プレイ");
    EXPECT_EQ(label->Font(), "wqy-microhei");
}

TEST_F(LangTest, LanguageButtonsChangeOnceUntilUnblockedAndUnblockOnFailure) {
    LangManager& lang = Started();
    Object& object = world.CreateObject("Buttons");
    ChangeLangButton* button = object.AddComponent<ChangeLangButton>();
    // The flag is static and outlives a test, so it is cleared here and again at the end.
    ChangeLangButton::blockedButtons = false;

    button->ChangeLanguage("fr-FR");  // unsupported: logged, nothing changes, buttons free again
    EXPECT_FALSE(ChangeLangButton::blockedButtons);
    EXPECT_EQ(lang.CurrentLanguage(), "en-US");

    button->ChangeLanguage("de-DE");
    // Ignored, because the successful change before it left the buttons blocked; a failed change,
    // as with fr-FR above, frees them.
    button->ChangeLanguage("ja-JP");
    EXPECT_EQ(lang.CurrentLanguage(), "de-DE");
    EXPECT_TRUE(ChangeLangButton::blockedButtons);
    ChangeLangButton::blockedButtons = false;
}

}  // namespace
}  // namespace nk::testing
