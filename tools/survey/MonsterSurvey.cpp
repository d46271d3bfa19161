#include "survey/MonsterSurvey.h"
#include "platform/gdi/GdiOwner.h"

#include "graphics/kelSprites3.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/pictures/PictureLoader.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/system/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <queue>
#include <utility>

namespace game {

namespace {

constexpr std::uint8_t kOpen = 1, kFooting = 2, kCling = 4, kNearRed = 8;

constexpr std::array<std::pair<int, int>, 8> kDirections = {
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
constexpr std::array<std::pair<int, int>, 4> kSideBySide = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

bool UsableFlags(std::uint8_t f) {
    return (f & kOpen) != 0 && (f & (kFooting | kCling)) != 0 && (f & kNearRed) == 0;
}

// Visits every picture cell joined to first through steps onto cells that take accepts, first
// included; take(n) marks cell n when it accepts it, so that each cell is visited once.
template <typename Steps, typename Take, typename Visit>
void Flood(int width, int height, std::size_t first, const Steps& steps, Take take, Visit visit) {
    std::vector<std::size_t> stack(1, first);
    while (!stack.empty()) {
        const std::size_t i = stack.back();
        stack.pop_back();
        const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
        visit(MonsterSurvey::Cell{x, y});
        for (const auto& [dx, dy] : steps) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const std::size_t n = static_cast<std::size_t>(ny) * width + nx;
            if (take(n)) stack.push_back(n);
        }
    }
}

// Widens the box from topLeft to bottomRight to take in c.
void Enclose(MonsterSurvey::Cell& topLeft, MonsterSurvey::Cell& bottomRight,
             MonsterSurvey::Cell c) {
    topLeft = {std::min(topLeft.x, c.x), std::min(topLeft.y, c.y)};
    bottomRight = {std::max(bottomRight.x, c.x), std::max(bottomRight.y, c.y)};
}

} // namespace

// Times and speeds from the motion rules: 50 frames a second; a walk adds code × 0.02 cells a
// frame; a hop comes after more than 450 − 20 × code frames on the ground, a leap after more
// than 450 − 10 × code.
std::string MonsterSurvey::MoveCodeMeaning(std::int32_t pCode) {
    const auto seconds = [](int frames) {
        const int tenths = (frames + 2) / 5; // frames / 50, in tenths, rounded
        return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
    };
    if (pCode >= 1 && pCode <= 9)
        return "walks, " + std::to_string(pCode) + (pCode == 1 ? " cell" : " cells") +
               " a second, now and then turning";
    if (pCode >= 10 && pCode <= 19)
        return "hops after " + seconds(451 - 20 * pCode) + " on the ground";
    if (pCode >= 20 && pCode <= 29)
        return "walks " + std::to_string(pCode - 19) + (pCode == 20 ? " cell" : " cells") +
               " a second and leaps after " + seconds(451 - 10 * pCode) + " on the ground";
    if (pCode == 30) return "sways and bobs";
    if (pCode == 31) return "sways and bobs, wider and higher";
    if (pCode == 40) return "circles in the air";
    if (pCode == 41) return "circles in the air, wider than tall";
    if (pCode == 42) return "hovers, rising and drifting";
    return "stands still";
}

MonsterSurvey MonsterSurvey::FromFile(const std::string& pPath) {
    MonsterSurvey survey;
    survey.fileName_ = pPath;
    const std::string bare = platform::PathText(platform::FilePath(pPath).filename());
    try {
        survey.name_ = ParseMonsterFileName(bare);
        survey.nameOk_ = true;
    } catch (const platform::RuntimeError& error) {
        survey.Problem("the game rejects the name: " + error.Text());
    }
    std::vector<std::int32_t> colours;
    try {
        // A picture whose body map the game would refuse is not worth a survey (nor the memory):
        // it is refused from the size it states, before it is decoded.
        const platform::PictureSize stated = platform::StatedPictureSize(pPath);
        if (TooLargeForTiles(static_cast<double>(stated.width) * kCellWidth,
                             static_cast<double>(stated.height) * kCellHeight)) {
            survey.Problem("the game refuses a picture this large: " +
                           std::to_string(stated.width) + " x " + std::to_string(stated.height) +
                           " cells make a body map of more than 256 million screen pixels");
            return survey;
        }
        const platform::GdiPtr<platform::Bitmap> picture(platform::LoadPicture(pPath));
        survey.width_ = picture->width;
        survey.height_ = picture->height;
        colours.reserve(picture->colour.size());
        for (const std::uint32_t pixel : picture->colour)
            colours.push_back(static_cast<std::int32_t>(platform::FromPixel(pixel)));
        survey.pictureOk_ = true;
    } catch (const platform::RuntimeError& error) {
        survey.Problem("the picture does not load: " + error.Text());
    }
    if (!survey.pictureOk_) return survey;
    survey.Analyse(std::move(colours));
    return survey;
}

MonsterSurvey::MonsterSurvey(const std::string& pFileName, int pWidth, int pHeight,
                             std::vector<std::int32_t> pColours)
    : fileName_(pFileName), width_(pWidth), height_(pHeight) {
    try {
        name_ = ParseMonsterFileName(pFileName);
        nameOk_ = true;
    } catch (const platform::RuntimeError& error) {
        Problem("the game rejects the name: " + error.Text());
    }
    pictureOk_ =
        pWidth > 0 && pHeight > 0 && pColours.size() == static_cast<std::size_t>(pWidth) * pHeight;
    if (!pictureOk_) {
        Problem("the picture does not load: no pixels");
        width_ = height_ = 0;
        return;
    }
    Analyse(std::move(pColours));
}

void MonsterSurvey::Problem(const std::string& pText) {
    problems_.push_back(fileName_ + ": " + pText);
}

bool MonsterSurvey::Floating() const {
    return name_.moveCodes[0] >= 40 && name_.moveCodes[0] <= 49;
}

bool MonsterSurvey::DropsIn() const {
    return height_ > 600;
}

ColourRole MonsterSurvey::RoleAt(int pX, int pY) const {
    if (pX < 0 || pY < 0 || pX >= width_ || pY >= height_) return ColourRole::Transparent;
    return roles_[static_cast<std::size_t>(pY) * width_ + pX];
}

int MonsterSurvey::WeakSpotAt(int pX, int pY) const {
    if (pX < 0 || pY < 0 || pX >= width_ || pY >= height_) return -1;
    return spotOf_[static_cast<std::size_t>(pY) * width_ + pX];
}

bool MonsterSurvey::Reachable(int pSpot, Side pSide) const {
    return weakSpots_[static_cast<std::size_t>(pSpot)].routes[pSide == Side::Left ? 0 : 1].found;
}

bool MonsterSurvey::InGrid(int x, int y) const {
    return x >= -kMargin && x < width_ + kMargin && y >= -1 && y < height_;
}

std::size_t MonsterSurvey::GridIndex(int x, int y) const {
    return static_cast<std::size_t>(y + 1) * GridWidth() + (x + kMargin);
}

bool MonsterSurvey::OpenAt(int x, int y) const {
    if (y >= height_) return false; // the ground
    if (!InGrid(x, y)) return true;
    return (flags_[GridIndex(x, y)] & kOpen) != 0;
}

bool MonsterSurvey::Usable(Cell pCell) const {
    return InGrid(pCell.x, pCell.y) && UsableFlags(flags_[GridIndex(pCell.x, pCell.y)]);
}

void MonsterSurvey::Analyse(std::vector<std::int32_t> colours) {
    roles_.resize(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        roles_[i] = RoleOf(colours[i]);
        ++roleCounts_[static_cast<std::size_t>(roles_[i])];
    }
    FindWeakSpots();
    MeasureSeparations();
    Classify();
    FindPockets();

    const Cell left{-kMargin, height_ - 1}, right{width_ + kMargin - 1, height_ - 1};
    const std::vector<Route> fromLeft = Search({left}), fromRight = Search({right});
    for (std::size_t s = 0; s < weakSpots_.size(); ++s) {
        weakSpots_[s].routes[0] = fromLeft[s];
        weakSpots_[s].routes[1] = fromRight[s];
    }
    MeasureDifficulty();

    const int count = static_cast<int>(weakSpots_.size());
    if (count < kMinWeakSpots)
        Problem(std::to_string(count) + (count == 1 ? " weak spot" : " weak spots") +
                " (patches of pure white); a monster needs at least " +
                std::to_string(kMinWeakSpots));
    for (int s = 0; s < count; ++s) {
        const WeakSpot& spot = weakSpots_[static_cast<std::size_t>(s)];
        // Each close pair once: from the spot with the lower number, or when the partner's own
        // nearest is another spot.
        const int n = spot.nearest;
        if (n >= 0 && spot.separation < kMinSeparation &&
            (s < n || weakSpots_[static_cast<std::size_t>(n)].nearest != s))
            Problem("weak spots " + std::to_string(std::min(s, n) + 1) + " and " +
                    std::to_string(std::max(s, n) + 1) + " are " + std::to_string(spot.separation) +
                    " cells apart; they must be more than " + std::to_string(kMinSeparation - 1) +
                    " apart");
    }
    for (int s = 0; s < count; ++s) {
        const WeakSpot& spot = weakSpots_[static_cast<std::size_t>(s)];
        for (const auto& [side, name] : {std::pair{0, "left"}, std::pair{1, "right"}})
            if (!spot.routes[static_cast<std::size_t>(side)].found)
                Problem("weak spot " + std::to_string(s + 1) + " (" + "at " +
                        BoxText(spot.topLeft, spot.bottomRight) +
                        ") has no strike stance reachable from the ground on the " + name +
                        ": no cell with footing, or grip with strength left for a full charge, "
                        "from which a stroke reaches it");
    }
    if (Moves())
        for (const Pocket& pocket : pockets_)
            Problem("pocket at " + BoxText(pocket.topLeft, pocket.bottomRight) + " (" +
                    std::to_string(pocket.cells) + (pocket.cells == 1 ? " cell" : " cells") +
                    "): a hollow inside the body that the moving monster can push the swordsman "
                    "into");
}

// Chosen: Pockets of a rejected name. Its movement codes are unknown, so it counts as moving.
std::string MonsterSurvey::BoxText(Cell pTopLeft, Cell pBottomRight) {
    return "x " + std::to_string(pTopLeft.x) + "-" + std::to_string(pBottomRight.x) + ", y " +
           std::to_string(pTopLeft.y) + "-" + std::to_string(pBottomRight.y);
}

bool MonsterSurvey::Moves() const {
    return !nameOk_ || std::any_of(name_.moveCodes.begin(), name_.moveCodes.end(),
                                   [](std::int32_t code) { return code != 0; });
}

void MonsterSurvey::FindWeakSpots() {
    spotOf_.assign(roles_.size(), -1);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const std::size_t first = static_cast<std::size_t>(y) * width_ + x;
            if (roles_[first] != ColourRole::White || spotOf_[first] >= 0) continue;
            const int id = static_cast<int>(weakSpots_.size());
            WeakSpot spot;
            spot.topLeft = spot.bottomRight = {x, y};
            spotOf_[first] = id;
            Flood(
                width_, height_, first, kDirections,
                [&](std::size_t n) {
                    if (roles_[n] != ColourRole::White || spotOf_[n] >= 0) return false;
                    spotOf_[n] = id;
                    return true;
                },
                [&](Cell c) {
                    spot.cells.push_back(c);
                    Enclose(spot.topLeft, spot.bottomRight, c);
                });
            weakSpots_.push_back(std::move(spot));
        }
}

