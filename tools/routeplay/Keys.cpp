#include "routeplay/Keys.h"

#include "platform/window/KeyboardState.h"

#include <algorithm>

namespace routes {

int Keys::Draw() {
    random_ = random_ * 1103515245u + 12345u;
    return static_cast<int>((random_ >> 16) % (2 * kJitter + 1)) - kJitter;
}

void Keys::Hold(const std::set<std::uint8_t>& keys) {
    std::vector<Change> changes;
    for (const std::uint8_t key : wanted_)
        if (keys.count(key) == 0) changes.push_back({now_, key, false});
    for (const std::uint8_t key : keys)
        if (wanted_.count(key) == 0) changes.push_back({now_, key, true});
    wanted_ = keys;
    for (Change change : changes) {
        if (human_) {
            change.due = now_ + kReaction + Draw();
            for (const Change& earlier : pending_)
                if (earlier.key == change.key) change.due = std::max(change.due, earlier.due + 1);
        }
        pending_.push_back(change);
    }
}

void Keys::LetGo() {
    for (const std::uint8_t key : down_) platform::KeyEvent(key, false);
    down_.clear();
    wanted_.clear();
    pending_.clear();
}

void Keys::Tick() {
    std::vector<Change> later;
    for (const Change& change : pending_) {
        if (change.due > now_) {
            later.push_back(change);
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
    pending_ = std::move(later);
    ++now_;
}

} // namespace routes
