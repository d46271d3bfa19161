// Names read from a player's file (Controls.ini, a demo), quoted in the messages about it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace additions {

// A quoted name is cut after this many bytes.
constexpr std::size_t kMostQuoted = 40;

// Where a name too long to quote whole is cut: after kMostQuoted bytes, or before the UTF-8
// character that would go past them.
enum class QuoteCut { AtByte, AtCharacter };

// The name in double quotes, cut short with "..." before the closing quote, and its bytes written
// out by pPrintable, so that no byte of the file can drive the terminal.
std::string Quoted(std::string_view pName, QuoteCut pCut,
                   std::string (*pPrintable)(std::string_view));

} // namespace additions
