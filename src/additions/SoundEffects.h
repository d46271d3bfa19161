// The game's sound effects: a Sounds folder beside the game's pictures holds one folder per
// event (jump, land, cling, charged, strike, cut, weakspot, defeated, rising, death), each a set
// of sounds of which a random one plays, and wind, a loop that plays while the game runs. Each
// sound is panned from where its event happens on the screen and softened by its distance from
// the screen's middle. Without a Sounds folder, without a sound card or with the sound off,
// nothing is loaded and the game is as silent as it always was.
#pragma once

#include "additions/Controls.h"
#include "sound/kelBassSounds.h"
#include "world/GameHooks.h"

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace additions {

// Where a sound is heard, for a point fieldX pixels from the play field's left edge.
struct SoundPlace {
    double pan = 0;      // the sound layer's range: -100 at the left edge, 100 at the right
    double nearness = 1; // 1 in the middle of the screen, 0 two screen widths from it
};
SoundPlace PlaceOnScreen(double fieldX, double fieldWidth);

// The sound layer's volume (-100 silent .. 100 full) for a share of full loudness (0 .. 1).
double LayerVolume(double share);

// The most sounds a set takes from its folder, in folder order. Each sound loaded holds one of
// the mixer's 256 voices while the game runs, and the plays that overlap take more: eleven sets
// of 16 leave room for them.
constexpr std::int32_t kMostSoundsInASet = 16;

// A set's folder and what its load left out.
struct LoadedSet {
    std::string folder;
    game::kelBassSounds::LoadReport report;
};
// The message that names every sound the sets left out, grouped by folder and reason; empty
// when none was.
std::string LeftOutSoundsText(const std::vector<LoadedSet>& sets);

class SoundEffects {
public:
    // ownFolder: the player's own Sounds folder, whose event folders stand in for the game's (an
    // installed copy's, whose files the player may not replace); empty for none.
    SoundEffects(const std::string& gameFolder, const SoundSettings& settings,
                 const std::string& ownFolder = "");
    ~SoundEffects();
    SoundEffects(const SoundEffects&) = delete;
    SoundEffects& operator=(const SoundEffects&) = delete;

    // Play begins: loads the sets of the Sounds folder and starts the wind. Loads nothing while
    // the audio library is not started, the sound is off or its volume 0.
    void Begin();
    // The game ends: stops every sound and lets the sets go.
    void End();
    bool Begun() const { return begun_; }

    // An event at world cell (pX, pY): a random sound of its set, unless muted.
    void Play(game::GameEvent event, double pX, double pY);

    // M: silences the events and pauses the wind, or brings them back. Lasts across plays.
    void ToggleMute();
    bool Muted() const { return muted_; }

    // The sound sets loaded now, the wind's included.
    int Sets() const;
    // An event's set; null when it has none.
    game::kelBassSounds* SetOf(game::GameEvent event);

private:
    struct Set;
    static constexpr std::size_t kEvents = static_cast<std::size_t>(game::GameEvent::Death) + 1;

    std::unique_ptr<Set> Load(const std::string& folder, std::int32_t kind, std::int32_t plays,
                              std::vector<LoadedSet>& loaded);
    void StartWind();
    std::int32_t Pick(const Set& set);
    double Volume(double nearness) const;
    std::string FolderOf(const char* event) const;

    std::string soundsFolder_;
    std::string ownFolder_;
    SoundSettings settings_;
    std::array<std::unique_ptr<Set>, kEvents> events_;
    std::unique_ptr<Set> wind_;
    std::mt19937 pick_;
    bool begun_ = false;
    bool muted_ = false;
};

} // namespace additions
