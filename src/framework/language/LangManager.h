#pragma once

#include "framework/core/BaseSheetManager.h"
#include "framework/language/Cultures.h"

#include "engine/scene/Event.h"
#include "engine/scene/Registry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nk {

class Object;
class Text;

/// Every text the player reads: a table from text keys to texts in the current
/// language, read from the language's workbook "Lang_<culture>", with a font chosen per
/// language. English is read first, so a table a language lacks keeps its English
/// texts. The language is picked once from the system's languages (English when the
/// game has no workbook for it) and kept in the preferences under "AppLanguage".
class LangManager final : public BaseSheetManager<LangManager> {
public:
    static constexpr std::string_view LANG_PREFS_KEY = "AppLanguage";

    /// The font of one culture.
    struct LangFontBinding {
        std::string langId;
        std::string font;

        static void Describe(Schema<LangFontBinding>& schema);
    };

    using LangGenericEventHandler = Event<>;
    /// Raised after a language's texts were loaded. Subscribe with an owner.
    static inline LangGenericEventHandler OnChangeLanguageEv;

    /// Reads English, then changes to the stored culture, or the system's when none is
    /// stored or the stored one is malformed or unsupported. Runs once; later calls
    /// return at once. A workbook that can't be read is logged ("LangManager couldn't
    /// initialize ...") and the texts read so far stay.
    void Init() override;

    /// Switches to the culture `target`. Throws std::invalid_argument ("Trying to set
    /// unsupported language") when it has no workbook, and LoadError when the workbook
    /// can't be read; either way nothing changes: texts, culture, font and preference
    /// are only committed once the workbook has been read.
    void ChangeLanguage(std::string_view target);

    /// The key's text, or "!" and the key when the current texts lack it.
    std::string operator[](std::string_view key) const { return GetText(key); }
    /// The number with the current culture's digit grouping and no decimals.
    std::string operator[](int64_t number) const;
    std::optional<std::string> GetTextOrNull(std::string_view id) const;
    std::string GetTextOrId(std::string_view id) const { return GetText(id); }
    std::string GetText(std::string_view s) const;
    /// The key's text from the live language manager; without one (none is made for
    /// this), "!" and the key, as for a missing text.
    static std::string Translated(std::string_view key);

    const std::string& CurrentLanguage() const { return _currentLanguage; }
    /// The current culture's font name: its binding's, else the default font.
    const std::string& CurrentFont() const { return _currentFont; }
    std::string GetFont(std::string font) const { return font; }
    /// The culture picked from the system's languages; English when the game has no
    /// workbook for it.
    std::string SystemCulture() const;

    /// Translates the UI texts under `root`, inactive ones included, or every UI text
    /// on an active object of the loaded scenes when `root` is null: a text made of "#"
    /// and a key becomes the key's text; texts whose key is missing, texts without "#"
    /// and texts carrying a TranslatingObject stay as they are.
    void TranslateTextObjects(Object* root = nullptr) const;
    void TranslateTextfields(Object* root = nullptr) const { TranslateTextObjects(root); }
    void TranslateTextObject(Text& text) const;

    static void Describe(Schema<LangManager>& schema);

private:
    void ReadTexts();
    std::string FontOf(std::string_view culture) const;

    std::string _currentLanguage{kDefaultCulture};
    std::vector<LangFontBinding> _fontBindings = {
        {"ja-JP", "wqy-microhei"}, {"zh-CHS", "wqy-microhei"}, {"zh-CHT", "wqy-microhei"}};
    std::unordered_map<std::string, std::string> lang;
    bool _isInit = false;
    std::string _defaultFont = "Comfortaa-Bold";
    std::string _currentFont = _defaultFont;
};

}  // namespace nk
