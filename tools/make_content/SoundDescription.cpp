/*
 * Turns the parsed statements of one sound description into a checked SoundPlan, which Synth then
 * renders. ReadSound walks the statements in file order and wraps each in a Words reader that
 * turns words into bounded numbers, choices and error messages. A tone or noise statement appends
 * a layer, and the modifier statements after it write to the newest layer. Limits that depend on
 * the rate, length or loop wait for CheckAgainstSound after the walk, because those statements may
 * come after the layers they constrain. The first mistake throws, so no partly filled plan is
 * returned.
 */
#include "SoundDescription.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace content {

namespace {

// Also caps the during and envelope times; a loop has its own limit and is added on top of the
// length.
constexpr double kLongest = 30; // seconds: a sound effect, never music

// A decimal number, the same in every locale.
std::optional<double> ToNumber(std::string_view word) {
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be consumed, so "12x" is refused rather than read as 12. from_chars does
    // accept "nan" and "inf", which the callers' range tests have to reject.
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

std::string Text(double value) {
    // A stream prints 30 as "30", where std::to_string would put "30.000000" into the messages.
    std::ostringstream out;
    out << value;
    return out.str();
}

// Reads the words of one statement, naming the file, line and statement in every complaint.
class Words {
public:
    Words(const Description& description, const Statement& statement)
        : description_(description), statement_(statement) {}

    [[noreturn]] void Fail(const std::string& why) const {
        throw std::runtime_error(description_.path + ":" + std::to_string(statement_.line) + ": " +
                                 statement_.verb + ": " + why);
    }
    bool Has(std::size_t index) const { return index < statement_.words.size(); }
    // The reference points into the description's own statement, so it lasts as long as the
    // description does.
    const std::string& Word(std::size_t index) const {
        if (!Has(index)) Fail("needs more words");
        return statement_.words[index];
    }
    // A decimal number in [low, high].
    double Number(std::size_t index, double low, double high) const {
        const std::string& word = Word(index);
        const std::optional<double> value = ToNumber(word);
        if (!value) Fail("'" + word + "' is not a number");
        // Written as a negated "inside" test because every comparison with NaN is false: "nan"
        // fails here, but would pass a plain value < low || value > high.
        if (!(*value >= low && *value <= high))
            Fail("'" + word + "' is out of range (" + Text(low) + " to " + Text(high) + ")");
        return *value;
    }
    std::uint64_t Whole(std::size_t index, std::uint64_t low, std::uint64_t high) const {
        const std::string& word = Word(index);
        std::uint64_t value = 0;
        // Parsing as unsigned refuses a minus sign, and "2.5" stops at the point and is refused
        // too. A number too big for 64 bits also gets the "not a whole number" message.
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size())
            Fail("'" + word + "' is not a whole number");
        if (value < low || value > high)
            Fail("'" + word + "' is out of range (" + std::to_string(low) + " to " +
                 std::to_string(high) + ")");
        return value;
    }
    // One of a list of words: its index.
    int Choice(std::size_t index, std::initializer_list<const char*> choices) const {
        const std::string& word = Word(index);
        int i = 0;
        std::string names;
        for (const char* choice : choices) {
            if (word == choice) return i;
            // Builds the list for the message as it goes: four choices come out as "flat, adsr,
            // hit or points".
            names += (i == 0 ? "" : i + 1 == static_cast<int>(choices.size()) ? " or " : ", ");
            names += choice;
            ++i;
        }
        Fail("'" + word + "' is not " + names);
    }
    // Takes the number of words the statement may have. Looking at index count alone is enough,
    // since words have no gaps.
    void End(std::size_t count) const {
        if (Has(count)) Fail("'" + statement_.words[count] + "' is one word too many");
    }

private:
    // Held by reference, so the description and statement must outlive this reader; ReadSound
    // makes a new one for each statement.
    const Description& description_;
    const Statement& statement_;
};

// Sounds/<event>/<name>.wav, and nothing that could reach outside the content folder.
bool IsSoundName(const std::string& name) {
    std::vector<std::string> parts;
    std::istringstream in(name);
    for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
    // getline yields no empty last part for "Sounds/a/b.wav/", so the trailing slash needs its own
    // test. An empty name has no parts and returns before back() is reached.
    if (parts.size() != 3 || parts[0] != "Sounds" || name.back() == '/') return false;
    for (const std::string& part : parts)
        if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string::npos)
            return false;
    const std::string& file = parts[2];
    // Longer than 4 characters, so a bare ".wav" with no name before it is refused.
    return file.size() > 4 && file.compare(file.size() - 4, 4, ".wav") == 0;
}

