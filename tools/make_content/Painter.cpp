#include "Painter.h"

#include "graphics/modGraphic.h"
#include "platform/pictures/GifWriter.h"
#include "platform/pictures/PngWriter.h"
#include "platform/text/Text.h"
#include "world/ColourRole.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace content {

using namespace platform;

namespace {

// The game's own colour test decides what a monster's colour is; the maker only names the roles.
Role Classify(COLORREF c) {
    return game::RoleOf(static_cast<std::int32_t>(c & 0xFFFFFF));
}

struct RoleName {
    const char* word;
    Role role;
};
constexpr std::array<RoleName, 7> kRoleNames = {{{"body", Role::Body},
                                                 {"dark", Role::Dark},
                                                 {"grip", Role::Grip},
                                                 {"flesh", Role::Flesh},
                                                 {"grip-flesh", Role::GripFlesh},
                                                 {"red", Role::Red},
                                                 {"white", Role::White}}};

bool IsPoint(const std::string& word) {
    return word.find(',') != std::string::npos;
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

// A rough edge for slopes: the same few bumps wherever a peak stands.
double Jag(double x) {
    return 1.2 * std::sin(x * 0.9) + 0.8 * std::sin(x * 0.37 + 1.0);
}

// Whether the game lets the swordsman pass through this pixel.
bool Open(const Canvas& canvas, int x, int y) {
    if (!canvas.Inside(x, y)) return true;
    return !game::IsSolidRole(Classify(canvas.At(x, y)));
}

} // namespace

Painter::Painter(Description description) : description_(std::move(description)) {}
Painter::~Painter() = default;

std::string Painter::Where(const Statement& statement) const {
    return description_.path + ":" + std::to_string(statement.line) + ": " + statement.verb;
}

const std::string& Painter::Word(const Statement& statement, std::size_t index) const {
    if (index >= statement.words.size())
        throw std::runtime_error(Where(statement) + " needs more words");
    return statement.words[index];
}

int Painter::Int(const Statement& statement, std::size_t index) const {
    const std::string& word = Word(statement, index);
    try {
        std::size_t used = 0;
        const int value = std::stoi(word, &used);
        if (used == word.size()) return value;
    } catch (const std::exception&) {
    }
    throw std::runtime_error(Where(statement) + ": '" + word + "' is not a whole number");
}

POINT Painter::Point(const Statement& statement, std::size_t index) const {
    const std::string& word = Word(statement, index);
    int x = 0, y = 0, used = 0;
    if (std::sscanf(word.c_str(), "%d,%d%n", &x, &y, &used) != 2 ||
        static_cast<std::size_t>(used) != word.size())
        throw std::runtime_error(Where(statement) + ": '" + word + "' is not a point x,y");
    return POINT{x, y};
}

COLORREF Painter::Colour(const Statement& statement, std::size_t index) const {
    const std::string& word = Word(statement, index);
    if (word == "see-through") return kSeeThrough;
    const auto found = colours_.find(word);
    if (found == colours_.end())
        throw std::runtime_error(Where(statement) + ": no colour is called '" + word + "'");
    return found->second;
}

std::filesystem::path Painter::Make(const std::filesystem::path& root) {
    for (const Statement& statement : description_.statements) Run(statement);
    if (!canvas_) throw std::runtime_error(description_.path + ": no size was given");
    if (output_.empty()) throw std::runtime_error(description_.path + ": no picture was named");
    Check();
    const std::filesystem::path path = root / output_;
    std::filesystem::create_directories(path.parent_path());
    if (path.extension() == ".png")
        SavePng(canvas_->Pixels(), path.string(), 0);
    else
        SaveGif(canvas_->Pixels(), path.string());
    return path;
}

void Painter::Run(const Statement& s) {
    if (s.verb == "picture") {
        output_ = Word(s, 0);
    } else if (s.verb == "size") {
        canvas_ = std::make_unique<Canvas>(Int(s, 0), Int(s, 1));
    } else if (s.verb == "colour") {
        const COLORREF colour = RGB(Int(s, 1), Int(s, 2), Int(s, 3));
        colours_[Word(s, 0)] = colour;
        if (s.words.size() > 4) {
            const auto name = std::find_if(kRoleNames.begin(), kRoleNames.end(),
                                           [&](const RoleName& n) { return s.words[4] == n.word; });
            if (name == kRoleNames.end())
                throw std::runtime_error(Where(s) + ": '" + s.words[4] + "' is not a role");
            roles_[colour] = name->role;
            if (Classify(colour) != name->role) {
                double r = 0, g = 0, b = 0, h = 0, sat = 0, v = 0;
                game::SplitColour(static_cast<std::int32_t>(colour), r, g, b);
                game::RgbToHsv(r, g, b, h, sat, v);
                char text[200];
                std::snprintf(
                    text, sizeof text, ": %s (H %.3f S %.3f V %.3f) is %s to the game, not %s",
                    Word(s, 0).c_str(), h, sat, v, game::RoleName(Classify(colour)), name->word);
                throw std::runtime_error(Where(s) + text);
            }
        }
    } else if (s.verb == "check-tiles") {
        checkTiles_ = true;
    } else {
        if (!canvas_) throw std::runtime_error(Where(s) + " comes before the size");
        if (s.verb == "mirror" || s.verb == "flip") {
            // Draws the statement as written, then mirrored about column (or row) sum / 2.
            const int sum = Int(s, 0);
            Statement inner{Word(s, 1), {s.words.begin() + 2, s.words.end()}, s.line};
            Draw(inner, -1, -1);
            Draw(inner, s.verb == "mirror" ? sum : -1, s.verb == "flip" ? sum : -1);
        } else {
            Draw(s, -1, -1);
        }
    }
}

void Painter::Draw(const Statement& s, int mirrorX, int flipY) {
    Canvas& c = *canvas_;
    const auto px = [&](POINT p) {
        if (mirrorX >= 0) p.x = mirrorX - p.x;
        if (flipY >= 0) p.y = flipY - p.y;
        return p;
    };
    // Boxes and ovals end before their right and bottom edges.
    const auto rect = [&](std::size_t i) {
        RECT r{Int(s, i), Int(s, i + 1), Int(s, i + 2), Int(s, i + 3)};
        if (mirrorX >= 0) r = RECT{mirrorX + 1 - r.right, r.top, mirrorX + 1 - r.left, r.bottom};
        if (flipY >= 0) r = RECT{r.left, flipY + 1 - r.bottom, r.right, flipY + 1 - r.top};
        return r;
    };
    const auto points = [&](std::size_t from) {
        std::vector<POINT> list;
        for (std::size_t i = from; i < s.words.size(); ++i) list.push_back(px(Point(s, i)));
        if (list.empty()) throw std::runtime_error(Where(s) + " needs points");
        return list;
    };
    const auto side = [&](std::size_t i) {
        const std::string& word = Word(s, i);
        if (word != "left" && word != "right")
            throw std::runtime_error(Where(s) + ": '" + word + "' is not left or right");
        return (word == "left") != (mirrorX >= 0);
    };
    const std::string& v = s.verb;

    if (v == "box") {
        const RECT r = rect(0);
        c.Box(r.left, r.top, r.right, r.bottom, Colour(s, 4));
    } else if (v == "oval") {
        const RECT r = rect(0);
        const COLORREF fill = Colour(s, 4);
        c.Oval(r.left, r.top, r.right, r.bottom, fill, s.words.size() > 5 ? Colour(s, 5) : fill);
    } else if (v == "shape") {
        const COLORREF fill = Colour(s, 0);
        const bool outlined = !IsPoint(Word(s, 1));
        c.Shape(points(outlined ? 2 : 1), fill, outlined ? Colour(s, 1) : fill);
    } else if (v == "line") {
        const bool wide = !IsPoint(Word(s, 1));
        c.Line(points(wide ? 2 : 1), Colour(s, 0), wide ? Int(s, 1) : 1);
    } else if (v == "dot") {
        const POINT p = px(POINT{Int(s, 0), Int(s, 1)});
        c.Dot(p.x, p.y, Colour(s, 2));
    } else if (v == "rounded-box") {
        const RECT r = rect(0);
        const int radius = Int(s, 4), d = 2 * radius;
        const COLORREF fill = Colour(s, 5);
        c.Box(r.left + radius, r.top, r.right - radius, r.bottom, fill);
        c.Box(r.left, r.top + radius, r.right, r.bottom - radius, fill);
        c.Oval(r.left, r.top, r.left + d, r.top + d, fill, fill);
        c.Oval(r.right - d, r.top, r.right, r.top + d, fill, fill);
        c.Oval(r.left, r.bottom - d, r.left + d, r.bottom, fill, fill);
        c.Oval(r.right - d, r.bottom - d, r.right, r.bottom, fill, fill);
    } else if (v == "text") {
        // text L T R B SIZE COLOUR ALIGN "words" [shadow COLOUR [OFFSET]]
        const RECT r = rect(0);
        TextLook look{Int(s, 4), Colour(s, 5), {}};
        const std::string& align = Word(s, 6);
        unsigned format = DT_TOP;
        if (align == "center" || align == "center-lines")
            format |= DT_CENTER;
        else if (align == "right")
            format |= DT_RIGHT;
        else if (align != "left")
            throw std::runtime_error(Where(s) + ": '" + align + "' is not an alignment");
        if (align != "center-lines") format |= DT_SINGLELINE;
        if (s.words.size() > 8) {
            if (Word(s, 8) != "shadow")
                throw std::runtime_error(Where(s) + ": '" + Word(s, 8) + "' is not shadow");
            look.shadow = Colour(s, 9);
            if (s.words.size() > 10) look.shadowOffset = Int(s, 10);
        }
        c.Text(Word(s, 7), r, look, format);
    } else if (v == "spans") {
        // spans X TOP SIZE left|centred "words" COLOUR "words" COLOUR ...
        std::vector<Span> spans;
        for (std::size_t i = 4; i < s.words.size(); i += 2)
            spans.push_back(Span{Word(s, i), Colour(s, i + 1)});
        const std::string& align = Word(s, 3);
        if (align != "left" && align != "centred")
            throw std::runtime_error(Where(s) + ": '" + align + "' is not left or centred");
        c.Spans(spans, Int(s, 0), Int(s, 1), Int(s, 2), align == "centred");
    } else if (v == "frond") {
        // A fern frond along a curve from its base through a bend to its tip, with leaflets
        // on both sides that shorten towards the tip and lean towards it, ending in a curl.
        const POINT base = px(Point(s, 0)), bend = px(Point(s, 1)), tip = px(Point(s, 2));
        const int leafLength = Int(s, 3);
        const COLORREF leafColour = Colour(s, 4), stemColour = Colour(s, 5);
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
            for (const int sign : {-1, 1}) {
                const double dx = -ty * sign + tx * 0.45, dy = tx * sign + ty * 0.45;
                const double width = leaf * 0.16 + 0.6;
                c.Shape({point(x, y),
                         point(x + dx * leaf * 0.5 + tx * width, y + dy * leaf * 0.5 + ty * width),
                         point(x + dx * leaf, y + dy * leaf),
                         point(x + dx * leaf * 0.5 - tx * width, y + dy * leaf * 0.5 - ty * width)},
                        leafColour, stemColour);
            }
        }
        c.Line(stem, stemColour, 2);
        const auto [ex, ey] = at(1.0);
        const auto [qx, qy] = at(0.97);
        const double curl = (ex - qx) >= 0 ? 1 : -1;
        c.Oval(static_cast<int>(ex) - 2, static_cast<int>(ey) - 2, static_cast<int>(ex) + 3,
               static_cast<int>(ey) + 3, stemColour, stemColour);
        c.Dot(static_cast<int>(ex + curl), static_cast<int>(ey), leafColour);
    } else if (v == "swordsman") {
        // The player as the game shows him: one big pixel, with his sword raised.
        const int x = Int(s, 0), y = Int(s, 1);
        c.Line({POINT{x + 3, y + 1}, POINT{x + 8, y - 9}}, Colour(s, 2), 1);
        c.Box(x, y, x + 3, y + 6, Colour(s, 3));
    } else if (v == "cloud") {
        // Rounded puffs x,y,w,h over a flat underside; a puff twice as wide as tall looks
        // round on screen, where a picture pixel is twice as tall as wide.
        const COLORREF shade = Colour(s, 0), body = Colour(s, 1), light = Colour(s, 2);
        std::vector<std::array<int, 4>> puffs;
        for (std::size_t i = 3; i < s.words.size(); ++i) {
            std::array<int, 4> p{};
            if (std::sscanf(Word(s, i).c_str(), "%d,%d,%d,%d", &p[0], &p[1], &p[2], &p[3]) != 4)
                throw std::runtime_error(Where(s) + ": '" + Word(s, i) + "' is not x,y,w,h");
            puffs.push_back(p);
        }
        for (const auto& [x, y, w, h] : puffs) c.Oval(x, y, x + w, y + h, shade, shade);
        for (const auto& [x, y, w, h] : puffs) c.Oval(x, y, x + w, y + h - 2, body, body);
        for (const auto& [x, y, w, h] : puffs)
            c.Oval(x + w / 6, y, x + w * 2 / 3, y + h / 2, light, light);
        for (int x = 0; x < c.Width(); ++x)
            if (c.At(x, c.Height() - 1) != kSeeThrough) c.Dot(x, c.Height() - 1, shade);
    } else if (v == "peak") {
        peaks_.push_back(Peak{Int(s, 0), Int(s, 1), Int(s, 2)});
    } else if (v == "range") {
        // The peaks named so far, lit from the left; each is also drawn a picture's width to
        // either side, so that the ones cut by an edge continue across it. Taller peaks first.
        const COLORREF rock = Colour(s, 0), rockShade = Colour(s, 1), snow = Colour(s, 2),
                       snowShade = Colour(s, 3);
        const int width = c.Width(), height = c.Height();
        std::vector<Peak> peaks = peaks_;
        std::stable_sort(peaks.begin(), peaks.end(),
                         [](const Peak& a, const Peak& b) { return a.top < b.top; });
        for (const Peak& peak : peaks)
            for (const int shift : {-width, 0, width}) {
                const int at = peak.x + shift;
                const double slope = static_cast<double>(height - peak.top) / peak.halfWidth;
                for (int x = std::max(at - peak.halfWidth, 0);
                     x < std::min(at + peak.halfWidth, width); ++x) {
                    const int dx = x - at;
                    const double top = peak.top + std::abs(dx) * slope + (dx == 0 ? 0 : Jag(dx));
                    const double snowLine = peak.top + 7 + Jag(dx * 1.7) * 1.5;
                    for (int y = std::max(static_cast<int>(std::ceil(top)), 0); y < height; ++y) {
                        const bool shaded = dx > (y - peak.top) * 0.3 + Jag(y * 1.3) * 0.8;
                        const bool snowy = peak.top < 20 && y < snowLine;
                        c.Dot(x, y,
                              snowy ? (shaded ? snowShade : snow) : (shaded ? rockShade : rock));
                    }
                }
            }
    } else if (v == "foothills") {
        // Low rounded rises (waves cycles,height,phase that repeat across the width) topped by
        // a line of tree crowns, lit along the top and darker further down.
        const COLORREF hill = Colour(s, 0), hillShade = Colour(s, 1), trees = Colour(s, 2);
        std::vector<std::array<double, 3>> waves;
        for (std::size_t i = 3; i < s.words.size(); ++i) {
            std::array<double, 3> w{};
            if (std::sscanf(Word(s, i).c_str(), "%lf,%lf,%lf", &w[0], &w[1], &w[2]) != 3)
                throw std::runtime_error(Where(s) + ": '" + Word(s, i) + "' is not a wave");
            waves.push_back(w);
        }
        constexpr std::array<int, 5> kCrowns = {0, 1, 1, 1, 0};
        const int width = c.Width(), height = c.Height();
        for (int x = 0; x < width; ++x) {
            double rise = 0;
            for (const auto& [cycles, h, phase] : waves)
                rise += h * (1 + std::sin(2 * 3.14159265358979 * cycles * x / width + phase));
            const int crown = kCrowns[static_cast<std::size_t>(x % 5)] + (x % 16 < 6 ? 1 : 0);
            const int top = height - 5 - static_cast<int>(rise) - crown;
            for (int y = std::max(top, 0); y < height; ++y) {
                const int depth = y - top;
                COLORREF colour = hill;
                if (depth > 4 || (depth > 2 && (x + y) % 2 == 0)) colour = hillShade;
                if (depth > 3 && (x % 10 == (y / 3 * 3) % 10)) colour = trees;
                if (y >= height - 2) colour = trees;
                c.Dot(x, y, colour);
            }
        }
    } else if (v == "masonry") {
        // Stone courses four rows high in staggered blocks, from row TOP down.
        const int top = Int(s, 0);
        const COLORREF stone = Colour(s, 1), mortar = Colour(s, 2);
        c.Box(0, top, c.Width(), c.Height(), stone);
        for (int y = top; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x) {
                const int course = (y - top) / 4;
                if ((y - top) % 4 == 3 || (x + course * 5) % 10 == 0) c.Dot(x, y, mortar);
            }
    } else if (v == "arches") {
        // One arch per SPAN columns: a ring of voussoirs, the shadowed vault, the opening.
        const int span = Int(s, 0);
        const COLORREF light = Colour(s, 1), mortar = Colour(s, 2), shade = Colour(s, 3);
        for (int k = 0; k < c.Width() / span; ++k) {
            const int left = k * span + 11;
            const int right = left + span - 22;
            c.Oval(left - 4, 9, right + 4, 48, light, mortar);
            c.Oval(left, 13, right, 44, shade, shade);
            c.Oval(left, 15, right, 50, kSeeThrough, kSeeThrough);
        }
    } else if (v == "cutwaters") {
        // The piers between the arches widen a little where they meet the water.
        const int span = Int(s, 0), h = c.Height();
        const COLORREF stone = Colour(s, 1), mortar = Colour(s, 2);
        for (int k = 0; k <= c.Width() / span; ++k) {
            const int x = k * span;
            c.Shape({POINT{x - 9, h}, POINT{x - 7, h - 4}, POINT{x + 7, h - 4}, POINT{x + 9, h}},
                    stone, mortar);
        }
    } else if (v == "posts") {
        const int every = Int(s, 0), width = Int(s, 1), height = Int(s, 2);
        const COLORREF colour = Colour(s, 3);
        for (int x = 0; x < c.Width(); x += every) c.Box(x, 0, x + width, height, colour);
    } else if (v == "coat-top") {
        // coat-top L R DEPTH UNDER WITH: the top DEPTH pixels of each column in [L, R) that
        // are UNDER become WITH: moss growing on whatever faces the sky.
        int left = Int(s, 0), right = Int(s, 1);
        if (mirrorX >= 0)
            std::tie(left, right) = std::pair(mirrorX + 1 - right, mirrorX + 1 - left);
        const int depth = Int(s, 2);
        const COLORREF under = Colour(s, 3), coat = Colour(s, 4);
        const std::vector<int> tops = Tops(c);
        for (int x = std::max(left, 0); x < std::min(right, c.Width()); ++x) {
            const int top = tops[static_cast<std::size_t>(x)];
            for (int y = top; y < std::min(top + depth, c.Height()); ++y)
                if (c.At(x, y) == under) c.Dot(x, y, coat);
        }
    } else if (v == "coat-side") {
        // coat-side left|right TOP BOTTOM DEPTH WITH: in each row of [TOP, BOTTOM) the
        // outermost DEPTH solid pixels on that side (not weak spots) become WITH, so the side
        // can be climbed all the way up.
        const bool fromLeft = side(0);
        const int top = Int(s, 1), bottom = Int(s, 2), depth = Int(s, 3);
        const COLORREF coat = Colour(s, 4);
        for (int y = std::max(top, 0); y < std::min(bottom, c.Height()); ++y) {
            int x = fromLeft ? 0 : c.Width() - 1;
            while (c.Inside(x, y) && Open(c, x, y)) x += fromLeft ? 1 : -1;
            for (int d = 0; d < depth && c.Inside(x, y); ++d, x += fromLeft ? 1 : -1)
                if (c.At(x, y) != kWeakSpot && !Open(c, x, y)) c.Dot(x, y, coat);
        }
    } else if (v == "coat-edge") {
        // coat-edge DEPTH WITH UNDER...: pixels of the named colours within DEPTH steps of
        // open air become WITH, all round the outline.
        const int depth = Int(s, 0);
        const COLORREF coat = Colour(s, 1);
        std::vector<COLORREF> under;
        for (std::size_t i = 2; i < s.words.size(); ++i) under.push_back(Colour(s, i));
        for (int pass = 0; pass < depth; ++pass) {
            std::vector<POINT> edge;
            for (int y = 0; y < c.Height(); ++y)
                for (int x = 0; x < c.Width(); ++x) {
                    if (std::find(under.begin(), under.end(), c.At(x, y)) == under.end()) continue;
                    const auto air = [&](int nx, int ny) {
                        return Open(c, nx, ny) ||
                               (pass > 0 && c.At(nx, ny) == coat && c.Inside(nx, ny));
                    };
                    if (air(x + 1, y) || air(x - 1, y) || air(x, y + 1) || air(x, y - 1))
                        edge.push_back(POINT{x, y});
                }
            for (const POINT& p : edge) c.Dot(p.x, p.y, coat);
        }
    } else if (v == "weak-top") {
        // weak-top X WIDTH HEIGHT: a white patch whose top row lies on the top surface.
        const int x0 = px(POINT{Int(s, 0), 0}).x, width = Int(s, 1), height = Int(s, 2);
        const std::vector<int> tops = Tops(c);
        for (int dx = 0; dx < width; ++dx) {
            const int x = mirrorX >= 0 ? x0 - dx : x0 + dx;
            if (x < 0 || x >= c.Width()) continue;
            const int top = tops[static_cast<std::size_t>(x)];
            for (int y = top; y < top + height; ++y) c.Dot(x, y, kWeakSpot);
        }
    } else if (v == "weak-side") {
        // weak-side Y HEIGHT DEPTH left|right: a white patch on the outer side of rows
        // [Y, Y + HEIGHT).
        const bool fromLeft = side(3);
        for (int row = Int(s, 0); row < Int(s, 0) + Int(s, 1); ++row) {
            int x = fromLeft ? 0 : c.Width() - 1;
            while (c.Inside(x, row) && c.At(x, row) == kSeeThrough) x += fromLeft ? 1 : -1;
            for (int d = 0; d < Int(s, 2); ++d) c.Dot(x + (fromLeft ? d : -d), row, kWeakSpot);
        }
    } else if (v == "rim") {
        // A dark rim just outside the picture's shape. It is darker than the game's threshold
        // for solid pixels, so it is drawn but never stood on.
        const COLORREF rim = Colour(s, 0);
        std::vector<POINT> edge;
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x) {
                if (c.At(x, y) != kSeeThrough) continue;
                const auto drawn = [&](int nx, int ny) {
                    return c.Inside(nx, ny) && c.At(nx, ny) != kSeeThrough;
                };
                if (drawn(x + 1, y) || drawn(x - 1, y) || drawn(x, y + 1) || drawn(x, y - 1))
                    edge.push_back(POINT{x, y});
            }
        for (const POINT& p : edge) c.Dot(p.x, p.y, rim);
    } else if (v == "scatter") {
        // scatter SEED COUNT L T W H ON A B: COUNT tries at random points of the box; where
        // the pixel is ON it becomes A or B.
        Dice dice(static_cast<std::uint32_t>(Int(s, 0)));
        const COLORREF on = Colour(s, 6), a = Colour(s, 7), b = Colour(s, 8);
        for (int i = 0; i < Int(s, 1); ++i) {
            const int x = Int(s, 2) + dice.Below(Int(s, 4)), y = Int(s, 3) + dice.Below(Int(s, 5));
            if (c.Inside(x, y) && c.At(x, y) == on) c.Dot(x, y, dice.Below(2) == 0 ? a : b);
        }
    } else if (v == "tufts") {
        // tufts COLOUR X...: one pixel on top of the surface at each column.
        const COLORREF colour = Colour(s, 0);
        const std::vector<int> tops = Tops(c);
        for (std::size_t i = 1; i < s.words.size(); ++i) {
            const int x = px(POINT{Int(s, i), 0}).x;
            if (x >= 0 && x < c.Width()) c.Dot(x, tops[static_cast<std::size_t>(x)] - 1, colour);
        }
    } else {
        throw std::runtime_error(Where(s) + ": no such statement");
    }
}

void Painter::Check() const {
    const Canvas& c = *canvas_;
    if (checkTiles_) {
        // A tiled picture's first and last columns sit side by side on screen.
        const std::vector<int> tops = Tops(c);
        if (std::abs(tops.front() - tops.back()) > 1)
            throw std::runtime_error(description_.path + ": the left edge starts at row " +
                                     std::to_string(tops.front()) + ", the right edge at row " +
                                     std::to_string(tops.back()));
    }
    if (roles_.empty()) return;
    // A monster: every pixel must have a colour that was given a role.
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const COLORREF colour = c.At(x, y);
            if (colour != kSeeThrough && colour != kWeakSpot && !roles_.contains(colour))
                throw std::runtime_error(description_.path + ": pixel " + std::to_string(x) + ", " +
                                         std::to_string(y) + " has a colour no role was given to");
        }
}

} // namespace content
