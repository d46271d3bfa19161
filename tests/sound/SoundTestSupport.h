// A fixture for the sound layer's tests: the audio library started on the wave back end, the
// sound layer switched on, message boxes recorded, and sessions whose output is read back.
#pragma once

#include "platform/audio/Audio.h"
#include "platform/audio/WaveCapture.h"
#include "platform/window/MessageBox.h"
#include "sound/kelBassSound.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

class SoundTest : public testing::Test {
protected:
    std::vector<std::string> boxes;

    void SetUp() override {
        UseWaveBackEnd();
        platform::SetMessageBoxHandler(
            [this](const std::string& text, const std::string&) { boxes.push_back(text); });
        Open();
    }

    void TearDown() override {
        game::gAudioReady = false;
        if (open_) platform::BASS_Free();
        platform::SetMessageBoxHandler(nullptr);
    }

    void Open() {
        ASSERT_NE(platform::BASS_Init(-1, 44100, 0, nullptr, nullptr), 0)
            << platform::BASS_ErrorGetCode();
        open_ = true;
        game::gAudioReady = true;
    }

    // Runs `play` on an open library, closes it and answers what the output heard; the library
    // is open again afterwards. Sounds made in `play` must be gone by its end.
    platform::SoundData Hear(const std::function<void()>& play) {
        if (!open_) Open();
        play();
        platform::BASS_Free();
        open_ = false;
        platform::SoundData heard = Capture();
        Open();
        return heard;
    }

    // Plays the sound and waits until it has come to its end.
    static void PlayToEnd(game::kelBassSound& sound, double pVolume, double pPan,
                          double pFrequency) {
        sound.Play(pVolume, pPan, pFrequency, 0);
        ASSERT_TRUE(WaitUntil([&] { return !sound.PlayingStream(); }));
    }

private:
    bool open_ = false;
};

} // namespace testing_support
