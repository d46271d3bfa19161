#include "platform/window/MessageBoxWindow.h"
#include "platform/gdi/GdiOwner.h"

#include "platform/runtime/Cp1252.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/text/Text.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform {

namespace {

constexpr int kMargin = 16;
constexpr int kMaxTextWidth = 560;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 28;
// Room left around the box for a window manager's frame and title bar.
constexpr int kFrameAllowanceX = 16;
constexpr int kFrameAllowanceY = 100;
constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kButtonEdge = RGB(112, 112, 112);
constexpr char kEllipsis[] = "\x85"; // "…" in the code page

int TextWidth(HDC dc, const std::string& text) {
    POINT size{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.x;
}

// The longest start of the text, one character at least, that is no wider than the limit.
// Measured by halving, and no glyph is narrower than a pixel, so a path of thousands of
// characters is laid out at once.
std::size_t FittingPrefix(HDC dc, const std::string& text, int limit) {
    if (text.empty()) return 0;
    const std::size_t longest = std::min(text.size(), static_cast<std::size_t>(std::max(limit, 1)));
    std::size_t low = 1, high = longest;
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        if (TextWidth(dc, text.substr(0, middle)) <= limit)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

std::vector<std::string> WrapLines(HDC dc, const std::string& text, int limit) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string rest = text.substr(start, end - start);
        while (!rest.empty() && rest.back() == '\r') rest.pop_back();
        do {
            std::size_t fit = FittingPrefix(dc, rest, limit);
            if (fit < rest.size()) {
                // Break at the last space that keeps the line within the limit, else after the
                // last slash of a path, else wherever the line is full.
                const std::size_t space = rest.rfind(' ', fit);
                const std::size_t slash = rest.rfind('/', fit - 1);
                if (space != std::string::npos && space > 0)
                    fit = space;
                else if (slash != std::string::npos && slash + 1 < fit)
                    fit = slash + 1;
            }
            lines.push_back(rest.substr(0, fit));
            rest.erase(0, fit);
            if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
        } while (!rest.empty());
        start = end + 1;
    }
    return lines;
}

int BoxHeight(std::size_t lines, int lineHeight) {
    return kMargin + static_cast<int>(lines) * lineHeight + kMargin + kButtonHeight + kMargin;
}

// An outline one pixel wide, inside [left, right) x [top, bottom).
void Outline(HDC dc, const RECT& box, COLORREF colour) {
    const GdiPtr<Pen> pen(CreatePen(PS_SOLID, 1, colour));
    HGDIOBJ oldPen = SelectObject(dc, static_cast<HGDIOBJ>(pen.get()));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

// Draws the laid-out box into a bitmap of its size, or nothing when none could be made.
GdiPtr<Bitmap> DrawBox(HDC dc, const MessageBoxLayout& layout) {
    GdiPtr<Bitmap> bitmap(CreateBitmap(layout.width, layout.height, 1, 32, nullptr));
    if (!bitmap) return bitmap;
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap.get());
    const GdiPtr<Brush> face(CreateSolidBrush(kFace));
    HGDIOBJ oldBrush = SelectObject(dc, static_cast<HGDIOBJ>(face.get()));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 0, 0, layout.width + 1, layout.height + 1); // a null pen leaves out the far edges
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kInk);
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const int top = kMargin + static_cast<int>(i) * layout.lineHeight;
        RECT box{kMargin, top, layout.width - kMargin, top + layout.lineHeight};
        DrawTextA(dc, layout.lines[i].data(), static_cast<int>(layout.lines[i].size()), &box,
                  DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
    RECT button = layout.button;
    Outline(dc, button, kButtonEdge);
    DrawTextA(dc, "OK", 2, &button, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    SelectObject(dc, oldBitmap);
    return bitmap;
}

// The window that should have the keyboard back once the box is gone, by its id: the one that
// had it, or the one under the pointer, or else the oldest of the program's windows still open;
// 0 for none. Never the box itself, which the pointer may well be over.
std::uint32_t WindowToRefocus(SDL_Window* hadFocus, std::uint32_t boxId) {
    if (hadFocus != nullptr) return SDL_GetWindowID(hadFocus);
    SDL_Window* underPointer = SDL_GetMouseFocus();
    if (underPointer != nullptr && SDL_GetWindowID(underPointer) != boxId)
        return SDL_GetWindowID(underPointer);
    for (std::uint32_t id = 1; id < boxId; ++id)
        if (SDL_GetWindowFromID(id) != nullptr) return id;
    return 0;
}

bool ClosesTheBox(const SDL_Event& event, std::uint32_t boxId, const RECT& button) {
    switch (event.type) {
    case SDL_QUIT:
        return true;
    case SDL_WINDOWEVENT:
        return event.window.windowID == boxId && event.window.event == SDL_WINDOWEVENT_CLOSE;
    case SDL_KEYDOWN: {
        // A key still held from before the box came (the Esc that quit the game) repeats
        // into it; only a fresh press answers it.
        if (event.key.windowID != boxId || event.key.repeat != 0) return false;
        const SDL_Keycode key = event.key.keysym.sym;
        return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE ||
               key == SDLK_ESCAPE;
    }
    case SDL_MOUSEBUTTONUP:
        return event.button.windowID == boxId && event.button.button == SDL_BUTTON_LEFT &&
               event.button.x >= button.left && event.button.x < button.right &&
               event.button.y >= button.top && event.button.y < button.bottom;
    default:
        return false;
    }
}

} // namespace

