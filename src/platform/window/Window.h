// The SDL window behind a shown form: borderless, kept out of the task bar, black where no
// picture covers it. Frames are copied into its surface in the display's own pixel order. A
// dialog window (the message box's own) has the usual frame and title bar instead. A form shown
// in an ordinary window (Alt+Enter) has a frame too, and can be resized.
#pragma once

#include "platform/gdi/GdiObjects.h"

#include <cstdint>
#include <string>

struct SDL_Window;

namespace platform {

class Window {
public:
    enum class Style { Form, Dialog, Windowed };
    Window(const std::string& caption, int left, int top, int width, int height,
           Style style = Style::Form);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    std::uint32_t Id() const;

    // Raises the window and gives it the keyboard; false while it is not on the screen yet.
    bool TakeFocus();

    // Shows the bitmap with its top-left corner at (left, top) of the window; parts outside
    // the window are cut off. A form's picture that fits its window twice or more, or any in
    // an ordinary window, is enlarged to fit instead (FieldFit.h), centred on black.
    void Present(const Bitmap& image, int left, int top);

    Style GetStyle() const { return style_; }

    // The window's surface was lost or uncovered: paint it black again at the next frame.
    void Invalidate() { cleared_ = false; }

private:
    SDL_Window* window_ = nullptr;
    Style style_;
    bool cleared_ = false;
    int fittedWidth_ = 0, fittedHeight_ = 0; // the field an ordinary window was sized for

    // Sizes an ordinary window to the largest whole enlargement of the field that fits the
    // desktop (all of the field, shrunk, where none does), centred.
    void FitToField(int fieldWidth, int fieldHeight);

    void PresentFitted(const Bitmap& image);
};

} // namespace platform
