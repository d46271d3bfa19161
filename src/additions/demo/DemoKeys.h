// The key-state table the game reads each frame, turned into a demo's frame keys and back. A
// byte of the table holds a key's state (bit 7, down) and a toggle (bit 0) that flips on every
// press; the game tells a key that went down or up by the byte changing. Most frames follow from
// the keys held alone: a key that comes down flips its toggle. A press that came and went between
// two frames flips it with no change of hold; the frame keys mark those as tapped, so that the
// table given back is the very one recorded, byte for byte.
#pragma once

#include "additions/demo/Demo.h"
#include "platform/window/KeyboardState.h"

#include <array>
#include <cstdint>

namespace additions {

// Added: The viewer's keys. Screenshot (F12) and Mute (M) act on the machine the game runs on,
// not on the game: a demo leaves them out, and a playback takes them from the viewer's keyboard,
// so watching a run neither writes its recorder's screenshots nor flips the viewer's sound. Tab,
// which the game does not read, fast-forwards a playback.
constexpr std::array<std::uint8_t, 3> kViewerKeys{platform::vk::F12, 'M', platform::vk::Tab};

class DemoKeys {
public:
    // A new start of the game: its keyboard begins with every key up and no toggle set.
    void Reset() { last_.fill(0); }

    // Recording: the table as this frame reads it (256 bytes), but the viewer's keys.
    DemoFrameKeys Take(const std::uint8_t* table);
    // Playback: the table this frame must read, from its frame keys (256 bytes); the viewer's
    // keys keep their bytes.
    void Give(const DemoFrameKeys& keys, std::uint8_t* table);

private:
    std::array<std::uint8_t, 256> last_{};
};

} // namespace additions
