// A short line at the bottom of the play field for a moment, for what the additions did that a
// player would not see otherwise (a screenshot not taken). It is drawn over a copy of the field
// after the frame and shown in the field's place: the field itself, and so the game and its
// screenshots, never hold it.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/system/Clock.h"
#include "platform/window/PictureBox.h"

#include <string>

namespace additions {

// Added: Notices.
class Notice {
public:
    Notice() = default;
    ~Notice();
    Notice(const Notice&) = delete;
    Notice& operator=(const Notice&) = delete;

    // Shows text until the time given; a later text takes the place of one still up.
    void Say(std::string text, platform::TimePoint until);
    // The text up at `now`, or "".
    std::string Text(platform::TimePoint now) const;

    // The field with the line over it, on a bitmap of the notice's own; nullptr when no line is
    // up. The field is left as it is.
    const platform::Bitmap* Over(const platform::PictureBox& field, platform::TimePoint now);

private:
    void Free();

    std::string text_;
    platform::TimePoint until_{};
    platform::HDC dc_ = nullptr;
    platform::HBITMAP bitmap_ = nullptr;
    platform::HGDIOBJ oldBitmap_ = nullptr;
    platform::HFONT font_ = nullptr;
    int width_ = 0, height_ = 0;
};

} // namespace additions
