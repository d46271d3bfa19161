/*
 * Keeps a bitmap selected into a memory context, so drawing through the context lands in the image
 * and reaches the form only on a refresh. Move makes every bitmap, the first included.
 */
#include "platform/window/PictureBox.h"

#include "platform/gdi/PixelFill.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/window/Form.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

PictureBox::PictureBox(Form& owner) : owner_(owner) {
    hdc_ = CreateCompatibleDC(nullptr);
    Move(0, 0, 1, 1);
}

PictureBox::~PictureBox() {
    // GDI does not delete a bitmap that is still selected, so the old one goes back first.
    SelectObject(hdc_, oldBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(hdc_);
}

void PictureBox::Move(double left, double top, int width, int height) {
    left_ = left;
    top_ = top;
    width = std::max(width, 1);
    height = std::max(height, 1);
    // An unchanged size keeps the drawing. The null test lets the constructor's 1 x 1 call
    // through, as the size fields already start at 1.
    if (bitmap_ != nullptr && width == width_ && height == height_) return;
    const HDC screen = GetDC(nullptr);
    const HBITMAP fresh = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    // Thrown with the old image and size intact, though the new position is already stored.
    if (fresh == nullptr)
        throw RuntimeError(kPlatformError, "Not enough memory for a picture of " +
                                               std::to_string(width) + " x " +
                                               std::to_string(height) + " pixels");
    ReplaceOwned(hdc_, fresh, bitmap_, oldBitmap_);
    width_ = width;
    height_ = height;
}

void PictureBox::Cls(COLORREF backColour) {
    FillRect(*bitmap_, 0, 0, width_, height_, backColour);
    SetTextColor(hdc_, RGB(0, 0, 0));
    SetBkColor(hdc_, backColour);
}

void PictureBox::Refresh() {
    RefreshWith(*bitmap_);
}

// Below zero the floor matters: -0.5 becomes -1, where the cast alone would give 0.
void PictureBox::RefreshWith(const Bitmap& image) {
    // Chosen: Half-pixel offsets. They are rounded down (floor) where the picture is shown.
    owner_.Present(image, static_cast<int>(std::floor(left_)), static_cast<int>(std::floor(top_)));
}

} // namespace platform
