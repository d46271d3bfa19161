// A demo: one recorded run of the game that any copy with the same monsters plays back the same.
// The game is deterministic given its random seed, its screen size, its monsters, the defeat
// counts History.ini gave them and the keys it read in each frame; a demo holds exactly these,
// as text:
//
//   brontide-demo 1                          the format and its version
//   program brontide_1024x768                the program that recorded it
//   screen 1024 768                          the screen size the play field was derived from
//   monster 5f1c0e2a9b7d3c41 01 Mossback.gif  each roster file: content hash, name (in order)
//   try 8127364512 1520                      a start of the game: its seed and its frames
//   history 0                                the defeat count History.ini gave each monster
//   120                                      runs of frames: how many, then the keys held
//   35 Right
//   4 Right Space
//   1 ~Z                                     "~": a press and release the frame saw as a tap
//   outcome 1 1 12.5 0 1200                  how the try ended (see DemoOutcome)
//   end                                      (another try may come before it)
//
// The reader takes any bytes and answers the demo or the first line it cannot take, with why;
// it is a pure function of the text, for the tests and the fuzzer.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace additions {

constexpr int kDemoVersion = 1;
// The first word of every demo, before its version.
constexpr std::string_view kDemoMagic = "brontide-demo";

// The keys the game read in one frame: those held down, and those whose press came and went
// (or went and came again) between two frames, which the key-state table shows only by its
// toggle bit.
struct DemoFrameKeys {
    std::bitset<256> held;
    std::bitset<256> tapped;
    bool operator==(const DemoFrameKeys&) const = default;
};

// Frames in a row with the same keys: how many, and the number of their keys in the demo's
// DemoKeySets.
struct DemoRun {
    std::uint32_t frames = 0;
    std::uint32_t keys = 0;
    bool operator==(const DemoRun&) const = default;
};

// Mended: Playback at a steady cost. Every set of frame keys a demo's runs hold, each once,
// numbered in the order they came, number 0 being no key at all: a run names its keys by number,
// and a set is kept as its few keys rather than as two tables of 256, so that a demo of millions
// of runs holds about as many bytes as its file.
class DemoKeySets {
public:
    DemoKeySets();
    // The number of these keys, given them when they are new.
    std::uint32_t Number(const DemoFrameKeys& keys);
    // The same for a set's words: each key's code, plus 256 when it was tapped, in order, each
    // once.
    std::uint32_t Number(std::u16string_view words);
    DemoFrameKeys operator[](std::uint32_t number) const;
    std::size_t Size() const { return starts_.size() - 1; }
    bool operator==(const DemoKeySets& other) const {
        return starts_ == other.starts_ && words_ == other.words_;
    }

private:
    using Words = std::u16string_view;
    Words SetWords(std::uint32_t number) const;
    void Grow();

    // Set n's words are words_[starts_[n]] up to words_[starts_[n + 1]].
    std::vector<char16_t> words_;
    std::vector<std::uint32_t> starts_;
    // The sets by the hash of their words, open addressed: a set's number plus one; 0 for free.
    std::vector<std::uint32_t> slots_;
};

struct DemoMonster {
    std::uint64_t hash = 0; // DemoContentHash of the picture file
    std::string name;       // the file's bare name, as the roster knows it
    bool operator==(const DemoMonster&) const = default;
};

// How a try ended, as its last play frame left the world: checked when the demo is played.
struct DemoOutcome {
    std::int32_t monstersLeft = 0;
    std::int32_t manState = 0; // 1 alive
    double manX = 0, manY = 0;
    std::int32_t hitTotal = 0; // the monster's damage still to take
    bool operator==(const DemoOutcome&) const = default;
};

// One start of the game: the program's first, or another try after death.
struct DemoTry {
    std::uint64_t seed = 0;
    std::vector<std::int32_t> history; // one count per monster, in the demo's order
    std::vector<DemoRun> runs;
    DemoOutcome outcome;
    std::uint64_t Frames() const;
    bool operator==(const DemoTry&) const = default;
};

struct Demo {
    std::string program;
    std::int32_t screenWidth = 0, screenHeight = 0;
    std::vector<DemoMonster> monsters;
    std::vector<DemoTry> tries;
    DemoKeySets keySets; // the keys the runs of every try name
    DemoFrameKeys KeysOf(const DemoRun& run) const { return keySets[run.keys]; }
    bool operator==(const Demo&) const = default;
};

// The demo as text, every line ending in LF.
std::string WriteDemo(const Demo& demo);

// What the reader made of a text: the demo, or the number of the first line it could not take
// (one past the last for a text cut short) and why.
struct DemoReading {
    std::optional<Demo> demo;
    std::size_t line = 0;
    std::string problem;
};
DemoReading ReadDemo(std::string_view text);

// The name a demo gives a key of the key-state table ("Left", "Space", "Z", "#e2"), and back.
std::string DemoKeyName(std::uint8_t key);
std::optional<std::uint8_t> DemoKeyFromName(std::string_view name);

// Text from a demo or a file name, in double quotes for a message: cut after 40 bytes, and "%",
// control bytes and spaces at either end written as %XX, as the demo itself writes them.
std::string DemoQuote(std::string_view text);

// The 64-bit FNV-1a hash of a file's bytes, which names a monster's picture in a demo.
std::uint64_t DemoContentHash(std::string_view bytes);

} // namespace additions
