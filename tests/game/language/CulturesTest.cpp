/*
 * Checks the step from a system's language tag to a language name and on to a culture, which names
 * are accepted as cultures, and how whole numbers are grouped for a culture.
 */
#include "framework/language/Cultures.h"

#include <gtest/gtest.h>

#include <limits>

namespace nk {
namespace {

TEST(Cultures, SystemTagsMapToLanguagesAndCultures) {
    struct Case {
        const char* tag;
        const char* language;
        const char* culture;
    };
    // The region is mostly dropped, so de_AT gives de-DE and pt-PT gives pt-BR; for Chinese the
    // script or region picks the culture. Norwegian is a known language without a culture of its
    // own and ends at en-US, as unknown tags do.
    const Case cases[] = {
        {"de-DE", "German", "de-DE"},
        {"de_AT.UTF-8", "German", "de-DE"},
        {"JA", "Japanese", "ja-JP"},
        {"pt-PT", "Portuguese", "pt-BR"},
        {"zh-Hant-TW", "ChineseTraditional", "zh-CHT"},
        {"zh_CN", "ChineseSimplified", "zh-CHS"},
        {"zh", "Chinese", "zh-CHS"},
        {"nb-NO", "Norwegian", "en-US"},
        {"ar", "Arabic", "en-US"},
        {"en-GB", "English", "en-US"},
        {"C", "Unknown", "en-US"},
        {"", "Unknown", "en-US"},
        {"xx-YY", "Unknown", "en-US"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(SystemLanguageOfTag(c.tag), c.language);
        EXPECT_EQ(CultureOfSystemLanguage(SystemLanguageOfTag(c.tag)), c.culture);
    }
}

TEST(Cultures, OnlyLettersAndDashesNameACulture) {
    for (const char* good : {"en-US", "zh-CHS", "de"}) {
        EXPECT_TRUE(IsValidCultureName(good)) << good;
    }
    // The last name is letters only, so its length alone refuses it.
    for (const char* bad :
         {"", "-x", "../en-US", "en US", "en_US", "de-DE\n", "sr-Latn-RS-12", "aaaaaaaaaaaaaaaaa"}) {
        EXPECT_FALSE(IsValidCultureName(bad)) << bad;
    }
}

TEST(Cultures, NumbersAreGroupedByTheCulturesSeparator) {
    struct Case {
        int64_t value;
        const char* culture;
        const char* text;
    };
    // An unknown culture leaves the digits ungrouped. The smallest int64_t has no positive
    // counterpart in its type, so negating it before formatting would overflow.
    const Case cases[] = {
        {1234567, "en-US", "1,234,567"},
        {1234567, "de-DE", "1.234.567"},
        {1234567, "ja-JP", "1,234,567"},
        {1234567, "fr-FR", "1\u00A0234\u00A0567"},
        {-1234, "de-DE", "-1.234"},
        {999, "en-US", "999"},
        {0, "ja-JP", "0"},
        {100000, "en-US", "100,000"},
        {1234567, "xx-XX", "1234567"},
        {std::numeric_limits<int64_t>::min(), "en-US", "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatGroupedNumber(c.value, c.culture), c.text) << c.value << " " << c.culture;
    }
}

}  // namespace
}  // namespace nk