void ReadEnvelope(const Words& w, EnvelopePlan& envelope) {
    using Kind = EnvelopePlan::Kind;
    envelope.kind = static_cast<Kind>(w.Choice(0, {"flat", "adsr", "hit", "points"}));
    switch (envelope.kind) {
    case Kind::Flat:
        w.End(1);
        break;
    case Kind::Adsr:
        envelope.attack = w.Number(1, 0, kLongest);
        envelope.decay = w.Number(2, 0, kLongest);
        envelope.sustain = w.Number(3, 0, 1);
        envelope.release = w.Number(4, 0, kLongest);
        w.End(5);
        break;
    case Kind::Hit:
        envelope.attack = w.Number(1, 0, kLongest);
        // Unlike the adsr decay, this one may not be zero: a hit needs some time to fall in.
        envelope.decay = w.Number(2, 0.001, kLongest);
        w.End(3);
        break;
    case Kind::Points:
        // Demands at least one point; without this the loop would accept "envelope points" alone
        // and leave the list empty.
        w.Word(1);
        for (std::size_t i = 1; w.Has(i); ++i) {
            const std::string& word = w.Word(i);
            const std::size_t comma = word.find(',');
            if (comma == std::string::npos) w.Fail("'" + word + "' is not a point time,level");
            const std::optional<double> time = ToNumber(std::string_view(word).substr(0, comma));
            // Only the first comma splits the word, so in "1,0.5,2" the level is "0.5,2", which is
            // not a number and is refused.
            const std::optional<double> level = ToNumber(std::string_view(word).substr(comma + 1));
            if (!time || !level || !(*time >= 0 && *time <= kLongest) ||
                !(*level >= 0 && *level <= 1))
                w.Fail("'" + word + "' is not a point time,level (0 to " + Text(kLongest) +
                       " s, 0 to 1)");
            // Times must strictly rise, so two points at the same time are refused. The list
            // starts empty because ReadSound allows one envelope a layer.
            if (!envelope.points.empty() && *time <= envelope.points.back().first)
                w.Fail("'" + word + "' does not come after the point before it");
            envelope.points.emplace_back(*time, *level);
        }
        break;
    }
}

FilterPlan ReadFilter(const Words& w, int line) {
    FilterPlan filter;
    filter.line = line;
    filter.kind = static_cast<FilterPlan::Kind>(w.Choice(0, {"lowpass", "highpass", "bandpass"}));
    // One frequency means no sweep: both ends hold it until a second number replaces the far end.
    filter.from = filter.to = w.Number(1, 10, 20000);
    std::size_t next = 2;
    // next tracks the first unread word. "lowpass 900 200 q 2" reads 200 and moves next to 3, then
    // q and its value move it to 5; "lowpass 900 q 2" skips this step and ends at 4.
    if (w.Has(next) && w.Word(next) != "q") filter.to = w.Number(next++, 10, 20000);
    if (w.Has(next)) {
        w.Choice(next, {"q"});
        filter.q = w.Number(next + 1, 0.1, 30);
        next += 2;
    }
    w.End(next);
    return filter;
}

// What can be told only once the whole description is read: the rate and length.
void CheckAgainstSound(const Description& description, const SoundPlan& sound, int loopLine) {
    const auto fail = [&](int line, const std::string& why) {
        throw std::runtime_error(description.path + ":" + std::to_string(line) + ": " + why);
    };
    // Synth renders length + loop seconds and folds the tail over the start, so layers may run
    // into that tail: length 2 with loop 0.5 gives a total of 2.5.
    const double nyquist = sound.rate / 2.0, total = sound.length + sound.loop;
    if (sound.loop > 0 && sound.loop >= sound.length)
        fail(loopLine, "loop: the crossfade must be shorter than the length");
    for (const LayerPlan& layer : sound.layers) {
        // At the default rate of 22050 the limit is 11025 Hz, so a pitch of 12000 passes the range
        // check in ReadSound but is refused here. Noise has no pitch to test.
        if (!layer.noise && std::max(layer.from, layer.to) >= nyquist)
            fail(layer.line,
                 "tone: a pitch must stay below half the rate (" + Text(nyquist) + " Hz)");
        // An unset end stands for the total and so passes; an end exactly at the total is allowed,
        // but a start there would leave the layer empty.
        if (layer.start >= total || layer.end.value_or(total) > total)
            fail(layer.line,
                 "the layer's time (during) runs past the sound's end (" + Text(total) + " s)");
        for (const FilterPlan& filter : layer.filters)
            if (std::max(filter.from, filter.to) >= nyquist)
                fail(filter.line, "filter: a frequency must stay below half the rate (" +
                                      Text(nyquist) + " Hz)");
    }
}

} // namespace

