// One sound of the audio library: a file (or a program resource, "TYPE::NUMBER") played as a
// stream or loaded as a sample, with a volume, a pan, a relative speed and a loop switch kept
// here and pushed to the library whenever they change. Every operation does nothing while the
// library is not started (gAudioReady false); failures to load or play show a message box and
// the program goes on without that sound.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// Whether the audio library started (set by the start-up); the sound layer's switch.
extern bool gAudioReady;

class kelBassSound {
public:
    // "Keep the current value" for Play's arguments.
    static constexpr double kKeep = -6666;
    static constexpr std::int16_t kKeepLoop = -6666;

    kelBassSound() = default;
    ~kelBassSound(); // Terminate
    kelBassSound(const kelBassSound&) = delete;
    kelBassSound& operator=(const kelBassSound&) = delete;

    // pTypez 1: a stream, played from the file as it goes; any other: a sample, loaded whole,
    // of which pNumber plays may sound at once.
    void Initialize(std::int32_t pTypez, const std::string& pFileName, std::int32_t pNumber);
    // Added: Quiet loading. As Initialize, but a sound that cannot be loaded shows no box: an
    // owner that loads many at once asks LoadError and tells all of them together.
    void InitializeQuietly(std::int32_t pTypez, const std::string& pFileName, std::int32_t pNumber);
    // The library's error code of the last load, 0 when it succeeded or none was tried.
    int LoadError() const { return mLoadError; }
    // Plays from the beginning with the given settings (kKeep keeps one), or resumes after
    // Pause, ignoring the arguments.
    void Play(double pVolume = kKeep, double pPan = kKeep, double pFrequency = kKeep,
              std::int16_t pLoopz = kKeepLoop);
    void Pause();
    void Stopz();
    void Terminate();
    bool PlayingStream();
    float Length();

    double Volume() const { return mVolume; }
    void Volume(double pVolume);
    double Pan() const { return mPan; }
    void Pan(double pPan);
    double Frequency() const { return mFrequency; }
    void Frequency(double pFrequency);
    bool Loopz() const { return mLoopz; }
    void Loopz(bool pLoopz);
    std::uint32_t BassHandle() const { return mBassHandle; }
    void BassHandle(std::uint32_t pBassHandle) { mBassHandle = pBassHandle; }
    bool Alive() const { return mAlive; }
    void Alive(bool pAlive) { mAlive = pAlive; }
    std::int32_t Typez() const { return mTypez; }
    const std::string& Filename() const { return mFilename; }

private:
    void Load(std::int32_t pTypez, const std::string& pFileName, std::int32_t pNumber,
              bool pShowError);
    void SetAttributes();

    std::uint32_t mBassHandle = 0;
    std::int32_t mTypez = 0;
    std::string mFilename;
    double mVolume = 0;
    double mPan = 0;
    double mFrequency = 0;
    bool mLoopz = false;
    bool mAlive = false;
    std::uint32_t mSample = 0;
    std::uint32_t mBaseFrequency = 0;
    bool mFromResource = false;
    std::vector<std::uint8_t> mResourceData;
    bool mNewChannel = false;
    bool mPaused = false;
    int mLoadError = 0;
};

} // namespace game