// One breadth-first search from every white cell at once gives each cell its nearest weak spot
// and the Chebyshev distance to it; where two regions meet, the two distances and the step
// between them add up to the separation of their weak spots. The closest other weak spot of
// each is found exactly this way, in time linear in the picture.
void MonsterSurvey::MeasureSeparations() {
    const std::size_t size = roles_.size();
    std::vector<int> distance(size, -1), owner(size, -1), queue;
    queue.reserve(size);
    for (std::size_t i = 0; i < size; ++i)
        if (spotOf_[i] >= 0) {
            distance[i] = 0;
            owner[i] = spotOf_[i];
            queue.push_back(static_cast<int>(i));
        }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int i = queue[head];
        const int x = i % width_, y = i / width_;
        for (const auto& [dx, dy] : kDirections) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
            const int n = ny * width_ + nx;
            if (distance[static_cast<std::size_t>(n)] >= 0) continue;
            distance[static_cast<std::size_t>(n)] = distance[static_cast<std::size_t>(i)] + 1;
            owner[static_cast<std::size_t>(n)] = owner[static_cast<std::size_t>(i)];
            queue.push_back(n);
        }
    }
    // Each 8-adjacent pair once: right, down-left, down, down-right.
    constexpr std::array<std::pair<int, int>, 4> kForward = {{{1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const std::size_t p = static_cast<std::size_t>(y) * width_ + x;
            if (owner[p] < 0) continue;
            for (const auto& [dx, dy] : kForward) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny >= height_ || nx >= width_) continue;
                const std::size_t q = static_cast<std::size_t>(ny) * width_ + nx;
                const int a = owner[p], b = owner[q];
                if (b < 0 || a == b) continue;
                const int separation = distance[p] + distance[q] + 1;
                for (const auto& [one, other] : {std::pair{a, b}, std::pair{b, a}}) {
                    WeakSpot& spot = weakSpots_[static_cast<std::size_t>(one)];
                    if (spot.nearest < 0 || separation < spot.separation ||
                        (separation == spot.separation && other < spot.nearest)) {
                        spot.nearest = other;
                        spot.separation = separation;
                    }
                }
            }
        }
}

