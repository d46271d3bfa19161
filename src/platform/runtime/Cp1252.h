// The game's texts reach DrawTextA as ANSI bytes in the Western Windows code page, 1252. It
// agrees with Latin-1 except in 0x80-0x9F, where it puts typographic marks, the euro sign and a
// few letters instead of control codes.
// Covers: the language runtime's ANSI strings. Behind it: no library, a table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

constexpr char32_t Cp1252ToUnicode(unsigned char byte) {
    // 0x81, 0x8D, 0x8F, 0x90 and 0x9D are unassigned; they keep their own value like the rest.
    constexpr std::array<char16_t, 32> high = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    if (byte >= 0x80 && byte <= 0x9F) return high[byte - 0x80];
    return byte;
}

// A text as Linux gives it (UTF-8: file names, mostly) in the ANSI code page, one byte a
// character. A character the code page lacks becomes "?"; a byte that does not start a valid
// UTF-8 sequence is taken as a Windows-1252 byte, so text already in the code page passes as is.
std::string Utf8ToCp1252(std::string_view text);

// A line of one of the game's own text files as the original wrote it on Windows, in the code
// page, made UTF-8. A line that is valid UTF-8 already (written so because it names a character
// the code page lacks) is kept as it is.
std::string AnsiLineToUtf8(std::string_view line);
// The other way: a UTF-8 line in the code page when every character of it is there, so that the
// original reads it; else as it is (UTF-8, as on Linux).
std::string Utf8LineToAnsi(std::string_view line);

} // namespace platform
