// Draws the game's own pictures - the title and message panels, the scenery and the starting
// monsters - with the GDI stand-in and writes them as GIFs:
//
//     make_content <content-dir>
//
// writes <content-dir>/images/*.gif and <content-dir>/Monsters/*.gif. Every colour is chosen,
// never blended by accident: the game sorts a monster's pixels into grip, flesh, body, weak
// spots and burning red by exact colour, so each monster's colours are checked against those
// rules before anything is written.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/pictures/GifWriter.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace platform;

constexpr COLORREF kSeeThrough = RGB(0, 0, 0);
constexpr COLORREF kWeakSpot = RGB(255, 255, 255);

[[noreturn]] void Fail(const std::string& text) {
    throw std::runtime_error(text);
}

// --- Drawing ---------------------------------------------------------------------------------

struct DeleteGdi {
    void operator()(GdiObject* object) const { DeleteObject(object); }
};
template <class T> using GdiPtr = std::unique_ptr<T, DeleteGdi>;

struct DeleteDc {
    void operator()(DeviceContext* dc) const { DeleteDC(dc); }
};

// Puts an object into a context for one drawing call and takes it out again, so that the
// object can be deleted afterwards.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~Selection() { SelectObject(dc_, old_); }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

GdiPtr<Font> BoldArial(int pixelHeight) {
    LOGFONTA logFont;
    logFont.lfHeight = -pixelHeight;
    logFont.lfWeight = FW_BOLD;
    std::strncpy(logFont.lfFaceName, "Arial", sizeof logFont.lfFaceName - 1);
    return GdiPtr<Font>(CreateFontIndirectA(&logFont));
}

// One piece of a line of text in its own colour.
struct Span {
    std::string text;
    COLORREF colour;
};

struct TextLook {
    int height;
    COLORREF colour;
    std::optional<COLORREF> shadow;
    int shadowOffset = 2;
};

// A colour bitmap in a memory context, black (see-through) to start with.
class Canvas {
public:
    Canvas(int width, int height)
        : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateBitmap(width, height, 1, 32, nullptr)) {
        if (!dc_ || !bitmap_)
            Fail("cannot make a " + std::to_string(width) + " x " + std::to_string(height) +
                 " canvas");
        selection_.emplace(dc_.get(), bitmap_.get());
    }

    int Width() const { return bitmap_->width; }
    int Height() const { return bitmap_->height; }
    const Bitmap& Pixels() const { return *bitmap_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }

    COLORREF At(int x, int y) const { return FromPixel(bitmap_->ColourRow(y)[x]); }
    void Dot(int x, int y, COLORREF colour) {
        if (Inside(x, y)) SetPixelV(dc_.get(), x, y, colour);
    }

    // Boxes and ovals cover [left, right) x [top, bottom), outline included; polygons and
    // lines run through the pixels at their points.
    void Box(int left, int top, int right, int bottom, COLORREF fill) {
        Draw(fill, fill, [&](HDC dc) { Rectangle(dc, left, top, right, bottom); });
    }
    void Oval(int left, int top, int right, int bottom, COLORREF fill) {
        Oval(left, top, right, bottom, fill, fill);
    }
    void Oval(int left, int top, int right, int bottom, COLORREF fill, COLORREF outline) {
        Draw(fill, outline, [&](HDC dc) { Ellipse(dc, left, top, right, bottom); });
    }
    void Shape(const std::vector<POINT>& points, COLORREF fill) { Shape(points, fill, fill); }
    void Shape(const std::vector<POINT>& points, COLORREF fill, COLORREF outline) {
        Draw(fill, outline,
             [&](HDC dc) { Polygon(dc, points.data(), static_cast<int>(points.size())); });
    }
    // A line through the points, end point included.
    void Line(const std::vector<POINT>& points, COLORREF colour, int width = 1) {
        const GdiPtr<Pen> pen(CreatePen(PS_SOLID, width, colour));
        const Selection usePen(dc_.get(), pen.get());
        MoveToEx(dc_.get(), points.front().x, points.front().y, nullptr);
        for (std::size_t i = 1; i < points.size(); ++i) LineTo(dc_.get(), points[i].x, points[i].y);
        if (width == 1) Dot(points.back().x, points.back().y, colour);
    }

    int TextWidth(const std::string& text, int height) {
        const GdiPtr<Font> font = BoldArial(height);
        const Selection useFont(dc_.get(), font.get());
        POINT size;
        GetTextExtentPoint32A(dc_.get(), text.c_str(), static_cast<int>(text.size()), &size);
        return size.x;
    }

    // Text in bold Arial. The font's soft edges are cut to four shades between what lies
    // beneath and the text colour, which keeps the edges smooth at 1:1 and the palette small;
    // the shadow is hard-edged.
    void Text(const std::string& text, RECT box, const TextLook& look, unsigned format) {
        Canvas coverage(Width(), Height());
        {
            const GdiPtr<Font> font = BoldArial(look.height);
            const Selection useFont(coverage.dc_.get(), font.get());
            SetBkMode(coverage.dc_.get(), TRANSPARENT);
            SetTextColor(coverage.dc_.get(), RGB(255, 255, 255));
            DrawTextA(coverage.dc_.get(), text.c_str(), static_cast<int>(text.size()), &box,
                      format | DT_NOCLIP);
        }
        constexpr int kSteps = 4;
        if (look.shadow) {
            const int d = look.shadowOffset;
            for (int y = 0; y < Height(); ++y)
                for (int x = 0; x < Width(); ++x)
                    if (coverage.Inside(x - d, y - d) && (coverage.At(x - d, y - d) & 0xFF) >= 100)
                        Dot(x, y, *look.shadow);
        }
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x) {
                const int step = ((coverage.At(x, y) & 0xFF) * kSteps + 127) / 255;
                if (step > 0) Dot(x, y, Mix(At(x, y), look.colour, step, kSteps));
            }
    }

    // A line of differently coloured spans; `x` is its left edge, or its centre when centred.
    void Spans(const std::vector<Span>& spans, int x, int top, int height, bool centred) {
        if (centred) {
            int width = 0;
            for (const Span& span : spans) width += TextWidth(span.text, height);
            x -= width / 2;
        }
        for (const Span& span : spans) {
            const RECT box{x, top, x + 1000, top + height * 2};
            Text(span.text, box, TextLook{height, span.colour, {}},
                 DT_LEFT | DT_TOP | DT_SINGLELINE);
            x += TextWidth(span.text, height);
        }
    }

    static COLORREF Mix(COLORREF under, COLORREF over, int step, int steps) {
        const auto channel = [&](int shift) {
            const int a = static_cast<int>((under >> shift) & 0xFF);
            const int b = static_cast<int>((over >> shift) & 0xFF);
            return (a * (steps - step) + b * step + steps / 2) / steps;
        };
        return RGB(channel(0), channel(8), channel(16));
    }

