// Lets a player check a game controller the way the game reads it:
//
//     joystick-test [N]
//
// opens controller N (0, the first, when no number is given) and shows its two sticks, its pad
// and its eight buttons on one line that updates 50 times a second, until Ctrl+C. A stick or
// pad the controller does not have shows as "none"; a held button shows its number. After
// them come the play keys the game makes of every controller plugged in ("keys Left Jump").
#include "additions/Controls.h"
#include "additions/PadKeys.h"
#include "input/clsJoystick.h"
#include "platform/window/GameControllers.h"
#include "platform/window/Joystick.h"

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t gStop = 0;

void Stop(int) {
    gStop = 1;
}

bool ParseNumber(const char* text, int& number) {
    const char* end = text + std::strlen(text);
    const auto [at, error] = std::from_chars(text, end, number);
    return error == std::errc() && at == end && at != text;
}

std::string Pair(bool enabled, double x, double y) {
    if (!enabled) return "     none     ";
    char text[32];
    std::snprintf(text, sizeof text, "%+6.3f %+6.3f", x, y);
    return text;
}

// The actions of the keys the controllers hold, as Controls.ini names them.
std::string PlayKeys(const additions::PadKeys& pads) {
    std::string text;
    for (const std::uint8_t key : pads.Held())
        for (const additions::ControlAction& action : additions::ControlActions())
            if (action.tableKeys.front() == key) text += std::string(" ") + action.name;
    return text.empty() ? std::string(" none") : text;
}

} // namespace

int main(int argc, char** argv) {
    int number = 0;
    if (argc > 2 || (argc == 2 && !ParseNumber(argv[1], number))) {
        std::fprintf(stderr, "usage: joystick-test [N]   (N: the controller's number, 0 the "
                             "first)\n");
        return 2;
    }
    // Set before the joystick layer starts, which then leaves these handlers in place.
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);

    game::clsJoystick joystick;
    if (!joystick.Initialize(number)) {
        std::fprintf(stderr, "no controller %d\n", number);
        return 1;
    }
    additions::PadKeys pads;
    std::size_t shown = 0; // the width of the last line's keys, to blank what is left of it
    auto next = std::chrono::steady_clock::now();
    while (gStop == 0) {
        joystick.Check();
        // The reader keeps its last values when the controller goes; say so on the line.
        platform::JOYINFOEX probe;
        probe.dwSize = sizeof probe;
        const bool plugged = platform::joyGetPosEx(static_cast<platform::UINT>(number), &probe) ==
                             platform::JOYERR_NOERROR;
        char buttons[9] = {};
        for (int b = 0; b < 8; ++b) buttons[b] = joystick.ButtonHold(b) ? char('0' + b) : '.';
        pads.Frame(platform::ReadPads());
        const std::string keys = PlayKeys(pads);
        std::printf("\rstick 1 %s   stick 2 %s   pad %s   buttons %s%s   keys%s%*s",
                    Pair(joystick.J1Enabled(), joystick.J1X(), joystick.J1Y()).c_str(),
                    Pair(joystick.J2Enabled(), joystick.J2X(), joystick.J2Y()).c_str(),
                    Pair(joystick.PadEnabled(), joystick.PadX(), joystick.PadY()).c_str(), buttons,
                    plugged ? "           " : "  unplugged", keys.c_str(),
                    static_cast<int>(shown > keys.size() ? shown - keys.size() : 0), "");
        shown = keys.size();
        std::fflush(stdout);
        next += std::chrono::milliseconds(20);
        std::this_thread::sleep_until(next);
    }
    std::printf("\n");
    return 0;
}
