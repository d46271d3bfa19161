// Chosen: Sound descriptions. Like a picture's, a text file of statements, one per line. It names
// the file it makes and the layers mixed into it; the statements after a layer shape that layer.
//
//     # a soft landing: a falling thump and a puff of dust
//     sound "Sounds/land/1.wav"
//     length 0.2
//     peak -6
//     tone sine 150 55 exp
//     envelope hit 0.004 0.16
//     noise brown 3
//     filter lowpass 900 200
//     envelope hit 0.002 0.08
//     gain -4
//
// The sound: `sound NAME` (a .wav under Sounds/), `length SECONDS`, `rate HZ` (22050 unless
// given), `peak DB` (the whole mix scaled so its loudest sample is there, in dB below full
// scale) and `loop SECONDS` (a sound that repeats: its end is faded into its start over that
// long, so the loop joins without a click).
// A layer: `tone sine|square|saw|triangle FROM [TO [linear|exp]]` (Hz, the pitch swept from FROM
// to TO across the layer) or `noise white|brown SEED`. After it, each at most once but filter:
// `during START [END]` (seconds; the whole sound unless given), `gain DB`, `envelope adsr A D S
// R`, `envelope hit ATTACK DECAY` (up, then an exponential fall to nothing) or `envelope points
// T,LEVEL ...`, and any number of `filter lowpass|highpass|bandpass FROM [TO] [q Q]` (a
// cutoff or centre swept exponentially from FROM to TO), applied in their order.
#pragma once

#include "Description.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace content {

enum class Wave { Sine, Square, Saw, Triangle };
enum class NoiseColour { White, Brown };
enum class Sweep { Linear, Exponential };

struct EnvelopePlan {
    enum class Kind { Flat, Adsr, Hit, Points };
    Kind kind = Kind::Flat;
    double attack = 0, decay = 0, sustain = 1, release = 0; // seconds; sustain a level
    std::vector<std::pair<double, double>> points;          // (seconds, level), times rising
};

struct FilterPlan {
    enum class Kind { LowPass, HighPass, BandPass };
    Kind kind = Kind::LowPass;
    double from = 0, to = 0; // Hz at the layer's start and end
    double q = 0.7071;
    int line = 0;
};

struct LayerPlan {
    bool noise = false;
    Wave wave = Wave::Sine;
    double from = 0, to = 0; // Hz
    Sweep sweep = Sweep::Linear;
    NoiseColour colour = NoiseColour::White;
    std::uint32_t seed = 0;
    double start = 0;
    std::optional<double> end; // seconds; the end of the sound unless given
    double gain = 0;           // dB
    EnvelopePlan envelope;
    std::vector<FilterPlan> filters;
    int line = 0;
};

struct SoundPlan {
    std::string output; // relative to the content folder: Sounds/<event>/<name>.wav
    int rate = 22050;   // Chosen: 22050 Hz, 16-bit, mono WAV. Effects have little above 10 kHz.
    double length = 0;  // seconds
    double loop = 0;    // the crossfade of a loop, in seconds; 0 for a sound played once
    std::optional<double> peak; // dB
    std::vector<LayerPlan> layers;
};

// Whether a description is of a sound rather than a picture: it has a `sound`, `tone` or
// `noise` statement, which no picture has.
bool IsSoundDescription(const Description& description);

// Throws std::runtime_error naming the description's file and line on any mistake: an unknown
// statement or word, a number that is not one or out of its range, a missing output name, one
// outside Sounds/ or not a .wav.
SoundPlan ReadSound(const Description& description);

} // namespace content