private:
    template <class DrawCall> void Draw(COLORREF fill, COLORREF outline, DrawCall draw) {
        const GdiPtr<Pen> pen(CreatePen(PS_SOLID, 1, outline));
        const GdiPtr<Brush> brush(CreateSolidBrush(fill));
        const Selection usePen(dc_.get(), pen.get());
        const Selection useBrush(dc_.get(), brush.get());
        draw(dc_.get());
    }

    std::unique_ptr<DeviceContext, DeleteDc> dc_;
    GdiPtr<Bitmap> bitmap_;
    std::optional<Selection> selection_; // dropped first, so the bitmap can be deleted
};

// A shape given as a list of points, mirrored so that left and right limbs come from one
// description: column x becomes column `sum` - x.
std::vector<POINT> Mirrored(std::vector<POINT> points, int sum) {
    for (POINT& p : points) p.x = sum - p.x;
    return points;
}

// A small deterministic generator, so that every run draws the same moss.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state_(seed) {}
    int Below(int n) {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(n));
    }

private:
    std::uint32_t state_;
};

void Save(const Canvas& canvas, const std::filesystem::path& path) {
    SaveGif(canvas.Pixels(), path.string());
    std::printf("wrote %s (%d x %d)\n", path.string().c_str(), canvas.Width(), canvas.Height());
}

// --- Message panels (shown 1:1) --------------------------------------------------------------

constexpr int kPanelWidth = 600;
constexpr int kPanelHeight = 175;

constexpr COLORREF kPanelFill = RGB(22, 28, 46);
constexpr COLORREF kPanelShadow = RGB(8, 10, 18);
constexpr COLORREF kGold = RGB(246, 206, 92);
constexpr COLORREF kGoldDark = RGB(150, 112, 40);
constexpr COLORREF kPale = RGB(214, 222, 236);
constexpr COLORREF kDim = RGB(150, 160, 182);
constexpr COLORREF kGripGreen = RGB(148, 190, 57);
constexpr COLORREF kLeafDark = RGB(84, 124, 46);
constexpr COLORREF kBurnRed = RGB(236, 60, 52);

void RoundedBox(Canvas& canvas, int left, int top, int right, int bottom, int radius,
                COLORREF fill) {
    const int d = 2 * radius;
    canvas.Box(left + radius, top, right - radius, bottom, fill);
    canvas.Box(left, top + radius, right, bottom - radius, fill);
    canvas.Oval(left, top, left + d, top + d, fill);
    canvas.Oval(right - d, top, right, top + d, fill);
    canvas.Oval(left, bottom - d, left + d, bottom, fill);
    canvas.Oval(right - d, bottom - d, right, bottom, fill);
}

// A dark rounded panel with a double border in the accent colour; the corners stay
// see-through.
void Panel(Canvas& canvas, COLORREF accent, COLORREF accentDark) {
    RoundedBox(canvas, 2, 2, kPanelWidth - 2, kPanelHeight - 2, 18, accentDark);
    RoundedBox(canvas, 4, 4, kPanelWidth - 4, kPanelHeight - 4, 16, accent);
    RoundedBox(canvas, 7, 7, kPanelWidth - 7, kPanelHeight - 7, 13, kPanelFill);
    RoundedBox(canvas, 11, 11, kPanelWidth - 11, kPanelHeight - 11, 9, accentDark);
    RoundedBox(canvas, 12, 12, kPanelWidth - 12, kPanelHeight - 12, 8, kPanelFill);
}

RECT Row(int top, int bottom) {
    return RECT{14, top, kPanelWidth - 14, bottom};
}

