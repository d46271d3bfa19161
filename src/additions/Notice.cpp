/*
 * Lays a timed line of text over a copy of the play field. Say stores the text and its end time;
 * Over builds the copy for the current time. The memory DC, bitmap and font last from call to call
 * and are rebuilt when the field's size changes, so a returned bitmap stays the notice's own and
 * is good until that rebuild or the destructor.
 */
#include "additions/Notice.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace additions {

namespace {

// The look: bold Arial of 16 pixels, white on a darkened band the width of the
// field, 28 pixels high at its foot: readable on any monster, and clear of the bars at the top.
constexpr int kBand = 28;
constexpr int kLetters = 16;

} // namespace

Notice::~Notice() {
    Free();
}

void Notice::Free() {
    if (dc_ != nullptr) {
        // GDI does not delete a bitmap still selected into a DC, so the old one goes back first.
        platform::SelectObject(dc_, oldBitmap_);
        platform::DeleteDC(dc_);
    }
    if (bitmap_ != nullptr) platform::DeleteObject(bitmap_);
    if (font_ != nullptr) platform::DeleteObject(font_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    oldBitmap_ = nullptr;
    font_ = nullptr;
    width_ = height_ = 0;
}

void Notice::Say(std::string text, platform::TimePoint until) {
    text_ = std::move(text);
    until_ = until;
}

std::string Notice::Text(platform::TimePoint now) const {
    return now < until_ ? text_ : std::string();
}

const platform::Bitmap* Notice::Over(const platform::PictureBox& field, platform::TimePoint now) {
    if (now >= until_ || text_.empty()) return nullptr;
    const int width = field.Width(), height = field.Height();
    if (dc_ == nullptr || width != width_ || height != height_) {
        Free();
        dc_ = platform::CreateCompatibleDC(field.hDC());
        bitmap_ = platform::CreateBitmap(width, height, 1, 32, nullptr);
        if (dc_ == nullptr || bitmap_ == nullptr) {
            Free();
            return nullptr; // no memory for the copy: the field shows without the line
        }
        oldBitmap_ = platform::SelectObject(dc_, bitmap_);
        platform::LOGFONTA description{};
        // A negative height asks for the height of the characters, not of the whole cell.
        description.lfHeight = -kLetters;
        description.lfWeight = platform::FW_BOLD;
        std::strncpy(description.lfFaceName, "Arial", sizeof description.lfFaceName - 1);
        font_ = platform::CreateFontIndirectA(&description);
        width_ = width;
        height_ = height;
    }
    // Copied afresh on each call, or the band would darken further every frame.
    platform::BitBlt(dc_, 0, 0, width, height, field.hDC(), 0, 0, platform::SRCCOPY);
    const int top = std::max(0, height - kBand);
    platform::Bitmap& copy = *bitmap_;
    for (int y = top; y < height; ++y) {
        std::uint32_t* row = copy.ColourRow(y);
        // The mask drops bits shifted in from the neighbouring channel: 0xFF8040 becomes 0x3FE010,
        // then 0x3F2010.
        for (int x = 0; x < width; ++x) row[x] = (row[x] >> 2) & 0x3F3F3Fu; // a quarter as bright
    }
    copy.Touch(top, height);
    const platform::HGDIOBJ oldFont = platform::SelectObject(dc_, font_);
    platform::SetBkMode(dc_, platform::TRANSPARENT);
    platform::SetTextColor(dc_, platform::RGB(255, 255, 255));
    platform::RECT line{8, top, width - 8, height};
    platform::DrawTextA(dc_, text_.c_str(), static_cast<int>(text_.size()), &line,
                        platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE |
                            platform::DT_NOPREFIX);
    // Deselected here so that Free can delete the font.
    platform::SelectObject(dc_, oldFont);
    return bitmap_;
}

} // namespace additions
