/*
 * Loads one sound for each file that clsFiles lists under a path, and plays them by number or at
 * random. Both public loaders go through Load, which empties the old set first, so loading again
 * replaces it. The 1-based number in mCurrent ties the rest together: PlaySpecific sets it,
 * Playing and Stopz act on the sound it names, and 0 means that no sound is current. A random play
 * is a numbered play with a drawn number.
 */
#include "sound/kelBassSounds.h"

#include "data/clsFiles.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Rounding.h"

#include <algorithm>
#include <limits>

namespace game {

// The largest 32-bit limit lets every listed file in, so nothing would be left out; the report
// that Load returns is dropped.
void kelBassSounds::Initialize(std::int32_t pTypez, const std::string& pPath,
                               std::int32_t pNumber) {
    Load(pTypez, pPath, pNumber, std::numeric_limits<std::int32_t>::max(), true);
}

kelBassSounds::LoadReport kelBassSounds::InitializeQuietly(std::int32_t pTypez,
                                                           const std::string& pPath,
                                                           std::int32_t pNumber,
                                                           std::int32_t pMaxSounds) {
    return Load(pTypez, pPath, pNumber, pMaxSounds, false);
}

kelBassSounds::LoadReport kelBassSounds::Load(std::int32_t pTypez, const std::string& pPath,
                                              std::int32_t pNumber, std::int32_t pMaxSounds,
                                              bool pShowErrors) {
    clsFiles files;
    files.Initialize(pPath);
    // Clearing destroys the old sounds, so pointers that Sound handed out earlier dangle after a
    // load. mCurrent must go back to 0 with them, or it would name a sound that is gone.
    mSounds.clear();
    mCurrent = 0;
    LoadReport report;
    for (std::int32_t i = 1; i <= files.Count(); ++i) {
        // With a limit of 2 and four files, sounds 1 and 2 are loaded and files 3 and 4 are only
        // reported. The loop goes on past the limit so that each file left out gets its entry.
        if (i > pMaxSounds) {
            report.leftOut.push_back(files.FileNamePath(i));
            continue;
        }
        auto& sound = mSounds.emplace_back(std::make_unique<kelBassSound>());
        if (pShowErrors)
            sound->Initialize(pTypez, files.FileNamePath(i), pNumber);
        else
            sound->InitializeQuietly(pTypez, files.FileNamePath(i), pNumber);
        // A sound that failed keeps its place, so sound i is still file i and Count() includes it.
        if (sound->LoadError() != 0)
            report.failed.push_back({files.FileNamePath(i), sound->LoadError()});
    }
    return report;
}

void kelBassSounds::PlayRandom(double pVolume, double pPan, double pFrequency,
                               std::int16_t pLoopz) {
    // Chosen: An empty set. It plays nothing, and the sound played last stays as it was.
    if (mSounds.empty()) return;
    // With 4 sounds, a draw of 0.6 gives 2.4, cut to 2, and adding 1 picks sound 3.
    const std::int32_t pick =
        platform::RoundEven(platform::Int(platform::Rnd() * static_cast<float>(Count())) + 1);
    // A product rounded up to the count in single precision still picks the last sound.
    PlaySpecific(std::min(pick, Count()), pVolume, pPan, pFrequency, pLoopz);
}

void kelBassSounds::PlaySpecific(std::int32_t pIndex, double pVolume, double pPan,
                                 double pFrequency, std::int16_t pLoopz) {
    // Mended: Sound numbers outside the set. They play nothing, and the sound played last stays as
    // it was, instead of reading past the set.
    if (pIndex < 1 || pIndex > Count()) return;
    // The number stays set after the sound has run out; it returns to 0 through Stopz or a new
    // load.
    mCurrent = pIndex;
    mSounds[static_cast<std::size_t>(mCurrent - 1)]->Play(pVolume, pPan, pFrequency, pLoopz);
}

bool kelBassSounds::Playing() {
    // Sound() is null while nothing is current, so this test has to come before the call.
    if (mCurrent == 0) return false;
    return Sound()->PlayingStream();
}

kelBassSound* kelBassSounds::Sound() {
    if (mCurrent == 0) return nullptr;
    return mSounds[static_cast<std::size_t>(mCurrent - 1)].get();
}

kelBassSound* kelBassSounds::Sound(std::int32_t pIndex) {
    if (pIndex < 1 || pIndex > Count()) return nullptr;
    return mSounds[static_cast<std::size_t>(pIndex - 1)].get();
}

void kelBassSounds::Stopz() {
    if (mCurrent == 0) return;
    Sound()->Stopz();
    mCurrent = 0;
}

// The sounds stay loaded, so the set can be played again afterwards.
void kelBassSounds::Terminate() {
    Stopz();
}

} // namespace game
