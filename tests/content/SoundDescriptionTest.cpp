// Sound descriptions as the content maker reads them: what it takes, and what it refuses with the
// file and line.
#include "SoundText.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using testing_support::SoundText;

namespace {

using SoundDescription = SoundText;

// Stops at Describe, the parsing half of Read, because the question is asked of any description.
// The second text could not go through Read at all: with no `sound` line it is refused with "no
// sound was named", yet it must still be told from a picture by its other statements.
TEST_F(SoundDescription, TellsSoundsFromPictures) {
    const struct {
        const char* text;
        bool sound;
    } cases[] = {
        {"sound \"Sounds/jump/1.wav\"\nlength 0.1\ntone sine 440\n", true},
        {"length 0.1\nnoise white 1\n", true}, // a sound that forgot its name
        {"picture \"images/Peaks.gif\"\nsize 10 10\ncolour rock 90 90 90\npeak rock 5 9 4\n",
         false},
    };
    // Each Describe writes its text over the same file, so no case sees anything of the one
    // before.
    for (const auto& c : cases) EXPECT_EQ(content::IsSoundDescription(Describe(c.text)), c.sound);
}

// Leaves out `rate`, `loop` and `peak` on purpose, so that what the plan holds for them is the
// default.
TEST_F(SoundDescription, TakesTheShippedRateUnlessGivenAndPlaysOnce) {
    const content::SoundPlan sound =
        Read("sound \"Sounds/land/2.wav\"\nlength 0.25\ntone sine 150 55 exp\n");
    EXPECT_EQ(sound.output, "Sounds/land/2.wav");
    // The same rate that ShippedSoundsTest demands of the files, so a description needs no `rate`
    // line to meet it.
    EXPECT_EQ(sound.rate, 22050);
    // `loop` is the length of the crossfade in seconds; 0 means there is none and the sound does
    // not go round.
    EXPECT_EQ(sound.loop, 0);
    // Absent is not the same as 0: `peak 0` is within the accepted range and would scale the
    // loudest sample to full level, while no peak leaves the mix as loud as its layers make it.
    EXPECT_FALSE(sound.peak.has_value());
    // Must stop the test on failure, since the next check indexes the first layer.
    ASSERT_EQ(sound.layers.size(), 1u);
    EXPECT_EQ(sound.layers[0].sweep, content::Sweep::Exponential);
}

// Read parses the file and then builds the plan, so a refusal from either step is caught here.
// Messages are compared whole: a change of wording, range or line number in the reader must be
// matched in this table.
TEST_F(SoundDescription, RefusesMistakesNamingTheFileAndLine) {
    // Most cases add a fourth line to the good description `sound`; the message is the file,
    // the line where there is one, and the reason.
    const std::string sound = "sound \"Sounds/jump/1.wav\"\nlength 0.2\ntone sine 440\n";
    const struct {
        std::string text;
        int line; // 0: the file as a whole
        std::string message;
    } cases[] = {
        {sound + "wobble 3", 4, "wobble: no such statement"},
        {sound + "tone sinus 440", 4, "tone: 'sinus' is not sine, square, saw or triangle"},
        {sound + "tone sine 440 220 log", 4, "tone: 'log' is not linear or exp"},
        {sound + "noise pink 3", 4, "noise: 'pink' is not white or brown"},
        {sound + "noise white -1", 4, "noise: '-1' is not a whole number"},
        {sound + "noise white 4294967296", 4,
         "noise: '4294967296' is out of range (0 to 4294967295)"},
        {sound + "noise white", 4, "noise: needs more words"},
        {sound + "gain loud", 4, "gain: 'loud' is not a number"},
        {sound + "gain 30", 4, "gain: '30' is out of range (-60 to 24)"},
        {sound + "gain 1e400", 4, "gain: '1e400' is not a number"},
        {sound + "gain nan", 4, "gain: 'nan' is out of range (-60 to 24)"},
        {sound + "gain -3 -4", 4, "gain: '-4' is one word too many"},
        {sound + "gain -3\ngain -4", 5, "gain: is given twice for one layer"},
        {sound + "envelope hit 0.01 0.1\nenvelope flat", 5,
         "envelope: is given twice for one layer"},
        {sound + "envelope swell 1", 4, "envelope: 'swell' is not flat, adsr, hit or points"},
        {sound + "envelope adsr 0.01 0.1 1.5 0.1", 4, "envelope: '1.5' is out of range (0 to 1)"},
        {sound + "envelope points 0,0 0.1,1 0.1,0", 4,
         "envelope: '0.1,0' does not come after the point before it"},
        {sound + "envelope points 0,0 0.1;1", 4, "envelope: '0.1;1' is not a point time,level"},
        {sound + "envelope points 0,0 0.1,2", 4,
         "envelope: '0.1,2' is not a point time,level (0 to 30 s, 0 to 1)"},
        {sound + "filter notch 1000", 4, "filter: 'notch' is not lowpass, highpass or bandpass"},
        {sound + "filter lowpass 1000 500 Q 2", 4, "filter: 'Q' is not q"},
        {sound + "filter bandpass 1000 q 50", 4, "filter: '50' is out of range (0.1 to 30)"},
        {sound + "filter lowpass 12000", 4,
         "filter: a frequency must stay below half the rate (11025 Hz)"},
        {sound + "tone sine 300 12000", 4,
         "tone: a pitch must stay below half the rate (11025 Hz)"},
        {sound + "during 0.1 0.05", 4, "during: the end must come after the start"},
        {sound + "during 0.1 0.3", 3,
         "the layer's time (during) runs past the sound's end (0.2 s)"},
        {sound + "length 0.3", 4, "length: is given twice"},
        {sound + "loop 0.2", 4, "loop: the crossfade must be shorter than the length"},
        {sound + "rate 22050.5", 4, "rate: '22050.5' is not a whole number"},
        {sound + "rate 4000", 4, "rate: '4000' is out of range (8000 to 48000)"},
        {sound + "peak 3", 4, "peak: '3' is out of range (-60 to 0)"},
        {"gain -3\n" + sound, 1, "gain: comes before any tone or noise"},
        {"filter lowpass 300\n" + sound, 1, "filter: comes before any tone or noise"},
        // The name: a .wav in an event's folder under Sounds/, and nowhere else.
        {"sound\n" + sound.substr(sound.find('\n') + 1), 1, "sound: needs more words"},
        {"sound \"images/x.wav\"\nlength 0.2\ntone sine 440", 1,
         "sound: 'images/x.wav' is not a .wav in a folder under Sounds/"},
        {"sound \"Sounds/../images/x.wav\"\nlength 0.2\ntone sine 440", 1,
         "sound: 'Sounds/../images/x.wav' is not a .wav in a folder under Sounds/"},
        {"sound \"Sounds/../x.wav\"\nlength 0.2\ntone sine 440", 1,
         "sound: 'Sounds/../x.wav' is not a .wav in a folder under Sounds/"},
        {"sound \"Sounds/./x.wav\"\nlength 0.2\ntone sine 440", 1,
         "sound: 'Sounds/./x.wav' is not a .wav in a folder under Sounds/"},
        {"sound \"Sounds/jump/../../x.wav\"\nlength 0.2\ntone sine 440", 1,
         "sound: 'Sounds/jump/../../x.wav' is not a .wav in a folder under Sounds/"},
        {"sound \"/tmp/Sounds/jump/1.wav\"\nlength 0.2\ntone sine 440", 1,
         "sound: '/tmp/Sounds/jump/1.wav' is not a .wav in a folder under Sounds/"},
        {"sound \"Sounds/1.wav\"\nlength 0.2\ntone sine 440", 1,
         "sound: 'Sounds/1.wav' is not a .wav in a folder under Sounds/"},
        {"sound \"Sounds/jump/1.ogg\"\nlength 0.2\ntone sine 440", 1,
         "sound: 'Sounds/jump/1.ogg' is not a .wav in a folder under Sounds/"},
        {"sound \"Sounds/jump/.wav\"\nlength 0.2\ntone sine 440", 1,
         "sound: 'Sounds/jump/.wav' is not a .wav in a folder under Sounds/"},
        {"sound \"Sounds/jump/1.wav\"\nsound \"Sounds/jump/2.wav\"", 2, "sound: is given twice"},
        // What is missing altogether.
        {"length 0.2\ntone sine 440", 0, "no sound was named"},
        {"sound \"Sounds/jump/1.wav\"\ntone sine 440", 0, "no length was given"},
        {"sound \"Sounds/jump/1.wav\"\nlength 0.2", 0, "no tone or noise was given"},
    };
    for (const auto& c : cases) {
        // The path belongs to the fixture's temporary folder, so the full message can only be put
        // together at run time.
        std::string expected = Path();
        if (c.line > 0) expected.append(":").append(std::to_string(c.line));
        expected.append(": ").append(c.message);
        try {
            Read(c.text);
            // Reached only when Read did not throw; the failure is recorded and the loop goes on
            // to the remaining cases.
            ADD_FAILURE() << "taken: " << c.text;
        } catch (const std::runtime_error& error) {
            // `expected` is a std::string, so the texts are compared, not the pointers.
            EXPECT_EQ(error.what(), expected) << c.text;
        }
    }
}

} // namespace
