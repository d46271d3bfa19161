#include "additions/Quoting.h"

namespace additions {

std::string Quoted(std::string_view pName, QuoteCut pCut,
                   std::string (*pPrintable)(std::string_view)) {
    std::size_t end = pName.size();
    if (end > kMostQuoted) {
        end = kMostQuoted;
        if (pCut == QuoteCut::AtCharacter)
            while (end > 0 && (static_cast<unsigned char>(pName[end]) & 0xC0) == 0x80) --end;
    }
    // Appended piece by piece: g++ 12 warns falsely about "\"" + a temporary string.
    std::string quoted = "\"";
    quoted += pPrintable(pName.substr(0, end));
    quoted += end < pName.size() ? "...\"" : "\"";
    return quoted;
}

} // namespace additions
