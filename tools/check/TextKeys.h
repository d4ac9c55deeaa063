#pragma once

// The text-key pass of nelka-check: every key that scenes and templates name must
// have a text in every language the data folder ships, and every language must
// have the same keys as the default one.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace nk {
class AssetFolder;
class Scene;
class SceneDocument;
}  // namespace nk

namespace nk::check {

/// A place where data names a text key.
struct TextKeyUse {
    std::string file;
    int line = 0;  // 0 when the place within the file is not known
    std::string key;
};

/// The keys a scene or template file writes, as the game looks them up: a Text whose
/// text is "#" and a key (in a component or in an instance's override), a
/// TranslatingObject's authored key, and a movie-set helper's "#key" line (looked
/// up with its "#").
std::vector<TextKeyUse> TextKeysWritten(const SceneDocument& document);

/// The keys the TranslatingObjects of a built scene, inactive ones included, take from
/// the Text beside them when that text carries no "#" (a text with "#" is found where
/// it is written). The line is that of a Text in `document` with the same text, if any.
/// A TranslatingObject with an authored key or a Text elsewhere is read as if it had
/// neither: the component keeps both to itself.
std::vector<TextKeyUse> TextKeysTranslated(const Scene& scene, const SceneDocument& document);

/// The text keys of every language in a data folder, read from the workbooks
/// "Sheets/Lang_<culture>.nkc" with the game's sheet loader and cut as the language
/// manager cuts them: a table's keys end at its first row without one.
class LanguageKeys {
public:
    /// Throws LoadError naming the workbook when one can't be read, and
    /// std::runtime_error when the default culture has no workbook.
    static LanguageKeys Read(const AssetFolder& folder);

    /// The cultures, in name order.
    std::vector<std::string> Cultures() const;
    /// The cultures whose workbook lacks the key, in name order.
    std::vector<std::string> CulturesLacking(std::string_view key) const;
    /// One line for every key that a culture has and the default culture lacks, or
    /// the other way round, naming the workbook and table.
    std::vector<std::string> KeySetDifferences() const;

private:
    /// Each culture's keys, with the table each one is written in.
    std::map<std::string, std::map<std::string, std::string, std::less<>>> _tablesOfKeys;
};

/// One line per place that names a key some language lacks: "file:line: ...", with
/// the key and the cultures lacking it. A use whose line is unknown is left out when
/// the same key is reported at a known place; repeated places are reported once.
std::vector<std::string> MissingTextKeys(const std::vector<TextKeyUse>& uses, const LanguageKeys& languages);

}  // namespace nk::check
