/*
 * Answers questions about languages and cultures from constant tables, with no state kept between
 * calls. The results chain: a system tag gives a language name, the name gives a culture, and the
 * culture selects the digit separator and the line-break characters. The links are exact,
 * case-sensitive strings, so a spelling changed in one table must be changed in the others too;
 * otherwise the lookup misses and quietly yields the fallback.
 */
#include "framework/language/Cultures.h"
#include "framework/utils/Utils.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace nk {

namespace {

constexpr size_t kMaxCultureNameLength = 16;
constexpr int kDigitsPerGroup = 3;

// The language names the tables use, by two-letter (or older) language code.
constexpr std::pair<std::string_view, std::string_view> kLanguageCodes[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},        {"el", "Greek"},
    {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"nb", "Norwegian"},
    {"nn", "Norwegian"},     {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},        {"sl", "Slovenian"},
    {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
};

// Plain "Chinese", the name for a tag with no telling script or region, shares the simplified
// culture. Each culture here also has a row in kGroupSeparators; a new one without it would have
// its numbers printed ungrouped.
constexpr std::pair<std::string_view, std::string_view> kCultureOfLanguage[] = {
    {"Chinese", "zh-CHS"},
    {"ChineseSimplified", "zh-CHS"},
    {"ChineseTraditional", "zh-CHT"},
    {"Dutch", "nl-NL"},
    {"French", "fr-FR"},
    {"German", "de-DE"},
    {"Indonesian", "id-ID"},
    {"Italian", "it-IT"},
    {"Japanese", "ja-JP"},
    {"Korean", "ko-KR"},
    {"Polish", "pl-PL"},
    {"Portuguese", "pt-BR"},
    {"Russian", "ru-RU"},
    {"Spanish", "es-ES"},
    {"Swedish", "sv-SE"},
    {"Thai", "th-TH"},
    {"Vietnamese", "vi-VN"},
};

// A no-break space keeps a number on one line where a plain space would allow a break. It takes
// more than one byte in UTF-8, which is why separators are string views and not single chars.
constexpr std::string_view kNoBreakSpace = "\u00A0";

// The thousands separator of every culture the game has a name for.
constexpr std::pair<std::string_view, std::string_view> kGroupSeparators[] = {
    {"en-US", ","},           {"zh-CHS", ","}, {"zh-CHT", ","},          {"nl-NL", "."},
    {"fr-FR", kNoBreakSpace}, {"de-DE", "."},  {"id-ID", "."},           {"it-IT", "."},
    {"ja-JP", ","},           {"ko-KR", ","},  {"pl-PL", kNoBreakSpace}, {"pt-BR", "."},
    {"ru-RU", kNoBreakSpace}, {"es-ES", "."},  {"sv-SE", kNoBreakSpace}, {"th-TH", ","},
    {"vi-VN", "."},
};

constexpr std::u32string_view kJapaneseNoStart =
    U"\u0029\u005D\uFF5D\u3015\u3009\u300B\u300D\u300F\u3011\u3019\u3017\u301F\u2019\u0022\uFF60"
    U"\u00BB\u30FD\u30FE\u30FC\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5"
    U"\u30F6\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u3095\u3096\u31F0\u31F1"
    U"\u31F2\u31F3\u31F4\u31F5\u31F6\u31F7\u31F8\u31F9\u31FA\u31FB\u31FC\u31FD\u31FE\u31FF\u3005"
    U"\u303B\u2010\u30A0\u2013\u301C\u003F\u0021\u203C\u2047\u2048\u2049\u30FB\u002C\u3001\u003A"
    U"\u003B\u3002\u002E\u2014\u2026\u2025\u3033\u3034\u3035";
constexpr std::u32string_view kJapaneseNoEnd =
    U"\u0028\u005B\uFF5B\u3014\u3008\u300A\u300C\u300E\u3010\u3018\u3016\u301D\u2018\u0022\uFF5F"
    U"\u00AB";
constexpr std::u32string_view kSimplifiedNoStart =
    U"\u0021\u0025\u0029\u002C\u002E\u003A\u003B\u003F\u005D\u007D\u00A2\u00B0\u00B7\u2019\u0022"
    U"\u2020\u2021\u203A\u2103\u2236\u3001\u3002\u3003\u3006\u3015\u3017\u301E\uFE5A\uFE5C\uFF01"
    U"\uFF02\uFF05\uFF07\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF5E";
constexpr std::u32string_view kSimplifiedNoEnd =
    U"\u0024\u0028\u00A3\u00A5\u00B7\u2018\u0022\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u301D"
    U"\uFE59\uFE5B\uFF04\uFF08\uFF0E\uFF3B\uFF5B\uFFE1\uFFE5";
constexpr std::u32string_view kTraditionalNoStart =
    U"\u0021\u0029\u002C\u002E\u003A\u003B\u003F\u005D\u007D\u00A2\u00B7\u2013\u2014\u0020\u2019"
    U"\u0022\u2022\u3001\u3002\u3006\u301E\u3015\u3009\u300B\u300D\uFE30\uFE31\uFE32\uFE33\uFE50"
    U"\uFE51\uFE52\uFE53\uFE54\uFE55\uFE56\uFE58\uFE5A\uFE5C\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B"
    U"\uFF1F\uFE36\uFE38\uFE3A\uFE3C\uFE3E\uFE40\uFE42\uFE57\uFF3D\uFF5C\uFF5D\uFF64";
constexpr std::u32string_view kTraditionalNoEnd =
    U"\u0028\u005B\u007B\u00A3\u00A5\u2018\u0022\u2035\u3008\u300A\u300C\u300E\u3014\u301D\uFE34"
    U"\uFE59\uFE5B\uFF08\uFF5B\uFE35\uFE37\uFE39\uFE3B\uFE3D\uFE3F\uFE41\uFE43\uFE4F";

// Scans in order and returns the first exact match. An empty result means the key is absent, which
// works only as long as no row has an empty second value. The returned views refer to static text
// and stay valid after the call.
template <size_t N>
std::string_view Lookup(const std::pair<std::string_view, std::string_view> (&table)[N],
                        std::string_view key) {
    for (const auto& [from, to] : table) {
        if (from == key) {
            return to;
        }
    }
    return {};
}

// The tag's parts after the language code: script and region, lower case.
std::vector<std::string> Subtags(std::string_view tag) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The "<=" lets an empty tag or a trailing separator yield one last empty part: "" gives {""}
    // and "zh-" gives {"zh", ""}. Part 0 is the language code itself, so "zh-Hant_TW" gives "zh",
    // "hant", "tw".
    while (start <= tag.size()) {
        size_t end = tag.find_first_of("-_.@", start);
        if (end == std::string_view::npos) {
            end = tag.size();
        }
        parts.push_back(Utils::ToLower(tag.substr(start, end - start)));
        if (end < tag.size() && (tag[end] == '.' || tag[end] == '@')) {
            break;  // an encoding or modifier ends the useful part ("de_DE.UTF-8")
        }
        start = end + 1;
    }
    return parts;
}

