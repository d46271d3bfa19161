// Which table keys a key of the keyboard presses. Without bindings a key presses its own
// virtual-key code (VirtualKeyFromSdl); a player's own keys move an action's table keys to other
// keyboard keys. Keys are SDL key codes, named as SDL names them.
// Behind it: SDL2's key names, which need no display.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// The SDL key code for a key's name ("Space", "Left Shift", "x", "F12"; any case), 0 when SDL
// knows no such key.
std::int32_t KeyFromName(std::string_view name);
// SDL's name for a key code.
std::string_view KeyName(std::int32_t key);

// Chosen: Keys. The Windows virtual-key code for an SDL key code, 0 for keys the game has no
// code for. Key repeat does not press a key again; losing the focus releases every held key.
std::uint8_t VirtualKeyFromSdl(std::int32_t sdlKey);

// One action's keys: its default keyboard keys stop pressing any of its table keys, and its own
// keys press the first of them.
struct KeyBinding {
    std::vector<std::uint8_t> tableKeys;
    std::vector<std::int32_t> defaultKeys;
    std::vector<std::int32_t> keys;
};

// Replaces the bindings; an empty list goes back to every key pressing its own code.
void BindKeys(const std::vector<KeyBinding>& bindings);

// The table keys a keyboard key presses under the current bindings.
std::vector<std::uint8_t> TableKeysOf(std::int32_t key);

// A keyboard key went down or up: its table keys go down with it, and up once no other held
// keyboard key presses them.
void KeyboardKey(std::int32_t key, bool down);

// Every keyboard key goes up, as when the window loses the keyboard focus.
void ReleaseKeyboard();

} // namespace platform
