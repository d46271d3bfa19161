// What a demo being recorded or played does at the game's hooks. The additions call it from
// their own hooks, so that a demo sees the keys after a controller and the player's own keys have
// pressed the game's keys, and stands in for the keyboard when it plays.
#pragma once

#include "world/GameHooks.h"

#include <cstdint>
#include <optional>
#include <string>

namespace additions {

class DemoHooks {
public:
    virtual ~DemoHooks() = default;

    // After the controller has pressed its keys, before the frame takes its snapshot; the answer
    // may end the run.
    virtual game::HookAnswer BeforeKeys() { return game::HookAnswer::GoOn; }
    // The game is ending from outside it: its window was closed, or the program told to end.
    virtual void Closed() {}
    virtual void AfterFrame() {}
    // A start of the game: the seed it drew, and the one it is to use.
    virtual std::uint64_t StartSeed(std::uint64_t pDrawn) { return pDrawn; }
    virtual void ScreenSize(std::int32_t& /*pWidth*/, std::int32_t& /*pHeight*/) {}
    // Where History.ini is to be read from instead of the progress home; nothing for there.
    virtual std::optional<std::string> HistoryReadPath() { return std::nullopt; }
    virtual bool SavesProgress() { return true; }
    // Whether the sound effects play.
    virtual bool Sounds() { return true; }
    // Whether the game's events sound now (the wind goes on either way).
    virtual bool EventsSound() { return true; }
};

} // namespace additions
