/*
 * Loads a language's texts from its workbook into one table and serves lookups from it. Init reads
 * the default culture first, then goes through ChangeLanguage to the stored or system culture.
 * Both rebuild the table with ReadTexts and raise OnChangeLanguageEv, on which the display
 * components read their texts, fonts and pictures again. The table, culture and font therefore
 * have to be in place before the event is raised.
 */
#include "framework/language/LangManager.h"

#include "framework/language/LangComponents.h"
#include "framework/utils/Utils.h"

#include "engine/app/Platform.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/widgets/Text.h"

#include <stdexcept>

namespace nk {

namespace {

constexpr std::string_view kWorkbookPrefix = "Lang_";
constexpr std::string_view kEscapedLineBreak = "\\n";
constexpr char kKeyMark = '#';

std::string WorkbookOf(std::string_view culture) {
    return std::string(kWorkbookPrefix) + std::string(culture);
}

std::string WithLineBreaks(std::string text) {
    // The search goes on one past the inserted line break, so a replaced spot isn't looked at
    // twice. A backslash and an "n" between "a" and "b" turn four characters into three.
    for (size_t at = text.find(kEscapedLineBreak); at != std::string::npos;
         at = text.find(kEscapedLineBreak, at + 1)) {
        text.replace(at, kEscapedLineBreak.size(), "\n");
    }
    return text;
}

}  // namespace

void LangManager::LangFontBinding::Describe(Schema<LangFontBinding>& schema) {
    schema.Field("langId", &LangFontBinding::langId).Field("font", &LangFontBinding::font);
}

void LangManager::Describe(Schema<LangManager>& schema) {
    schema.Field("fontBindings", &LangManager::_fontBindings)
        .Field("defaultFont", &LangManager::_defaultFont);
}

void LangManager::Init() {
    if (_isInit) {
        return;
    }
    try {
        fileName = WorkbookOf(kDefaultCulture);
        Log::Info("Lang Init");
        LoadData();
        BaseSheetManager::Init();
        ReadTexts();
        // Set as soon as the default texts are in place, so an error while switching below leaves
        // the manager usable in the default culture, and a later Init returns at once.
        _isInit = true;
        OnChangeLanguageEv.Raise();

        const Preferences* preferences = GetWorld().GetService<Preferences>();
        std::string stored = preferences ? preferences->GetText(LANG_PREFS_KEY) : std::string();
        if (!IsValidCultureName(stored)) {
            if (!stored.empty()) {
                Log::Warning("LANG the stored language '{}' is not a culture name; using the system's",
                             stored);
            }
            stored = SystemCulture();
        }
        ChangeLanguage(stored);
    } catch (const std::invalid_argument&) {
        // A well-formed stored culture without a workbook ends up here, because ChangeLanguage
        // refuses it. SystemCulture has already checked for a workbook and otherwise gives the
        // default culture.
        ChangeLanguage(SystemCulture());
    } catch (const std::exception& error) {
        Log::Error("LangManager couldn't initialize {}", error.what());
    }
}

void LangManager::ChangeLanguage(std::string_view target) {
    Log::Info("LANG {}", target);
    if (!IsValidCultureName(target) || !CheckSheetExists(WorkbookOf(target))) {
        throw std::invalid_argument("Trying to set unsupported language");
    }
    // The font is worked out into a local and assigned only after ReloadData has returned, so an
    // exception from the reload leaves the font, culture and preference as they were.
    std::string font = FontOf(target);
    ReloadData(WorkbookOf(target));
    _currentFont = std::move(font);
    _currentLanguage = std::string(target);
    if (Preferences* preferences = GetWorld().GetService<Preferences>()) {
        preferences->SetText(LANG_PREFS_KEY, _currentLanguage);
    }
    ReadTexts();
    _isInit = true;
    OnChangeLanguageEv.Raise();
}

void LangManager::ReadTexts() {
    lang.clear();
    for (const auto& [name, sheet] : Sheets()) {
        if (!sheet) {
            continue;
        }
        for (const auto& row : sheet.Dt().rows) {
            // The first row without a key ends its sheet, so rows below a blank one are not read.
            if (row.empty() || row[0].empty()) {
                break;
            }
            // A key that occurs again replaces the earlier text, and a row with only a key gives
            // an empty text rather than a missing one.
            lang[row[0]] = WithLineBreaks(row.size() > 1 ? row[1] : std::string());
        }
    }
}

std::string LangManager::FontOf(std::string_view culture) const {
    for (const LangFontBinding& binding : _fontBindings) {
        if (binding.langId == culture) {
            return binding.font;
        }
    }
    return _defaultFont;
}

std::string LangManager::SystemCulture() const {
    const Window* window = GetWorld().GetService<Window>();
    const std::vector<std::string> tags = window ? window->PreferredLanguages() : std::vector<std::string>{};
    // Only the first preferred language counts. Without a window or any preference, an empty tag
    // goes through the same mapping.
    const std::string language = SystemLanguageOfTag(tags.empty() ? std::string_view() : tags.front());
    const std::string culture = CultureOfSystemLanguage(language);
    return CheckSheetExists(WorkbookOf(culture)) ? culture : std::string(kDefaultCulture);
}

std::string LangManager::operator[](int64_t number) const {
    return FormatGroupedNumber(number, _currentLanguage);
}

std::optional<std::string> LangManager::GetTextOrNull(std::string_view id) const {
    auto found = lang.find(std::string(id));
    if (found == lang.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::string LangManager::Translated(std::string_view key) {
    if (const LangManager* language = InstanceIfAny())
        return language->GetText(key);
    return "!" + std::string(key);
}

std::string LangManager::GetText(std::string_view s) const {
    std::optional<std::string> text = GetTextOrNull(s);
    return text ? *text : "!" + std::string(s);
}

void LangManager::TranslateTextObject(Text& text) const {
    // A TranslatingObject sets its text itself from its own key.
    if (text.GetComponent<TranslatingObject>() != nullptr) {
        return;
    }
    const std::string& current = text.GetText();
    if (current.empty() || current.front() != kKeyMark) {
        return;
    }
    // "#play" is looked up as "play". When the key is missing, the mark stays in the text, so a
    // later call can still translate it.
    if (std::optional<std::string> translated = GetTextOrNull(std::string_view(current).substr(1))) {
        text.SetText(std::move(*translated));
    }
}

void LangManager::TranslateTextObjects(Object* root) const {
    const std::vector<Text*> texts = root ? Utils::FindObjectsInchildrenOfTypeIncludingDeactivated<Text>(root)
                                          : GetWorld().FindAll<Text>();
    for (Text* text : texts) {
        TranslateTextObject(*text);
    }
}

}  // namespace nk
