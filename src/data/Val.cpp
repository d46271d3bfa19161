/*
 * Val goes through the text once from the left, one index carried from step to step, and stops at
 * the first character that does not fit. After an & the digits are summed directly; a decimal
 * number is first copied without its blanks, and strtod converts the copy. Trim works apart from
 * it.
 */
#include "data/Val.h"

#include <cctype>
#include <string>

namespace game {

namespace {

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

// Takes off spaces only, so tabs and line breaks stay, unlike in Blank. The result points into the
// caller's characters and must not outlive them.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

double Val(std::string_view text) {
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && Blank(text[i])) ++i;
    };
    skipBlanks();
    if (i + 1 < text.size() && text[i] == '&') {
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
        const int base = kind == 'H' ? 16 : kind == 'O' ? 8 : 0;
        if (base == 0) return 0;
        i += 2;
        // Accumulated as a double: a long run of digits grows large instead of overflowing.
        double value = 0;
        for (; i < text.size(); ++i) {
            const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            // "&H1F" gives 1 * 16 + 15 = 31; "&O18" stops at the 8 and gives 1. A blank ends the
            // number here too.
            if (digit < 0 || digit >= base) break;
            value = value * base + digit;
        }
        return value;
    }
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        // "1 2.5" reads 12.5; a second point ends the number.
        if (Blank(c)) continue;
        if (c >= '0' && c <= '9') {
            number += c;
            digits = true;
        } else if (c == '.' && !point) {
            number += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    // An exponent counts only when digits follow it.
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::size_t j = i + 1;
        // strtod knows no D exponent, so "1D2" is passed on as "1e2".
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        const std::size_t start = j;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            exponent += text[j++];
        if (j > start) number += exponent;
    }
    return std::strtod(number.c_str(), nullptr);
}

} // namespace game
