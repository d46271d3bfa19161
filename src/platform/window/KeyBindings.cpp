#include "platform/window/KeyBindings.h"

#include "platform/window/KeyboardState.h"
#include "platform/window/Messages.h"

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

std::vector<std::uint8_t> OwnCode(std::int32_t key) {
    const std::uint8_t code = VirtualKeyFromSdl(key);
    return code == 0 ? std::vector<std::uint8_t>{} : std::vector<std::uint8_t>{code};
}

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
    return text.empty() ? 0 : SDL_GetKeyFromName(text.c_str());
}

std::string_view KeyName(std::int32_t key) {
    return SDL_GetKeyName(key);
}

void BindKeys(const std::vector<KeyBinding>& bindings) {
    auto& changed = State().changed;
    changed.clear();
    const auto current = [&](std::int32_t key) -> std::vector<std::uint8_t>& {
        auto [at, added] = changed.try_emplace(key);
        if (added) at->second = OwnCode(key);
        return at->second;
    };
    // First every action's default keys let go of it, then its own keys take it, so that a key
    // moved from one action to another ends up pressing only the new one.
    for (const KeyBinding& binding : bindings) {
        for (const std::int32_t key : binding.defaultKeys) {
            std::vector<std::uint8_t>& codes = current(key);
            for (const std::uint8_t code : binding.tableKeys)
                codes.erase(std::remove(codes.begin(), codes.end(), code), codes.end());
        }
    }
    // A key given to an action presses that action's key instead of its own code.
    for (const KeyBinding& binding : bindings) {
        if (binding.tableKeys.empty()) continue;
        for (const std::int32_t key : binding.keys) {
            std::vector<std::uint8_t>& codes = current(key);
            for (const std::uint8_t own : OwnCode(key))
                codes.erase(std::remove(codes.begin(), codes.end(), own), codes.end());
            if (std::find(codes.begin(), codes.end(), binding.tableKeys.front()) == codes.end())
                codes.push_back(binding.tableKeys.front());
        }
    }
}

std::vector<std::uint8_t> TableKeysOf(std::int32_t key) {
    const auto& changed = State().changed;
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
    held.erase(key);
    for (const std::uint8_t code : TableKeysOf(key)) {
        const bool stillHeld = std::any_of(
            held.begin(), held.end(), [&](std::int32_t other) { return Presses(other, code); });
        if (!stillHeld) KeyEvent(code, false);
    }
}

void ReleaseKeyboard() {
    State().held.clear();
    ReleaseAllKeys();
}

} // namespace platform
