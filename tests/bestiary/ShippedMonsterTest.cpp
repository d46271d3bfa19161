// Every monster the game ships, played headless: it comes on as its size says (rising out of the
// ground, or dropping in from above when it is taller than 600 cells), then runs each of its three
// movement codes for a thousand frames without a run-time error, moving as the code says, and is
// drawn on the play field where its fields put it. The cases are made from whatever the content
// folder holds, so a new monster is covered as soon as its picture lands there.
#include "HeadlessGame.h"
#include "TestPaths.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/pictures/PictureLoader.h"
#include "platform/system/FolderListing.h"
#include "world/clsMonster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace game;
using platform::COLORREF;
using testing_support::HeadlessGame;
using testing_support::SceneryColours;

constexpr int kFramesPerCode = 1000;
constexpr int kEmergeLimit = 3000; // frames a monster may take to come out of the ground
constexpr int kDrawCheckEvery = 25;

const fs::path kShippedMonsters = fs::path(testing_support::kContentDir) / "Monsters";

// What a movement code asks of a monster.
enum class Motion { Still, Walk, Hop, WalkAndLeap, SwayAndBob, Circle, Hover };

Motion MotionOf(int code) {
    if (code >= 1 && code <= 9) return Motion::Walk;
    if (code >= 10 && code <= 19) return Motion::Hop;
    if (code >= 20 && code <= 29) return Motion::WalkAndLeap;
    if (code == 30 || code == 31) return Motion::SwayAndBob;
    if (code == 40 || code == 41) return Motion::Circle;
    if (code == 42) return Motion::Hover;
    return Motion::Still; // 0 and every code not listed
}

// The monster after one frame.
struct Sample {
    double x = 0, y = 0, sx = 0, sy = 0;
    int state = 0;
    double lowestRow = 0;  // world row of its lowest picture row; 0 is the row above the ground
    bool standing = false; // on the row above the ground, both speeds zeroed by the landing
};

// The monster's picture as it lies in its file, to compare with what the play field shows.
struct Picture {
    int width = 0, height = 0;
    std::vector<COLORREF> colour; // row by row; pure black is see-through
};

Picture ReadPicture(const fs::path& path) {
    const platform::HBITMAP bitmap = platform::LoadPicture(path.string());
    Picture picture{bitmap->width, bitmap->height, {}};
    for (int y = 0; y < bitmap->height; ++y)
        for (int x = 0; x < bitmap->width; ++x)
            picture.colour.push_back(platform::FromPixel(bitmap->ColourRow(y)[x]));
    platform::DeleteObject(bitmap);
    return picture;
}

class ShippedMonster : public HeadlessGame {
public:
    explicit ShippedMonster(fs::path file) : file_(std::move(file)) {}

    void TestBody() override {
        fs::copy_file(file_, folder / "Monsters" / file_.filename());
        picture_ = ReadPicture(file_);
        Start();
        Frame(); // the first play frame loads the monster and moves it once
        clsMonster& m = M();
        ASSERT_EQ(m.mFileName, file_.filename().string());
        ASSERT_EQ(m.mWidth, picture_.width);
        ASSERT_EQ(m.mHeight, picture_.height);
        TakeTheView();
        if (m.mHeight > 600)
            DropsIn();
        else
            RisesOutOfTheGround();
        for (int index = 1; index <= 3; ++index) {
            const int code = m.MoveCode(index);
            SCOPED_TRACE(testing::Message()
                         << "movement code " << code << " (number " << index << ")");
            // Reached as a weak spot giving way reaches it: the monster carries on from where
            // the code before left it.
            m.mMonsterMoveIndex = index;
            const std::vector<Sample> run = Run(kFramesPerCode);
            for (const Sample& s : run) ASSERT_EQ(s.state, 2) << "nobody fights it";
            CheckMotion(code, run);
            if (index == 1 && m.mHeight > 600 && !m.Floating()) {
                // Dropped in from above the screen, it comes down to the ground.
                const auto lowest =
                    std::max_element(run.begin(), run.end(), [](const Sample& a, const Sample& b) {
                        return a.lowestRow < b.lowestRow;
                    });
                EXPECT_GE(lowest->lowestRow, -5) << "never came down";
            }
        }
        for (const std::string& box : boxes) ADD_FAILURE() << "message box: " << box;
    }

private:
    fs::path file_;
    Picture picture_;
    int drawChecks_ = 0;

