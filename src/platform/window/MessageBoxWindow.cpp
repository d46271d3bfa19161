#include "platform/window/MessageBoxWindow.h"
#include "platform/gdi/GdiOwner.h"

#include "platform/gdi/Gdi.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/text/Text.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace {

constexpr int kMargin = 16;
constexpr int kMaxTextWidth = 560;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 28;
constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kButtonEdge = RGB(112, 112, 112);

int TextWidth(HDC dc, const std::string& text) {
    POINT size{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.x;
}

// Breaks the text into lines no wider than the limit: at spaces where it can, inside a word
// (a long path) where it must. Line ends in the text are kept.
std::vector<std::string> WrapLines(HDC dc, const std::string& text, int limit) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string rest = text.substr(start, end - start);
        while (!rest.empty() && rest.back() == '\r') rest.pop_back();
        do {
            std::size_t fit = rest.size();
            while (fit > 1 && TextWidth(dc, rest.substr(0, fit)) > limit) {
                const std::size_t space = rest.rfind(' ', fit - 1);
                fit = space != std::string::npos && space > 0 ? space : fit - 1;
            }
            lines.push_back(rest.substr(0, fit));
            rest.erase(0, fit);
            if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
        } while (!rest.empty());
        start = end + 1;
    }
    return lines;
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

} // namespace

bool ShowMessageBoxWindow(const std::string& text, const std::string& caption) {
    try {
        EnsureVideo();
    } catch (const RuntimeError&) {
        return false;
    }
    const DcPtr dc(CreateCompatibleDC(nullptr));
    LOGFONTA logFont{};
    logFont.lfHeight = -15;
    logFont.lfWeight = FW_NORMAL;
    std::strcpy(logFont.lfFaceName, "Sans");
    const GdiPtr<Font> font(CreateFontIndirectA(&logFont));
    HGDIOBJ oldFont = SelectObject(dc.get(), static_cast<HGDIOBJ>(font.get()));

    // Texts of the game are UTF-8 where they carry a file name; the box draws in the code page.
    const std::vector<std::string> lines = WrapLines(dc.get(), Utf8ToCp1252(text), kMaxTextWidth);
    POINT cell{};
    GetTextExtentPoint32A(dc.get(), "Ag", 2, &cell);
    int textWidth = 0;
    for (const std::string& line : lines)
        textWidth = std::max(textWidth, TextWidth(dc.get(), line));
    const int width = std::max(textWidth, kButtonWidth) + 2 * kMargin;
    const int textHeight = static_cast<int>(lines.size()) * cell.y;
    const int height = kMargin + textHeight + kMargin + kButtonHeight + kMargin;

    const GdiPtr<Bitmap> bitmap(CreateBitmap(width, height, 1, 32, nullptr));
    if (!bitmap) {
        SelectObject(dc.get(), oldFont);
        return false;
    }
    HGDIOBJ oldBitmap = SelectObject(dc.get(), bitmap.get());
    const GdiPtr<Brush> face(CreateSolidBrush(kFace));
    HGDIOBJ oldBrush = SelectObject(dc.get(), static_cast<HGDIOBJ>(face.get()));
    HGDIOBJ oldPen = SelectObject(dc.get(), GetStockObject(NULL_PEN));
    Rectangle(dc.get(), 0, 0, width + 1, height + 1); // a null pen leaves out the far edges
    SelectObject(dc.get(), oldPen);
    SelectObject(dc.get(), oldBrush);
    SetBkMode(dc.get(), TRANSPARENT);
    SetTextColor(dc.get(), kInk);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        RECT box{kMargin, kMargin + static_cast<int>(i) * cell.y, width - kMargin,
                 kMargin + static_cast<int>(i + 1) * cell.y};
        DrawTextA(dc.get(), lines[i].data(), static_cast<int>(lines[i].size()), &box,
                  DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
    RECT button{(width - kButtonWidth) / 2, height - kMargin - kButtonHeight,
                (width + kButtonWidth) / 2, height - kMargin};
    Outline(dc.get(), button, kButtonEdge);
    DrawTextA(dc.get(), "OK", 2, &button, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    SelectObject(dc.get(), oldFont);
    SelectObject(dc.get(), oldBitmap);

    std::unique_ptr<Window> window;
    try {
        window = std::make_unique<Window>(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, Window::Style::Dialog);
    } catch (const RuntimeError&) {
        return false;
    }
    window->Present(*bitmap, 0, 0);
    for (;;) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100) == 0) {
            window->Present(*bitmap, 0, 0); // uncovered parts come back without an event
            continue;
        }
        if (event.type == SDL_QUIT) break;
        if (event.type == SDL_WINDOWEVENT && event.window.windowID == window->Id()) {
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) break;
            window->Present(*bitmap, 0, 0);
        }
        if (event.type == SDL_KEYDOWN && event.key.windowID == window->Id()) {
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE ||
                key == SDLK_ESCAPE)
                break;
        }
        if (event.type == SDL_MOUSEBUTTONUP && event.button.windowID == window->Id() &&
            event.button.button == SDL_BUTTON_LEFT && event.button.x >= button.left &&
            event.button.x < button.right && event.button.y >= button.top &&
            event.button.y < button.bottom)
            break;
    }
    return true;
}

} // namespace platform
