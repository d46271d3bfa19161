// The play keys as a player made of code presses them: frame-perfect, or with a person's timing.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

namespace routes {

constexpr std::uint8_t kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kSpace = 32, kX = 88, kZ = 90;

// The play keys held down. Hold says which keys the player wants down from now on; Tick, once
// before every frame, presses and lets go of what is due. Frame-perfect keys change at the next
// frame. A person's keys do not: they see a change on the screen and act a reaction time later,
// some times a little ahead of it, some times behind. With a seed, each press and each release
// reaches the game kReaction + d frames after the player decided it, d drawn anew for every key
// change from -kJitter to +kJitter; a key's changes keep their order, and a press lasts at least a
// frame, so a quick tap may come out longer than meant but is never lost.
class Keys {
public:
    static constexpr int kReaction = 3, kJitter = 3;
    Keys() = default;
    explicit Keys(std::uint32_t seed) : human_(true), random_(seed == 0 ? 1 : seed) {}
    void Hold(const std::set<std::uint8_t>& keys);
    void Tick();
    // Lets go of every key at once and forgets what was on its way (between two runs).
    void LetGo();
    // What the game has down now.
    const std::set<std::uint8_t>& Down() const { return down_; }
    bool Settled() const { return pending_.empty(); }
    bool Human() const { return human_; }

private:
    struct Change {
        long due;
        std::uint8_t key;
        bool down;
    };
    bool human_ = false;
    std::uint32_t random_ = 1; // a small generator of our own: the same draws on every machine
    long now_ = 0;
    std::set<std::uint8_t> wanted_, down_;
    std::vector<Change> pending_;
    int Draw();
};

} // namespace routes