// Sorts every cell of the search grid into open, footing, cling and touching red, and works out
// column by column where a fall from each cell ends.
void MonsterSurvey::Classify() {
    const int gw = GridWidth(), gh = GridHeight();
    flags_.assign(static_cast<std::size_t>(gw) * gh, 0);
    landing_.assign(flags_.size(), -1);
    const auto solid = [this](int x, int y) {
        return y >= height_ || IsSolidRole(RoleAt(x, y)); // the ground lies below the picture
    };
    for (int y = -1; y < height_; ++y)
        for (int x = -kMargin; x < width_ + kMargin; ++x) {
            std::uint8_t f = 0;
            if (!solid(x, y)) f |= kOpen;
            if (solid(x, y + 1)) f |= kFooting;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const ColourRole role = RoleAt(x + dx, y + dy);
                    if (role == ColourRole::Red) f |= kNearRed;
                    if ((dx != 0 || dy != 0) && IsGripRole(role)) f |= kCling;
                }
            flags_[GridIndex(x, y)] = f;
        }
    for (int x = -kMargin; x < width_ + kMargin; ++x)
        for (int y = height_ - 1; y >= -1; --y) {
            const std::uint8_t f = flags_[GridIndex(x, y)];
            int land = -1;
            if ((f & kOpen) != 0 && (f & kNearRed) == 0) {
                if ((f & (kFooting | kCling)) != 0)
                    land = y;
                else if (y + 1 < height_)
                    land = landing_[GridIndex(x, y + 1)];
            }
            landing_[GridIndex(x, y)] = land;
        }
}

