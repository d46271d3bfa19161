// Monster file names come from whatever the player drops into the Monsters folder: any bytes
// must either read or be refused with the monster's file-name error, never crash or overflow.
// The refusal, the number and the name are checked against a plain reading of the grammar.
#include "platform/runtime/RuntimeError.h"
#include "world/clsMonster.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

std::vector<std::string_view> Tokens(std::string_view base) {
    std::vector<std::string_view> tokens;
    if (base.empty()) return tokens;
    for (;;) {
        const std::size_t space = base.find(' ');
        tokens.push_back(base.substr(0, space));
        if (space == std::string_view::npos) return tokens;
        base.remove_prefix(space + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    const std::string_view whole(file);
    const std::string_view base = whole.substr(0, std::min(whole.rfind('.'), whole.size()));
    const std::vector<std::string_view> tokens = Tokens(base);
    const bool senseless = tokens.empty() || (tokens.size() >= 3 && tokens[2].empty());
    try {
        const game::MonsterName parsed = game::ParseMonsterFileName(file);
        Check(!senseless);
        Check(parsed.id == tokens[0]);
        std::string name(tokens.size() >= 2 ? tokens[1] : tokens[0]);
        if (tokens.size() >= 2) std::replace(name.begin(), name.end(), '_', ' ');
        Check(parsed.name == name);
        if (tokens.size() < 3)
            for (const std::int32_t code : parsed.moveCodes) Check(code == 0);
    } catch (const platform::RuntimeError& error) {
        Check(senseless);
        Check(error.Number() == game::kErrorMonsterFileName);
        Check(error.Number() == 0x8004000Au);
        const std::string what = tokens.empty() ? "Filename '" : "Movement portion of Filename '";
        const std::string text = what + file + "' retrieved from /Monsters folder makes no sense.";
        // The text travels as a C string, so it ends at a NUL byte (no real file name has one).
        Check(error.Text() == text.substr(0, text.find('\0')));
    }
    return 0;
}
