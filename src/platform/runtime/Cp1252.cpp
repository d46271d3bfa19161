/*
 * Converts text between UTF-8 and the Windows-1252 code page. Utf8ToCp1252 works character by
 * character and accepts losses, while the two line functions decide for the whole line and hand it
 * back unchanged when it does not qualify. DecodeUtf8 judges the incoming sequences, and
 * FromUnicode searches Cp1252ToUnicode backwards, so one table serves both directions.
 */
#include "platform/runtime/Cp1252.h"

#include "platform/runtime/Utf8.h"

namespace platform {

namespace {

char FromUnicode(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    // Tries the 32 bytes whose meaning differs from Latin-1: U+20AC is found at 0x80. Unassigned
    // bytes map to themselves, so U+0081 returns as 0x81.
    for (unsigned byte = 0x80; byte <= 0x9F; ++byte)
        if (Cp1252ToUnicode(static_cast<unsigned char>(byte)) == code)
            return static_cast<char>(byte);
    return '?';
}

} // namespace

std::string Utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        char32_t code = 0;
        // Zero stands for ASCII as well as for an invalid sequence, since both are copied as the
        // single byte they are.
        const std::size_t length = byte < 0x80 ? 0 : DecodeUtf8(text, i, code);
        if (length == 0) {
            out += static_cast<char>(byte);
            ++i;
        } else {
            out += FromUnicode(code);
            i += length;
        }
    }
    return out;
}

std::string AnsiLineToUtf8(std::string_view line) {
    bool utf8 = true;
    for (std::size_t i = 0; i < line.size() && utf8;) {
        char32_t code = 0;
        const auto byte = static_cast<unsigned char>(line[i]);
        const std::size_t length = byte < 0x80 ? 1 : DecodeUtf8(line, i, code);
        // An invalid sequence has length 0, which ends the loop; a pure ASCII line counts as
        // UTF-8.
        utf8 = length > 0;
        i += length;
    }
    if (utf8) return std::string(line);
    std::string out;
    out.reserve(line.size() * 2);
    for (const char c : line) AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8LineToAnsi(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size();) {
        const auto byte = static_cast<unsigned char>(line[i]);
        char32_t code = byte;
        const std::size_t length = byte < 0x80 ? 1 : DecodeUtf8(line, i, code);
        if (length == 0) return std::string(line);
        const char ansi = FromUnicode(code);
        // FromUnicode's "?" is ambiguous, so the code point tells a real question mark from a
        // character the page lacks. One such character leaves the whole line in UTF-8, never a
        // mixture.
        if (ansi == '?' && code != '?') return std::string(line);
        out += ansi;
        i += length;
    }
    return out;
}

} // namespace platform