std::string ChineseOf(const std::vector<std::string>& parts) {
    // Starts at 1 to skip the language code. The first part that is recognised decides, so
    // "zh-Hans-HK" is simplified although "zh-HK" is traditional; unrecognised parts are passed
    // over.
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part == "hans" || part == "cn" || part == "sg" || part == "chs") {
            return "ChineseSimplified";
        }
        if (part == "hant" || part == "tw" || part == "hk" || part == "mo" || part == "cht") {
            return "ChineseTraditional";
        }
    }
    return "Chinese";
}

}  // namespace

std::string SystemLanguageOfTag(std::string_view tag) {
    const std::vector<std::string> parts = Subtags(tag);
    // An empty first part comes from an empty tag or one that starts with a separator, such as
    // "-DE".
    if (parts.empty() || parts.front().empty()) {
        return "Unknown";
    }
    // Handled ahead of the table, which has no "zh" row, because the name depends on the later
    // parts.
    if (parts.front() == "zh") {
        return ChineseOf(parts);
    }
    // Only the language code counts here: "pt-PT" and "pt-BR" both give "Portuguese", which
    // CultureOfSystemLanguage() turns into "pt-BR".
    const std::string_view name = Lookup(kLanguageCodes, parts.front());
    return name.empty() ? "Unknown" : std::string(name);
}

std::string CultureOfSystemLanguage(std::string_view language) {
    const std::string_view culture = Lookup(kCultureOfLanguage, language);
    // A miss is an ordinary case: "English" has no row and reaches "en-US" this way.
    return std::string(culture.empty() ? kDefaultCulture : culture);
}

bool IsValidCultureName(std::string_view culture) {
    // The empty test comes first because front() on an empty view is undefined. Only the form is
    // checked, so a name that no table knows can still pass.
    if (culture.empty() || culture.size() > kMaxCultureNameLength || culture.front() == '-') {
        return false;
    }
    // The ranges are spelled out so that the answer doesn't depend on the locale and bytes outside
    // ASCII are refused.
    return std::all_of(culture.begin(), culture.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'; });
}

bool IsEastAsianCulture(std::string_view culture) {
    // The same three cultures have rules in LineBreakRulesOf(), so the two lists must change
    // together. Korean is not among them.
    return culture == "ja-JP" || culture == "zh-CHS" || culture == "zh-CHT";
}

std::string FormatGroupedNumber(int64_t value, std::string_view culture) {
    // The magnitude as unsigned, so that the smallest int64 has one too.
    const uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    // For the smallest int64 this is "9223372036854775808", a value that negation as int64_t could
    // not hold.
    const std::string digits = std::to_string(magnitude);
    const std::string_view separator = Lookup(kGroupSeparators, culture);
    // The sign is kept apart from the digits so that it doesn't count towards a group: -1234 in
    // "en-US" becomes "-1,234".
    std::string text = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        const size_t left = digits.size() - i;
        // `left` counts the digits still to be written, this one included. For 1234567 it is 6 at
        // i = 1 and 3 at i = 4, so separators go before the 2 and the 5. Without the i > 0 test,
        // 123456 would begin with a separator. For an unknown culture the separator is empty and
        // the append adds nothing.
        if (i > 0 && left % kDigitsPerGroup == 0) {
            text += separator;
        }
        text += digits[i];
    }
    return text;
}

LineBreakRules LineBreakRulesOf(std::string_view culture) {
    // Names are compared exactly, so "ja-jp" would get the empty rules at the end.
    if (culture == "ja-JP") {
        return {std::u32string(kJapaneseNoStart), std::u32string(kJapaneseNoEnd)};
    }
    if (culture == "zh-CHS") {
        return {std::u32string(kSimplifiedNoStart), std::u32string(kSimplifiedNoEnd)};
    }
    if (culture == "zh-CHT") {
        return {std::u32string(kTraditionalNoStart), std::u32string(kTraditionalNoEnd)};
    }
    return {};
}

}  // namespace nk
