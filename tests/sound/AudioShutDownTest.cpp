// The sound layer after the game has shut down: the library is closed, and the layer knows it.
#include "HeadlessGame.h"
#include "platform/audio/WaveCapture.h"
#include "sound/kelBassSound.h"

#include <gtest/gtest.h>

namespace {

class AudioShutDown : public testing_support::HeadlessGame {
protected:
    // OpenAL reads its configuration at the process's first call: the other sound tests of
    // this program hear through the wave back end, so this one starts on it too.
    void SetUp() override {
        testing_support::UseWaveBackEnd();
        HeadlessGame::SetUp();
    }
};

TEST_F(AudioShutDown, SwitchesTheSoundLayerOffWithTheLibrary) {
    Start();
    Frames(2);
    ASSERT_TRUE(game::gAudioReady);
    game::ShutDown();
    EXPECT_FALSE(game::gAudioReady);
    // A sound made now does nothing, rather than asking a closed library and showing a box.
    game::kelBassSound sound;
    sound.Initialize(1, (folder / "any.wav").string(), 1);
    sound.Play(100, 0, 0, 0);
    EXPECT_EQ(sound.BassHandle(), 0u);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

} // namespace
