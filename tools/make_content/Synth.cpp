#include "Synth.h"

#include "Envelope.h"
#include "Filter.h"
#include "Noise.h"
#include "Oscillator.h"
#include "platform/audio/SoundWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {

namespace {

std::size_t SampleAt(double seconds, int rate) {
    return static_cast<std::size_t>(std::llround(seconds * rate));
}

double FromDecibels(double decibels) {
    return std::pow(10.0, decibels / 20);
}

} // namespace

// Chosen: The same sound on every machine. The one place a level is rounded.
std::int16_t ToSample(double level) {
    return static_cast<std::int16_t>(std::lround(std::clamp(level, -1.0, 1.0) * 32767));
}

void Synth::AddLayer(const LayerPlan& layer, std::vector<double>& mix) const {
    const int rate = plan_.rate;
    const std::size_t first = std::min(SampleAt(layer.start, rate), mix.size());
    const std::size_t last =
        layer.end ? std::min(SampleAt(*layer.end, rate), mix.size()) : mix.size();
    if (last <= first) return;
    const std::size_t count = last - first;
    const Envelope envelope(layer.envelope, static_cast<double>(count) / rate);
    std::vector<Filter> filters;
    for (const FilterPlan& filter : layer.filters) filters.emplace_back(filter, rate);
    Oscillator oscillator(layer.wave);
    Noise noise(layer.colour, layer.seed, rate);
    const double gain = FromDecibels(layer.gain);
    for (std::size_t i = 0; i < count; ++i) {
        const double progress = static_cast<double>(i) / count;
        double level;
        if (layer.noise) {
            level = noise.Next();
        } else {
            const double frequency = layer.sweep == Sweep::Linear
                                         ? layer.from + (layer.to - layer.from) * progress
                                         : layer.from * std::pow(layer.to / layer.from, progress);
            level = oscillator.Next(frequency, rate);
        }
        for (Filter& filter : filters) level = filter.Next(level, progress);
        mix[first + i] += gain * envelope.At(static_cast<double>(i) / rate) * level;
    }
}

std::vector<double> Synth::Mix() const {
    const std::size_t length = SampleAt(plan_.length, plan_.rate);
    const std::size_t fade = plan_.loop > 0 ? SampleAt(plan_.loop, plan_.rate) : 0;
    // A loop is made longer by its crossfade, and that tail is laid over its start: the last
    // sample is followed, going round, by what the layers made right after it.
    std::vector<double> mix(length + fade, 0.0);
    for (const LayerPlan& layer : plan_.layers) AddLayer(layer, mix);
    for (std::size_t i = 0; i < fade; ++i) {
        // Chosen: The wind's loop. Equal power: the two ends are unrelated noise, whose levels
        // add as squares, so the loudness holds across the join.
        const double in = static_cast<double>(i) / fade * std::numbers::pi / 2;
        mix[i] = mix[i] * std::sin(in) + mix[length + i] * std::cos(in);
    }
    mix.resize(length);
    if (plan_.peak) {
        double loudest = 0;
        for (double level : mix) loudest = std::max(loudest, std::abs(level));
        if (loudest > 0) {
            const double scale = FromDecibels(*plan_.peak) / loudest;
            for (double& level : mix) level *= scale;
        }
    }
    return mix;
}

std::vector<std::int16_t> Synth::Samples() const {
    const std::vector<double> mix = Mix();
    std::vector<std::int16_t> samples(mix.size());
    std::transform(mix.begin(), mix.end(), samples.begin(), ToSample);
    return samples;
}

std::filesystem::path MakeSound(const Description& description, const std::filesystem::path& root) {
    const SoundPlan sound = ReadSound(description);
    const std::filesystem::path path = root / sound.output;
    std::filesystem::create_directories(path.parent_path());
    platform::SaveWav(Synth(sound).Samples(), sound.rate, path.string());
    return path;
}

} // namespace content