// Chosen: Pockets. A moving monster can push the swordsman into a hollow of its body, where he is
// stuck. Open cells reached from the open space round the picture, side by side through open cells,
// are outside; every other open cell lies in a pocket, and pockets are the 4-connected groups of
// them.
void MonsterSurvey::FindPockets() {
    const std::size_t size = roles_.size();
    // 0 solid, 1 open and not yet sorted, 2 outside, 3 in a pocket.
    std::vector<std::uint8_t> state(size, 0);
    for (std::size_t i = 0; i < size; ++i)
        if (!IsSolidRole(roles_[i])) state[i] = 1;
    const auto flood = [&](std::size_t first, std::uint8_t mark, Pocket* pocket) {
        state[first] = mark;
        Flood(
            width_, height_, first, kSideBySide,
            [&](std::size_t n) {
                if (state[n] != 1) return false;
                state[n] = mark;
                return true;
            },
            [&](Cell c) {
                if (pocket == nullptr) return;
                ++pocket->cells;
                Enclose(pocket->topLeft, pocket->bottomRight, c);
            });
    };
    // The open space round the picture touches its top row and its two side columns, and a
    // floater's bottom row: it has no ground under it.
    const bool floats = Floating();
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
            const bool edge = y == 0 || x == 0 || x == width_ - 1 || (floats && y == height_ - 1);
            if (state[i] == 1 && edge) flood(i, 2, nullptr);
        }
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
            if (state[i] != 1) continue;
            Pocket pocket;
            pocket.topLeft = pocket.bottomRight = {x, y};
            flood(i, 3, &pocket);
            // Chosen: Pockets near the ground. Higher hollows never close round him (the body
            // carries him at his place on it wherever he touches it).
            if (pocket.bottomRight.y >= height_ - 1 - kPocketRows) pockets_.push_back(pocket);
        }
}

