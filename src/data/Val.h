// Reading the number a text begins with, the way the original's number conversion did: leading
// blanks skipped, an optional sign, digits with one decimal point and an exponent, or &H / &O
// for hexadecimal and octal; blanks between the digits are passed over; a text that does not
// begin with a number reads 0.
#pragma once

#include <string_view>

namespace game {

double Val(std::string_view text);

// The text without leading and trailing spaces.
std::string_view Trim(std::string_view text);

} // namespace game