// A fern frond along a curve from its base through `bend` to its tip, with leaflets on both
// sides that shorten towards the tip and lean towards it, ending in a small curl.
void Frond(Canvas& canvas, POINT base, POINT bend, POINT tip, int leafLength) {
    constexpr int kSteps = 40;
    const auto at = [&](double t) {
        const double u = 1 - t;
        return std::array<double, 2>{u * u * base.x + 2 * u * t * bend.x + t * t * tip.x,
                                     u * u * base.y + 2 * u * t * bend.y + t * t * tip.y};
    };
    const auto point = [](double x, double y) {
        return POINT{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    };
    std::vector<POINT> stem;
    for (int i = 0; i <= kSteps; ++i) {
        const auto [x, y] = at(static_cast<double>(i) / kSteps);
        stem.push_back(point(x, y));
    }
    for (int i = 4; i < kSteps - 2; i += 2) {
        const double t = static_cast<double>(i) / kSteps;
        const auto [x, y] = at(t);
        const auto [nx, ny] = at(t + 0.01);
        const double length = std::hypot(nx - x, ny - y);
        const double tx = (nx - x) / length, ty = (ny - y) / length; // along the stem
        const double leaf = leafLength * (1.1 - t) + 2;
        for (const int side : {-1, 1}) {
            // Across the stem, leaning a little towards the tip.
            const double dx = -ty * side + tx * 0.45, dy = tx * side + ty * 0.45;
            const double width = leaf * 0.16 + 0.6;
            canvas.Shape(
                {point(x, y),
                 point(x + dx * leaf * 0.5 + tx * width, y + dy * leaf * 0.5 + ty * width),
                 point(x + dx * leaf, y + dy * leaf),
                 point(x + dx * leaf * 0.5 - tx * width, y + dy * leaf * 0.5 - ty * width)},
                kGripGreen, kLeafDark);
        }
    }
    canvas.Line(stem, kLeafDark, 2);
    // The curled tip, a fiddlehead.
    const auto [ex, ey] = at(1.0);
    const auto [px, py] = at(0.97);
    const double side = (ex - px) >= 0 ? 1 : -1;
    canvas.Oval(static_cast<int>(ex) - 2, static_cast<int>(ey) - 2, static_cast<int>(ex) + 3,
                static_cast<int>(ey) + 3, kLeafDark);
    canvas.Dot(static_cast<int>(ex + side), static_cast<int>(ey), kGripGreen);
}

// The player as the game shows him: one big pixel, with his sword raised.
void Swordsman(Canvas& canvas, int x, int y) {
    canvas.Line({POINT{x + 3, y + 1}, POINT{x + 8, y - 9}}, RGB(200, 210, 225));
    canvas.Box(x, y, x + 3, y + 6, RGB(120, 200, 255));
}

void TitlePicture(const std::filesystem::path& folder) {
    Canvas canvas(kPanelWidth, kPanelHeight);
    Panel(canvas, kGold, kGoldDark);
    Frond(canvas, POINT{62, 166}, POINT{18, 96}, POINT{50, 28}, 22);
    Frond(canvas, POINT{538, 166}, POINT{582, 96}, POINT{550, 28}, 22);
    canvas.Text("QUILLFERN", Row(20, 120), TextLook{76, kGold, kPanelShadow, 4},
                DT_CENTER | DT_TOP | DT_SINGLELINE);
    canvas.Text("a swordsman the size of a pixel", Row(116, 150), TextLook{22, kPale, kPanelShadow},
                DT_CENTER | DT_TOP | DT_SINGLELINE);
    const int subtitleWidth = canvas.TextWidth("a swordsman the size of a pixel", 22);
    Swordsman(canvas, (kPanelWidth + subtitleWidth) / 2 + 10, 128);
    Save(canvas, folder / "Title_1Title.gif");
}

void InstructionsPicture(const std::filesystem::path& folder) {
    Canvas canvas(kPanelWidth, kPanelHeight);
    Panel(canvas, RGB(110, 190, 200), RGB(44, 92, 104));
    canvas.Text("How to play", Row(16, 44), TextLook{24, kGold, kPanelShadow},
                DT_CENTER | DT_TOP | DT_SINGLELINE);
    struct Control {
        const char* keys;
        std::vector<Span> action;
    };
    const std::vector<Control> controls = {
        {"Arrows", {{"walk, climb and look around", kPale}}},
        {"Space or C", {{"jump", kPale}}},
        {"Hold X", {{"cling to grip (", kPale}, {"green", kGripGreen}, {")", kPale}}},
        {"Hold Z", {{"charge the sword, release to strike", kPale}}},
        {"Aim",
         {{"strike the ", kPale},
          {"white", RGB(255, 255, 255)},
          {" weak spots - ", kPale},
          {"red", kBurnRed},
          {" burns!", kPale}}},
        {"Esc", {{"quit", kPale}}},
    };
    constexpr int kColumn = 200; // keys end here, actions start after a gap
    constexpr int kSize = 17;
    int top = 50;
    for (const Control& control : controls) {
        canvas.Text(control.keys, RECT{20, top, kColumn, top + 22}, TextLook{kSize, kGold, {}},
                    DT_RIGHT | DT_TOP | DT_SINGLELINE);
        canvas.Spans(control.action, kColumn + 16, top, kSize, false);
        top += 19;
    }
    Save(canvas, folder / "Title_2Instructions.gif");
}

void CreditsPicture(const std::filesystem::path& folder) {
    Canvas canvas(kPanelWidth, kPanelHeight);
    Panel(canvas, RGB(150, 130, 220), RGB(70, 58, 120));
    canvas.Text("Quillfern", Row(18, 72), TextLook{46, kGold, kPanelShadow, 3},
                DT_CENTER | DT_TOP | DT_SINGLELINE);
    canvas.Text("Linux port", Row(74, 102), TextLook{22, kPale, kPanelShadow},
                DT_CENTER | DT_TOP | DT_SINGLELINE);
    canvas.Spans({{"Monsters live in the ", kDim},
                  {"Monsters", kGripGreen},
                  {" folder: add your own pictures", kDim}},
                 kPanelWidth / 2, 120, 18, true);
    Save(canvas, folder / "Title_3Credits.gif");
}

void ReadmePicture(const std::filesystem::path& folder) {
    Canvas canvas(kPanelWidth, kPanelHeight);
    Panel(canvas, kGripGreen, kLeafDark);
    canvas.Text("Every monster in the Monsters folder has been defeated.", Row(24, 52),
                TextLook{19, kGold, kPanelShadow}, DT_CENTER | DT_TOP | DT_SINGLELINE);
    canvas.Text("Add new monster pictures to the Monsters folder,\nor delete History.ini to "
                "start again.",
                Row(62, 112), TextLook{18, kPale, {}}, DT_CENTER | DT_TOP);
    canvas.Text("Esc quits", Row(128, 152), TextLook{17, kDim, {}},
                DT_CENTER | DT_TOP | DT_SINGLELINE);
    Save(canvas, folder / "Text_Readme.gif");
}

void SuccessPicture(const std::filesystem::path& folder) {
    Canvas canvas(kPanelWidth, kPanelHeight);
    Panel(canvas, kGold, kGoldDark);
    Frond(canvas, POINT{70, 166}, POINT{26, 110}, POINT{58, 40}, 20);
    Frond(canvas, POINT{530, 166}, POINT{574, 110}, POINT{542, 40}, 20);
    canvas.Text("Victory!", Row(16, 80), TextLook{56, kGold, kPanelShadow, 3},
                DT_CENTER | DT_TOP | DT_SINGLELINE);
    canvas.Text("Every monster is defeated.", Row(86, 116), TextLook{24, kPale, kPanelShadow},
                DT_CENTER | DT_TOP | DT_SINGLELINE);
    canvas.Text("Esc quits", Row(130, 154), TextLook{17, kDim, {}},
                DT_CENTER | DT_TOP | DT_SINGLELINE);
    Save(canvas, folder / "Text_Success.gif");
}

void DeathPicture(const std::filesystem::path& folder) {
    Canvas canvas(kPanelWidth, kPanelHeight);
    Panel(canvas, RGB(210, 70, 60), RGB(110, 30, 28));
    canvas.Text("You have died.", Row(26, 90), TextLook{50, kBurnRed, kPanelShadow, 3},
                DT_CENTER | DT_TOP | DT_SINGLELINE);
    canvas.Text("Arrows look around; Esc quits", Row(108, 136), TextLook{20, kPale, {}},
                DT_CENTER | DT_TOP | DT_SINGLELINE);
    Save(canvas, folder / "Text_Death.gif");
}

// --- Scenery (each pixel shown as a 3 x 6 block) ------------------------------------------

// Rounded puffs; on screen a picture pixel is twice as tall as wide, so a round puff is an
// oval twice as wide as tall here.
struct Puff {
    int x, y, w, h;
};

void CloudPicture(const std::filesystem::path& path, int width, int height,
                  const std::vector<Puff>& puffs) {
    constexpr COLORREF kShade = RGB(214, 218, 230);
    constexpr COLORREF kBody = RGB(235, 235, 240);
    constexpr COLORREF kLight = RGB(250, 250, 252);
    Canvas canvas(width, height);
    for (const Puff& p : puffs) canvas.Oval(p.x, p.y, p.x + p.w, p.y + p.h, kShade);
    for (const Puff& p : puffs) canvas.Oval(p.x, p.y, p.x + p.w, p.y + p.h - 2, kBody);
    for (const Puff& p : puffs)
        canvas.Oval(p.x + p.w / 6, p.y, p.x + p.w * 2 / 3, p.y + p.h / 2, kLight);
    // A flat underside, as clouds have.
    for (int x = 0; x < width; ++x)
        if (canvas.At(x, height - 1) != kSeeThrough) canvas.Dot(x, height - 1, kShade);
    Save(canvas, path);
}

// Topmost drawn row of each column, or the height when the column is empty.
std::vector<int> Tops(const Canvas& canvas) {
    std::vector<int> tops(static_cast<std::size_t>(canvas.Width()), canvas.Height());
    for (int x = 0; x < canvas.Width(); ++x)
        for (int y = 0; y < canvas.Height(); ++y)
            if (canvas.At(x, y) != kSeeThrough) {
                tops[static_cast<std::size_t>(x)] = y;
                break;
            }
    return tops;
}

// A tiled picture's first and last columns sit side by side on screen.
void CheckTiles(const Canvas& canvas, const std::string& name) {
    const std::vector<int> tops = Tops(canvas);
    if (std::abs(tops.front() - tops.back()) > 1)
        Fail(name + ": the left edge starts at row " + std::to_string(tops.front()) +
             ", the right edge at row " + std::to_string(tops.back()));
}

// A rough edge for slopes: the same few bumps wherever a peak stands.
double Jag(double x) {
    return 1.2 * std::sin(x * 0.9) + 0.8 * std::sin(x * 0.37 + 1.0);
}

struct Peak {
    int x;         // the summit's column
    int top;       // the summit's row
    int halfWidth; // from the summit to where the slope reaches the bottom
};

void MountainPicture(const std::filesystem::path& path) {
    constexpr int kWidth = 400;
    constexpr int kHeight = 60;
    constexpr COLORREF kRock = RGB(146, 166, 180);
    constexpr COLORREF kRockShade = RGB(118, 138, 158);
    constexpr COLORREF kSnow = RGB(228, 234, 240);
    constexpr COLORREF kSnowShade = RGB(190, 202, 220);
    constexpr COLORREF kHill = RGB(104, 134, 120);
    constexpr COLORREF kHillShade = RGB(86, 114, 106);
    constexpr COLORREF kTrees = RGB(72, 98, 92);
    Canvas canvas(kWidth, kHeight);

    // Light comes from the left: each summit's right face lies in shade. Every peak is also
    // drawn a picture's width to either side, so the ones cut by an edge continue across it.
    // Taller peaks first, so lower ones stand in front of them.
    std::vector<Peak> peaks = {{24, 12, 70},  {92, 22, 56},  {150, 4, 84},  {228, 16, 62},
                               {292, 8, 78},  {356, 20, 58}, {196, 28, 40}, {60, 30, 40},
                               {330, 30, 44}, {252, 32, 36}};
    std::stable_sort(peaks.begin(), peaks.end(),
                     [](const Peak& a, const Peak& b) { return a.top < b.top; });
    for (const Peak& peak : peaks)
        for (const int shift : {-kWidth, 0, kWidth}) {
            const int px = peak.x + shift;
            const double slope = static_cast<double>(kHeight - peak.top) / peak.halfWidth;
            for (int x = std::max(px - peak.halfWidth, 0);
                 x < std::min(px + peak.halfWidth, kWidth); ++x) {
                const int dx = x - px;
                const double top = peak.top + std::abs(dx) * slope + (dx == 0 ? 0 : Jag(dx));
                const double snowLine = peak.top + 7 + Jag(dx * 1.7) * 1.5;
                for (int y = std::max(static_cast<int>(std::ceil(top)), 0); y < kHeight; ++y) {
                    const bool shaded = dx > (y - peak.top) * 0.3 + Jag(y * 1.3) * 0.8;
                    const bool snow = peak.top < 20 && y < snowLine;
                    canvas.Dot(
                        x, y, snow ? (shaded ? kSnowShade : kSnow) : (shaded ? kRockShade : kRock));
                }
            }
        }
    // Wooded foothills along the foot: low rounded rises topped by a line of tree crowns,
    // lit along the top and darker further down. Every wave and pattern repeats a whole number
    // of times across the width.
    const std::vector<std::array<double, 3>> hills = {{2, 4, 0.3}, {5, 2.5, 1.1}, {9, 1.5, 2.0}};
    constexpr std::array<int, 5> kCrowns = {0, 1, 1, 1, 0};
    for (int x = 0; x < kWidth; ++x) {
        double rise = 0;
        for (const auto& [cycles, height, phase] : hills)
            rise += height * (1 + std::sin(2 * 3.14159265358979 * cycles * x / kWidth + phase));
        const int crown = kCrowns[static_cast<std::size_t>(x % 5)] + (x % 16 < 6 ? 1 : 0);
        const int top = kHeight - 5 - static_cast<int>(rise) - crown;
        for (int y = std::max(top, 0); y < kHeight; ++y) {
            const int depth = y - top;
            COLORREF c = kHill;
            if (depth > 4 || (depth > 2 && (x + y) % 2 == 0)) c = kHillShade;
            if (depth > 3 && (x % 10 == (y / 3 * 3) % 10)) c = kTrees;
            if (y >= kHeight - 2) c = kTrees;
            canvas.Dot(x, y, c);
        }
    }
    CheckTiles(canvas, path.filename().string());
    Save(canvas, path);
}

void BridgePicture(const std::filesystem::path& path) {
    constexpr int kWidth = 300;
    constexpr int kHeight = 25;
    constexpr int kSpan = 75; // one arch and one pier; divides the width so the tiles meet
    constexpr COLORREF kRail = RGB(112, 78, 48);
    constexpr COLORREF kDeck = RGB(150, 108, 66);
    constexpr COLORREF kDeckShade = RGB(96, 68, 44);
    constexpr COLORREF kStone = RGB(168, 140, 106);
    constexpr COLORREF kStoneLight = RGB(188, 160, 124);
    constexpr COLORREF kMortar = RGB(124, 100, 76);
    constexpr COLORREF kArchShade = RGB(84, 64, 48);
    Canvas canvas(kWidth, kHeight);

    // Stone courses in staggered blocks, laid before the arches are cut.
    canvas.Box(0, 7, kWidth, kHeight, kStone);
    for (int y = 7; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int course = (y - 7) / 4;
            if ((y - 7) % 4 == 3 || (x + course * 5) % 10 == 0) canvas.Dot(x, y, kMortar);
        }
    for (int k = 0; k < kWidth / kSpan; ++k) {
        const int left = k * kSpan + 11;
        const int right = left + kSpan - 22;
        canvas.Oval(left - 4, 9, right + 4, 48, kStoneLight, kMortar); // the ring of voussoirs
        canvas.Oval(left, 13, right, 44, kArchShade);                  // the shadowed vault
        canvas.Oval(left, 15, right, 50, kSeeThrough);                 // the opening
    }
    // Pier cutwaters: the piers widen a little where they meet the water.
    for (int k = 0; k <= kWidth / kSpan; ++k) {
        const int x = k * kSpan;
        canvas.Shape({POINT{x - 9, kHeight}, POINT{x - 7, kHeight - 4}, POINT{x + 7, kHeight - 4},
                      POINT{x + 9, kHeight}},
                     kStone, kMortar);
    }
    // The deck, its shadow and the railing with posts every ten pixels.
    canvas.Box(0, 4, kWidth, 7, kDeck);
    canvas.Box(0, 7, kWidth, 8, kDeckShade);
    canvas.Box(0, 1, kWidth, 2, kRail);
    for (int x = 0; x < kWidth; x += 10) canvas.Box(x, 0, x + 2, 4, kRail);
    CheckTiles(canvas, path.filename().string());
    Save(canvas, path);
}

// --- Monsters (each pixel shown as a 3 x 6 block) ------------------------------------------

// What the game makes of a monster's pixel.
enum class Role { SeeThrough, Shade, WeakSpot, Grip, Flesh, Burning, Body };

const char* RoleName(Role role) {
    switch (role) {
    case Role::SeeThrough:
        return "see-through";
    case Role::Shade:
        return "shade (drawn, not solid)";
    case Role::WeakSpot:
        return "weak spot";
    case Role::Grip:
        return "grip";
    case Role::Flesh:
        return "flesh";
    case Role::Burning:
        return "burning red";
    case Role::Body:
        return "body";
    }
    return "?";
}

struct Hsv {
    double h, s, v; // each 0..1
};

Hsv ToHsv(COLORREF c) {
    const double r = (c & 0xFF) / 255.0, g = ((c >> 8) & 0xFF) / 255.0,
                 b = ((c >> 16) & 0xFF) / 255.0;
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    const double range = max - min;
    Hsv hsv{0, max > 0 ? range / max : 0, max};
    if (range > 0) {
        double h = max == r   ? (g - b) / range
                   : max == g ? 2 + (b - r) / range
                              : 4 + (r - g) / range;
        h /= 6;
        hsv.h = h < 0 ? h + 1 : h;
    }
    return hsv;
}

// The rules overlap only for a red of value 0.6 to 0.65, which no paint here uses.
Role Classify(COLORREF c) {
    if (c == kSeeThrough) return Role::SeeThrough;
    if (c == kWeakSpot) return Role::WeakSpot;
    const Hsv hsv = ToHsv(c);
    if (hsv.v < 0.65) return Role::Shade;
    if (hsv.s > 0.6 && hsv.s < 0.8 && hsv.h > 0.204 && hsv.h < 0.234) return Role::Grip;
    if (hsv.s > 0.5 && hsv.h > 0.151 && hsv.h < 0.181) return Role::Flesh;
    if (hsv.s > 0.9 && hsv.h < 0.015) return Role::Burning;
    return Role::Body;
}

struct Paint {
    COLORREF colour;
    Role role;
};

// The colours the monsters are painted with, each with the part it is meant to be.
constexpr Paint kMoss{RGB(148, 190, 57), Role::Grip};
constexpr Paint kMossLight{RGB(172, 214, 72), Role::Grip};
constexpr Paint kMossDark{RGB(128, 170, 50), Role::Grip};
constexpr Paint kFlesh{RGB(214, 210, 70), Role::Flesh};
constexpr Paint kFleshLight{RGB(238, 232, 112), Role::Flesh};
constexpr Paint kFleshDark{RGB(192, 184, 60), Role::Flesh};
constexpr Paint kSpike{RGB(230, 10, 10), Role::Burning};
constexpr Paint kSpikeDark{RGB(184, 6, 6), Role::Burning};
constexpr Paint kWhite{kWeakSpot, Role::WeakSpot};
constexpr Paint kEye{RGB(36, 28, 34), Role::Shade};
constexpr Paint kCrack{RGB(96, 90, 104), Role::Shade};
constexpr Paint kMouth{RGB(70, 30, 36), Role::Shade};
constexpr Paint kGlint{RGB(246, 246, 240), Role::Body};
// Mossback's earthen hide.
constexpr Paint kEarth{RGB(188, 150, 108), Role::Body};
constexpr Paint kEarthDark{RGB(170, 128, 92), Role::Body};
constexpr Paint kBloom{RGB(226, 130, 200), Role::Body};
constexpr Paint kEarthRim{RGB(48, 40, 30), Role::Shade};
// The ogre's stone.
constexpr Paint kStone{RGB(182, 180, 196), Role::Body};
constexpr Paint kStoneLight{RGB(210, 208, 222), Role::Body};
constexpr Paint kStoneDark{RGB(148, 144, 172), Role::Body};
constexpr Paint kEmber{RGB(255, 170, 40), Role::Body};
constexpr Paint kTusk{RGB(236, 230, 206), Role::Body};
constexpr Paint kStoneRim{RGB(40, 38, 50), Role::Shade};
// The ray's hide.
constexpr Paint kHide{RGB(112, 124, 204), Role::Body};
constexpr Paint kHideLight{RGB(146, 158, 226), Role::Body};
constexpr Paint kHideDark{RGB(94, 102, 178), Role::Body};
constexpr Paint kHideRim{RGB(30, 32, 66), Role::Shade};

// A monster being drawn: a canvas that keeps the list of paints used on it.
class Monster {
public:
    Monster(std::string fileName, int width, int height)
        : fileName_(std::move(fileName)), canvas_(width, height) {}

    Canvas& Draw() { return canvas_; }
    const Canvas& Picture() const { return canvas_; }
    const std::string& FileName() const { return fileName_; }

    COLORREF Use(const Paint& paint) {
        paints_[paint.colour] = paint.role;
        return paint.colour;
    }
    const std::map<COLORREF, Role>& Paints() const { return paints_; }

private:
    std::string fileName_;
    Canvas canvas_;
    std::map<COLORREF, Role> paints_;
};

// Replaces the top `depth` pixels of every column in [left, right) that are `under` with
// `coat`: moss growing on whatever faces the sky.
void CoatTop(Canvas& canvas, int left, int right, int depth, COLORREF under, COLORREF coat) {
    const std::vector<int> tops = Tops(canvas);
    for (int x = std::max(left, 0); x < std::min(right, canvas.Width()); ++x)
        for (int y = tops[static_cast<std::size_t>(x)];
             y < std::min(tops[static_cast<std::size_t>(x)] + depth, canvas.Height()); ++y)
            if (canvas.At(x, y) == under) canvas.Dot(x, y, coat);
}

// A white patch `width` x `height` whose top row lies on the top surface at column x.
void WeakSpotOnTop(Canvas& canvas, int x, int width, int height) {
    const std::vector<int> tops = Tops(canvas);
    for (int dx = 0; dx < width; ++dx) {
        const int top = tops[static_cast<std::size_t>(x + dx)];
        for (int y = top; y < top + height; ++y) canvas.Dot(x + dx, y, kWeakSpot);
    }
}

// A white patch `height` rows tall and `depth` deep on the outer side of row y; `fromLeft`
// picks the side.
void WeakSpotOnSide(Canvas& canvas, int y, int height, int depth, bool fromLeft) {
    for (int row = y; row < y + height; ++row) {
        int x = fromLeft ? 0 : canvas.Width() - 1;
        while (canvas.At(x, row) == kSeeThrough) x += fromLeft ? 1 : -1;
        for (int d = 0; d < depth; ++d) canvas.Dot(x + (fromLeft ? d : -d), row, kWeakSpot);
    }
}

// Checks a drawn monster against the game's colour rules: every paint is the part it was
// meant to be, no pixel has a colour that was not chosen, and there are at least three
// separate weak spots, each a few pixels large and open to the air around the monster.
void CheckMonster(const Monster& monster, bool wantsBurning) {
    const std::string& name = monster.FileName();
    for (const auto& [colour, role] : monster.Paints()) {
        const Hsv hsv = ToHsv(colour);
        if (Classify(colour) != role) {
            char text[160];
            std::snprintf(text, sizeof text, "RGB(%u, %u, %u) (H %.3f S %.3f V %.3f) is %s, not %s",
                          colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, hsv.h, hsv.s,
                          hsv.v, RoleName(Classify(colour)), RoleName(role));
            Fail(name + ": " + text);
        }
    }
    const Canvas& canvas = monster.Picture();
    const int w = canvas.Width(), h = canvas.Height();
    std::map<Role, int> counts;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = canvas.At(x, y);
            if (c != kSeeThrough && !monster.Paints().contains(c))
                Fail(name + ": pixel " + std::to_string(x) + ", " + std::to_string(y) +
                     " has a colour no paint gave it");
            ++counts[Classify(c)];
        }
    if (counts[Role::Grip] == 0) Fail(name + ": nothing to cling to");
    if (counts[Role::Flesh] == 0) Fail(name + ": no flesh to cut");
    if ((counts[Role::Burning] > 0) != wantsBurning)
        Fail(name + (wantsBurning ? ": no burning red" : ": burning red where none belongs"));

    // The open air: every not-solid pixel that can be reached from the picture's edges.
    const auto solid = [&](int x, int y) {
        const Role role = Classify(canvas.At(x, y));
        return role != Role::SeeThrough && role != Role::Shade;
    };
    std::vector<char> air(static_cast<std::size_t>(w * h), 0);
    std::vector<POINT> todo;
    const auto reach = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        char& seen = air[static_cast<std::size_t>(y * w + x)];
        if (seen || solid(x, y)) return;
        seen = 1;
        todo.push_back(POINT{x, y});
    };
    for (int x = 0; x < w; ++x) reach(x, 0), reach(x, h - 1);
    for (int y = 0; y < h; ++y) reach(0, y), reach(w - 1, y);
    while (!todo.empty()) {
        const POINT p = todo.back();
        todo.pop_back();
        reach(p.x + 1, p.y), reach(p.x - 1, p.y), reach(p.x, p.y + 1), reach(p.x, p.y - 1);
    }
    const auto open = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h || air[static_cast<std::size_t>(y * w + x)];
    };

    // Weak spots, as groups of touching white pixels.
    std::vector<char> done(static_cast<std::size_t>(w * h), 0);
    int spots = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (canvas.At(x, y) != kWeakSpot || done[static_cast<std::size_t>(y * w + x)]) continue;
            int size = 0;
            bool exposed = false;
            std::vector<POINT> patch{POINT{x, y}};
            done[static_cast<std::size_t>(y * w + x)] = 1;
            while (!patch.empty()) {
                const POINT p = patch.back();
                patch.pop_back();
                ++size;
                exposed = exposed || open(p.x + 1, p.y) || open(p.x - 1, p.y) ||
                          open(p.x, p.y + 1) || open(p.x, p.y - 1);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = p.x + dx, ny = p.y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        char& seen = done[static_cast<std::size_t>(ny * w + nx)];
                        if (!seen && canvas.At(nx, ny) == kWeakSpot) {
                            seen = 1;
                            patch.push_back(POINT{nx, ny});
                        }
                    }
            }
            const std::string where = std::to_string(x) + ", " + std::to_string(y);
            if (size < 3) Fail(name + ": the weak spot at " + where + " is too small to find");
            if (!exposed) Fail(name + ": the weak spot at " + where + " cannot be reached");
            ++spots;
        }
    if (spots < 3)
        Fail(name + ": " + std::to_string(spots) + " weak spots; a monster needs at least three");
}

