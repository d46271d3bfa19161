// The two programs: brontide_fullscreen derives the play field from the desktop,
// brontide_1024x768 from a fixed 1024 x 768 screen. They differ by one compile definition.
#include "platform/window/MessageBox.h"
#include "shell/modMain.h"

int main() {
#ifdef BRONTIDE_FIXED_1024X768
    game::gDisplayProfile = game::DisplayProfile::Fixed1024x768;
#endif
    return platform::RunGuarded([] { game::Main(); });
}
