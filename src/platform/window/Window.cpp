/*
 * Puts finished bitmaps on an SDL window's surface. The constructor opens the window with the
 * flags of its style, and Present then either copies the picture one to one, clipped to the
 * window, or hands it to PresentFitted to be scaled and centred. Both paths share cleared_: while
 * it is false, the next frame blackens the whole surface before drawing, and later frames rewrite
 * the picture's rectangle alone. FitToField resets it after resizing an ordinary window.
 */
#include "platform/window/Window.h"

#include "platform/runtime/RuntimeError.h"
#include "platform/window/FieldFit.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
// Pixels kept back from the usable desktop's width and height: of 1920 x 1040, a field may fill
// 1904 x 992.
constexpr int kFrameRoom = 16, kTitleRoom = 48;
} // namespace

Window::Window(const std::string& caption, int left, int top, int width, int height, Style style)
    : style_(style) {
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (style == Style::Form) flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
    if (style == Style::Windowed) flags |= SDL_WINDOW_RESIZABLE;
    // An ordinary window ignores the caller's position; FitToField centres it again once the first
    // picture's size is known.
    if (style == Style::Windowed) left = top = SDL_WINDOWPOS_CENTERED;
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
    // The copying below reads 32-bit colour rows, so a monochrome bitmap is skipped.
    if (surface == nullptr || image.monochrome) return;
    // Runs when the field's size changes, not at each frame, so a size the player dragged the
    // window to stays. The fitted size starts at 0 x 0, which makes the first picture trigger it.
    if (style_ == Style::Windowed && (fittedWidth_ != image.width || fittedHeight_ != image.height))
        FitToField(image.width, image.height);
    // Added: Any screen. A field that fits its desktop twice or more is shown enlarged.
    if (style_ == Style::Windowed ||
        (style_ == Style::Form &&
         FitField(image.width, image.height, surface->w, surface->h).factor >= 2)) {
        // PresentFitted fetches the surface again, because FitToField may just have resized the
        // window and made the one held here stale.
        PresentFitted(image);
        return;
    }
    if (!cleared_) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_UpdateWindowSurface(window_);
        cleared_ = true;
    }
    // Clips the picture to the surface. With left = -10, a picture 100 wide and a surface 80 wide,
    // x0 is 0 and x1 is 80, and copying starts at the picture's column 10.
    const int x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int x1 = std::min(left + image.width, surface->w);
    const int y1 = std::min(top + image.height, surface->h);
    // A picture wholly outside stops here; a negative width would turn into a huge size in memcpy.
    if (x0 >= x1 || y0 >= y1) return;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const auto* src = image.ColourRow(y0 - top) + (x0 - left);
    auto* dst = static_cast<std::uint8_t*>(surface->pixels) + y0 * surface->pitch +
                x0 * surface->format->BytesPerPixel;
    // Both formats keep red, green and blue in the same bits of a 32-bit pixel and differ only in
    // the top byte, so rows can be copied unchanged.
    if (surface->format->format == SDL_PIXELFORMAT_RGB888 ||
        surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        // Chosen: Showing a frame is one copy per row: the display keeps our own pixel order.
        for (int y = y0; y < y1; ++y) {
            std::memcpy(dst, src, static_cast<std::size_t>(x1 - x0) * 4);
            // dst steps in bytes by the pitch, which can be more than the visible row; src steps
            // in whole pixels.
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

// Notes the field's size first, so that Present does not call this again until another size comes.
// If SDL can tell neither the usable area nor the desktop mode, the field's own size stands in for
// the desktop.
void Window::FitToField(int fieldWidth, int fieldHeight) {
    fittedWidth_ = fieldWidth;
    fittedHeight_ = fieldHeight;
    SDL_Rect usable{0, 0, fieldWidth, fieldHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) usable = SDL_Rect{0, 0, mode.w, mode.h};
    }
    // Chosen: The ordinary window's size. Room is left for a window manager's frame and title.
    const FieldPlacement fit =
        FitField(fieldWidth, fieldHeight, usable.w - kFrameRoom, usable.h - kTitleRoom);
    SDL_SetWindowSize(window_, fit.width, fit.height);
    // Centring follows the resize because it is worked out from the window's current size.
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    cleared_ = false;
}

void Window::PresentFitted(const Bitmap& image) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    const FieldPlacement fit = FitField(image.width, image.height, surface->w, surface->h);
    SDL_Rect changed{fit.left, fit.top, fit.width, fit.height};
    if (!cleared_) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        // The first frame sends the whole surface to the screen, so that the black margins appear
        // too.
        changed = SDL_Rect{0, 0, surface->w, surface->h};
        cleared_ = true;
    }
    const bool ownOrder = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                          surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    if (fit.factor >= 1 && ownOrder) {
        // Chosen: Enlarging by a whole factor. Each pixel becomes a factor x factor block: one
        // row is widened once and copied down, so the big pixels stay sharp.
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        const int k = fit.factor;
        auto* dst =
            static_cast<std::uint8_t*>(surface->pixels) + fit.top * surface->pitch + fit.left * 4;
        // With k = 3 and a picture 320 wide, each source row is written as 960 pixels, copied to
        // the two rows below, and dst moves down three rows.
        for (int y = 0; y < image.height; ++y) {
            const std::uint32_t* src = image.ColourRow(y);
            auto* row = reinterpret_cast<std::uint32_t*>(dst);
            for (int x = 0; x < image.width; ++x)
                for (int i = 0; i < k; ++i) *row++ = src[x];
            for (int i = 1; i < k; ++i)
                std::memcpy(dst + i * surface->pitch, dst, static_cast<std::size_t>(fit.width) * 4);
            dst += k * surface->pitch;
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    } else {
        // Shrinking, or another pixel order, goes through SDL. This surface borrows the bitmap's
        // pixels without copying them, so freeing it leaves the bitmap intact.
        SDL_Surface* field = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(image.ColourRow(0)), image.width, image.height, 32,
            image.width * 4, SDL_PIXELFORMAT_RGB888);
        if (field == nullptr) return;
        SDL_Rect to{fit.left, fit.top, fit.width, fit.height};
        SDL_BlitScaled(field, nullptr, surface, &to);
        SDL_FreeSurface(field);
    }
    SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
}

} // namespace platform
