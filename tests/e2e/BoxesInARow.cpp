// Message boxes one after another over a play form, for boxes_in_a_row.sh: shows each text of
// its command line in a box of its own, says "closed N" on standard output as each box goes, and
// then waits up to ten seconds for Q to reach the form: status 0 when it did, 3 when it did not.
#include "platform/window/KeyboardState.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Messages.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"

#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char** argv) {
    platform::EnsureVideo();
    const platform::Window form("Boxes in a row", 0, 0, 640, 480);
    for (int i = 1; i < argc; ++i) {
        platform::MessageBoxOk(argv[i]);
        std::printf("closed %d\n", i);
        std::fflush(stdout);
    }
    constexpr std::uint8_t kQ = 'Q';
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        platform::ProcessMessages();
        std::uint8_t keys[256];
        platform::GetKeyboardState(keys);
        if ((keys[kQ] & 0x80) != 0) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 3;
}