// Chosen: Grip strength in the reach model. Hanging drains grip strength (0.075 a frame, 100 lasts
// 1333 frames) and only footing refills it, so a cell counts as reached only by a route that
// never hangs longer than kHangBudget frames between footings; a move onto a cell where he can
// only hang takes kHangAcross frames sideways and kHangUp up, down or diagonally (how fast he
// climbs), a fall none.
// Chosen: Routes that hang least. Cheapest first: a move onto a cell with footing costs 1, onto
// one where he can only hang kHangCost, and a fall kHangCost for every row it drops besides. A cell
// is taken up again only when a later, dearer route reaches it having hung for less since its last
// footing, which may open stretches of hanging the cheaper route could not afford; a cell with
// footing is taken up once.
// Mended: Routes end on a strike stance. A route ends where he has footing, or where he hangs
// with grip left for a full charge and the stroke at a person's pace: hang so far +
// kFullChargeFrames within kStanceHangBudget, half the model's budget. Of those the search takes
// up, the surest is the stance (below), each route traced back from it once the search is done.
std::vector<MonsterSurvey::Route> MonsterSurvey::Search(const std::vector<Cell>& starts) const {
    std::vector<Route> routes(weakSpots_.size());
    if (weakSpots_.empty()) return routes;
    constexpr int kHangCost = 3;
    struct Label {
        int cell;   // grid index
        int parent; // label index, -1 at a start
        int cost, hang;
        bool fell;
    };
    std::vector<Label> labels;
    // The least hanging with which each cell has been taken up so far.
    std::vector<int> leastHang(flags_.size(), std::numeric_limits<int>::max());
    // Cheapest first; equal costs in the order they were found.
    using Entry = std::pair<int, int>; // cost, label index
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    const auto push = [&](Label label) {
        labels.push_back(label);
        queue.push({label.cost, static_cast<int>(labels.size() - 1)});
    };
    for (const Cell& start : starts)
        if (Usable(start)) push({static_cast<int>(GridIndex(start.x, start.y)), -1, 0, 0, false});
    const int gw = GridWidth();
    const auto cellOf = [&](int i) { return Cell{i % gw - kMargin, i / gw - 1}; };
    // The surest stance found so far for each weak spot: the label standing on it, and the stroke.
    struct Stance {
        int rank = std::numeric_limits<int>::max();
        int label = -1, dx = 0, dy = 0, reach = 0;
        bool footing = false;
    };
    std::vector<Stance> best(weakSpots_.size());
    std::size_t left = weakSpots_.size(); // without the surest kind of stance yet
    while (!queue.empty() && left > 0) {
        const int li = queue.top().second;
        queue.pop();
        const Label label = labels[static_cast<std::size_t>(li)];
        const std::size_t i = static_cast<std::size_t>(label.cell);
        if (label.hang >= leastHang[i]) continue;
        leastHang[i] = label.hang;
        const Cell c = cellOf(label.cell);
        const bool footingHere = (flags_[i] & kFooting) != 0;
        if (footingHere || label.hang + kFullChargeFrames <= kStanceHangBudget)
            for (const auto& [dx, dy] : kDirections)
                for (int k = 1; k <= 3; ++k) {
                    const int s = WeakSpotAt(c.x + k * dx, c.y + k * dy);
                    if (s < 0) continue;
                    // Chosen: The surest stance. Standing on the weak spot and striking straight
                    // down is surest, well inside it best (a moving body's drift of a cell or a
                    // late key cannot spoil it), then footing with the white nearer, then
                    // hanging; the search runs on until it finds the surest kind or has nothing
                    // left.
                    const bool down = dx == 0 && dy == 1 && k == 1;
                    const bool inside = down && WeakSpotAt(c.x - 1, c.y + 1) == s &&
                                        WeakSpotAt(c.x + 1, c.y + 1) == s;
                    const int rank = !footingHere ? 5 + k : inside ? 0 : down ? 1 : 1 + k;
                    Stance& stance = best[static_cast<std::size_t>(s)];
                    if (rank >= stance.rank) continue;
                    if (stance.rank > 0 && rank == 0) --left;
                    stance = {rank, li, dx, dy, k, footingHere};
                }
        for (const auto& [dx, dy] : kDirections) {
            const int nx = c.x + dx, ny = c.y + dy;
            if (!InGrid(nx, ny)) continue;
            // Chosen: No squeezing between corners. The game moves him along one axis at a time
            // where the diagonal is blocked, so a diagonal step between two solid cells does not
            // go; the reach model leaves it out, staying on the safe side.
            if (dx != 0 && dy != 0 && !OpenAt(nx, c.y) && !OpenAt(c.x, ny)) continue;
            const std::uint8_t f = flags_[GridIndex(nx, ny)];
            std::size_t to = 0;
            bool fall = false;
            if (UsableFlags(f)) {
                to = GridIndex(nx, ny);
            } else if (dy == 0 && (f & kOpen) != 0 && (f & (kFooting | kCling | kNearRed)) == 0) {
                const int land = landing_[GridIndex(nx, ny)];
                if (land < 0) continue;
                to = GridIndex(nx, land);
                fall = true;
            } else {
                continue;
            }
            const bool footing = (flags_[to] & kFooting) != 0;
            const int hang = footing ? 0
                                     : label.hang + (fall      ? 0
                                                     : dy == 0 ? kHangAcross
                                                               : kHangUp);
            if (hang > kHangBudget || hang >= leastHang[to]) continue;
            // A fall costs as much as climbing down as far would, so that routes climb down
            // where they can: a long drop lands well only when he steps off just right.
            const int rows =
                fall ? static_cast<int>(to / static_cast<std::size_t>(gw)) -
                           static_cast<int>(GridIndex(nx, ny) / static_cast<std::size_t>(gw))
                     : 0;
            push({static_cast<int>(to), li,
                  label.cost + (footing ? 1 : kHangCost) + kHangCost * rows, hang, fall});
        }
    }
    // Each weak spot's route, traced back from its stance.
    for (std::size_t spot = 0; spot < best.size(); ++spot) {
        const Stance& stance = best[spot];
        if (stance.label < 0) continue;
        Route& route = routes[spot];
        route.found = true;
        route.dx = stance.dx;
        route.dy = stance.dy;
        route.reach = stance.reach;
        route.stanceFooting = stance.footing;
        for (int at = stance.label; at >= 0; at = labels[static_cast<std::size_t>(at)].parent) {
            const Label& step = labels[static_cast<std::size_t>(at)];
            route.steps.push_back({cellOf(step.cell), step.parent < 0 ? MoveKind::Start
                                                      : step.fell     ? MoveKind::Fall
                                                                      : MoveKind::Step});
        }
        std::reverse(route.steps.begin(), route.steps.end());
        MarkOverhangs(route);
    }
    return routes;
}

