// The player's own keys: Controls.ini names the keys of each action, one action a line,
// several keys allowed ("Jump=Space,C"), by the names SDL gives keys; and the sound effects'
// volume ("Volume=60") and switch ("Sound=Off"). No file means the original keys and full
// volume. The game never writes the file.
#pragma once

#include "platform/window/KeyBindings.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace additions {

// An action of the game, the table keys the game reads for it (the first is the one its keys
// press) and its original keys.
struct ControlAction {
    const char* name;
    std::vector<std::uint8_t> tableKeys;
    std::vector<const char*> defaultKeys;
};

// Every action a Controls.ini may name, in the order the README lists them.
const std::vector<ControlAction>& ControlActions();

// The sound effects as the player wants them.
struct SoundSettings {
    int volume = 100; // 0 .. 100, in proportion to the sounds' own loudness
    bool on = true;
};

// What a Controls.ini makes of the keys and the sound.
struct Controls {
    // One binding per action, in ControlActions' order: its keys as SDL key codes (an action
    // without a valid line of its own keeps its default keys).
    std::vector<platform::KeyBinding> bindings;
    // As the file's valid Volume and Sound lines set them.
    SoundSettings sound;
    // One message per faulty line, "<file>:<line>: <what is wrong>; <action> keeps ...".
    std::vector<std::string> problems;
};

// Reads the text of a Controls.ini; fileName is only for the messages. keyFromName answers the
// SDL key code of a key name, 0 for none (platform::KeyFromName in the game).
Controls ReadControls(std::string_view text, const std::string& fileName,
                      const std::function<std::int32_t(std::string_view)>& keyFromName);

} // namespace additions
