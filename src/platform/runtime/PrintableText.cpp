/*
 * Builds a copy of a text in which control characters and invalid bytes become %XX, while other
 * valid UTF-8 is copied whole. ASCII is settled byte by byte, and DecodeUtf8 decides how far to
 * step for the rest.
 */
#include "platform/runtime/PrintableText.h"

#include "platform/runtime/Utf8.h"

namespace platform {

namespace {

// Writes the high half of the byte first: 0x1B becomes "%1B".
void AppendEscaped(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}

} // namespace

std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 32 || c == 127)
                AppendEscaped(out, c);
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        char32_t code = 0;
        const std::size_t length = DecodeUtf8(text, i, code);
        if (length == 0) {
            AppendEscaped(out, c); // a lone byte: as 8-bit controls, 0x80-0x9F drive terminals
            ++i;
        } else if (code <= 0x9F) {
            // DecodeUtf8 refuses overlong forms, so a code here lies in 0x80-0x9F. Each byte of
            // the sequence is escaped: U+009B gives "%C2%9B".
            for (std::size_t k = 0; k < length; ++k)
                AppendEscaped(out, static_cast<unsigned char>(text[i + k]));
            i += length;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

} // namespace platform
