#include "sound/kelBassSound.h"

#include "data/Val.h"
#include "platform/audio/Audio.h"
#include "platform/audio/ResourceData.h"
#include "platform/runtime/Rounding.h"
#include "platform/window/MessageBox.h"

#include <cmath>
#include <new>

namespace game {

bool gAudioReady = false;

namespace {

constexpr std::int32_t kStream = 1;
constexpr platform::DWORD kOverridePosition = 0x20000;
constexpr platform::DWORD kLoopFlag = 4;

void ShowError(const std::string& text) {
    platform::MessageBoxOk(text);
}

void ShowInitializeError(const std::string& pFileName, int code) {
    ShowError("Error: kelBassSound: Initialize: Could not initialize '" + pFileName +
              ". Bass Error Code:" + std::to_string(code));
}

} // namespace

kelBassSound::~kelBassSound() {
    Terminate();
}

void kelBassSound::Initialize(std::int32_t pTypez, const std::string& pFileName,
                              std::int32_t pNumber) {
    Load(pTypez, pFileName, pNumber, true);
}

void kelBassSound::InitializeQuietly(std::int32_t pTypez, const std::string& pFileName,
                                     std::int32_t pNumber) {
    Load(pTypez, pFileName, pNumber, false);
}

void kelBassSound::Load(std::int32_t pTypez, const std::string& pFileName, std::int32_t pNumber,
                        bool pShowError) {
    if (!gAudioReady) return;
    Terminate();
    mLoadError = 0;
    mTypez = pTypez;
    mFilename = pFileName;
    mPaused = false; // a new sound: nothing of it is paused
    mFromResource = false;
    mResourceData.clear();
    if (const auto separator = pFileName.find("::"); separator != std::string::npos) {
        // Chosen: Resource numbers. The text after "::" is read as a number the way Val reads
        // one; a text that is no number names resource 0, which a missing resource answers.
        const std::string type(Trim(std::string_view(pFileName).substr(0, separator)));
        const std::int32_t number =
            platform::RoundEven(Val(Trim(std::string_view(pFileName).substr(separator + 2))));
        // Chosen: A missing resource. It loads as nothing, and the load fails with the library's
        // file-open error in the usual message box.
        mFromResource = true;
        try {
            mResourceData =
                platform::LoadResData(number, type).value_or(std::vector<std::uint8_t>{});
        } catch (const std::bad_alloc&) {
            // Mended: Samples that do not fit. A resource too big for memory is the library's
            // memory error, like a sound too big to decode.
            mLoadError = platform::BASS_ERROR_MEM;
            if (pShowError) ShowInitializeError(pFileName, mLoadError);
            return;
        }
    }
    const void* source = mFromResource ? static_cast<const void*>(mResourceData.data())
                                       : static_cast<const void*>(mFilename.c_str());
    // Mended: The whole resource. The length handed on is the resource's size; the last index,
    // one byte short, cut off the end of every sound held in memory.
    const auto length = mFromResource ? static_cast<platform::DWORD>(mResourceData.size()) : 0;
    if (mTypez == kStream) {
        mBassHandle = platform::BASS_StreamCreateFile(mFromResource, source, 0, length, 0);
    } else {
        mSample =
            platform::BASS_SampleLoad(mFromResource, source, 0, length,
                                      static_cast<platform::DWORD>(pNumber), kOverridePosition);
        // Mended: A sample that cannot be loaded. It reports why: asking it for a channel as well
        // would only replace the load's error code with the bad-handle one.
        mBassHandle = mSample != 0 ? platform::BASS_SampleGetChannel(mSample, 0) : 0;
        mNewChannel = false;
    }
    if (mBassHandle != 0) {
        platform::DWORD frequency = 0;
        platform::DWORD volume = 0;
        int pan = 0;
        platform::BASS_ChannelGetAttributes(mBassHandle, &frequency, &volume, &pan);
        mBaseFrequency = frequency;
    } else {
        mLoadError = platform::BASS_ErrorGetCode();
        if (pShowError) ShowInitializeError(pFileName, mLoadError);
    }
}

void kelBassSound::SetAttributes() {
    if (!gAudioReady || mBassHandle == 0) return;
    const std::int32_t volume = platform::RoundEven((mVolume + 100) / 2);
    const std::int32_t pan = platform::RoundEven(mPan);
    std::int32_t frequency = static_cast<std::int32_t>(mBaseFrequency);
    if (mFrequency > 0) frequency = platform::RoundEven((mFrequency / 100 + 1) * mBaseFrequency);
    if (mFrequency < 0)
        frequency = platform::RoundEven(mBaseFrequency / (std::fabs(mFrequency) / 100 + 1));
    platform::BASS_ChannelSetAttributes(mBassHandle, frequency, volume, pan);
    platform::BASS_ChannelSetFlags(mBassHandle, mLoopz ? kLoopFlag : 0);
}

void kelBassSound::Play(double pVolume, double pPan, double pFrequency, std::int16_t pLoopz) {
    if (!gAudioReady) return;
    if (mPaused) {
        platform::BASS_ChannelPlay(mBassHandle, 0);
        mPaused = false;
        return;
    }
    if (pVolume > kKeep) mVolume = pVolume;
    if (pPan > kKeep) mPan = pPan;
    if (pFrequency > kKeep) mFrequency = pFrequency;
    if (pLoopz != kKeepLoop) mLoopz = pLoopz != 0;
    platform::BOOL played = 0;
    if (mTypez == kStream) {
        SetAttributes();
        played = platform::BASS_ChannelPlay(mBassHandle, 1);
    } else {
        bool noChannel = false;
        if (mNewChannel) {
            mBassHandle = platform::BASS_SampleGetChannel(mSample, 0);
            noChannel = mBassHandle == 0;
        }
        SetAttributes();
        // Mended: A play with no channel. It reports why: the channel request's own error code
        // (no free channel), not the bad-handle code a play of handle 0 would leave.
        played = noChannel ? 0 : platform::BASS_ChannelPlay(mBassHandle, 1);
        mNewChannel = true;
    }
    if (played == 0)
        ShowError("Error: kelBassSound: Play: Could not play '" + mFilename + "." +
                  std::to_string(platform::BASS_ErrorGetCode()));
}

void kelBassSound::Pause() {
    if (!gAudioReady || mPaused) return;
    // Mended: A play after a stop. Only a channel that did pause waits to be resumed.
    mPaused = platform::BASS_ChannelPause(mBassHandle) != 0;
}

void kelBassSound::Stopz() {
    if (!gAudioReady) return;
    // Mended: A play after a stop. A stopped sound is paused no more: the next Play starts it
    // again with its own arguments instead of resuming a channel that is gone.
    mPaused = false;
    if (mTypez == kStream) {
        if (platform::BASS_ChannelIsActive(mBassHandle) != 0)
            platform::BASS_ChannelStop(mBassHandle);
    } else if (!mFilename.empty()) {
        platform::BASS_SampleStop(mSample);
        mNewChannel = true;
    }
}

void kelBassSound::Terminate() {
    if (!gAudioReady || mBassHandle == 0) return;
    Stopz();
    if (mTypez == kStream) platform::BASS_StreamFree(mBassHandle);
    // Kept: A sample outlives its sound. It stays loaded until the audio library closes.
    mBassHandle = 0;
}

bool kelBassSound::PlayingStream() {
    if (!gAudioReady || mBassHandle == 0) return false;
    const bool playing =
        platform::BASS_ChannelIsActive(mBassHandle) == platform::BASS_ACTIVE_PLAYING;
    const float position = platform::BASS_ChannelBytes2Seconds(
        mBassHandle, platform::BASS_ChannelGetPosition(mBassHandle));
    const float length = platform::BASS_ChannelBytes2Seconds(
        mBassHandle, platform::BASS_ChannelGetLength(mBassHandle));
    return playing && position < length;
}

float kelBassSound::Length() {
    if (!gAudioReady) return 0;
    // Kept: The length of a failed sound is the library's error answer, -1.
    return platform::BASS_ChannelBytes2Seconds(mBassHandle,
                                               platform::BASS_ChannelGetLength(mBassHandle));
}

void kelBassSound::Volume(double pVolume) {
    mVolume = pVolume;
    SetAttributes();
}

void kelBassSound::Pan(double pPan) {
    mPan = pPan;
    SetAttributes();
}

void kelBassSound::Frequency(double pFrequency) {
    mFrequency = pFrequency;
    SetAttributes();
}

void kelBassSound::Loopz(bool pLoopz) {
    mLoopz = pLoopz;
    SetAttributes();
}

} // namespace game