void SaveMonster(const Monster& monster, const std::filesystem::path& folder, bool wantsBurning) {
    CheckMonster(monster, wantsBurning);
    Save(monster.Picture(), folder / monster.FileName());
}

// A dark rim just outside the monster. It is darker than the game's threshold for solid
// pixels, so it is drawn but never stood on: it sets the monster off from the scenery without
// changing the shape the swordsman climbs.
void Rim(Canvas& canvas, COLORREF rim) {
    std::vector<POINT> edge;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            if (canvas.At(x, y) != kSeeThrough) continue;
            const auto drawn = [&](int nx, int ny) {
                return canvas.Inside(nx, ny) && canvas.At(nx, ny) != kSeeThrough;
            };
            if (drawn(x + 1, y) || drawn(x - 1, y) || drawn(x, y + 1) || drawn(x, y - 1))
                edge.push_back(POINT{x, y});
        }
    for (const POINT& p : edge) canvas.Dot(p.x, p.y, rim);
}

// Row y becomes row `sum` - y.
std::vector<POINT> Flipped(std::vector<POINT> points, int sum) {
    for (POINT& p : points) p.y = sum - p.y;
    return points;
}

// A stationary mound of earth under a low dome of moss, with a soft yellow belly, stubby feet
// and a blunt head raised at the front, to the right.
void Mossback(const std::filesystem::path& folder) {
    Monster monster("01 Mossback 0.gif", 68, 34);
    Canvas& c = monster.Draw();
    const COLORREF moss = monster.Use(kMoss), mossLight = monster.Use(kMossLight),
                   mossDark = monster.Use(kMossDark), earth = monster.Use(kEarth),
                   earthDark = monster.Use(kEarthDark), flesh = monster.Use(kFlesh),
                   fleshLight = monster.Use(kFleshLight), fleshDark = monster.Use(kFleshDark),
                   eye = monster.Use(kEye), glint = monster.Use(kGlint),
                   mouth = monster.Use(kMouth), bloom = monster.Use(kBloom),
                   rim = monster.Use(kEarthRim);
    monster.Use(kWhite);

    // The soft belly, the feet on either side of it and the raised head.
    c.Oval(13, 17, 47, 31, flesh, fleshDark);
    c.Oval(19, 23, 33, 27, fleshLight);
    c.Oval(4, 24, 19, 34, earthDark);
    c.Oval(38, 24, 53, 34, earthDark);
    for (const int toe : {5, 9, 13, 40, 44, 48}) c.Box(toe, 32, toe + 2, 33, earth);
    c.Oval(48, 8, 67, 27, earth);
    c.Oval(50, 18, 66, 28, earthDark);
    c.Box(58, 12, 61, 14, eye);
    c.Dot(58, 12, glint);
    c.Line({POINT{57, 23}, POINT{61, 24}, POINT{65, 22}}, mouth);
    c.Dot(65, 16, mouth);
    // The dome: the top of an ellipse over a fringe of moss hanging from its lower edge, lit
    // along its crown and darker towards the fringe.
    constexpr double kCentreX = 31, kHalfWidth = 29.5, kCentreY = 25, kHalfHeight = 24;
    constexpr std::array<int, 6> kFringe = {0, 1, 2, 2, 1, 0};
    for (int x = 2; x < 61; ++x) {
        const double across = (x + 0.5 - kCentreX) / kHalfWidth;
        if (std::abs(across) >= 1) continue;
        const int top =
            static_cast<int>(std::lround(kCentreY - kHalfHeight * std::sqrt(1 - across * across)));
        const int bottom = 20 + kFringe[static_cast<std::size_t>(x % 6)];
        for (int y = top; y <= std::max(bottom, top); ++y) {
            COLORREF colour = moss;
            if (y >= bottom - 1) colour = mossDark;
            if (y <= top + 1 && x < 44) colour = mossLight;
            c.Dot(x, y, colour);
        }
    }
    // At the back the moss hangs to the ground, so the mound can be climbed from there.
    c.Shape({POINT{2, 14}, POINT{9, 19}, POINT{9, 28}, POINT{7, 34}, POINT{1, 34}, POINT{1, 22}},
            moss);
    c.Line({POINT{4, 22}, POINT{4, 32}}, mossDark);
    c.Line({POINT{7, 21}, POINT{6, 29}}, mossDark);
    Dice dice(7);
    for (int i = 0; i < 36; ++i) {
        const int x = 6 + dice.Below(50), y = 4 + dice.Below(14);
        if (c.At(x, y) == moss) c.Dot(x, y, dice.Below(2) == 0 ? mossDark : mossLight);
    }
    WeakSpotOnTop(c, 21, 4, 2);
    WeakSpotOnSide(c, 12, 2, 2, true);
    WeakSpotOnTop(c, 56, 3, 2);
    // Tufts of grass and a few blooms along the top, away from the weak spots.
    const std::vector<int> tops = Tops(c);
    for (const int x : {9, 13, 17, 28, 32, 37, 41, 46, 50}) {
        const int top = tops[static_cast<std::size_t>(x)];
        c.Dot(x, top - 1, mossLight);
    }
    for (const int x : {15, 35, 48}) c.Dot(x, Tops(c)[static_cast<std::size_t>(x)] - 1, bloom);
    Rim(c, rim);
    SaveMonster(monster, folder, false);
}

