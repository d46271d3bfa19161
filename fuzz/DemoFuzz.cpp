// A demo is a file anyone may hand the player: any bytes must read without a crash. A demo that
// reads writes back to a text that reads as the same demo; one that does not is refused at a
// line of the text (one past the last for a text cut short) with a one-line reason that no byte
// of the file can turn into terminal control.
#include "additions/Demo.h"
#include "platform/system/TextFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const additions::DemoReading reading = additions::ReadDemo(text);
    if (!reading.demo) {
        Check(reading.line >= 1 && reading.line <= platform::SplitLines(text).size() + 1);
        Check(!reading.problem.empty());
        for (const char c : reading.problem) Check(static_cast<unsigned char>(c) >= 32 && c != 127);
        return 0;
    }
    const additions::Demo& demo = *reading.demo;
    Check(!demo.tries.empty());
    for (const additions::DemoTry& attempt : demo.tries) {
        Check(attempt.history.size() == demo.monsters.size());
        Check(attempt.Frames() >= 1);
        for (const additions::DemoRun& run : attempt.runs) Check(run.frames >= 1);
    }
    const additions::DemoReading again = additions::ReadDemo(additions::WriteDemo(demo));
    Check(again.demo && *again.demo == demo);
    return 0;
}