// Chosen: Overhangs on a route. Hanging right under a solid cell and then, within kOverhangSteps,
// climbing above it means climbing out from under a bulge and round it, where people fall. A run
// of such steps under one ceiling is one overhang, recorded at its last cell.
void MonsterSurvey::MarkOverhangs(Route& route) const {
    const auto under = [&](std::size_t i) {
        const Cell c = route.steps[i].cell;
        return (flags_[GridIndex(c.x, c.y)] & kFooting) == 0 && !OpenAt(c.x, c.y - 1);
    };
    const std::size_t count = route.steps.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!under(i) || (i + 1 < count && under(i + 1))) continue;
        const int ceiling = route.steps[i].cell.y - 1;
        const std::size_t last = std::min(count - 1, i + kOverhangSteps);
        for (std::size_t j = i + 1; j <= last; ++j)
            if (route.steps[j].cell.y < ceiling) {
                route.overhangs.push_back(route.steps[i].cell);
                break;
            }
    }
}

// The Chebyshev distance from each grid cell to the nearest red cell, from one breadth-first
// search over the grid from every red cell at once, 8 neighbours a step; empty without red.
std::vector<int> MonsterSurvey::RedDistances() const {
    if (RoleCount(ColourRole::Red) == 0) return {};
    std::vector<int> distance(flags_.size(), -1), queue;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (RoleAt(x, y) == ColourRole::Red) {
                distance[GridIndex(x, y)] = 0;
                queue.push_back(static_cast<int>(GridIndex(x, y)));
            }
    const int gw = GridWidth();
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int i = queue[head];
        const int x = i % gw - kMargin, y = i / gw - 1;
        for (const auto& [dx, dy] : kDirections) {
            if (!InGrid(x + dx, y + dy)) continue;
            const std::size_t n = GridIndex(x + dx, y + dy);
            if (distance[n] >= 0) continue;
            distance[n] = distance[static_cast<std::size_t>(i)] + 1;
            queue.push_back(static_cast<int>(n));
        }
    }
    return distance;
}

