#pragma once

#include "framework/language/LangManager.h"
#include "game/core/SheetFixture.h"

#include "engine/app/NullPlatform.h"
#include "engine/storage/Preferences.h"

#include <string>
#include <vector>

namespace nk::testing {

/// A data folder with small language workbooks, a preferences store and a window
/// whose system languages a test sets. English has a table the others lack.
class LangTest : public DataFolderTest {
protected:
    LangTest() {
        world.SetService<Preferences>(&preferences);
        world.SetService<Window>(&window);
        WriteLang("en-US", {{"Texts", {{"gui_play", "Play"}, {"gui_lines", "first\\nsecond"}}},
                            {"Extra", {{"gui_only_en", "English only"}}}});
        WriteLang("de-DE", {{"Texts", {{"gui_play", "Spielen"}, {"gui_lines", "erste\\nzweite"}}}});
        WriteLang("ja-JP", {{"Texts", {{"gui_play", "プレイ"}, {"gui_lines", "一行目\\n二行目"}}}});
    }

    struct LangTable {
        std::string name;
        std::vector<std::pair<std::string, std::string>> rows;
    };

    void WriteLang(const std::string& culture, const std::vector<LangTable>& tables) {
        Workbook book;
        for (const LangTable& table : tables) {
            Table made{table.name, {"#id", "#text"}, {}};
            for (const auto& [key, text] : table.rows)
                made.rows.push_back({key, text});
            book.tables.push_back(std::move(made));
        }
        WriteBook("Sheets/Lang_" + culture + ".nkc", book);
    }

    /// The manager, started as start-up starts it.
    LangManager& Started() {
        LangManager* lang = LangManager::Instance();
        EXPECT_NE(lang, nullptr);
        return *lang;
    }

    Preferences preferences{folder / "preferences.xml"};
    NullWindow window;
};

}  // namespace nk::testing
