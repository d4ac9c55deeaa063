#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

/// The culture the game falls back to, and the one whose workbook always ships.
inline constexpr std::string_view kDefaultCulture = "en-US";

/// The name of the player's language, as the game's tables call it ("German",
/// "ChineseTraditional", "Unknown"), for a system language tag such as "de-DE",
/// "de_AT", "zh-Hant" or "pt". Letter case is ignored; an empty or unrecognised tag
/// gives "Unknown".
std::string SystemLanguageOfTag(std::string_view tag);

/// The culture the game uses for a language name ("German" gives "de-DE"). Languages
/// the game has no culture for, "Unknown" included, give "en-US".
std::string CultureOfSystemLanguage(std::string_view language);

/// Whether a culture name may be used to name a workbook: one to 16 ASCII letters
/// and "-" signs, not starting with "-".
bool IsValidCultureName(std::string_view culture);

/// Japanese and the two Chinese cultures, which break lines between characters.
bool IsEastAsianCulture(std::string_view culture);

/// `value` with its thousands grouped by the culture's separator and no decimals:
/// 1234567 is "1,234,567" in "en-US" and "1.234.567" in "de-DE". A culture the game
/// does not know gives plain digits.
std::string FormatGroupedNumber(int64_t value, std::string_view culture);

/// The characters that may not start, and those that may not end, a line of text
/// in an East-Asian culture; both empty for other cultures.
struct LineBreakRules {
    std::u32string noStart;
    std::u32string noEnd;
};
LineBreakRules LineBreakRulesOf(std::string_view culture);

}  // namespace nk