// A hunched ogre of grey stone, leaning on its fists, with moss grown over its arms and shins,
// a yellow paunch where the stone has cracked away, burning red spines along its skull and
// ember eyes.
void StoneOgre(const std::filesystem::path& folder) {
    Monster monster("02 Stone_Ogre 5-10-20.gif", 70, 90);
    Canvas& c = monster.Draw();
    const COLORREF stone = monster.Use(kStone), light = monster.Use(kStoneLight),
                   dark = monster.Use(kStoneDark), moss = monster.Use(kMoss),
                   mossLight = monster.Use(kMossLight), mossDark = monster.Use(kMossDark),
                   flesh = monster.Use(kFlesh), fleshLight = monster.Use(kFleshLight),
                   fleshDark = monster.Use(kFleshDark), spike = monster.Use(kSpike),
                   spikeDark = monster.Use(kSpikeDark), eye = monster.Use(kEye),
                   ember = monster.Use(kEmber), tusk = monster.Use(kTusk),
                   crack = monster.Use(kCrack), mouth = monster.Use(kMouth),
                   rim = monster.Use(kStoneRim);
    monster.Use(kWhite);
    // The body is mirrored about the line between columns 34 and 35. Polygons and lines pass
    // through the centres of their corner pixels, boxes and ovals end before their right edge.
    constexpr int kMirrorPixel = 69;

    // Spines first, so the skull covers their roots; their right faces are in shade.
    const std::array<std::array<int, 2>, 5> spines = {
        {{26, 5}, {30, 1}, {35, 0}, {40, 1}, {44, 5}}};
    for (const auto& [x, tip] : spines) {
        c.Shape({POINT{x - 3, 12}, POINT{x, tip}, POINT{x + 4, 12}}, spike);
        c.Shape({POINT{x + 1, tip + 2}, POINT{x + 4, 12}, POINT{x + 1, 12}}, spikeDark);
    }
    const auto side = [&](bool right, std::vector<POINT> points) {
        return right ? Mirrored(std::move(points), kMirrorPixel) : points;
    };
    // Short legs, each a thigh and shin in one with a knee plate and a broad foot, and moss
    // up the outer shin.
    for (const bool right : {false, true}) {
        c.Shape(side(right, {{19, 54}, {32, 54}, {31, 70}, {30, 83}, {21, 83}, {19, 68}}), stone,
                dark);
        c.Oval(right ? 40 : 20, 64, right ? 50 : 30, 72, light, dark);
        c.Shape(side(right, {{17, 89}, {19, 82}, {24, 80}, {32, 81}, {34, 89}}), stone, dark);
        for (const int toe : {20, 24, 28}) {
            const int x = right ? kMirrorPixel - toe - 2 : toe;
            c.Box(x, 86, x + 3, 88, light);
        }
        c.Shape(side(right, {{19, 60}, {21, 58}, {23, 70}, {22, 82}, {20, 82}, {19, 72}}), moss);
        c.Shape(side(right, {{17, 89}, {19, 84}, {22, 83}, {22, 89}}), moss);
        c.Line(side(right, {{20, 74}, {21, 79}}), mossLight);
    }
    // Torso and the shoulders over it.
    c.Oval(10, 16, 60, 62, stone, dark);
    c.Oval(4, 16, 27, 32, light, dark);
    c.Oval(43, 16, 66, 32, light, dark);
    // The cracked-open paunch.
    c.Oval(22, 36, 48, 60, flesh, fleshDark);
    c.Oval(26, 39, 37, 46, fleshLight);
    c.Line({POINT{34, 54}, POINT{36, 54}}, fleshDark);
    c.Line({POINT{21, 40}, POINT{24, 35}, POINT{28, 37}}, crack);
    c.Line({POINT{49, 40}, POINT{46, 35}, POINT{42, 37}}, crack);
    c.Line({POINT{16, 30}, POINT{20, 34}}, crack);
    c.Line({POINT{54, 30}, POINT{50, 34}}, crack);
    // Long arms reach down to fists on the ground, as an ape's; moss grows up their outer
    // sides from the knuckles to the shoulders, so they are the way up.
    for (const bool right : {false, true}) {
        c.Shape(side(right, {{5, 22}, {16, 22}, {17, 42}, {14, 46}, {5, 46}, {3, 36}}), dark);
        c.Shape(side(right, {{2, 44}, {13, 44}, {13, 60}, {12, 76}, {3, 76}, {1, 60}}), dark);
        c.Line(side(right, {{15, 26}, {16, 40}}), stone);
        c.Line(side(right, {{12, 48}, {12, 70}}), stone);
        c.Oval(right ? 54 : 1, 74, right ? 69 : 16, 90, dark);
        for (const int knuckle : {8, 11})
            c.Line(side(right, {{knuckle, 84}, {knuckle, 88}}), crack);
        c.Shape(side(right, {{3, 26},
                             {6, 21},
                             {8, 22},
                             {8, 44},
                             {6, 62},
                             {5, 76},
                             {5, 89},
                             {1, 89},
                             {1, 76},
                             {2, 62},
                             {2, 48}}),
                moss);
        c.Line(side(right, {{4, 30}, {6, 38}}), mossDark);
        c.Line(side(right, {{3, 50}, {4, 58}}), mossLight);
        c.Line(side(right, {{3, 66}, {3, 72}}), mossDark);
    }
    // The head: a heavy brow over ember eyes, a wide jaw with tusks.
    c.Oval(23, 5, 47, 22, stone, dark);
    c.Oval(24, 12, 46, 24, light, dark);
    c.Box(25, 11, 45, 13, dark);
    c.Oval(27, 12, 32, 15, eye);
    c.Oval(38, 12, 43, 15, eye);
    c.Box(29, 13, 31, 14, ember);
    c.Box(39, 13, 41, 14, ember);
    c.Line({POINT{28, 20}, POINT{31, 19}, POINT{39, 19}, POINT{42, 20}}, mouth);
    c.Line({POINT{26, 11}, POINT{32, 13}}, crack);
    c.Line({POINT{44, 11}, POINT{38, 13}}, crack);
    c.Line({POINT{29, 17}, POINT{29, 18}}, tusk);
    c.Line({POINT{41, 17}, POINT{41, 18}}, tusk);
    c.Line({POINT{34, 6}, POINT{33, 9}}, crack);
    // Moss over the shoulders, joining the moss of the arms.
    for (const COLORREF under : {light, dark}) {
        CoatTop(c, 2, 22, 2, under, moss);
        CoatTop(c, 48, 68, 2, under, moss);
    }
    CoatTop(c, 2, 68, 1, moss, mossLight);

    WeakSpotOnTop(c, 11, 3, 2);        // left shoulder
    WeakSpotOnTop(c, 56, 3, 2);        // right shoulder
    WeakSpotOnSide(c, 13, 2, 2, true); // left temple, just above the shoulder
    Rim(c, rim);
    SaveMonster(monster, folder, true);
}

