/*
 * Turns the keys wanted into key events: Hold queues the differences with a due frame, and Tick
 * sends those that are due and advances the clock.
 */
#include "routeplay/Keys.h"

#include "platform/window/KeyboardState.h"

#include <algorithm>

namespace routes {

int Keys::Draw() {
    random_ = random_ * 1103515245u + 12345u;
    // A remainder from 0 to 6, less 3: a 5 gives 2.
    return static_cast<int>((random_ >> 16) % (2 * kJitter + 1)) - kJitter;
}

void Keys::Hold(const std::set<std::uint8_t>& keys) {
    const auto change = [this](std::uint8_t key, bool down) {
        long due = now_;
        if (human_) {
            due += kReaction + Draw();
            // With a press due at frame 16, a release decided at 11 and drawn -3 would be due at
            // 11, before it; it moves to 17.
            for (const Change& earlier : pending_)
                if (earlier.key == key) due = std::max(due, earlier.due + 1);
        }
        pending_.push_back({due, key, down});
    };
    for (const std::uint8_t key : wanted_)
        if (keys.count(key) == 0) change(key, false);
    for (const std::uint8_t key : keys)
        if (wanted_.count(key) == 0) change(key, true);
    wanted_ = keys;
}

void Keys::LetGo() {
    // Goes by down_, what the game has been told, as wanted_ may be ahead of it.
    for (const std::uint8_t key : down_) platform::KeyEvent(key, false);
    down_.clear();
    wanted_.clear();
    pending_.clear();
}

void Keys::Tick() {
    // What is due reaches the game in the order it was decided; the rest keeps its place.
    std::size_t kept = 0;
    for (const Change& change : pending_) {
        if (change.due > now_) {
            pending_[kept++] = change;
            continue;
        }
        if (change.down != (down_.count(change.key) != 0)) {
            platform::KeyEvent(change.key, change.down);
            if (change.down)
                down_.insert(change.key);
            else
                down_.erase(change.key);
        }
    }
    pending_.resize(kept);
    ++now_;
}

} // namespace routes
