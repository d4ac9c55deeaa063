#include "check/TextKeys.h"

#include "actors/movieset/MovieSetHelper.h"
#include "framework/core/SheetBook.h"
#include "framework/language/Cultures.h"
#include "framework/language/LangComponents.h"

#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/storage/AssetFolder.h"
#include "engine/widgets/Text.h"

#include <fmt/format.h>

#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>

namespace nk::check {

namespace {

constexpr std::string_view kWorkbookPrefix = "Lang_";
constexpr std::string_view kWorkbookSuffix = ".nkc";
constexpr char kKeyMark = '#';

// Gives the workbook's name without its suffix, "Lang_de" for "de". It serves both to load the
// workbook and to name it in messages.
std::string WorkbookOf(std::string_view culture) {
    return std::string(kWorkbookPrefix) + std::string(culture);
}

std::string Trimmed(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    // Text made only of white space becomes an empty string, which callers treat as no key.
    if (start == std::string_view::npos)
        return {};
    // For "  play\n" start is 2 and end is 5, so 4 characters are kept: "play".
    const size_t end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(start, end - start + 1));
}

/// A field of a component element, written as an attribute or as a child element.
struct WrittenField {
    std::string value;
    // The element that holds the value: the component for an attribute, the child for a child
    // element. Line numbers are taken from it.
    pugi::xml_node node;
};

std::optional<WrittenField> FieldOf(pugi::xml_node element, const char* field) {
    // An attribute wins over a child element of the same name. A field that is present but empty
    // gives an empty value, while nullopt means it isn't written at all.
    if (pugi::xml_attribute attribute = element.attribute(field))
        return WrittenField{attribute.value(), element};
    if (pugi::xml_node child = element.child(field))
        return WrittenField{child.text().get(), child};
    return std::nullopt;
}

template <typename T>
bool IsElementOf(pugi::xml_node node) {
    // Compares the element's name with the name registered for T, so an element named after a
    // class derived from T doesn't match.
    return node.type() == pugi::node_element && Registry::NameOf(typeid(T)) == node.name();
}

template <typename Visit>
void VisitElements(pugi::xml_node node, const Visit& visit) {
    // Visits in document order, each parent before its children. The starting node itself is not
    // passed to `visit`.
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        visit(child);
        VisitElements(child, visit);
    }
}

/// The line of the first Text in the file whose text is exactly `text`, or 0.
int LineOfText(const SceneDocument& document, const std::string& text) {
    int line = 0;
    VisitElements(document.Root(), [&](pugi::xml_node element) {
        // The walk can't be stopped early, so once a line is found the remaining elements are
        // skipped; that keeps the first match.
        if (line != 0 || !IsElementOf<Text>(element))
            return;
        if (std::optional<WrittenField> field = FieldOf(element, "text"); field && field->value == text)
            line = document.LineOf(field->node);
    });
    return line;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : ", ") + part;
    return joined;
}

}  // namespace

std::vector<TextKeyUse> TextKeysWritten(const SceneDocument& document) {
    std::vector<TextKeyUse> uses;
    // Drops empty keys, so a Text that holds just "#" counts as naming none.
    auto add = [&](const WrittenField& field, std::string key) {
        if (!key.empty())
            uses.push_back({document.File(), document.LineOf(field.node), std::move(key)});
    };
    VisitElements(document.Root(), [&](pugi::xml_node element) {
        if (IsElementOf<Text>(element)) {
            std::optional<WrittenField> text = FieldOf(element, "text");
            // The mark is cut off here: "#menu.play" is looked up as "menu.play".
            if (text && text->value.starts_with(kKeyMark))
                add(*text, text->value.substr(1));
        } else if (IsElementOf<TranslatingObject>(element)) {
            // An authored key is taken exactly as written, with no test for the mark.
            if (std::optional<WrittenField> key = FieldOf(element, "key"))
                add(*key, key->value);
        } else if (IsElementOf<MovieSetHelperUsable>(element)) {
            std::optional<WrittenField> line = FieldOf(element, "textToSay");
            // Here the mark stays in the key, so for "#hello" the workbook must have a row keyed
            // "#hello".
            if (line && line->value.starts_with(kKeyMark))
                add(*line, line->value);
        }
    });
    return uses;
}

std::vector<TextKeyUse> TextKeysTranslated(const Scene& scene, const SceneDocument& document) {
    std::vector<TextKeyUse> uses;
    for (size_t index = 0; index < scene.RootCount(); ++index) {
        const Object* root = scene.Root(index);
        // A root slot can be null and is passed over.
        if (!root)
            continue;
        for (TranslatingObject* translating : root->GetComponentsInChildren<TranslatingObject>(true)) {
            const Text* text = translating->GetComponent<Text>();
            if (!text)
                continue;
            // The key is trimmed, but LineOfText below gets the untrimmed text, because it
            // compares with the file's value exactly.
            std::string key = Trimmed(text->GetText());
            if (key.empty() || key.front() == kKeyMark)
                continue;
            uses.push_back({document.File(), LineOfText(document, text->GetText()), std::move(key)});
        }
    }
    return uses;
}

