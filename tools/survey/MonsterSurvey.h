// What a monster picture is made of, and whether the swordsman can reach its weak spots: the
// name read by the game's own parser, the picture's colour roles, the weak spots (8-connected
// patches of pure white) and how far apart they are, and a search for a climbing route from
// the ground on either side to a place from which the sword reaches each weak spot.
//
// The reach model. The monster stands still on the ground: the picture's bottom row lies at
// y = 0 with the ground below it (floating and tall monsters are surveyed the same way). A cell
// is open where the game's probe answers "nothing solid" (pure black, a colour darker than the
// colour limit, or outside the picture), solid otherwise. A footing cell is open with a solid
// cell or the ground right below it; a cling cell is open with a grip cell (white included)
// among its 8 neighbours. The search starts on the ground a few columns left of the picture,
// and separately a few columns right of it. From a footing or cling cell the swordsman moves to
// any of the 8 neighbours that is itself open and footing or cling (walking along a surface,
// stepping up or down one, climbing; not diagonally between two solid cells, which the game's
// one-axis-at-a-time collision does not let him squeeze through), or to a horizontal neighbour that
// is open but neither, from which he falls straight down to the first footing or cling cell. Red
// cells are never entered and a cell with a red 8-neighbour is never used, not even in a fall.
// Hanging drains grip strength and only footing refills it: a route may hang for at most
// kHangBudget frames between two footings (a cell sideways takes kHangAcross frames, up, down or
// diagonally kHangUp).
// There are no jumps: the model is conservative, by climbing body or grip only. A route ends on a
// strike stance: a reachable cell with one of the weak spot's cells 1, 2 or 3 cells away in one
// of the eight stroke directions (the sword's weak-spot test looks at those cells whatever lies
// between), which either has footing or was reached with so little hanging since the last
// footing that a person, who climbs about half as fast as the model, still has grip for a full
// charge and the stroke (hang so far + kFullChargeFrames <= kStanceHangBudget).
// Two weak spots are separated by the smallest Chebyshev distance between their cells. The
// search goes cheapest first (a move onto footing costs 1, onto a cell where he can only hang 3)
// and each weak spot's route ends on the surest stance it takes up: standing on the white and
// striking down, well inside it best, then standing nearby, then hanging.
//
// Pockets are hollows a moving monster can bring down round the swordsman: open picture cells
// not joined, through open cells side by side (4-neighbours), to the open space around the
// picture (the margin columns and the row above; for a monster on its feet the ground under the
// bottom row is solid, a floater's underside is open air), reaching down to within kPocketRows
// of the bottom row. Wherever he touches the body it carries him along at his place on it, so
// a hollow higher up (an eye) cannot close round him; a body that walks, hops or sinks onto him
// where he stands on the ground can.
//
// An overhang is a route step where he hangs right under a solid cell and the route climbs above
// that cell within kOverhangSteps steps: he must climb out from under a bulge and round it.
#pragma once

#include "world/ColourRole.h"
#include "world/clsMonster.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

class MonsterSurvey {
public:
    // A cell in picture coordinates: column, and row from the top; row Height() - 1 stands on
    // the ground. The search also covers a few columns either side and the row above the top.
    struct Cell {
        int x = 0, y = 0;
        bool operator==(const Cell&) const = default;
    };
    enum class Side { Left, Right };
    enum class MoveKind { Start, Step, Fall };
    struct RouteStep {
        Cell cell;
        MoveKind kind = MoveKind::Start; // Fall: a sideways step off an edge, landing on cell
    };
    // A route ends on its stance, the last step, from which a stroke in direction (dx, dy) has
    // a weak-spot cell at distance reach (1 to 3). overhangs: the cells under a bulge where he
    // climbs out and round it (the last of each run of such steps), in route order.
    struct Route {
        bool found = false;
        std::vector<RouteStep> steps;
        int dx = 0, dy = 0, reach = 0;
        bool stanceFooting = false; // false: he strikes hanging
        std::vector<Cell> overhangs;
        Cell Stance() const { return steps.back().cell; } // a found route's
    };
    struct WeakSpot {
        std::vector<Cell> cells;
        Cell topLeft, bottomRight;   // bounding box
        int nearest = -1;            // index of the closest other weak spot, -1 if it is alone
        int separation = 0;          // Chebyshev distance to it
        std::array<Route, 2> routes; // from the left, from the right
    };
    // A hollow inside the body: its bounding box and how many cells it has.
    struct Pocket {
        Cell topLeft, bottomRight;
        int cells = 0;
    };
    // What makes the weak spots hard to reach from one side, over the routes from it:
    //     Figure() = hangFrames / 50 (seconds hanging) + 3 · jumps + 5 · overhangs
    //                + 2 · max(0, 6 − nearestRed) (nearest red closer than 6 cells)
    //                + strokes / 4 (one a weak spot)
    //                + kTimingWeight · (1 − timingReached / timingTries) once it is measured
    //                  (how many climbs with a person's timing reach the stance and strike, of
    //                  the side's worst route; monster-check --timing plays them in the game).
    // A side from which some weak spot has no route is infinitely hard.
    struct DifficultyParts {
        int unreached = 0;   // weak spots without a route from this side
        int hangFrames = 0;  // kHangAcross / kHangUp a move onto a cell with no footing
        int jumps = 0;       // hanging onto footing a row higher with no grip by it: he leaps there
        int strokes = 0;     // kStrokesPerSpot for each weak spot
        int overhangs = 0;   // over all routes
        int nearestRed = -1; // Chebyshev distance from a route cell to red; -1: no red
        int timingReached = -1; // -1: not measured
        int timingTries = 0;
        double Figure() const;
    };

