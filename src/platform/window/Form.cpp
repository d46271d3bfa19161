/*
 * Ties together a form's loaded state, its GDI drawing context and its optional window. Show loads
 * the form and then opens a window, and Present hands pictures to that window, reopening it when
 * the windowed preference has changed. The drawing context lives from construction to destruction,
 * whether or not there is a window. The registry and the preference are shared by all forms.
 */
#include "platform/window/Form.h"

#include "platform/window/KeyBindings.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {
std::vector<Form*>& Registry() {
    static std::vector<Form*> forms;
    return forms;
}

bool gWindowed = false;
} // namespace

void SetWindowedPreference(bool windowed) {
    gWindowed = windowed;
}

bool WindowedPreference() {
    return gWindowed;
}

const std::vector<Form*>& OpenForms() {
    return Registry();
}

Form::Form(std::string name) : name_(std::move(name)), caption_(name_) {
    hdc_ = CreateCompatibleDC(nullptr);
    const HDC screen = GetDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(screen, 1, 1);
    ReleaseDC(nullptr, screen);
    // The bitmap selected before is kept because GDI will not delete a bitmap that is still
    // selected into a context.
    oldBitmap_ = SelectObject(hdc_, bitmap_);
}

Form::~Form() {
    window_.reset();
    auto& forms = Registry();
    // The registry holds plain pointers, so a form destroyed without Unload must still be taken
    // off it. OnClose is not run here.
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    if (selectedFont_ != nullptr) {
        SelectObject(hdc_, oldFont_);
        DeleteObject(selectedFont_);
    }
    SelectObject(hdc_, oldBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(hdc_);
}

HDC Form::hDC() {
    // The font object can change at any time (the text routine sets it before every text), so
    // the context catches up whenever it is asked for.
    const LOGFONTA wanted = font_.LogFont();
    if (selectedFont_ == nullptr ||
        std::memcmp(&wanted, &selectedDescription_, sizeof(LOGFONTA)) != 0) {
        ReplaceOwned(hdc_, CreateFontIndirectA(&wanted), selectedFont_, oldFont_);
        selectedDescription_ = wanted;
    }
    return hdc_;
}

void Form::Load() {
    if (loaded_) return;
    // Set before OnLoad, so a Load or Show made from inside the load event does not load a second
    // time.
    loaded_ = true;
    Registry().push_back(this);
    OnLoad();
}

void Form::Unload() {
    if (!loaded_) return;
    // The close event runs while the form is still listed and its window still exists.
    OnClose();
    loaded_ = false;
    window_.reset();
    auto& forms = Registry();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

void Form::Show() {
    Load();
    // Without a display the form still ends up loaded; it just has no window.
    if (window_ || Headless()) return;
    EnsureVideo();
    OpenWindow();
}

void Form::OpenWindow() {
    // The old window is destroyed before its replacement is created, so the two never exist
    // together.
    window_.reset();
    window_ = std::make_unique<Window>(
        caption_, static_cast<int>(std::floor(left_)), static_cast<int>(std::floor(top_)),
        static_cast<int>(std::lround(width_)), static_cast<int>(std::lround(height_)),
        gWindowed ? Window::Style::Windowed : Window::Style::Form);
}

// Records the place for the next OpenWindow; a window already open is not moved.
void Form::Move(double left, double top, double width, double height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

void Form::Present(const Bitmap& image, int left, int top) {
    if (!window_) return;
    if ((window_->GetStyle() == Window::Style::Windowed) != gWindowed) {
        // The window manager gives the new window the focus; keys held on the old one would
        // never see their release.
        OpenWindow();
        ReleaseKeyboard();
    }
    window_->Present(image, left, top);
}

} // namespace platform
