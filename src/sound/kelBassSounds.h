// A numbered set of sounds, one for every file of a folder (in the folder listing's order),
// played at random or by number. It remembers the sound it played last, so that the owner can
// ask whether that one still plays, fetch it, or stop it.
#pragma once

#include "sound/kelBassSound.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

class kelBassSounds {
public:
    void Initialize(std::int32_t pTypez, const std::string& pPath, std::int32_t pNumber);

    // What a quiet load left out, by full path: the files past the most a set takes, and those
    // that could not be loaded with the library's error code.
    struct LoadReport {
        struct Failure {
            std::string file;
            int code = 0;
        };
        std::vector<std::string> leftOut;
        std::vector<Failure> failed;
    };
    // Added: Quiet loading. As Initialize, but the set takes the first pMaxSounds
    // files of the folder only, and shows no message box: the report names the rest and the
    // sounds that could not be loaded (which stay in the set without a channel), for the owner
    // to tell them together.
    LoadReport InitializeQuietly(std::int32_t pTypez, const std::string& pPath,
                                 std::int32_t pNumber, std::int32_t pMaxSounds);
    void PlayRandom(double pVolume = kelBassSound::kKeep, double pPan = kelBassSound::kKeep,
                    double pFrequency = kelBassSound::kKeep,
                    std::int16_t pLoopz = kelBassSound::kKeepLoop);
    void PlaySpecific(std::int32_t pIndex, double pVolume = kelBassSound::kKeep,
                      double pPan = kelBassSound::kKeep, double pFrequency = kelBassSound::kKeep,
                      std::int16_t pLoopz = kelBassSound::kKeepLoop);
    bool Playing();
    // The sound played last; null when none.
    kelBassSound* Sound();
    // Sound pIndex of the set (1 .. Count()); null outside it.
    kelBassSound* Sound(std::int32_t pIndex);
    void Stopz();
    void Terminate();

    std::int32_t Count() const { return static_cast<std::int32_t>(mSounds.size()); }

private:
    LoadReport Load(std::int32_t pTypez, const std::string& pPath, std::int32_t pNumber,
                    std::int32_t pMaxSounds, bool pShowErrors);

    std::vector<std::unique_ptr<kelBassSound>> mSounds; // sound i is mSounds[i - 1]
    std::int32_t mCurrent = 0;
};

} // namespace game
