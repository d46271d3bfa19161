/*
 * Turns SDL key presses into virtual-key codes and passes them to KeyEvent. BindKeys builds a
 * table of the keys whose codes differ from their own, TableKeysOf consults it before falling back
 * to VirtualKeyFromSdl, and KeyboardKey uses the result for each press and release. The table and
 * the set of held keys live in one shared state, so a new binding takes effect at the next key
 * event.
 */
#include "platform/window/KeyBindings.h"

#include "platform/window/KeyboardState.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace platform {

namespace {

struct Bindings {
    std::map<std::int32_t, std::vector<std::uint8_t>>
        changed;                 // keys that no longer press their own
    std::set<std::int32_t> held; // keyboard keys down now
};

Bindings& State() {
    static Bindings state;
    return state;
}

// A key without a virtual code yields an empty list, so it presses nothing unless bound.
std::vector<std::uint8_t> OwnCode(std::int32_t key) {
    const std::uint8_t code = VirtualKeyFromSdl(key);
    return code == 0 ? std::vector<std::uint8_t>{} : std::vector<std::uint8_t>{code};
}

// Asks whether a keyboard key, under the current bindings, presses the given code.
bool Presses(std::int32_t key, std::uint8_t tableKey) {
    const std::vector<std::uint8_t> keys = TableKeysOf(key);
    return std::find(keys.begin(), keys.end(), tableKey) != keys.end();
}

} // namespace

std::int32_t KeyFromName(std::string_view name) {
    // Chosen: Key names. A comma separates keys in a list, so the comma key is also "Comma";
    // and "Enter" and "Esc", printed on most keyboards, name Return and Escape.
    const std::string text(name);
    if (SDL_strcasecmp(text.c_str(), "Comma") == 0) return SDLK_COMMA;
    if (SDL_strcasecmp(text.c_str(), "Enter") == 0) return SDLK_RETURN;
    if (SDL_strcasecmp(text.c_str(), "Esc") == 0) return SDLK_ESCAPE;
    // SDL also answers 0 for a name it does not know, so 0 means no key in both cases.
    return text.empty() ? 0 : SDL_GetKeyFromName(text.c_str());
}

// The view points into SDL's own storage, which a later SDL_GetKeyName call may overwrite; copy it
// to keep it.
std::string_view KeyName(std::int32_t key) {
    return SDL_GetKeyName(key);
}

std::uint8_t VirtualKeyFromSdl(std::int32_t key) {
    // SDL numbers letters by their lower-case characters and virtual codes use the capitals, so
    // SDLK_c gives 'C'.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<std::uint8_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<std::uint8_t>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<std::uint8_t>(vk::F1 + (key - SDLK_F1));
    // SDL places keypad 0 after keypad 9, so it needs its own case below; keypad 5 gives 0x61 + 4
    // = 0x65.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<std::uint8_t>(0x61 + (key - SDLK_KP_1));
    switch (key) {
    case SDLK_KP_0:
        return 0x60;
    case SDLK_LEFT:
        return vk::Left;
    case SDLK_RIGHT:
        return vk::Right;
    case SDLK_UP:
        return vk::Up;
    case SDLK_DOWN:
        return vk::Down;
    case SDLK_SPACE:
        return vk::Space;
    case SDLK_ESCAPE:
        return vk::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return vk::Return;
    case SDLK_TAB:
        return vk::Tab;
    case SDLK_BACKSPACE:
        return vk::Back;
    case SDLK_LSHIFT:
        return vk::LShift;
    case SDLK_RSHIFT:
        return vk::RShift;
    case SDLK_LCTRL:
        return vk::LControl;
    case SDLK_RCTRL:
        return vk::RControl;
    case SDLK_LALT:
        return vk::LMenu;
    case SDLK_RALT:
        return vk::RMenu;
    case SDLK_PAUSE:
        return vk::Pause;
    case SDLK_CAPSLOCK:
        return vk::Capital;
    case SDLK_PAGEUP:
        return vk::PageUp;
    case SDLK_PAGEDOWN:
        return vk::PageDown;
    case SDLK_HOME:
        return vk::Home;
    case SDLK_END:
        return vk::End;
    case SDLK_INSERT:
        return vk::Insert;
    case SDLK_DELETE:
        return vk::Delete;
    default:
        return 0;
    }
}

void BindKeys(const std::vector<KeyBinding>& bindings) {
    auto& changed = State().changed;
    // Each call starts again from the keys' own codes, so bindings do not add up across calls.
    changed.clear();
    const auto current = [&](std::int32_t key) -> std::vector<std::uint8_t>& {
        auto [at, added] = changed.try_emplace(key);
        // A key touched for the first time starts with its own code, which the passes below then
        // edit.
        if (added) at->second = OwnCode(key);
        return at->second;
    };
    // First every action's default keys let go of it, then its own keys take it, so that a key
    // moved from one action to another ends up pressing only the new one.
    for (const KeyBinding& binding : bindings) {
        // Moving an action with table key Left from the Left key to A leaves Left with an empty
        // list here; the second pass then makes A lose 'A' and gain Left.
        for (const std::int32_t key : binding.defaultKeys) {
            std::vector<std::uint8_t>& codes = current(key);
            for (const std::uint8_t code : binding.tableKeys)
                codes.erase(std::remove(codes.begin(), codes.end(), code), codes.end());
        }
    }
    // A key given to an action presses that action's key instead of its own code.
    for (const KeyBinding& binding : bindings) {
        // Calling front() on an empty list would be undefined.
        if (binding.tableKeys.empty()) continue;
        for (const std::int32_t key : binding.keys) {
            std::vector<std::uint8_t>& codes = current(key);
            for (const std::uint8_t own : OwnCode(key))
                codes.erase(std::remove(codes.begin(), codes.end(), own), codes.end());
            // Keeps a code from being listed twice and so sent twice for one press.
            if (std::find(codes.begin(), codes.end(), binding.tableKeys.front()) == codes.end())
                codes.push_back(binding.tableKeys.front());
        }
    }
}

std::vector<std::uint8_t> TableKeysOf(std::int32_t key) {
    const auto& changed = State().changed;
    // An entry with an empty list means the key presses nothing, which differs from having no
    // entry. Using find avoids adding entries during a lookup.
    if (const auto at = changed.find(key); at != changed.end()) return at->second;
    return OwnCode(key);
}

void KeyboardKey(std::int32_t key, bool down) {
    auto& held = State().held;
    if (down) {
        held.insert(key);
        for (const std::uint8_t code : TableKeysOf(key)) KeyEvent(code, true);
        return;
    }
    // The key leaves the set first, or it would count itself as still holding its codes.
    held.erase(key);
    for (const std::uint8_t code : TableKeysOf(key)) {
        // Several keys can press one code. With Return and keypad Enter both down on their own
        // codes, letting one go sends no release; letting the second go does.
        const bool stillHeld = std::any_of(
            held.begin(), held.end(), [&](std::int32_t other) { return Presses(other, code); });
        if (!stillHeld) KeyEvent(code, false);
    }
}

void ReleaseKeyboard() {
    // A key left in the set would later hold back the release of any code it shares with another
    // key.
    State().held.clear();
    ReleaseAllKeys();
}

} // namespace platform