// Chosen: A difficulty figure. Hanging, leaps, bulges, red close by and strokes, per side, in one
// number that monsters can be compared by.
void MonsterSurvey::MeasureDifficulty() {
    const std::vector<int> redDistance = RedDistances();
    const auto footing = [&](Cell c) { return (flags_[GridIndex(c.x, c.y)] & kFooting) != 0; };
    for (std::size_t side = 0; side < 2; ++side) {
        DifficultyParts& parts = difficulty_[side];
        for (const WeakSpot& spot : weakSpots_) {
            parts.strokes += kStrokesPerSpot;
            const Route& route = spot.routes[side];
            if (!route.found) {
                ++parts.unreached;
                continue;
            }
            parts.overhangs += static_cast<int>(route.overhangs.size());
            for (std::size_t i = 0; i < route.steps.size(); ++i) {
                const RouteStep& step = route.steps[i];
                if (!redDistance.empty()) {
                    const int d = redDistance[GridIndex(step.cell.x, step.cell.y)];
                    if (d >= 0 && (parts.nearestRed < 0 || d < parts.nearestRed))
                        parts.nearestRed = d;
                }
                if (i == 0) continue;
                const Cell from = route.steps[i - 1].cell;
                if (!footing(step.cell)) {
                    if (step.kind != MoveKind::Fall)
                        parts.hangFrames += step.cell.y == from.y ? kHangAcross : kHangUp;
                } else if (!footing(from) && step.cell.y == from.y - 1 &&
                           (flags_[GridIndex(step.cell.x, step.cell.y)] & kCling) == 0) {
                    ++parts.jumps;
                }
            }
        }
    }
}

double MonsterSurvey::DifficultyParts::Figure() const {
    if (unreached > 0) return std::numeric_limits<double>::infinity();
    double figure = hangFrames / 50.0 + 3.0 * jumps + 5.0 * overhangs + strokes / 4.0;
    if (nearestRed >= 0) figure += 2.0 * std::max(0, 6 - nearestRed);
    if (timingReached >= 0 && timingTries > 0)
        figure += kTimingWeight * (1.0 - static_cast<double>(timingReached) / timingTries);
    return figure;
}

void MonsterSurvey::SetTiming(Side pSide, int pReached, int pTries) {
    DifficultyParts& parts = difficulty_[pSide == Side::Left ? 0 : 1];
    parts.timingReached = pReached;
    parts.timingTries = pTries;
}

MonsterSurvey::Route MonsterSurvey::RouteFrom(Cell pStart, int pSpot) const {
    if (pSpot < 0 || static_cast<std::size_t>(pSpot) >= weakSpots_.size()) return {};
    return Search({pStart})[static_cast<std::size_t>(pSpot)];
}

} // namespace game
