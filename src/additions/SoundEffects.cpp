#include "additions/SoundEffects.h"

#include "platform/system/ProgramFolder.h"
#include "shell/modMain.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <system_error>

namespace additions {

namespace {

using game::GameEvent;

constexpr std::int32_t kSample = 0; // loaded whole: starts at once, several plays at a time
constexpr std::int32_t kStream = 1; // played from the file as it goes

struct EventSounds {
    GameEvent event;
    const char* folder;
    std::int32_t plays; // how many plays of one sound may sound at once
};

// In GameEvent's order. The events that come in quick succession may overlap themselves.
constexpr EventSounds kEventSounds[] = {
    {GameEvent::Jump, "jump", 4},
    {GameEvent::Land, "land", 4},
    {GameEvent::Cling, "cling", 2},
    {GameEvent::SwordCharged, "charged", 2},
    {GameEvent::Strike, "strike", 4},
    {GameEvent::FleshCut, "cut", 4},
    {GameEvent::WeakSpotStruck, "weakspot", 4},
    {GameEvent::MonsterDefeated, "defeated", 2},
    {GameEvent::MonsterRising, "rising", 2},
    {GameEvent::Death, "death", 2},
};

constexpr bool InEventOrder() {
    for (std::size_t i = 0; i < std::size(kEventSounds); ++i)
        if (static_cast<std::size_t>(kEventSounds[i].event) != i) return false;
    return std::size(kEventSounds) == static_cast<std::size_t>(GameEvent::Death) + 1;
}
static_assert(InEventOrder());

const EventSounds& Of(GameEvent event) {
    return kEventSounds[static_cast<std::size_t>(event)];
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

} // namespace

SoundPlace PlaceOnScreen(double fieldX, double fieldWidth) {
    if (!(fieldWidth > 0)) return {};
    const double half = fieldWidth / 2;
    const double off = (fieldX - half) / half; // -1 at the left edge, 1 at the right
    // Chosen: Where a sound is heard. The pan follows the place across the screen, edge to
    // edge; the loudness falls in a straight line from the screen's middle, three quarters at
    // its edges, to nothing two screen widths away. Height does not count: the field is wide
    // and shallow, and a monster dropping in from above is still in front of the player.
    SoundPlace place;
    place.pan = std::clamp(off * 100, -100.0, 100.0);
    place.nearness = std::max(0.0, 1 - std::fabs(off) / 4);
    return place;
}

double LayerVolume(double share) {
    return 200 * std::clamp(share, 0.0, 1.0) - 100;
}

const char* EventFolder(GameEvent event) {
    return Of(event).folder;
}

struct SoundEffects::Set {
    game::kelBassSounds sounds;
    std::vector<std::int32_t> playable; // the numbers of the sounds that loaded
};

SoundEffects::SoundEffects(const std::string& gameFolder, const SoundSettings& settings,
                           const std::string& ownFolder)
    : soundsFolder_(platform::JoinPath(gameFolder, "Sounds")), ownFolder_(ownFolder),
      settings_(settings), pick_(std::random_device{}()) {}

SoundEffects::~SoundEffects() {
    End();
}

// Added: Sound effects. Loaded as play begins, after the audio library has started: each start
// of the game (another try too) opens the library afresh.
void SoundEffects::Begin() {
    End();
    begun_ = true;
    if (!game::gAudioReady || !settings_.on || settings_.volume <= 0 ||
        (!IsFolder(soundsFolder_) && !IsFolder(ownFolder_)))
        return;
    for (const EventSounds& e : kEventSounds)
        events_[static_cast<std::size_t>(e.event)] = Load(FolderOf(e.folder), kSample, e.plays);
    wind_ = Load(FolderOf("wind"), kStream, 1);
    if (wind_ && !muted_) StartWind();
}

std::string SoundEffects::FolderOf(const char* event) const {
    // Added: The player's own sounds. An event folder of the player's that holds anything
    // stands in for the game's whole; the events it lacks keep the game's.
    if (!ownFolder_.empty()) {
        const std::string own = platform::JoinPath(ownFolder_, event);
        std::error_code error;
        if (IsFolder(own) && !std::filesystem::is_empty(own, error)) return own;
    }
    return platform::JoinPath(soundsFolder_, event);
}

void SoundEffects::StartWind() {
    wind_->sounds.PlaySpecific(Pick(*wind_), Volume(1), 0, 0, 1);
}

void SoundEffects::End() {
    if (wind_) wind_->sounds.Stopz();
    for (std::unique_ptr<Set>& set : events_) set.reset();
    wind_.reset();
    begun_ = false;
}

std::unique_ptr<SoundEffects::Set> SoundEffects::Load(const std::string& folder, std::int32_t kind,
                                                      std::int32_t plays) {
    if (!IsFolder(folder)) return nullptr;
    auto set = std::make_unique<Set>();
    set->sounds.Initialize(kind, folder, plays);
    // Chosen: A sound that cannot be loaded. The sound layer's message box names it once, as
    // play begins, and its set plays its other sounds: playing it would bring the box back at
    // every jump.
    for (std::int32_t i = 1; i <= set->sounds.Count(); ++i)
        if (set->sounds.Sound(i)->BassHandle() != 0) set->playable.push_back(i);
    if (set->playable.empty()) return nullptr;
    return set;
}

std::int32_t SoundEffects::Pick(const Set& set) {
    // Chosen: Sounds leave the game's dice alone. The sound set's own random play would draw
    // from the game's generator and turn a fight with sound into another fight; the sound is
    // picked with dice of its own.
    std::uniform_int_distribution<std::size_t> any(0, set.playable.size() - 1);
    return set.playable[any(pick_)];
}

double SoundEffects::Volume(double nearness) const {
    return LayerVolume(settings_.volume / 100.0 * nearness);
}

void SoundEffects::Play(GameEvent event, double pX, double) {
    Set* set = events_[static_cast<std::size_t>(event)].get();
    if (set == nullptr || muted_) return;
    const SoundPlace place = PlaceOnScreen(pX * game::gPixelWidth + game::gViewX,
                                           static_cast<double>(game::gFieldWidth));
    set->sounds.PlaySpecific(Pick(*set), Volume(place.nearness), place.pan, 0, 0);
}

void SoundEffects::ToggleMute() {
    muted_ = !muted_;
    if (!wind_) return;
    game::kelBassSound* wind = wind_->sounds.Sound();
    if (muted_) {
        if (wind != nullptr) wind->Pause();
    } else if (wind != nullptr) {
        wind->Play(); // goes on from where it paused
    } else {
        StartWind();
    }
}

int SoundEffects::Sets() const {
    int sets = wind_ ? 1 : 0;
    for (const std::unique_ptr<Set>& set : events_) sets += set ? 1 : 0;
    return sets;
}

game::kelBassSounds* SoundEffects::SetOf(GameEvent event) {
    Set* set = events_[static_cast<std::size_t>(event)].get();
    return set != nullptr ? &set->sounds : nullptr;
}

} // namespace additions
