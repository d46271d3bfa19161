#include "platform/window/Window.h"

#include "platform/runtime/RuntimeError.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform {

Window::Window(const std::string& caption, int left, int top, int width, int height, Style style) {
    const Uint32 flags = style == Style::Form
                             ? SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_SHOWN
                             : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(caption.c_str(), left, top, std::max(width, 1), std::max(height, 1),
                               flags);
    if (window_ == nullptr)
        throw RuntimeError(kPlatformError,
                           std::string("Cannot open the game window: ") + SDL_GetError());
    SDL_RaiseWindow(window_);
}

Window::~Window() {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

std::uint32_t Window::Id() const {
    return SDL_GetWindowID(window_);
}

bool Window::TakeFocus() {
    SDL_RaiseWindow(window_);
    return SDL_SetWindowInputFocus(window_) == 0;
}

void Window::Present(const Bitmap& image, int left, int top) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || image.monochrome) return;
    if (!cleared_) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_UpdateWindowSurface(window_);
        cleared_ = true;
    }
    const int x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int x1 = std::min(left + image.width, surface->w);
    const int y1 = std::min(top + image.height, surface->h);
    if (x0 >= x1 || y0 >= y1) return;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const auto* src = image.ColourRow(y0 - top) + (x0 - left);
    auto* dst = static_cast<std::uint8_t*>(surface->pixels) + y0 * surface->pitch +
                x0 * surface->format->BytesPerPixel;
    if (surface->format->format == SDL_PIXELFORMAT_RGB888 ||
        surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        // Chosen: Showing a frame is one copy per row: the display keeps our own pixel order.
        for (int y = y0; y < y1; ++y) {
            std::memcpy(dst, src, static_cast<std::size_t>(x1 - x0) * 4);
            dst += surface->pitch;
            src += image.width;
        }
    } else {
        SDL_ConvertPixels(x1 - x0, y1 - y0, SDL_PIXELFORMAT_RGB888, src, image.width * 4,
                          surface->format->format, dst, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    const SDL_Rect changed{x0, y0, x1 - x0, y1 - y0};
    SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
}

} // namespace platform