// A spotted ray seen from above, gliding to the right: broad wings, horn-like fins beside a
// fleshy mouth, a whip of a tail, and moss along the edges of its back.
void SkyRay(const std::filesystem::path& folder) {
    Monster monster("03 Sky_Ray 40-41-42.gif", 90, 35);
    Canvas& c = monster.Draw();
    const COLORREF hide = monster.Use(kHide), hideLight = monster.Use(kHideLight),
                   hideDark = monster.Use(kHideDark), moss = monster.Use(kMoss),
                   mossLight = monster.Use(kMossLight), flesh = monster.Use(kFlesh),
                   fleshLight = monster.Use(kFleshLight), eye = monster.Use(kEye),
                   glint = monster.Use(kGlint), rim = monster.Use(kHideRim);
    monster.Use(kWhite);
    constexpr int kMirrorPixel = 34; // the lower half mirrors the upper about the spine, row 17

    // The tail and the small fins at its root.
    c.Line({POINT{22, 17}, POINT{14, 17}, POINT{8, 18}, POINT{3, 17}, POINT{1, 16}}, hideDark);
    c.Line({POINT{22, 16}, POINT{15, 16}}, hideDark);
    c.Shape({POINT{24, 15}, POINT{19, 12}, POINT{17, 13}, POINT{20, 17}}, hideDark);
    c.Shape(Flipped({POINT{24, 15}, POINT{19, 12}, POINT{17, 13}, POINT{20, 17}}, kMirrorPixel),
            hideDark);
    // The body: a broad diamond, the leading edges bowed out and the trailing edges in.
    const std::vector<POINT> upper = {{82, 17}, {80, 14}, {76, 10}, {70, 7},  {62, 4},
                                      {54, 2},  {46, 1},  {40, 1},  {38, 3},  {36, 6},
                                      {33, 9},  {29, 12}, {25, 14}, {21, 16}, {21, 17}};
    std::vector<POINT> outline = upper;
    const std::vector<POINT> lower = Flipped(upper, kMirrorPixel);
    outline.insert(outline.end(), lower.rbegin(), lower.rend());
    c.Shape(outline, hide);
    // The trailing edges in shade, the bones of the wings showing through, and a raised
    // spine in light.
    for (const bool below : {false, true}) {
        const auto half = [&](std::vector<POINT> points) {
            return below ? Flipped(std::move(points), kMirrorPixel) : points;
        };
        c.Line(half({{41, 2}, {38, 5}, {35, 9}, {31, 12}, {26, 15}, {22, 17}}), hideDark, 2);
        c.Line(half({{64, 15}, {56, 10}, {47, 5}, {42, 3}}), hideDark);
        c.Line(half({{52, 15}, {45, 11}, {39, 6}}), hideDark);
    }
    c.Shape({POINT{77, 16}, POINT{64, 16}, POINT{24, 17}, POINT{64, 18}, POINT{77, 18}}, hideLight);
    // Horn fins curling forward around a fleshy mouth, and the eyes behind them.
    c.Shape(
        {POINT{78, 12}, POINT{84, 9}, POINT{88, 10}, POINT{87, 13}, POINT{84, 12}, POINT{81, 15}},
        hideDark);
    c.Shape(Flipped({POINT{78, 12}, POINT{84, 9}, POINT{88, 10}, POINT{87, 13}, POINT{84, 12},
                     POINT{81, 15}},
                    kMirrorPixel),
            hideDark);
    c.Oval(80, 14, 87, 21, flesh);
    c.Oval(82, 15, 86, 18, fleshLight);
    c.Box(71, 10, 74, 12, eye);
    c.Box(71, 23, 74, 25, eye);
    c.Dot(71, 10, glint);
    c.Dot(71, 23, glint);
    // Spots, as on many rays, some of them on the rim where the sword can reach them.
    for (const auto& [x, y] : std::vector<std::array<int, 2>>{{48, 6},
                                                              {58, 8},
                                                              {42, 12},
                                                              {64, 11},
                                                              {50, 27},
                                                              {60, 24},
                                                              {44, 21},
                                                              {34, 24},
                                                              {30, 19},
                                                              {66, 27},
                                                              {55, 31}}) {
        c.Oval(x, y, x + 3, y + 2, flesh);
    }
    // Moss along every edge that faces the sky.
    CoatTop(c, 18, 82, 2, hide, moss);
    CoatTop(c, 18, 82, 2, hideDark, moss);
    CoatTop(c, 18, 82, 2, flesh, moss);
    CoatTop(c, 18, 82, 1, moss, mossLight);

    WeakSpotOnTop(c, 28, 3, 2); // the trailing edge
    WeakSpotOnTop(c, 41, 3, 2); // the wing tip
    WeakSpotOnTop(c, 62, 3, 2); // the leading edge, behind the head
    Rim(c, rim);
    SaveMonster(monster, folder, false);
}

