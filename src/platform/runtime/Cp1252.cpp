#include "platform/runtime/Cp1252.h"

#include "platform/runtime/Utf8.h"

namespace platform {

namespace {

char FromUnicode(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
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

} // namespace platform
