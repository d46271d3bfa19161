#include "platform/window/GameControllers.h"

#include "platform/system/RegularFile.h"

#include <SDL.h>

#include <cstdio>
#include <map>
#include <string>

namespace platform {

namespace {

bool gStarted = false;
bool gFailed = false; // a layer that could not start is not tried again every frame

// The mappings in the file named by SDL_GAMECONTROLLERCONFIG_FILE, read by the game itself.
void AddMappingFile() {
    const char* file = SDL_getenv("SDL_GAMECONTROLLERCONFIG_FILE");
    if (file == nullptr || *file == '\0') return;
    // Chosen: An unreadable mapping file. SDL says nothing when it cannot read the file: the
    // player is told which file failed and why; play goes on with SDL's own mappings.
    const auto fail = [file](const std::string& why) {
        std::fprintf(stderr, "Cannot read the controller mappings in '%s': %s\n", file,
                     why.c_str());
    };
    const WholeFile whole = ReadWholeFile(file);
    if (whole.outcome != WholeFile::Outcome::Read) return fail(whole.why);
    const std::string& text = whole.bytes;
    if (text.empty()) return; // no mappings, and SDL would call that an error
    if (SDL_GameControllerAddMappingsFromRW(
            SDL_RWFromConstMem(text.data(), static_cast<int>(text.size())), 1) < 0)
        fail(SDL_GetError());
}

bool Started() {
    if (gStarted) return true;
    if (gFailed) return false;
    HoldBackMappingFile();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        gFailed = true;
        return false;
    }
    AddMappingFile();
    // Pads are read when asked, never through events, as the joystick reader does: unread
    // events would only fill the queue.
    SDL_GameControllerEventState(SDL_IGNORE);
    gStarted = true;
    return true;
}

std::map<SDL_JoystickID, SDL_GameController*>& Open() {
    static std::map<SDL_JoystickID, SDL_GameController*> open;
    return open;
}

} // namespace

void HoldBackMappingFile() {
    // Mended: A mapping file that is a pipe. SDL opened the file itself as its joystick layer
    // started and waited there for a writer, deaf even to SIGTERM: it is told there is no file,
    // and the game reads it, a regular file only.
    SDL_SetHintWithPriority(SDL_HINT_GAMECONTROLLERCONFIG_FILE, "", SDL_HINT_OVERRIDE);
}

std::vector<PadState> ReadPads() {
    std::vector<PadState> pads;
    if (!Started()) return pads;
    SDL_GameControllerUpdate(); // takes in pads plugged in or out since, and fresh values
    auto& open = Open();
    for (auto at = open.begin(); at != open.end();) {
        if (SDL_GameControllerGetAttached(at->second) == SDL_TRUE) {
            ++at;
            continue;
        }
        SDL_GameControllerClose(at->second);
        at = open.erase(at);
    }
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_IsGameController(index) != SDL_TRUE) continue;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        if (id < 0 || open.count(id) != 0) continue;
        if (SDL_GameController* pad = SDL_GameControllerOpen(index)) open[id] = pad;
    }
    for (const auto& [id, pad] : open) {
        PadState state;
        state.id = id;
        for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
            state.buttons[static_cast<std::size_t>(b)] =
                SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(b)) != 0;
        for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a)
            state.axes[static_cast<std::size_t>(a)] =
                SDL_GameControllerGetAxis(pad, static_cast<SDL_GameControllerAxis>(a));
        pads.push_back(state);
    }
    return pads;
}

void ClosePads() {
    for (const auto& [id, pad] : Open()) SDL_GameControllerClose(pad);
    Open().clear();
    if (gStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    gStarted = false;
}

} // namespace platform