MessageBoxLayout LayOutMessageBox(HDC dc, const std::string& text, int screenWidth,
                                  int screenHeight) {
    MessageBoxLayout layout;
    POINT cell{};
    GetTextExtentPoint32A(dc, "Ag", 2, &cell);
    layout.lineHeight = std::max(1, static_cast<int>(cell.y));
    const int widest = std::max(kButtonWidth, screenWidth - kFrameAllowanceX - 2 * kMargin);
    const int tallest = screenHeight - kFrameAllowanceY;
    const std::string codePage = Utf8ToCp1252(text);

    // A box of a comfortable width where the text allows, as wide as the screen where it does
    // not fit otherwise.
    layout.lines = WrapLines(dc, codePage, std::min(kMaxTextWidth, widest));
    if (BoxHeight(layout.lines.size(), layout.lineHeight) > tallest)
        layout.lines = WrapLines(dc, codePage, widest);
    const int fitting = (tallest - BoxHeight(0, layout.lineHeight)) / layout.lineHeight;
    const std::size_t room = static_cast<std::size_t>(std::max(fitting, 3));
    if (layout.lines.size() > room) {
        const std::size_t tail = (room - 1) / 2, head = room - 1 - tail;
        std::vector<std::string> kept(layout.lines.begin(), layout.lines.begin() + head);
        kept.emplace_back(kEllipsis);
        kept.insert(kept.end(), layout.lines.end() - tail, layout.lines.end());
        layout.lines = std::move(kept);
    }

    int textWidth = 0;
    for (const std::string& line : layout.lines)
        textWidth = std::max(textWidth, TextWidth(dc, line));
    layout.width = std::max(textWidth, kButtonWidth) + 2 * kMargin;
    layout.height = BoxHeight(layout.lines.size(), layout.lineHeight);
    layout.button = RECT{(layout.width - kButtonWidth) / 2, layout.height - kMargin - kButtonHeight,
                         (layout.width + kButtonWidth) / 2, layout.height - kMargin};
    return layout;
}

bool ShowMessageBoxWindow(const std::string& text, const std::string& caption) {
    try {
        EnsureVideo();
    } catch (const RuntimeError&) {
        return false;
    }
    SDL_Rect screen{0, 0, 800, 600};
    if (SDL_GetDisplayUsableBounds(0, &screen) != 0) SDL_GetDisplayBounds(0, &screen);

    const DcPtr dc(CreateCompatibleDC(nullptr));
    LOGFONTA logFont{};
    logFont.lfHeight = -15;
    logFont.lfWeight = FW_NORMAL;
    std::strcpy(logFont.lfFaceName, "Sans");
    const GdiPtr<Font> font(CreateFontIndirectA(&logFont));
    HGDIOBJ oldFont = SelectObject(dc.get(), static_cast<HGDIOBJ>(font.get()));
    const MessageBoxLayout layout = LayOutMessageBox(dc.get(), text, screen.w, screen.h);
    const GdiPtr<Bitmap> bitmap = DrawBox(dc.get(), layout);
    SelectObject(dc.get(), oldFont);
    if (!bitmap) return false;

    SDL_Window* hadFocus = SDL_GetKeyboardFocus();
    std::unique_ptr<Window> window;
    try {
        window = std::make_unique<Window>(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          layout.width, layout.height, Window::Style::Dialog);
    } catch (const RuntimeError&) {
        return false;
    }
    const std::uint32_t boxId = window->Id();
    window->Present(*bitmap, 0, 0);
    bool focused = false;
    Uint32 presented = SDL_GetTicks();
    for (;;) {
        // Mended: Boxes closed in a row. The box looks for its events every 10 ms rather than
        // waiting for them: the windowing library's wait is woken by an event sent to the newest
        // window over a second connection to the X server, which may take it after the box is
        // destroyed, and the error that came back ("BadWindow") ended the program at the next
        // box.
        SDL_Event event;
        if (SDL_PollEvent(&event) == 0) {
            SDL_Delay(10);
            if (SDL_GetTicks() - presented >= 100) {
                window->Present(*bitmap, 0, 0); // uncovered parts come back without an event
                presented = SDL_GetTicks();
            }
            continue;
        }
        if (ClosesTheBox(event, boxId, layout.button)) break;
        if (event.type == SDL_WINDOWEVENT && event.window.windowID == boxId) {
            // Chosen: The box takes the keyboard as soon as it is on the screen, so that Enter
            // answers it even where no window manager gives it the focus.
            if (!focused && (event.window.event == SDL_WINDOWEVENT_SHOWN ||
                             event.window.event == SDL_WINDOWEVENT_EXPOSED)) {
                focused = window->TakeFocus();
            }
            window->Present(*bitmap, 0, 0);
        }
    }
    // Mended: Boxes closed in a row. The window to refocus is found again by its id once the
    // box is gone; the window under the pointer was often the box itself, raised after its end.
    const std::uint32_t refocusId = WindowToRefocus(hadFocus, boxId);
    window.reset();
    if (SDL_Window* refocus = refocusId != 0 ? SDL_GetWindowFromID(refocusId) : nullptr) {
        SDL_RaiseWindow(refocus);
        SDL_SetWindowInputFocus(refocus);
    }
    return true;
}

} // namespace platform