    clsMonster& M() { return FrmMain().Monster(1); }

    // Nothing is drawn over the field but the ground, the front scenery, the white frame and the
    // HUD bars: the title slides and the monster's name would hide parts of it. The swordsman,
    // dead, only steers the view, which follows the monster so that it stays in sight.
    void TakeTheView() {
        frmMain& form = FrmMain();
        form.mTextCounter = 4; // past the last slide
        form.mTextUntil = platform::Now() - std::chrono::hours(24);
        gNameShownUntil = platform::Now() - std::chrono::hours(24);
        form.mMan->mState = 2;
    }

    Sample Step() {
        clsMonster& m = M();
        clsMan& man = *FrmMain().mMan;
        man.mX = m.mX + m.mWidth / 2.0;
        man.mY = std::min(0.0, m.mY + m.mHeight / 2.0);
        man.mSX = man.mSY = 0;
        Frame();
        Sample s;
        s.x = m.mX;
        s.y = m.mY;
        s.sx = m.mSX;
        s.sy = m.mSY;
        s.state = m.mState;
        s.lowestRow = std::floor(m.mY) + m.mHeight - 1;
        s.standing = s.lowestRow == 0 && m.mSX == 0 && m.mSY == 0;
        if (++drawChecks_ % kDrawCheckEvery == 0) CheckDrawn();
        return s;
    }

    std::vector<Sample> Run(int frames) {
        std::vector<Sample> run;
        for (int i = 0; i < frames; ++i) run.push_back(Step());
        CheckDrawn(true); // and at the end of each run it must be in sight
        return run;
    }

    // At load its top is at the ground's top row; it rises every frame until it is out (for a
    // floater, until its top 15 % is out) and then moves on its own.
    void RisesOutOfTheGround() {
        clsMonster& m = M();
        EXPECT_NEAR(m.mY - m.mSY, 1, 1e-9) << "starts with its top at the ground's top row";
        int frames = 0;
        while (m.mState == 1) {
            ASSERT_LT(++frames, kEmergeLimit) << "never came out of the ground";
            const double y = m.mY;
            Step();
            ASSERT_LT(m.mY, y) << "sank while emerging, frame " << frames;
        }
        ASSERT_EQ(m.mState, 2);
        const double out = m.Floating() ? 0.15 * m.mHeight : m.mHeight;
        EXPECT_LT(std::floor(m.mY) + m.mSY + out, 0);
    }

    // Taller than 600 cells, it starts wholly above the screen and moves at once.
    void DropsIn() {
        clsMonster& m = M();
        const double start = -m.mHeight - gScreenHeight / gPixelHeight - 50;
        EXPECT_NEAR(m.mY - m.mSY, start, 1e-9);
        EXPECT_EQ(m.mState, 2);
        EXPECT_LE((std::floor(m.mY) + m.mHeight) * gPixelHeight + gViewY, 0)
            << "its lowest row is on the screen at once";
    }