bool IsSoundDescription(const Description& description) {
    // One such statement is enough, so a tone without a sound statement still goes to ReadSound
    // and gets its complaint about the missing name.
    return std::any_of(description.statements.begin(), description.statements.end(),
                       [](const Statement& s) {
                           return s.verb == "sound" || s.verb == "tone" || s.verb == "noise";
                       });
}

SoundPlan ReadSound(const Description& description) {
    SoundPlan sound;
    int loopLine = 0;
    std::set<std::string> given, givenForLayer;
    for (const Statement& s : description.statements) {
        const Words w(description, s);
        const std::string& v = s.verb;
        const bool once =
            v == "sound" || v == "rate" || v == "length" || v == "peak" || v == "loop";
        const bool modifier = v == "during" || v == "gain" || v == "envelope" || v == "filter";
        if (once && !given.insert(v).second) w.Fail("is given twice");
        // This check also guarantees that layer is not null in the during, gain, envelope and
        // filter branches below.
        if (modifier && sound.layers.empty()) w.Fail("comes before any tone or noise");
        // Filters are exempt because they stack. The set is cleared at each new layer, so the
        // limit applies per layer rather than per file.
        if (modifier && v != "filter" && !givenForLayer.insert(v).second)
            w.Fail("is given twice for one layer");
        // Looked up afresh for each statement, since push_back may move the layers and leave an
        // older pointer dangling.
        LayerPlan* layer = sound.layers.empty() ? nullptr : &sound.layers.back();
        if (v == "sound") {
            sound.output = w.Word(0);
            if (!IsSoundName(sound.output))
                w.Fail("'" + sound.output + "' is not a .wav in a folder under Sounds/");
            w.End(1);
        } else if (v == "rate") {
            sound.rate = static_cast<int>(w.Whole(0, 8000, 48000));
            w.End(1);
        } else if (v == "length") {
            sound.length = w.Number(0, 0.001, kLongest);
            w.End(1);
        } else if (v == "peak") {
            sound.peak = w.Number(0, -60, 0);
            w.End(1);
        } else if (v == "loop") {
            sound.loop = w.Number(0, 0.01, 10);
            // Kept because the loop can be compared with the length only after the walk, when this
            // statement is no longer at hand.
            loopLine = s.line;
            w.End(1);
        } else if (v == "tone") {
            LayerPlan tone;
            tone.line = s.line;
            tone.wave = static_cast<Wave>(w.Choice(0, {"sine", "square", "saw", "triangle"}));
            // The lower bound of 1 keeps the pitch above zero, which Synth needs when it divides
            // TO by FROM for an exponential sweep.
            tone.from = tone.to = w.Number(1, 1, 20000);
            if (w.Has(2)) tone.to = w.Number(2, 1, 20000);
            // The sweep is the fourth word, so it can be given only together with TO; "tone sine
            // 440 exp" fails because "exp" is read as a number.
            if (w.Has(3)) tone.sweep = static_cast<Sweep>(w.Choice(3, {"linear", "exp"}));
            w.End(4);
            sound.layers.push_back(tone);
            givenForLayer.clear();
        } else if (v == "noise") {
            LayerPlan noise;
            noise.line = s.line;
            noise.noise = true;
            noise.colour = static_cast<NoiseColour>(w.Choice(0, {"white", "brown"}));
            // The upper bound is the largest 32-bit value, so the cast cannot cut a seed short.
            noise.seed = static_cast<std::uint32_t>(w.Whole(1, 0, UINT32_MAX));
            w.End(2);
            sound.layers.push_back(noise);
            givenForLayer.clear();
        } else if (v == "during") {
            layer->start = w.Number(0, 0, kLongest);
            if (w.Has(1)) {
                layer->end = w.Number(1, 0, kLongest);
                if (*layer->end <= layer->start) w.Fail("the end must come after the start");
            }
            w.End(2);
        } else if (v == "gain") {
            layer->gain = w.Number(0, -60, 24);
            w.End(1);
        } else if (v == "envelope") {
            ReadEnvelope(w, layer->envelope);
        } else if (v == "filter") {
            layer->filters.push_back(ReadFilter(w, s.line));
        } else {
            w.Fail("no such statement");
        }
    }
    if (sound.output.empty()) throw std::runtime_error(description.path + ": no sound was named");
    // Zero can only mean "not given", because the length statement accepts nothing below 0.001.
    if (sound.length == 0) throw std::runtime_error(description.path + ": no length was given");
    if (sound.layers.empty())
        throw std::runtime_error(description.path + ": no tone or noise was given");
    CheckAgainstSound(description, sound, loopLine);
    return sound;
}

} // namespace content
