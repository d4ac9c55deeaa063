/*
 * Checks UTF-8 decoding against expected code points, with U+FFFD in place of malformed input,
 * then encodes and decodes again to tie both directions together.
 */
#include "engine/render/text/Utf8.h"

#include <gtest/gtest.h>

namespace nk {
namespace {

TEST(Utf8, DecodesAndReplacesMalformedSequences) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // The number of replacements counts too: the cut-off E4 B8 gives one and leaves the z after it
    // intact, while C0 AF gives two, one for each byte.
    const Case cases[] = {
        {"ascii", "Hi!", U"Hi!"},
        {"two, three and four bytes", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x8E\xAC", U"\u00E9\u4E2D\U0001F3AC"},
        {"stray continuation", "a\x80z", U"a\uFFFDz"},
        {"truncated before ascii", "\xE4\xB8z", U"\uFFFDz"},
        {"truncated at the end", "ok\xF0\x9F\x8E", U"ok\uFFFD"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", U"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
        {"above the last code point", "\xF4\x90\x80\x80", U"\uFFFD"},
        {"invalid lead", "\xFFx\xFE", U"\uFFFDx\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
    }
}

TEST(Utf8, EncodingRoundTrips) {
    const std::u32string text = U"a\u00E9\u4E2D\U0001F3AC";
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
    // D800 is a surrogate and has no UTF-8 form, so U+FFFD is written, as EF BF BD.
    EXPECT_EQ(EncodeUtf8(std::u32string(1, char32_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace nk
