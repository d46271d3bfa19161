#include "soak/SoakGame.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/pictures/PictureLoader.h"
#include "platform/runtime/Random.h"
#include "platform/system/FolderListing.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>

namespace testing_support {

namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t kEsc = 27, kSpace = 32, kLeft = 37, kUp = 38, kRight = 39, kDown = 40,
                       kC = 67, kF = 70, kX = 88, kZ = 90;

// A fight that has gone on this long is given up: the game starts again at the next monster, so
// that every monster gets its turn however the fights go.
constexpr std::int64_t kLongestGame = 12000;
// Frames of the free view after a death or after the last monster has fallen.
constexpr int kFreeViewFrames = 150;
// The longest the hand charges the sword; away from the monster Z shows the guide lines instead.
constexpr int kLongestCharge = 200;

} // namespace

SoakGame::SoakGame(const fs::path& content, std::uint64_t seed) : rng_(seed) {
    const fs::path& folder = session_.Folder();
    fs::copy(content / "images", folder / "images", fs::copy_options::recursive);
    fs::copy(content / "Monsters", folder / "Monsters", fs::copy_options::recursive);
    for (const platform::FolderEntry& entry : platform::ListFolder((folder / "Monsters").string()))
        if (!entry.folder) monsters_.push_back(platform::BareName(entry.path));
    Start();
}

SoakGame::~SoakGame() {
    try {
        Quit();
    } catch (...) {
        // The game already failed; the session clears up what it leaves behind.
    }
}

void SoakGame::Play(std::int64_t frames) {
    const std::int64_t end = counts_.frames + frames;
    while (counts_.frames < end) {
        if (endIn_ == 0) {
            Quit();
            ++counts_.restarts;
            Start();
        }
        Hand();
        Frame();
        if (endIn_ > 0) --endIn_;
    }
}

// A fresh start-up at the next monster of the folder: the progress file says the monsters before
// it are beaten, and on every other round of the folder all the others too, so that beating it
// beats the game.
void SoakGame::Start() {
    const std::size_t first = starts_ % std::max<std::size_t>(monsters_.size(), 1);
    const bool alone = starts_ / std::max<std::size_t>(monsters_.size(), 1) % 2 == 1;
    ++starts_;
    {
        std::ofstream history(session_.Folder() / "History.ini",
                              std::ios::binary | std::ios::trunc);
        for (std::size_t i = 0; i < monsters_.size(); ++i)
            history << monsters_[i] << "," << (i < first || (alone && i != first) ? 1 : 0)
                    << "\r\n";
    }
    session_.Start(1024, 768, game::DisplayProfile::Fixed1024x768, rng_());
    sessionFrames_ = 0;
    endIn_ = -1;
    manState_ = 1;
    monstersLeft_ = game::gMonstersLeft;
    moveIndex_ = 1;
    monster_.clear();
    charging_ = false;
    chordFrames_ = 0;
}

// As a player quits: Esc, the frame that closes the play form, and the end of Main.
void SoakGame::Quit() {
    ReleaseAll();
    Set(kEsc, true);
    Frame();
    Set(kEsc, false);
    Frame();
    game::ShutDown();
}

void SoakGame::Frame() {
    session_.Frame();
    ++counts_.frames;
    ++sessionFrames_;
    if (game::gStateNow == 1 && game::FrmMainExists()) Observe();
}

void SoakGame::Observe() {
    game::frmMain& form = game::FrmMain();
    const game::clsMonster& monster = form.Monster(1);
    if (manState_ == 1 && form.mMan->mState != 1) {
        ++counts_.deaths;
        endIn_ = kFreeViewFrames;
    }
    manState_ = form.mMan->mState;
    if (game::gMonstersLeft < monstersLeft_) {
        counts_.defeats += monstersLeft_ - game::gMonstersLeft;
        if (game::gMonstersLeft == 0) {
            ++counts_.allBeaten;
            endIn_ = kFreeViewFrames;
        }
    }
    monstersLeft_ = game::gMonstersLeft;
    if (monster.mFileName != monster_) {
        if (!monster_.empty() && !monster.mFileName.empty()) ++counts_.monsterChanges;
        if (!monster.mFileName.empty()) counts_.monstersMet.insert(monster.mFileName);
        monster_ = monster.mFileName;
    }
    if (monster.mMonsterMoveIndex > moveIndex_) ++counts_.weakSpots;
    moveIndex_ = monster.mMonsterMoveIndex;
    if (endIn_ < 0 && sessionFrames_ > kLongestGame) endIn_ = 0;
}

