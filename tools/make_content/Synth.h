// Makes a sound from its description: each layer's tone or noise, through its filters, shaped by
// its envelope and gain, mixed; a loop's end faded into its start; the mix scaled to its peak;
// and only then rounded to 16-bit samples, in one place.
#pragma once

#include "Description.h"
#include "SoundDescription.h"

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

namespace content {

// A level (1 full scale) as a 16-bit sample: held to [-1, 1], then rounded half away from zero.
std::int16_t ToSample(double level);

class Synth {
public:
    explicit Synth(SoundPlan plan) : plan_(std::move(plan)) {}

    // The levels of the finished sound, length × rate of them.
    std::vector<double> Mix() const;
    std::vector<std::int16_t> Samples() const;

private:
    void AddLayer(const LayerPlan& layer, std::vector<double>& mix) const;

    SoundPlan plan_;
};

// Makes the sound a description names and writes it under `root` as a WAV; returns the file
// written. Throws std::runtime_error naming the description and line on any mistake, and
// platform::RuntimeError naming the sound file when it cannot be written.
std::filesystem::path MakeSound(const Description& description, const std::filesystem::path& root);

} // namespace content
