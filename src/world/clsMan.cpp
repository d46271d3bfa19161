/*
 * Turns held keys into the swordsman's speed, place, grip and strokes, and paints him, his blade
 * and the guide lines. Move runs MoveAlive while he lives and monsters remain, and otherwise
 * MoveFreeView, which only pans. The numbered steps of MoveAlive rely on their order, since each
 * works on the speeds and counters the earlier ones left. mLanded, mRecover, mSwordCounter and
 * mAttachMonster carry over from call to call and decide which keys count. Solid cells are found
 * with Probe, where -2 means empty, and strokes and deaths change the monster directly.
 */
#include "world/clsMan.h"

#include "graphics/modGraphic.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Rounding.h"
#include "platform/system/ProgramFolder.h"
#include "shell/frmMain.h"
#include "world/GameHooks.h"
#include "world/GameState.h"

#include <algorithm>
#include <cmath>

namespace game {

using platform::RoundEven;

namespace {

// Keys go by number: 37, 38, 39 and 40 steer left, up, right and down, as their effect on the
// speeds shows; y grows downward.
bool Hold(std::uint8_t key) {
    return gKeyboard->KeyHold(key);
}

std::int32_t Probe(double x, double y) {
    return FrmMain().GetColour(x, y);
}

// Rounds toward minus infinity, so -0.2 lies in cell -1. A cast would give 0 and make the cell at
// 0 twice as wide.
double Int(double v) {
    return std::floor(v);
}

// Moving toward the middle of the current column by a given share of the way.
double TowardColumnMiddle(double x, double share) {
    // At x 3.2 and share 5 the step is (3.5 - 3.2) / 5 = 0.06.
    return (Int(x) + 0.5 - x) / share;
}

} // namespace

void clsMan::Initialize() {
    mX = 0;
    mY = 0;
    mStrength = 100;
    // State 1 is the living state that Move and Draw test for; Die sets 2.
    mState = 1;
}

void clsMan::Move() {
    if (mState == 1 && gMonstersLeft != 0)
        MoveAlive();
    else
        MoveFreeView();
}

void clsMan::MoveAlive() {
    clsMonster& monster = FrmMain().Monster(1);

    // 1. Crushed: his own cell is solid.
    if (Probe(mX, mY) != -2) {
        Die(1);
        if (mState != 1) return;
    }
    // 2. Damping.
    mSX = mSX * 0.75;
    // Sideways speed loses a quarter each frame and vertical speed a hundredth. Walking in the
    // open therefore levels off at 0.4 cells a frame, as 0.4 * 0.75 + 0.1 = 0.4.
    mSY = mSY * 0.99;
    // 3. Guide lines toward a monster far off.
    const bool nearMonster = monster.mX - 10 < mX && mX < monster.mX + monster.mWidth + 10 &&
                             monster.mY - 10 < mY && mY < monster.mY + monster.mHeight + 10;
    if (Hold(90) && mRecover == 0 && mLanded == 15 && mY >= 0 && !nearMonster) {
        // mLanded is 15 here only if the last frame ended on footing, because step 14 otherwise
        // takes one off. Showing the lines throws the charge away.
        mLight = true;
        mSwordCounter = 0;
    } else {
        mLight = false;
    }
    // 4. Sword charge and release.
    if (!mLight) {
        // mLanded runs down from 15 after footing is lost, so a charge can still grow or be
        // released for some frames in the air. Once it is 0, the charge drains by one a frame.
        if (mLanded >= 1) {
            if (gKeyboard->KeyUp(90)) {
                if (mSwordCounter > 50) {
                    mSwordX = 0;
                    mSwordY = 0;
                    if (Hold(37))
                        mSwordX = -1;
                    else if (Hold(39))
                        mSwordX = 1;
                    if (Hold(38))
                        mSwordY = -1;
                    else if (Hold(40))
                        mSwordY = 1;
                    // With no direction held the stroke goes straight down; a direction of 0, 0
                    // would strike his own cell.
                    if (mSwordX == 0 && mSwordY == 0) mSwordY = 1;
                    SwordHit();
                }
                // Any release on footing costs this recovery, even one too weak to strike. Walking
                // waits until it is 0, jumping until it is below 5.
                mRecover = 20;
                mSwordCounter = 0;
            } else if (Hold(90)) {
                // The charge moves in whole steps, so the test for exactly 51 cannot be stepped
                // over.
                mSwordCounter = std::min(mSwordCounter + 1, 100.0);
                // Added: Sound effects. The charge, in the frame it strikes.
                if (mSwordCounter == 51) Hooks().Event(GameEvent::SwordCharged, mX, mY);
            } else {
                mSwordCounter = 0;
            }
        } else {
            mSwordCounter = std::max(mSwordCounter - 1, 0.0);
        }
    }
    // 5. F takes 400 off the monster's total.
    if (gKeyboard->KeyDown(70)) monster.mHitTotal = monster.mHitTotal - 400;
    // 6. Grip.
    if (Hold(88) && mStrength > 0 && mSY > -0.5 && Attached(mX, mY)) {
        // Added: Sound effects. The cling, as it begins.
        if (mAttachMonster == 0) Hooks().Event(GameEvent::Cling, mX, mY);
        // The test on mSY keeps a fresh jump, which starts at -0.9, from being caught by the same
        // grip before it has slowed. Setting mLanded lets him jump or charge from the monster as
        // from the ground.
        mSX = 0;
        mSY = 0;
        mLanded = 15;
        mAttachMonster = 1;
    } else {
        // Letting go ends the footing at once, so the frames of grace that follow walking off an
        // edge do not apply.
        if (mAttachMonster == 1) mLanded = 0;
        mAttachMonster = 0;
    }
    // 7. Jump key release.
    if (mJumpKeyHeld != 0 && !Hold(static_cast<std::uint8_t>(mJumpKeyHeld))) mJumpKeyHeld = 0;
    // 8. Jump.
    if ((Hold(32) || Hold(67)) && mRecover < 5 && mLanded > 0 && mJumpKeyHeld == 0) {
        // The key is remembered until step 7 sees it released, so holding it does not jump again
        // on landing. With both keys held, 67 is the one remembered.
        if (Hold(32)) mJumpKeyHeld = 32;
        if (Hold(67)) mJumpKeyHeld = 67;
        const bool clinging = mAttachMonster != 0;
        mSY = -0.9;
        mSwordCounter = 0;
        mLanded = 0;
        if (clinging) {
            // A rising monster adds its speed: at -0.3 the jump starts at -1.2, which step 12 then
            // limits to -1.
            if (monster.mSY < 0) mSY = monster.mSY - 0.9;
            if (Hold(37)) {
                // Pushing off sideways gives up part of the lift: -0.9 becomes -0.65.
                mSX = -1;
                mSY = mSY + 0.25;
            } else if (Hold(39)) {
                mSX = 1;
                mSY = mSY + 0.25;
            }
        } else if (monster.GetColour2(mX, Int(mY) + 1) != -2 && monster.mSY < 0) {
            mSY = monster.mSY - 0.9;
        }
        mAttachMonster = 0;
        // Added: Sound effects. The jump, as it starts.
        Hooks().Event(GameEvent::Jump, mX, mY);
    }
    // 9. Walk.
    if ((!Hold(90) || mLanded < 15) && mRecover == 0) {
        if (Hold(37))
            mSX = mSX - 0.1;
        else if (Hold(39))
            mSX = mSX + 0.1;
        if (mAttachMonster != 0) {
            // A step that would leave him without grip is refused, so he stops at the edge instead
            // of falling.
            if (!Attached(mX + mSX, mY + mSY)) mSX = 0;
        } else {
            const std::int32_t c = Probe(mX + mSX, mY);
            if (c != -2) {
                if (IsRed(c)) {
                    Die(2);
                } else {
                    mSX = 0;
                    if (mLanded > 0) {
                        // Walking against a solid cell lifts him a little, at most 0.2 a frame. As
                        // mLanded outlasts the footing, the lift can go on for several frames and
                        // carry him up a small step.
                        mSY = mSY - 0.05;
                        if (mSY <= -0.2) mSY = -0.2;
                    }
                }
            }
        }
    }
    // 10. Vertical drive.
    if (mAttachMonster != 0) {
        // Step 6 has zeroed mSY and gravity is not added while he clings, so only the up and down
        // keys move him vertically. Charging or recovering holds him in place.
        if (!Hold(90) && mRecover == 0) {
            if (Hold(38))
                mSY = -3 * gGravity;
            else if (Hold(40))
                mSY = 3 * gGravity;
            if (!Attached(mX + mSX, mY + mSY)) mSY = 0;
        }
    } else {
        mSY = mSY + gGravity;
    }
    // 11. World bound.
    if (mX + mSX < -gWorldLimit || mX + mSX > gWorldLimit) mSX = 0;
    // 12. Speed limit.
    mSX = std::clamp(mSX, -1.0, 1.0);
    // With at most one cell per axis and frame, the test of the target cell cannot pass over a
    // cell in between.
    mSY = std::clamp(mSY, -1.0, 1.0);
    // 13. Collision.
    if (Probe(mX + mSX, mY + mSY) != -2) {
        // Testing each axis alone tells which one is blocked: a is the sideways move, b the
        // vertical one.
        const std::int32_t a = Probe(mX + mSX, mY), b = Probe(mX, mY + mSY);
        if (a != -2 && IsRed(a)) Die(2);
        if (b != -2 && IsRed(b)) Die(2);
        // Both blocked is a corner he is in; neither blocked is a solid cell met only diagonally.
        // Either way the fall stops and he drifts toward the middle of his column. A block on one
        // axis leaves the other speed alone.
        if ((a == -2) == (b == -2)) {
            mSY = 0;
            mSX = TowardColumnMiddle(mX, 5);
        } else if (a != -2) {
            mSX = TowardColumnMiddle(mX, 5);
        } else {
            mSY = 0;
        }
    }
    // 14. Landing.
    const std::int32_t f = Probe(mX + mSX, Int(mY + mSY) + 1);
    // Footing is the cell below the target: a target y of 4.6 looks at row 5. Red gives none.
    if (mSY >= 0 && f != -2 && !IsRed(f)) {
        // Chosen: When each event sounds. A landing is footing reached after five frames or
        // more of falling: standing, walking and letting go of a grip reach it every frame.
        if (mSY > 5 * gGravity) Hooks().Event(GameEvent::Land, mX + mSX, Int(mY + mSY));
        if (mSY > 10 * gGravity) mRecover = 12;
        if (mAttachMonster == 0) mStrength = std::min(mStrength + 0.3, 100.0);
        mLanded = 15;
        // Below this speed he eases a tenth of the way to the column's middle each frame, so he
        // comes to rest there and not on a cell border.
        if (std::fabs(mSX) > 0.005)
            mX = mX + mSX;
        else
            mX = mX + TowardColumnMiddle(mX, 10);
        // Snapping to the whole row and zeroing the speed keeps gravity from building up while he
        // stands.
        mY = Int(mY + mSY);
        mSY = 0;
    } else {
        // A full 100 lasts about 1333 frames of clinging, as 100 / 0.075 shows; footing without a
        // grip refills it four times as fast. Clinging with footing below neither drains nor
        // refills.
        if (mAttachMonster != 0) mStrength = std::max(mStrength - 0.075, 0.0);
        mLanded = std::max(mLanded - 1, 0);
        mX = mX + mSX;
        mY = mY + mSY;
    }
    // 15. Stun countdown.
    if (mRecover > 0) mRecover = std::max(mRecover - 1, 0.0);
}

// A held key settles at 4 cells a frame, since 4 * 0.25 + 3 = 4, and y is stopped at 0 so the view
// does not go below it.
void clsMan::MoveFreeView() {
    mSX = mSX * 0.25;
    mSY = mSY * 0.25;
    if (Hold(37))
        mSX = mSX - 3;
    else if (Hold(39))
        mSX = mSX + 3;
    if (Hold(38))
        mSY = mSY - 3;
    else if (Hold(40))
        mSY = mSY + 3;
    mSX = std::clamp(mSX, -8.0, 8.0);
    mSY = std::clamp(mSY, -8.0, 8.0);
    if (mY + mSY > 0) {
        mY = 0;
        mSY = 0;
    }
    mX = mX + mSX;
    mY = mY + mSY;
}

bool clsMan::Attached(double pX, double pY) {
    const double cx = Int(pX), cy = Int(pY);
    for (double i = cx - 1; i <= cx + 1; ++i) {
        for (double j = cy - 1; j <= cy + 1; ++j) {
            // His own cell is left out; the eight around it count, corners included.
            if (i == cx && j == cy) continue;
            const std::int32_t c = Probe(i, j);
            if (c != -2 && IsGrip(c)) return true;
        }
    }
    return false;
}

// Walks the cells from his own in the direction mSwordX, mSwordY, which must be set beforehand.
// mSwordCounter must still hold the charge, so the caller clears it only after this returns.
void clsMan::SwordHit() {
    frmMain& form = FrmMain();
    clsMonster& monster = form.Monster(1);
    const double mx = Int(mX), my = Int(mY);
    const std::int32_t sx = mSwordX, sy = mSwordY;
    const auto cell = [&](int i, double& x, double& y) {
        x = mx + i * sx;
        y = my + i * sy;
    };

    // Added: Sound effects. The stroke, as it is made.
    Hooks().Event(GameEvent::Strike, mX, mY);
    // 1-2. Cutting flesh within reach.
    const int reach = static_cast<int>(Int(mSwordCounter / 100 * 3));
    // Charges of 51 to 66 cut one cell deep, 67 to 99 two, and 100 three.
    mSwordLength = reach;
    bool cut = false;
    for (int i = 1; i <= reach; ++i) {
        double x = 0, y = 0;
        cell(i, x, y);
        const std::int32_t c = Probe(x, y);
        // Empty cells and weak-spot white let the blade pass on to the cells behind.
        if (c == -2 || c == gColourWhite) continue;
        if (!IsFlesh(c)) break; // any other solid cell blocks the blade
        // This grey has a value of about 0.38 (96 / 255), under the colour limit, so the cut cell
        // becomes dark and no longer solid.
        monster.SetColour2(x, y, static_cast<std::int32_t>(platform::RGB(96, 96, 96)));
        cut = true;
        const double r1 = platform::Rnd(), r2 = platform::Rnd();
        form.mParticles->Add(mx + sx, my + sy, r1 * 0.5 - 0.25 + sx * 0.25,
                             r2 * 0.5 - 0.75 + sy * 0.25, 1, c);
    }
    // Added: Sound effects. A cut, once for the stroke.
    if (cut) Hooks().Event(GameEvent::FleshCut, mx + sx, my + sy);
    // 3. The sword always shows three cells long.
    mSwordLength = 3;
    // 4. Weak spot within three cells.
    double hitX = 0, hitY = 0;
    bool hit = false;
    // This search covers three cells whatever the charge, and other solid cells on the way do not
    // end it. The loop stops at the first white cell, leaving its place in hitX and hitY.
    for (int i = 1; i <= 3 && !hit; ++i) {
        cell(i, hitX, hitY);
        hit = Probe(hitX, hitY) == gColourWhite;
    }
    if (!hit) return;
    // Added: Sound effects. The weak spot struck.
    Hooks().Event(GameEvent::WeakSpotStruck, hitX, hitY);
    // 5. Damage, never more than the weak spot has left.
    if (monster.mHitPoint < mSwordCounter) mSwordCounter = monster.mHitPoint;
    monster.mHitPoint = RoundEven(monster.mHitPoint - mSwordCounter);
    // Taken from the capped charge: a charge of 80 on a spot with 30 left deals 30, and l2 is then
    // 0, so the kicks are weaker.
    const double l2 = Int(mSwordCounter / 100 * 3);
    // 6. Splash and kicks.
    const int n = monster.mHitPoint > 0 ? 1 : 2;
    const std::int32_t splash =
        static_cast<std::int32_t>(n == 1 ? platform::RGB(128, 128, 128) : platform::RGB(0, 0, 0));
    // The kick sits in the outer loop, so n 1 gives 9 particles and 3 kicks, n 2 gives 25 and 5.
    // With l2 at 3 each kick is 0.25 upward. The anger is set, not added up.
    for (int j = -n; j <= n; ++j) {
        for (int k = -n; k <= n; ++k) {
            const double r1 = platform::Rnd(), r2 = platform::Rnd();
            form.mParticles->Add(hitX, hitY, 2 * r1 - 1, 2 * r2 - 1, 1, splash);
        }
        monster.mSY = monster.mSY - 0.1 - l2 / 20;
        monster.mAngryCounter = RoundEven(l2 * 10 + 10);
    }
    // 7. A weak spot that gives way turns to grip around the swordsman.
    if (monster.mHitPoint < 1) {
        // The square is 25 cells wide and centred on the swordsman's cell, not on the cell struck;
        // white beyond it stays.
        for (int j = -12; j <= 12; ++j)
            for (int k = -12; k <= 12; ++k)
                if (monster.GetColour2(mx + j, my + k) == gColourWhite)
                    monster.SetColour2(mx + j, my + k, gColourGrass);
        monster.mSY = monster.mSY - 0.7 - l2 / 10;
        monster.mAngryCounter = RoundEven(l2 * 30 + 40);
        monster.mHitPoint = 400;
        monster.mMonsterMoveIndex = monster.mMonsterMoveIndex + 1;
    }
    // 8. The total.
    monster.mHitTotal = RoundEven(monster.mHitTotal - mSwordCounter);
    if (monster.mHitTotal <= 0) {
        // Added: Sound effects. The defeat, as the monster starts sinking.
        if (monster.mState != 3)
            Hooks().Event(GameEvent::MonsterDefeated, monster.mX + monster.mWidth / 2.0,
                          monster.mY + monster.mHeight / 2.0);
        monster.mHitTotal = 0;
        monster.mState = 3;
    }
}

// Type 1 is being crushed and any other value is burning on red; they differ only in the particles
// thrown.
void clsMan::Die(std::int32_t pType) {
    frmMain& form = FrmMain();
    // Added: Sound effects. The death, once: Die may come twice in a frame.
    if (mState == 1) Hooks().Event(GameEvent::Death, mX, mY);
    // Has to follow the test above, or the death would never be told to the hooks.
    mState = 2;
    if (pType == 1) {
        for (int i = 0; i < 200; ++i) {
            const double a = platform::Rnd() * 6.28318530717958;
            const double r2 = platform::Rnd(), r3 = platform::Rnd();
            double sx = std::cos(a) * (2 * r2 - 1);
            const double sy = std::sin(a) * 0.25;
            // Half the particles fly ten times as fast sideways, giving a wide, flat spray.
            if (r3 < 0.5) sx = sx * 10;
            form.mParticles->Add(mX, mY, sx, sy, 1, 255);
        }
    } else {
        for (int i = 0; i < 100; ++i) {
            const double r1 = platform::Rnd(), r2 = platform::Rnd(), r3 = platform::Rnd();
            double sx = r1 * 0.5 - 0.25;
            // Speeds run from -0.25 to -2.25, all upward; half are then narrowed and made four
            // times as fast, up to -9.
            double sy = -0.25 - 2 * r2;
            if (r3 < 0.5) {
                sx = sx * 0.5;
                sy = sy * 4;
            }
            form.mParticles->Add(mX, mY, sx, sy, 1,
                                 static_cast<std::int32_t>(platform::RGB(128, 0, 0)));
        }
    }
    form.TextChange(platform::JoinPath(platform::JoinPath(platform::ProgramFolder(), "images"),
                                       "Text_Death.gif"),
                    10000);
    clsMonster& monster = form.Monster(1);
    monster.mSY = 0;
    monster.mState = 1;
    monster.mMonsterMoveIndex = 1;
}

void clsMan::Draw() {
    // The same condition that sends Move to the free view, so he is hidden whenever the keys only
    // pan.
    if (mState != 1 || gMonstersLeft == 0) return;
    frmMain& form = FrmMain();
    const platform::HDC hdc = form.picMain.hDC();
    const auto cellAt = [&](double cx, double cy, std::int32_t& x, std::int32_t& y) {
        x = RoundEven(cx * gPixelWidth + gViewX);
        y = RoundEven(cy * gPixelHeight + gViewY);
    };
    std::int32_t x = 0, y = 0;
    cellAt(Int(mX), Int(mY), x, y);
    FillBox(hdc, x, y, RoundEven(x + gPixelWidth), RoundEven(y + gPixelHeight),
            static_cast<std::int32_t>(mRecover > 0 ? platform::RGB(255, 128, 255)
                                                   : platform::RGB(255, 0, 0)));
    if (mSwordLength != 0) {
        // The blade brightens from 150 to 240 over ten draws and is then cleared. Its cells are
        // reckoned from his present place, so it moves with him.
        const std::int32_t v = mSwordFrame * 10 + 150;
        for (std::int32_t i = 1; i <= mSwordLength; ++i) {
            cellAt(Int(mX) + i * mSwordX, Int(mY) + i * mSwordY, x, y);
            FillBox(hdc, x, y, RoundEven(x + gPixelWidth), RoundEven(y + gPixelHeight),
                    static_cast<std::int32_t>(platform::RGB(v, v, 0)));
        }
        mSwordFrame = mSwordFrame + 1;
        if (mSwordFrame > 9) {
            mSwordLength = 0;
            mSwordX = 0;
            mSwordY = 0;
            mSwordFrame = 0;
        }
    } else {
        mSwordFrame = 0;
    }
    if (mLight) {
        const clsMonster& monster = form.Monster(1);
        const std::int32_t cx =
            RoundEven(gPixelWidth * monster.mX + gViewX + gPixelWidth * monster.mWidth / 2);
        const std::int32_t cy =
            RoundEven(gPixelHeight * monster.mY + gViewY + gPixelHeight * monster.mHeight / 2);
        // The second line ends 5 pixels above the first, so the two form a narrow wedge toward the
        // monster's middle.
        const std::int32_t cy2 =
            RoundEven(gPixelHeight * monster.mY + gViewY + gPixelHeight * monster.mHeight / 2 - 5);
        const std::int32_t white = static_cast<std::int32_t>(platform::RGB(255, 255, 255));
        DrawSolidLine(hdc, x, y - 1, cx, cy, white, 2);
        DrawSolidLine(hdc, x, y - 1, cx, cy2, white, 2);
    }
}

} // namespace game
