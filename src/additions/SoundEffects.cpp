#include "additions/SoundEffects.h"

#include "data/clsFiles.h"
#include "platform/audio/Audio.h"
#include "platform/runtime/PrintableText.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ProgramFolder.h"
#include "platform/window/MessageBox.h"
#include "world/GameHooks.h"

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

bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(platform::FilePath(path), error);
}

// Why a sound could not be loaded, in the player's words.
std::string Reason(int code) {
    switch (code) {
    case platform::BASS_ERROR_FILEOPEN:
        return "cannot be opened";
    case platform::BASS_ERROR_FILEFORM:
        return "empty, damaged or no sound";
    case platform::BASS_ERROR_MEM:
        return "too long to hold";
    default:
        return "refused by the sound output (error " + std::to_string(code) + ")";
    }
}

// A file of a set by its path within the set's folder.
std::string NameIn(const std::string& folder, const std::string& file) {
    const std::string inside =
        platform::PathText(platform::FilePath(file).lexically_relative(platform::FilePath(folder)));
    return platform::PrintableText(inside.empty() || inside.rfind("..", 0) == 0 ? file : inside);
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

std::string LeftOutSoundsText(const std::vector<LoadedSet>& sets) {
    std::string text;
    for (const LoadedSet& set : sets) {
        // One line for each reason, in the order the reasons first came up.
        std::vector<std::pair<std::string, std::string>> lines;
        const auto add = [&](const std::string& reason, const std::string& file) {
            auto line = std::find_if(lines.begin(), lines.end(),
                                     [&](const auto& l) { return l.first == reason; });
            if (line == lines.end()) {
                lines.emplace_back(reason, "");
                line = std::prev(lines.end());
            } else {
                line->second += ", ";
            }
            line->second += NameIn(set.folder, file);
        };
        for (const auto& failure : set.report.failed) add(Reason(failure.code), failure.file);
        for (const std::string& file : set.report.leftOut)
            add("past the " + std::to_string(kMostSoundsInASet) + " sounds a set holds", file);
        for (const auto& [reason, names] : lines)
            text += "\nIn " + platform::PrintableText(set.folder) + ", " + reason + ": " + names;
    }
    return text.empty() ? text : "Some sounds are left out." + text;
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
    if (!game::AudioReady() || !settings_.on || settings_.volume <= 0 ||
        (!IsFolder(soundsFolder_) && !IsFolder(ownFolder_)))
        return;
    std::vector<LoadedSet> loaded;
    for (const EventSounds& e : kEventSounds)
        events_[static_cast<std::size_t>(e.event)] =
            Load(FolderOf(e.folder), kSample, e.plays, loaded);
    wind_ = Load(FolderOf("wind"), kStream, 1, loaded);
    // Mended: Bad sounds in one box. The sounds that cannot be played, and those past the most
    // a set holds, are named together in one box (and on standard error) as play begins,
    // rather than one box each, to be closed one after the other.
    if (const std::string text = LeftOutSoundsText(loaded); !text.empty())
        platform::MessageBoxOk(text);
    if (wind_ && !muted_) StartWind();
}

std::string SoundEffects::FolderOf(const char* event) const {
    // Added: The player's own sounds. An event folder of the player's that holds a file stands
    // in for the game's whole; the events it lacks keep the game's.
    if (!ownFolder_.empty()) {
        const std::string own = platform::JoinPath(ownFolder_, event);
        // Mended: Hidden files are not sounds. A folder that holds nothing but hidden files (a
        // file manager's ".directory") is as empty as the set would be, and leaves the game's.
        game::clsFiles files;
        files.Initialize(own);
        if (files.Count() > 0) return own;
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
                                                      std::int32_t plays,
                                                      std::vector<LoadedSet>& loaded) {
    if (!IsFolder(folder)) return nullptr;
    auto set = std::make_unique<Set>();
    // Mended: Sound sets of a bounded size. Every sound loaded holds one of the mixer's 256
    // voices, and a folder of hundreds used them all up, so that every sound after them failed;
    // a set takes the first kMostSoundsInASet files of its folder, and the rest are named.
    loaded.push_back(
        {folder, set->sounds.InitializeQuietly(kind, folder, plays, kMostSoundsInASet)});
    // Chosen: A sound that cannot be loaded. It is named once, as play begins, and its set plays
    // its other sounds: playing it would bring the box back at every jump.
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
    const SoundPlace place =
        PlaceOnScreen(game::FieldX(pX), static_cast<double>(game::FieldWidth()));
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