    void CheckMotion(int code, const std::vector<Sample>& run) {
        const bool floating = M().Floating();
        const Motion motion = MotionOf(code);
        if (floating) {
            CheckFloating(motion, run);
            return;
        }
        // On the ground it stands, walks, hops or leaps from the first landing on.
        const auto landing =
            std::find_if(run.begin(), run.end(), [](const Sample& s) { return s.standing; });
        if (motion != Motion::SwayAndBob) {
            ASSERT_NE(landing, run.end()) << "never came to the ground";
        }
        const double speed =
            motion == Motion::Walk ? code * 0.02 : (code - 19) * 0.02; // cells per frame walked
        int takeOffs = 0, lastTakeOffDirection = 0;
        double takeOffX = 0;
        bool flying = false;
        for (auto s = landing; s != run.end() && s + 1 != run.end(); ++s) {
            const Sample& before = *s;
            const Sample& after = *(s + 1);
            const double dx = after.x - before.x;
            const std::string at = "frame " + std::to_string(s + 1 - run.begin());
            if (before.standing && !after.standing && after.lowestRow < 0) {
                ++takeOffs;
                takeOffX = before.x;
                flying = true;
            }
            if (flying && after.standing) {
                flying = false;
                const int direction = after.x > takeOffX ? 1 : after.x < takeOffX ? -1 : 0;
                if (motion == Motion::Hop) {
                    ASSERT_NE(direction, 0) << at << ": a hop goes sideways";
                    ASSERT_NE(direction, lastTakeOffDirection) << at << ": hops take turns";
                }
                lastTakeOffDirection = direction;
            }
            switch (motion) {
            case Motion::Still:
                ASSERT_TRUE(after.standing) << at;
                ASSERT_EQ(dx, 0) << at;
                ASSERT_EQ(after.y, before.y) << at;
                break;
            case Motion::Walk:
                ASSERT_TRUE(after.standing) << at << ": a walker keeps to the ground";
                ASSERT_NEAR(std::fabs(dx), speed, 1e-9) << at;
                break;
            case Motion::Hop:
                if (before.standing && after.standing) {
                    ASSERT_EQ(dx, 0) << at;
                }
                break;
            case Motion::WalkAndLeap:
                if (before.standing && after.standing) {
                    ASSERT_NEAR(std::fabs(dx), speed, 1e-9) << at;
                }
                break;
            default:
                break;
            }
        }
        const auto [left, right] = std::minmax_element(
            run.begin(), run.end(), [](const Sample& a, const Sample& b) { return a.x < b.x; });
        switch (motion) {
        case Motion::Walk:
            EXPECT_GE(right->x - left->x, 100 * speed) << "walks on, not to and fro";
            break;
        case Motion::Hop:
        case Motion::WalkAndLeap:
            EXPECT_GE(takeOffs, 2) << "leaves the ground now and then";
            break;
        case Motion::SwayAndBob:
            CheckSwayAndBob(run);
            break;
        default:
            break;
        }
    }

    // Sways to both sides, rises well clear of the ground and comes down again.
    void CheckSwayAndBob(const std::vector<Sample>& run) {
        CheckBothWays(run, &Sample::x);
        const auto top =
            std::min_element(run.begin(), run.end(), [](const Sample& a, const Sample& b) {
                return a.lowestRow < b.lowestRow;
            });
        EXPECT_LE(top->lowestRow, -10) << "never rose";
        const auto low = std::max_element(top, run.end(), [](const Sample& a, const Sample& b) {
            return a.lowestRow < b.lowestRow;
        });
        EXPECT_GE(low->lowestRow - top->lowestRow, 10) << "never came down again";
    }

    // Somewhere in the run it goes at least kSwing cells one way, and somewhere kSwing cells the
    // other way.
    static constexpr double kSwing = 10;
    static void CheckBothWays(const std::vector<Sample>& run, double Sample::*axis) {
        double least = run.front().*axis, most = least, forth = 0, back = 0;
        for (const Sample& s : run) {
            forth = std::max(forth, s.*axis - least);
            back = std::max(back, most - s.*axis);
            least = std::min(least, s.*axis);
            most = std::max(most, s.*axis);
        }
        const char* name = axis == &Sample::x ? "sideways" : "up and down";
        EXPECT_GE(forth, kSwing) << name;
        EXPECT_GE(back, kSwing) << name;
    }

