#pragma once

#include <string>
#include <string_view>

namespace nk {

/// The code point that stands in for bytes that are not valid UTF-8.
inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

/// Decodes UTF-8 into code points. Each malformed sequence (a stray continuation
/// byte, a truncated or overlong sequence, a surrogate, a value above U+10FFFF)
/// becomes one U+FFFD and decoding resumes at the next byte that can start a
/// sequence; never throws.
std::u32string DecodeUtf8(std::string_view text);

/// Encodes code points as UTF-8; values that are not scalar values become U+FFFD.
std::string EncodeUtf8(std::u32string_view text);

}  // namespace nk
