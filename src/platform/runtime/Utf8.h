// Reading UTF-8, the encoding Linux gives file names and texts in.
// Covers: nothing of the original (its strings were ANSI). Behind it: no library.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The length of the valid UTF-8 sequence at text[i] and its code point; 0 when there is none
// (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF, cut short).
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& code);

// Appends a code point (at most U+10FFFF) to out as UTF-8.
void AppendUtf8(std::string& out, char32_t code);

} // namespace platform
