// Writes a bitmap as a single-frame GIF, for the tool that draws the game's own pictures, and a
// run of bitmaps as an animated GIF, for the tool that previews a monster's movements.
// Covers: the tools' picture saving (not a Windows call). Behind it: giflib.
#pragma once

#include "platform/gdi/GdiObjects.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Writes every pixel exactly: the palette is built from the colours the picture uses. The
// game tells grip from flesh from body by exact colour, so a picture with more than 256
// colours is refused rather than quantised. No palette index is marked transparent, as pure
// black is already the game's see-through colour. A monochrome bitmap is written in black and
// white. Throws RuntimeError(kPlatformError, ...) naming the file when the picture has too many
// colours or is too large for a GIF, or the file cannot be written; a file that failed part
// way is removed.
void SaveGif(const Bitmap& bitmap, const std::string& path);

// Writes the frames, all of one size, as an animation that plays over and over, each frame shown
// for delayCentiseconds hundredths of a second. Colours are exact as in SaveGif: one colour table
// serves every frame when their colours together fit 256, else the first frame's table serves
// those that fit it and the others carry their own, and a frame with more than 256 colours is
// refused. Throws RuntimeError(kPlatformError, ...) naming the file when there are no frames,
// their sizes differ, the delay does not fit, or as SaveGif.
void SaveAnimatedGif(const std::vector<const Bitmap*>& frames, int delayCentiseconds,
                     const std::string& path);

// The same, a frame at a time as they are made, so that a long animation is never held whole:
// each frame is written when it is added. The animation's colour table is the one given, or
// else the first frame's colours. Throws as SaveAnimatedGif; a writer destroyed before Finish,
// or one that failed, leaves no file.
class AnimatedGifWriter {
public:
    AnimatedGifWriter(std::string path, int delayCentiseconds,
                      std::vector<std::uint32_t> table = {});
    ~AnimatedGifWriter();
    AnimatedGifWriter(const AnimatedGifWriter&) = delete;
    AnimatedGifWriter& operator=(const AnimatedGifWriter&) = delete;

    void Add(const Bitmap& frame);
    void Finish();
    std::size_t Frames() const { return frames_; }

private:
    struct State;
    void Begin(const Bitmap& first);
    [[noreturn]] void Failed(int gifError);

    std::string path_;
    int delay_;
    std::unique_ptr<State> state_;
    int width_ = 0;
    int height_ = 0;
    std::size_t frames_ = 0;
    bool finished_ = false;
};

} // namespace platform