void SoakGame::Hand() {
    if (tapF_) {
        Set(kF, false);
        tapF_ = false;
    }
    if (game::gStateNow != 1 || !game::FrmMainExists()) return;
    const game::clsMan& man = *game::FrmMain().mMan;
    if (man.mState != 1 || game::gMonstersLeft == 0) {
        // The free view: the arrows move it about.
        if (--chordFrames_ > 0) return;
        ReleaseAll();
        const double r = Draw();
        if (r < 0.7) Set(r < 0.2 ? kLeft : r < 0.4 ? kRight : r < 0.55 ? kUp : kDown, true);
        chordFrames_ = 1 + static_cast<int>(Draw() * 30);
        return;
    }
    if (charging_) {
        // Let go of the sword when a weak spot is within its reach, or when tired of waiting.
        double x = 0, y = 0;
        const bool aimed = Target(x, y);
        const int cx = static_cast<int>(std::floor(x) - std::floor(man.mX));
        const int cy = static_cast<int>(std::floor(y) - std::floor(man.mY));
        const bool inLine = cx == 0 || cy == 0 || std::abs(cx) == std::abs(cy);
        const bool inReach = aimed && inLine && std::max(std::abs(cx), std::abs(cy)) <= 3;
        if ((inReach && man.mSwordCounter >= strikeAt_) || ++chargeFrames_ > kLongestCharge) {
            ReleaseAll();
            Aim(x, y);
            charging_ = false;
            chordFrames_ = 1;
            return;
        }
    }
    if (--chordFrames_ <= 0) ChooseChord();
}

// Arrows mostly toward the weak spot, sometimes anywhere; often clinging, now and then a jump,
// a charge of the sword, or F.
void SoakGame::ChooseChord() {
    ReleaseAll(charging_);
    double x = 0, y = 0;
    Target(x, y);
    if (Draw() < 0.65) {
        Aim(x, y);
    } else {
        const double h = Draw(), v = Draw();
        if (h < 0.6) Set(h < 0.3 ? kLeft : kRight, true);
        if (v < 0.45) Set(v < 0.25 ? kUp : kDown, true);
    }
    // Charging keeps him from climbing, so he charges mostly near a weak spot and seldom
    // anywhere else; below one he jumps more often, to catch hold of the monster higher up.
    const game::clsMan& man = *game::FrmMain().mMan;
    const bool near = std::hypot(x - man.mX, y - man.mY) < 6;
    if (Draw() < 0.6) Set(kX, true);
    if (Draw() < (y < man.mY - 3 && std::fabs(x - man.mX) < 40 ? 0.5 : 0.15))
        Set(Draw() < 0.5 ? kSpace : kC, true);
    if (!charging_ && Draw() < (near ? 0.5 : 0.03)) {
        charging_ = true;
        chargeFrames_ = 0;
        strikeAt_ = 51 + Draw() * 49;
        Set(kZ, true);
    }
    if (Draw() < 0.02) {
        Set(kF, true);
        tapF_ = true;
    }
    chordFrames_ = 1 + static_cast<int>(Draw() * 25);
}

// The arrows from the swordsman's cell toward the cell of the point.
void SoakGame::Aim(double x, double y) {
    const game::clsMan& man = *game::FrmMain().mMan;
    const double dx = std::floor(x) - std::floor(man.mX), dy = std::floor(y) - std::floor(man.mY);
    if (dx != 0) Set(dx < 0 ? kLeft : kRight, true);
    if (dy != 0) Set(dy < 0 ? kUp : kDown, true);
}

// The nearest cell of a weak spot still white, else the middle of the monster; false when there
// is no monster.
bool SoakGame::Target(double& x, double& y) {
    game::frmMain& form = game::FrmMain();
    const game::clsMonster& monster = form.Monster(1);
    if (monster.mFileName.empty()) return false;
    const double left = std::floor(monster.mX), top = std::floor(monster.mY);
    x = left + monster.mWidth / 2.0;
    y = top + monster.mHeight / 2.0;
    double nearest = std::numeric_limits<double>::infinity();
    for (const auto& [c, r] : WeakSpots(monster.mFileName)) {
        const double cx = left + c + 0.5, cy = top + r + 0.5;
        const double d = std::hypot(cx - form.mMan->mX, cy - form.mMan->mY);
        if (d < nearest && monster.GetColour2(cx, cy) == game::gColourWhite) {
            nearest = d;
            x = cx;
            y = cy;
        }
    }
    return true;
}

const std::vector<SoakGame::Cell>& SoakGame::WeakSpots(const std::string& file) {
    const auto known = weakSpots_.find(file);
    if (known != weakSpots_.end()) return known->second;
    std::vector<Cell>& cells = weakSpots_[file];
    const platform::HBITMAP picture =
        platform::LoadPicture((session_.Folder() / "Monsters" / file).string());
    for (int r = 0; r < picture->height; ++r)
        for (int c = 0; c < picture->width; ++c)
            if (platform::FromPixel(picture->ColourRow(r)[c]) == platform::RGB(255, 255, 255))
                cells.emplace_back(c, r);
    platform::DeleteObject(picture);
    return cells;
}

void SoakGame::Set(std::uint8_t key, bool down) {
    if (held_[key] == down) return;
    held_[key] = down;
    down ? session_.Press(key) : session_.Release(key);
}

void SoakGame::ReleaseAll(bool keepSword) {
    for (std::size_t key = 0; key < held_.size(); ++key)
        if (held_[key] && !(keepSword && key == kZ)) Set(static_cast<std::uint8_t>(key), false);
}

} // namespace testing_support