    // Weak spots closer than this (in cells, Chebyshev) are an error: one destroyed weak spot
    // turns the white within 12 cells of the swordsman into grip.
    static constexpr int kMinSeparation = 26;
    static constexpr int kMinWeakSpots = 3;
    static constexpr int kMargin = 3; // columns of ground either side of the picture
    // Frames of hanging (grip strength drains 0.075 a frame, 100 lasts 1333): the most a route may
    // hang between footings, and what a move onto a cell where he can only hang takes sideways
    // and up, down or diagonally.
    static constexpr int kHangBudget = 1150, kHangAcross = 10, kHangUp = 17;
    // A full charge (the sword needs 100 frames for reach 3) and the stroke, with a person's
    // slack; a person climbs about half as fast as the model, so a stance where he hangs must
    // leave the charge within half the hanging budget.
    static constexpr int kFullChargeFrames = 110, kStanceHangBudget = kHangBudget / 2;
    // A weak spot has 400 hit points and a full stroke takes 100.
    static constexpr int kStrokesPerSpot = 4;
    // How many steps after hanging under a solid cell the route may take to climb above it and
    // still count as going round that bulge.
    static constexpr int kOverhangSteps = 4;
    // Rows above the bottom row within which a hollow can close round him on the ground.
    static constexpr int kPocketRows = 4;
    // One cell on screen, as the game enlarges a monster's picture into its body map.
    static constexpr int kCellWidth = 3, kCellHeight = 6;

    // What a movement code does, in a few plain words ("walks, 3 cells a second").
    static std::string MoveCodeMeaning(std::int32_t pCode);

    // Reads the file: never throws for a bad name or picture, which become Problems().
    static MonsterSurvey FromFile(const std::string& pPath);
    // A picture already in memory: colours R + 256·G + 65536·B, row by row (pure black and -2
    // are see-through). pFileName is the bare name, parsed as the game parses it.
    MonsterSurvey(const std::string& pFileName, int pWidth, int pHeight,
                  std::vector<std::int32_t> pColours);

    const std::string& FileName() const { return fileName_; }
    bool NameOk() const { return nameOk_; }
    const MonsterName& Name() const { return name_; }
    bool PictureOk() const { return pictureOk_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Floating() const; // first movement code 40 to 49: no gravity
    bool DropsIn() const;  // taller than 600 cells: drops in from above instead of rising

    ColourRole RoleAt(int pX, int pY) const; // transparent outside the picture
    int RoleCount(ColourRole pRole) const { return roleCounts_[static_cast<std::size_t>(pRole)]; }
    const std::vector<WeakSpot>& WeakSpots() const { return weakSpots_; }
    // Index of the weak spot a cell belongs to, -1 if none.
    int WeakSpotAt(int pX, int pY) const;
    bool Reachable(int pSpot, Side pSide) const;

    // "x 3-5, y 0-2": where a box of cells lies, as the problems and monster-check say it.
    static std::string BoxText(Cell pTopLeft, Cell pBottomRight);
    // Hollows inside the body, in the order of their top-left-most cell (row by row).
    const std::vector<Pocket>& Pockets() const { return pockets_; }
    // Whether the monster moves at all: a still one cannot push him into a pocket. A name the
    // game rejects says nothing of it, so that counts as moving.
    bool Moves() const;
    const DifficultyParts& DifficultyPartsOf(Side pSide) const {
        return difficulty_[pSide == Side::Left ? 0 : 1];
    }
    double Difficulty(Side pSide) const { return DifficultyPartsOf(pSide).Figure(); }
    // The timing tolerance of a side, measured by playing its routes (the survey cannot).
    void SetTiming(Side pSide, int pReached, int pTries);
    // A side whose worst route no try survives adds this much.
    static constexpr double kTimingWeight = 50;

    // Every problem, one line each, beginning with the file name; empty when the monster is fit.
    const std::vector<std::string>& Problems() const { return problems_; }

    // A route from any cell the swordsman can stand or cling on (the controller of the route
    // tests asks again from wherever the fight has thrown him); not found from other cells.
    Route RouteFrom(Cell pStart, int pSpot) const;
    // Whether he can stand or cling on a cell without touching red.
    bool Usable(Cell pCell) const;

private:
    MonsterSurvey() = default;
    void Analyse(std::vector<std::int32_t> colours);
    void FindWeakSpots();
    void MeasureSeparations();
    void Classify();
    void FindPockets();
    std::vector<Route> Search(const std::vector<Cell>& starts) const;
    void MarkOverhangs(Route& route) const;
    std::vector<int> RedDistances() const;
    void MeasureDifficulty();
    void Problem(const std::string& pText);

    // The search grid: the picture, kMargin columns either side and one row above.
    int GridWidth() const { return width_ + 2 * kMargin; }
    int GridHeight() const { return height_ + 1; }
    bool InGrid(int x, int y) const;
    bool OpenAt(int x, int y) const; // ground below the picture is solid, the rest outside open
    std::size_t GridIndex(int x, int y) const;

    std::string fileName_;
    bool nameOk_ = false;
    MonsterName name_;
    bool pictureOk_ = false;
    int width_ = 0, height_ = 0;
    std::vector<ColourRole> roles_;
    std::array<int, 8> roleCounts_{};
    std::vector<int> spotOf_; // per picture cell: weak spot index or -1
    std::vector<WeakSpot> weakSpots_;
    std::vector<Pocket> pockets_;
    std::array<DifficultyParts, 2> difficulty_{};
    // Per grid cell: bit 0 open, 1 footing, 2 cling, 3 touches red; and where a fall from it
    // lands (grid row, -1: nowhere safe).
    std::vector<std::uint8_t> flags_;
    std::vector<int> landing_;
    std::vector<std::string> problems_;
};

} // namespace game
