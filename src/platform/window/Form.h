// A form of the windowing layer: a name, a font object and a device context whose current font
// is always the one the font object describes; loaded forms are listed in the open-forms
// registry, and a shown form gets a window when there is a display.
// Covers: the forms of the original's runtime (Load, Show, Hide, Unload, the Font property, the
// open-forms list). Behind them: an SDL2 window (Window.cpp) while a form is shown.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/text/FormFont.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Window;

class Form {
public:
    explicit Form(std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& Name() const { return name_; }
    FormFont& Font() { return font_; }

    // The form's drawing context, with a font made from Font() selected into it.
    HDC hDC();

    // Loading lists the form among the open forms and runs its load event; unloading runs its
    // close event, closes its window and takes it off the list. Both do nothing when repeated.
    void Load();
    void Unload();

    // Shows the form (loading it first); with a display it gets its window.
    void Show();
    bool Shown() const { return window_ != nullptr; }

    // Position and size in pixels.
    void Move(double left, double top, double width, double height);
    double Left() const { return left_; }
    double Top() const { return top_; }
    double Width() const { return width_; }
    double Height() const { return height_; }

    void SetCaption(std::string caption) { caption_ = std::move(caption); }

    // Shows a picture of this form's at (left, top) of its window, if it has one.
    void Present(const Bitmap& image, int left, int top);

    Window* GetWindow() { return window_.get(); }

protected:
    virtual void OnLoad() {}
    virtual void OnClose() {}

private:
    void OpenWindow();

    std::string name_;
    std::string caption_;
    FormFont font_;
    HDC hdc_;
    HBITMAP bitmap_;
    HGDIOBJ oldBitmap_;
    HFONT selectedFont_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
    LOGFONTA selectedDescription_{};
    bool loaded_ = false;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::unique_ptr<Window> window_;
};

// Added: Window or full screen. Forms are shown on their full-screen place, or in an ordinary
// window when this is set (--window, Alt+Enter); a shown form follows a change at its next
// picture.
void SetWindowedPreference(bool windowed);
bool WindowedPreference();

// Chosen: Open forms are listed in the order they were loaded; `IsFormLoaded` walks this list.
const std::vector<Form*>& OpenForms();

} // namespace platform
