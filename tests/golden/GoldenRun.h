// The pieces of a recorded run: the key script, the dump of one frame and the report of where a
// run first left its recording.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Set by the golden tests' own main from --rewrite-golden.
extern bool gRewriteGolden;

// Which keys go down or up before each frame. "Right@10-200" holds Right over frames 10 to 199;
// "F@660" taps F: down before frame 660, up before 661. Keys: Left, Right, Up, Down, Space, C,
// X, Z, F, Esc, Enter.
struct KeyScript {
    struct Change {
        int frame;
        std::uint8_t key;
        bool down;
    };
    std::vector<Change> changes;
    std::string error; // empty when the whole script was read

    std::vector<std::pair<std::uint8_t, bool>> ChangesAt(int frame) const;
};
KeyScript ParseKeyScript(const std::string& text);

// One line of the dump after a frame: loop state, camera, swordsman, monster, roster, particles
// and the play field's pixel hash ("px=text" while the monster's name is drawn with a font).
std::string DumpLine(int frame);

// The first line where two dumps part, both versions shown.
std::string FirstDifference(const std::string& expected, const std::string& actual);

} // namespace testing_support
