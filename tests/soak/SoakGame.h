// The whole game played for as long as asked by a random hand on the keyboard, for the soak test
// and its benchmark (so it needs no test framework): the shipped pictures and every shipped
// monster in a program folder of its own, a manual clock and fixed seeds. The hand walks,
// jumps, clings, climbs and strikes, leaning toward the monster's weak spots, and presses F now
// and then, so that swordsmen die, weak spots give way and monsters are beaten. After a death,
// after the last monster falls, and after a long fight, the game is quit as a player quits it
// and started again in the same session, at the next monster of the folder each time.
#pragma once

#include "shell/HeadlessSession.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// What happened in a soak so far.
struct SoakCounts {
    std::int64_t frames = 0;
    int deaths = 0;         // the swordsman died
    int weakSpots = 0;      // a weak spot gave way: the monster took up its next code
    int defeats = 0;        // a monster was beaten and counted in the roster
    int monsterChanges = 0; // another monster came on in the same game
    int allBeaten = 0;      // the last monster of the roster fell
    int restarts = 0;
    std::set<std::string> monstersMet; // file names of the monsters that came on
};

class SoakGame {
public:
    // content: the folder holding images/ and Monsters/.
    SoakGame(const std::filesystem::path& content, std::uint64_t seed);
    ~SoakGame();
    SoakGame(const SoakGame&) = delete;
    SoakGame& operator=(const SoakGame&) = delete;

    // Plays on for the given number of frames. A run-time error of the game comes out of here
    // as it would end the game.
    void Play(std::int64_t frames);

    const SoakCounts& Counts() const { return counts_; }
    const std::vector<std::string>& Boxes() const { return session_.MessageBoxes(); }
    const std::vector<std::string>& Monsters() const { return monsters_; }

private:
    // A weak spot's cell in the picture.
    using Cell = std::pair<int, int>;

    void Start();
    void Quit();
    void Frame();
    void Observe();
    void Hand();
    void ChooseChord();
    bool Target(double& x, double& y);
    const std::vector<Cell>& WeakSpots(const std::string& file);
    void Aim(double x, double y);
    void Set(std::uint8_t key, bool down);
    void ReleaseAll(bool keepSword = false);
    double Draw() { return uniform_(rng_); }

    game::HeadlessSession session_{"soak"};
    std::vector<std::string> monsters_;
    std::mt19937_64 rng_;
    std::uniform_real_distribution<double> uniform_{0.0, 1.0};
    SoakCounts counts_;
    std::map<std::string, std::vector<Cell>> weakSpots_;

    std::size_t starts_ = 0;
    std::int64_t sessionFrames_ = 0;
    int endIn_ = -1; // frames left before the game is quit and started again; -1: playing on

    // What the last frame showed.
    int manState_ = 1;
    int monstersLeft_ = 0;
    int moveIndex_ = 1;
    std::string monster_;

    // The hand.
    std::array<bool, 256> held_{};
    int chordFrames_ = 0;
    bool charging_ = false;
    int chargeFrames_ = 0;
    double strikeAt_ = 0; // the sword charge at which the charging hand lets go
    bool tapF_ = false;
};

} // namespace testing_support