    // A floater feels no gravity and never lands: its circles and hovering take it up and down
    // (through the ground too, which does not stop it), and without a motion of its own it only
    // coasts to rest.
    static void CheckFloating(Motion motion, const std::vector<Sample>& run) {
        for (std::size_t i = 0; i < run.size(); ++i)
            ASSERT_FALSE(run[i].standing) << "frame " << i << ": a floater landed";
        switch (motion) {
        case Motion::Circle:
        case Motion::Hover:
            CheckBothWays(run, &Sample::x);
            CheckBothWays(run, &Sample::y);
            break;
        case Motion::Still:
            for (std::size_t i = 1; i < run.size(); ++i)
                ASSERT_LE(std::hypot(run[i].sx, run[i].sy),
                          std::hypot(run[i - 1].sx, run[i - 1].sy))
                    << "frame " << i << ": speeding up with nothing to drive it";
            break;
        default:
            break; // a walking or hopping code on a floater: it has nothing to stand on
        }
    }

    // The picture on the play field where the monster's position says: every opaque cell of it
    // that falls inside the field (inside the white frame, below the HUD bars, above the ground)
    // shows its own colour at its centre, unless front scenery lies over it. At the end of a run
    // some of it must be in sight, where it is above the ground.
    void CheckDrawn(bool mustBeInSight = false) {
        const clsMonster& m = M();
        const platform::Bitmap& image = FrmMain().picMain.Image();
        const int left = static_cast<int>(std::floor(m.mX) * gPixelWidth + gViewX);
        const int top = static_cast<int>(std::floor(m.mY) * gPixelHeight + gViewY);
        const int groundTop = static_cast<int>(std::lround(gPixelHeight + gViewY));
        const int minX = static_cast<int>(gPixelWidth), maxX = image.width - minX;
        const int minY = static_cast<int>(8 * gPixelHeight);
        const int maxY = std::min(groundTop, image.height - static_cast<int>(gPixelHeight));
        const COLORREF scenery[] = {SceneryColours::Cloud1, SceneryColours::Cloud2,
                                    SceneryColours::Cloud3, SceneryColours::Mountains,
                                    SceneryColours::Bridge};
        int visible = 0, wrong = 0;
        for (int r = 0; r < picture_.height; ++r) {
            const int y = top + static_cast<int>(r * gPixelHeight + gPixelHeight / 2);
            if (y < minY || y >= maxY) continue;
            for (int c = 0; c < picture_.width; ++c) {
                const COLORREF want = picture_.colour[static_cast<std::size_t>(r) * picture_.width +
                                                      static_cast<std::size_t>(c)];
                const int x = left + static_cast<int>(c * gPixelWidth + gPixelWidth / 2);
                if (want == 0 || x < minX || x >= maxX) continue;
                const COLORREF shown = platform::FromPixel(image.ColourRow(y)[x]);
                if (std::find(std::begin(scenery), std::end(scenery), shown) != std::end(scenery))
                    continue;
                ++visible;
                if (shown != want && ++wrong <= 3)
                    ADD_FAILURE() << "cell " << c << "," << r << " at " << x << "," << y
                                  << " shows " << std::hex << shown << " for " << want;
            }
        }
        // A floater may be wholly under the ground for a while.
        if (mustBeInSight && std::floor(m.mY) <= 0) {
            EXPECT_GT(visible, 0) << "out of sight at " << m.mX << "," << m.mY;
        }
    }
};

// A test name of the letters and digits of the file name.
std::string CaseName(const fs::path& file) {
    std::string name = file.stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

std::vector<fs::path> ShippedMonsterFiles() {
    std::vector<fs::path> files;
    for (const platform::FolderEntry& entry : platform::ListFolder(kShippedMonsters.string()))
        if (!entry.folder) files.emplace_back(entry.path);
    return files;
}

const bool kRegistered = [] {
    for (const fs::path& file : ShippedMonsterFiles())
        testing::RegisterTest("ShippedMonster", CaseName(file).c_str(), nullptr, nullptr, __FILE__,
                              __LINE__,
                              [file]() -> HeadlessGame* { return new ShippedMonster(file); });
    return true;
}();

TEST(Bestiary, ShipsMonsters) {
    EXPECT_FALSE(ShippedMonsterFiles().empty()) << "no monster in " << kShippedMonsters;
}

} // namespace
