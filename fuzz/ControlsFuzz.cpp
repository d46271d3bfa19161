// Controls.ini is the player's own file: any bytes must read without a crash, leave every action
// at least one key and no key to two actions, and report each faulty line once, in the order of
// the lines, naming the file.
#include "additions/Controls.h"
#include "platform/runtime/PrintableText.h"
#include "platform/system/TextFile.h"
#include "platform/window/KeyBindings.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string file = "Controls.ini";
    const additions::Controls controls = additions::ReadControls(text, file, platform::KeyFromName);

    const auto& actions = additions::ControlActions();
    Check(controls.bindings.size() == actions.size());
    std::set<std::int32_t> taken;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const platform::KeyBinding& binding = controls.bindings[i];
        Check(binding.tableKeys == actions[i].tableKeys);
        Check(binding.defaultKeys.size() == actions[i].defaultKeys.size());
        Check(!binding.keys.empty());
        for (const std::int32_t key : binding.keys) Check(key != 0 && taken.insert(key).second);
    }

    // "<file>:<line>: ...", lines rising and within the file; only the last may be the count of
    // those left unlisted, "<file>: ...".
    const std::size_t lines = platform::SplitLines(text).size();
    std::size_t previous = 0;
    for (std::size_t i = 0; i < controls.problems.size(); ++i) {
        const std::string& problem = controls.problems[i];
        Check(problem.compare(0, file.size() + 1, file + ":") == 0);
        // Nothing a terminal would take for a control: no C0, DEL or C1, nor a stray byte.
        Check(platform::PrintableText(problem) == problem);
        std::size_t at = file.size() + 1;
        std::size_t number = 0;
        while (at < problem.size() && problem[at] >= '0' && problem[at] <= '9' &&
               number < lines + 1)
            number = number * 10 + static_cast<std::size_t>(problem[at++] - '0');
        if (number == 0) {
            Check(i + 1 == controls.problems.size() && i > 0);
            continue;
        }
        Check(number > previous && number <= lines && problem.compare(at, 2, ": ") == 0);
        previous = number;
    }
    return 0;
}
