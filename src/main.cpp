// The two programs: brontide_fullscreen derives the play field from the desktop,
// brontide_1024x768 from a fixed 1024 x 768 screen. They differ by one compile definition.
#include "additions/Additions.h"
#include "additions/demo/DemoCommand.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/UserFolders.h"
#include "platform/window/Form.h"
#include "platform/window/MessageBox.h"
#include "shell/modMain.h"
#include "world/GameHooks.h"

int main(int argc, char** argv) {
#ifdef BRONTIDE_FIXED_1024X768
    game::gDisplayProfile = game::DisplayProfile::Fixed1024x768;
#endif
    const additions::Options options = additions::ParseOptions(argc, argv);
    platform::SetWindowedPreference(options.windowed);
    // Added: The installed layout. An installed copy's pictures and monsters lie apart from
    // its programs; the game reads them there as it reads them beside the program.
    const additions::Installation installation =
        additions::FindInstallation(platform::ProgramFolder());
    platform::SetProgramFolder(installation.gameFolder);
    additions::Additions added(installation, platform::UserDataFolder("brontide"),
                               platform::UserConfigFolder("brontide"));
    additions::DemoCommand demo;
    const bool fixed = game::gDisplayProfile == game::DisplayProfile::Fixed1024x768;
    if (const int refused =
            demo.Prepare(options, added, fixed ? "brontide_1024x768" : "brontide_fullscreen"))
        return refused;
    game::InstallHooks(&added);
    // Added: Another try. A run that ended for one starts again through the same start-up,
    // from the state a fresh program has.
    const int status = platform::RunGuarded([&] {
        do {
            game::ResetProcessState();
            game::Main();
        } while (added.TakeRetry());
    });
    game::InstallHooks(nullptr);
    return demo.Finish(status);
}
