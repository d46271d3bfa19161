// A picture control whose drawing persists in an off-screen image: everything is drawn into
// the image through hDC(), and Refresh shows it on the owner form's window.
// Covers: the picture control (hDC, Cls, Refresh, Move). Behind it: a GDI-room bitmap, shown
// through the owner form's SDL2 window.
#pragma once

#include "platform/gdi/Gdi.h"

namespace platform {

class Form;

class PictureBox {
public:
    explicit PictureBox(Form& owner);
    ~PictureBox();
    PictureBox(const PictureBox&) = delete;
    PictureBox& operator=(const PictureBox&) = delete;

    // Places the control inside its form, in pixels; the image takes the new size (and starts
    // black). Positions may end in .5: they are shown at the pixel below them.
    void Move(double left, double top, int width, int height);
    double Left() const { return left_; }
    double Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    HDC hDC() const { return hdc_; }
    const Bitmap& Image() const { return *bitmap_; }

    // Clears the whole image to a colour and returns the context to its default drawing
    // colours: black text, the control's own background colour behind it.
    void Cls(COLORREF backColour);

    // Shows the image on the screen at the control's place.
    void Refresh();
    // Shows another image of the control's size in its place (one composed over a copy of its
    // own); the control's image stays as it is.
    void RefreshWith(const Bitmap& image);

private:
    Form& owner_;
    HDC hdc_;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    double left_ = 0, top_ = 0;
    int width_ = 1, height_ = 1;
};

} // namespace platform