LanguageKeys LanguageKeys::Read(const AssetFolder& folder) {
    LanguageKeys languages;
    const std::filesystem::path sheets = folder.Root() / "Sheets";
    std::error_code error;
    // With the error code, a missing Sheets folder gives an empty loop instead of an exception;
    // the test for the default culture below then reports it.
    for (const auto& entry : std::filesystem::directory_iterator(sheets, error)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || !name.starts_with(kWorkbookPrefix) ||
            !name.ends_with(kWorkbookSuffix))
            continue;
        // For "Lang_de.nkc" this takes 11 - 5 - 4 = 2 characters from position 5, "de". The prefix
        // and suffix can't overlap, so the length never goes below zero.
        const std::string culture = name.substr(
            kWorkbookPrefix.size(), name.size() - kWorkbookPrefix.size() - kWorkbookSuffix.size());
        if (!IsValidCultureName(culture))
            continue;
        SheetBook book;
        book.fileName = WorkbookOf(culture);
        book.LoadData(&folder);
        // Creates the culture's entry even if no key follows, so an empty workbook still counts as
        // a language, one that lacks every key.
        auto& keys = languages._tablesOfKeys[culture];
        for (const auto& [table, sheet] : book.Sheets()) {
            if (!sheet)
                continue;
            for (const auto& row : sheet.Dt().rows) {
                // Ends the table instead of skipping the row: with first cells "a", "" and "b",
                // only "a" is a key.
                if (row.empty() || row[0].empty())
                    break;
                // emplace keeps the first entry, so a key found in several tables is reported
                // under the first one visited.
                keys.emplace(row[0], table);
            }
        }
    }
    // KeySetDifferences relies on this entry being there.
    if (!languages._tablesOfKeys.contains(std::string(kDefaultCulture))) {
        throw std::runtime_error(
            fmt::format("{}: the default language {} has no workbook", sheets.string(), kDefaultCulture));
    }
    return languages;
}

std::vector<std::string> LanguageKeys::Cultures() const {
    std::vector<std::string> cultures;
    for (const auto& [culture, keys] : _tablesOfKeys)
        cultures.push_back(culture);
    return cultures;
}

std::vector<std::string> LanguageKeys::CulturesLacking(std::string_view key) const {
    std::vector<std::string> lacking;
    for (const auto& [culture, keys] : _tablesOfKeys) {
        // The map's transparent comparison lets a string_view be looked up without making a
        // string.
        if (!keys.contains(key))
            lacking.push_back(culture);
    }
    return lacking;
}

std::vector<std::string> LanguageKeys::KeySetDifferences() const {
    std::vector<std::string> lines;
    // Throws if the default culture is absent, so call this on an object that Read returned.
    const auto& reference = _tablesOfKeys.at(std::string(kDefaultCulture));
    for (const auto& [culture, keys] : _tablesOfKeys) {
        if (culture == kDefaultCulture)
            continue;
        // Two passes, one for each direction. If the default has a and b and another culture has b
        // and c, the first reports a as lacking and the second reports c as extra.
        for (const auto& [key, table] : reference) {
            if (!keys.contains(key)) {
                lines.push_back(fmt::format("{}: lacks the text key '{}' of {}/{}", WorkbookOf(culture), key,
                                            WorkbookOf(kDefaultCulture), table));
            }
        }
        for (const auto& [key, table] : keys) {
            if (!reference.contains(key)) {
                lines.push_back(fmt::format("{}/{}: the text key '{}' is not in {}", WorkbookOf(culture),
                                            table, key, WorkbookOf(kDefaultCulture)));
            }
        }
    }
    return lines;
}

std::vector<std::string> MissingTextKeys(const std::vector<TextKeyUse>& uses, const LanguageKeys& languages) {
    // Keys with a known line in at least one file. An unplaced use of such a key is dropped even
    // if it is in another file, as when a scene shows a text that a template writes.
    std::set<std::string> placedKeys;
    for (const TextKeyUse& use : uses) {
        if (use.line != 0)
            placedKeys.insert(use.key);
    }
    // The set removes repeated uses and orders the report by file, then line, then key.
    std::set<std::tuple<std::string, int, std::string>> places;
    for (const TextKeyUse& use : uses) {
        if (use.line == 0 && placedKeys.contains(use.key))
            continue;
        places.emplace(use.file, use.line, use.key);
    }
    std::vector<std::string> lines;
    for (const auto& [file, line, key] : places) {
        const std::vector<std::string> lacking = languages.CulturesLacking(key);
        if (lacking.empty())
            continue;
        const std::string where = line != 0 ? fmt::format("{}:{}", file, line) : file;
        lines.push_back(fmt::format("{}: the text key '{}' is missing in {}", where, key, Joined(lacking)));
    }
    return lines;
}

}  // namespace nk::check
