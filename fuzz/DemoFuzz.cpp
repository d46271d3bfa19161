// A demo is a file anyone may hand the player: any bytes must read without a crash. A demo that
// reads holds each set of keys once, its runs naming them by number, and writes back to a text
// that reads as the same demo; one that does not is refused at a
// line of the text (one past the last for a text cut short) with a one-line reason that no byte
// of the file can turn into terminal control.
#include "additions/demo/Demo.h"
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
        for (std::size_t r = 0; r < attempt.runs.size(); ++r) {
            const additions::DemoRun& run = attempt.runs[r];
            Check(run.frames >= 1);
            // Each run names a set the demo holds, and another than the run before it.
            Check(run.keys < demo.keySets.Size());
            Check(r == 0 || run.keys != attempt.runs[r - 1].keys);
        }
    }
    // Each set is held once: looked up again, it has its own number.
    additions::DemoKeySets again = demo.keySets;
    for (std::uint32_t n = 0; n < demo.keySets.Size(); ++n)
        Check(again.Number(demo.keySets[n]) == n);
    Check(again == demo.keySets);
    const additions::DemoReading reread = additions::ReadDemo(additions::WriteDemo(demo));
    Check(reread.demo && *reread.demo == demo);
    return 0;
}