void MakeContent(const std::filesystem::path& root) {
    const std::filesystem::path images = root / "images";
    const std::filesystem::path monsters = root / "Monsters";
    std::filesystem::create_directories(images);
    std::filesystem::create_directories(monsters);

    TitlePicture(images);
    InstructionsPicture(images);
    CreditsPicture(images);
    ReadmePicture(images);
    SuccessPicture(images);
    DeathPicture(images);

    CloudPicture(images / "Background_Cloud1.gif", 60, 15,
                 {{2, 6, 22, 9}, {10, 2, 22, 12}, {24, 0, 20, 14}, {38, 4, 20, 11}, {6, 8, 50, 7}});
    CloudPicture(images / "Background_Cloud2.gif", 45, 12,
                 {{1, 5, 18, 7}, {8, 1, 18, 10}, {20, 0, 16, 11}, {30, 4, 14, 8}, {4, 6, 38, 6}});
    CloudPicture(images / "Background_Cloud3.gif", 30, 10,
                 {{1, 4, 12, 6}, {6, 1, 12, 8}, {14, 0, 12, 9}, {3, 5, 25, 5}});
    MountainPicture(images / "Background_Mountain_Range.gif");
    BridgePicture(images / "Background_Bridge.gif");

    Mossback(monsters);
    StoneOgre(monsters);
    SkyRay(monsters);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <content-dir>\n", argc > 0 ? argv[0] : "make_content");
        return 2;
    }
    try {
        MakeContent(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_content: %s\n", error.what());
        return 1;
    }
    return 0;
}
