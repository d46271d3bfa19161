#include "world/clsMonster.h"

#include "data/Val.h"
#include "graphics/kelSprites3.h"
#include "graphics/modGraphic.h"
#include "platform/pictures/PictureLoader.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Rounding.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/window/MessageBox.h"
#include "shell/Roster.h"
#include "shell/frmMain.h"
#include "world/GameHooks.h"
#include "world/GameState.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

using platform::RoundEven;

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    if (text.empty()) return parts; // an empty text has no parts at all
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

// Whole-cell steps of a position: 0 when the cell did not change, else the direction.
int Step(double before, double after) {
    if (std::floor(after) == std::floor(before)) return 0;
    return before <= after ? 1 : -1;
}

// A change by one either way at random.
double PlusMinusOne() {
    return 2 * std::floor(2 * platform::Rnd()) - 1;
}

} // namespace

MonsterName ParseMonsterFileName(const std::string& pFileName) {
    const auto dot = pFileName.rfind('.');
    const std::string base = dot == std::string::npos ? pFileName : pFileName.substr(0, dot);
    const std::vector<std::string> tokens = Split(base, ' ');
    if (tokens.empty())
        throw platform::RuntimeError(kErrorMonsterFileName,
                                     "Filename '" + pFileName +
                                         "' retrieved from /Monsters folder makes no sense.");
    MonsterName result;
    result.id = tokens[0];
    result.name = tokens[0];
    if (tokens.size() >= 2) {
        result.name = tokens[1];
        std::replace(result.name.begin(), result.name.end(), '_', ' ');
    }
    if (tokens.size() >= 3) {
        if (tokens[2].empty())
            throw platform::RuntimeError(kErrorMonsterFileName,
                                         "Movement portion of Filename '" + pFileName +
                                             "' retrieved from /Monsters folder makes no sense.");
        const std::vector<std::string> parts = Split(tokens[2], '-');
        // Chosen: Numbers in monster file names too large for 32 bits are clamped to the nearest
        // 32-bit value (a code out of every range: the monster then does not move on its own).
        for (std::size_t i = 0; i < parts.size() && i < 3; ++i)
            result.moveCodes[i] = RoundEven(Val(parts[i]));
    }
    return result;
}

clsMonster::clsMonster() = default;
clsMonster::~clsMonster() = default;

void clsMonster::Initialize() {
    mScaleX = RoundEven(gPixelWidth);
    mScaleY = RoundEven(gPixelHeight);
    if (mBody) {
        mBody->Terminate();
        mBody.reset();
    }
    mFileName = NextMonster();
    if (mFileName.empty()) return;

    mMoveCode = {0, 0, 0};
    const MonsterName parsed = ParseMonsterFileName(mFileName);
    mMonsterID = parsed.id;
    mMonsterName = parsed.name;
    mMoveCode = parsed.moveCodes;
    mFloating = mMoveCode[0] >= 40 && mMoveCode[0] <= 49;

    // Mended: Pictures in sub-folders of Monsters. Each loads from where it lies, not from a
    // Monsters/<bare name> that does not exist.
    const std::string path = MonsterPath(mFileName);
    // Mended: A monster too large for its body map is refused from the size its picture
    // states, before it is decoded: a 35-byte GIF that states 16384 x 16384 pixels cost 40
    // seconds and 2.4 GB before the body map refused it.
    const platform::PictureSize stated = platform::StatedPictureSize(path);
    if (TooLargeForTiles(static_cast<double>(mScaleX) * static_cast<double>(stated.width),
                         static_cast<double>(mScaleY) * static_cast<double>(stated.height)))
        throw platform::RuntimeError(kErrorVideoMemory, kVideoMemoryText);
    std::unique_ptr<kelSprite3> picture = LoadSprite(path);
    mWidth = picture->Width();
    mHeight = picture->Height();
    // Chosen: A body map over 256 million screen pixels would exhaust memory long before it
    // could be drawn: the tiled sprite refuses it before allocating, with its own message.
    mBody = std::make_unique<kelSprites3>();
    mBody->Initialize(true, mScaleX * mWidth, mScaleY * mHeight, picture.get());
    picture->Terminate();
    picture.reset();

    const double M = FrmMain().mMan->mX;
    const double W = gScreenWidth;
    const float r = platform::Rnd();
    if (Val(mMonsterID) <= 2 || r < 0.4) {
        mX = M + W / 4;
    } else if (r >= 0.8) {
        const float r2 = platform::Rnd();
        mX = M - mWidth - W / 4 + (mWidth + W / 2) * r2;
    } else {
        mX = M - mWidth - W / 4;
    }
    if (mHeight > 600)
        mY = -mHeight - gScreenHeight / gPixelHeight - 50;
    else
        mY = 1;
    mSX = mSY = mMoveCounter = mMoveCounter2 = 0;
    mHitPoint = 400;
    mHitTotal = 1200;
    mState = 1;
    mMonsterMoveIndex = 1;
    mDirX = 2 * std::floor(2 * platform::Rnd()) - 1;
    // Added: Sound effects. A monster coming on.
    Hooks().Event(GameEvent::MonsterRising, mX + mWidth / 2.0, mY + mHeight / 2.0);
}

std::int32_t clsMonster::GetColour2(double pX, double pY) const {
    if (!mBody) return -2;
    // Mended: Probes and paint far outside the monster are worked out in doubles: a wild probe
    // point must not overflow an integer.
    const double c = std::floor(pX) - std::floor(mX), r = std::floor(pY) - std::floor(mY);
    const std::int32_t p = mBody->GetPixel(c * mScaleX, r * mScaleY);
    if (p == -2) return -2;
    double R = 0, G = 0, B = 0, H = 0, S = 0, V = 0;
    SplitColour(p, R, G, B);
    RgbToHsv(R, G, B, H, S, V);
    if (V < gColourLimit) return -2;
    return p;
}

void clsMonster::SetColour2(double pX, double pY, std::int32_t pColor) {
    if (!mBody) return;
    const double c = std::floor(pX) - std::floor(mX), r = std::floor(pY) - std::floor(mY);
    const double x = c * mScaleX, y = r * mScaleY;
    // Cells far outside the map would not fit a 32-bit rectangle; they are off the map anyway.
    if (std::fabs(x) > 1e9 || std::fabs(y) > 1e9) return;
    mBody->DrawRectangle(RoundEven(x), RoundEven(y), RoundEven(x + mScaleX), RoundEven(y + mScaleY),
                         pColor);
}

bool clsMonster::OnGround() const {
    return std::floor(mY) + mHeight > 0 && mSY >= 0;
}

void clsMonster::WalkStep(double pIncrement) {
    mSX = mSX + pIncrement;
    if (mX + mSX > 1000 - mWidth)
        mDirX = -1;
    else if (mX + mSX < -1000)
        mDirX = 1;
}

void clsMonster::MonsterMotion() {
    if (mState != 2) return;
    const std::int32_t code =
        mMonsterMoveIndex >= 1 && mMonsterMoveIndex <= 3 ? mMoveCode[mMonsterMoveIndex - 1] : 0;
    if (code >= 1 && code <= 9) {
        mSX = mSX + code / 100.0 * 2 * mDirX;
        mMoveCounter = mMoveCounter + 1;
        if (mMoveCounter > 250) {
            mMoveCounter = 0;
            if (platform::Rnd() < 0.2) mDirX = -mDirX;
        }
        WalkStep(0);
    } else if (code >= 10 && code <= 19) {
        if (OnGround()) {
            mMoveCounter = mMoveCounter + 1;
            if (mMoveCounter > 450 - 20 * code) {
                const double v = (code - 10) / 15.0 + 0.4;
                mSY = -v;
                mSX = v * mDirX;
                mDirX = -mDirX;
            }
        } else {
            mMoveCounter = 0;
        }
    } else if (code >= 20 && code <= 29) {
        if (OnGround()) {
            mMoveCounter = mMoveCounter + 1;
            if (mMoveCounter > 450 - 10 * code) {
                mSY = -((code - 20) / 15.0 + 0.4);
                mSX = ((code - 20) / 30.0 + 0.4) * mDirX;
                if (platform::Rnd() < 0.25) mDirX = -mDirX;
            } else {
                WalkStep((code - 19) / 100.0 * 2 * mDirX);
            }
        } else {
            mMoveCounter = 0;
        }
    } else if (code == 30 || code == 31) {
        const double lift = code == 30 ? 0.024 : 0.028, sway = code == 30 ? 100 : 75;
        const double c = mMoveCounter + 1;
        mMoveCounter = c;
        mSX = mSX + std::cos(c / 125) / sway;
        if (mMoveCounter2 == 0)
            mSY = mSY - lift;
        else if (mHeight + mY >= -5)
            mMoveCounter2 = 0;
        if (c / 125 > 3.14159265358979) {
            mMoveCounter = c - 392.6990816987238;
            const bool clinging = FrmMain().mMan->mAttachMonster != 0;
            if (!clinging || platform::Rnd() < 0.2) mMoveCounter2 = 1;
        }
    } else if (code == 40 || code == 41) {
        // Kept: Floaters dip into the ground. The circle starts downward, so a floater sinks partly
        // into the ground now and then; that is when the swordsman can board it.
        const double dx = code == 40 ? 400 : 300, dy = code == 40 ? 400 : 200;
        const double c = mMoveCounter + 1;
        mMoveCounter = c;
        mSX = mSX + std::cos(c / 125) / dx;
        mSY = mSY + std::sin(c / 125) / dy;
        if (c / 125 > 6.28318530717958) mMoveCounter = c - 785.3981633974475;
    } else if (code == 42) {
        mSY = mSY * 0.99;
        mMoveCounter2 = mMoveCounter2 + 1;
        const double d = mMoveCounter2;
        if (d < 350) mSY = mSY - 0.033;
        if (d > 700) mMoveCounter2 = 0;
        if (mY < -5) mSY = mSY + gGravity;
        const double c = mMoveCounter + 1;
        mMoveCounter = c;
        mSX = mSX + std::cos(c / 125) / 400;
        if (c / 125 > 6.28318530717958) mMoveCounter = c - 785.3981633974475;
    }
}

void clsMonster::Move() {
    if (mFileName.empty()) return;
    mSX = mSX * 0.99;
    mSY = mSY * 0.99;
    switch (mState) {
    case 1:
        mSY = mSY - 0.025;
        break;
    case 2:
        MonsterMotion();
        break;
    case 3:
        for (int i = 0; i < 2; ++i) {
            const double r1 = platform::Rnd(), r2 = platform::Rnd(), r3 = platform::Rnd(),
                         r4 = platform::Rnd();
            FrmMain().mParticles->Add(mX + mWidth / 6.0 + (mWidth - mWidth / 3.0) * r1, 2 * r2 - 1,
                                      2 * r3 - 1, -2 * r4, 1, 0);
        }
        mSX = mSX + PlusMinusOne();
        mSY = mSY + 0.05;
        break;
    default:
        break;
    }
    if (!mFloating) mSY = mSY + gGravity;
    if (mAngryCounter > 0) {
        mSX = mSX + PlusMinusOne();
        mAngryCounter = mAngryCounter - 1;
    }
    mSX = std::clamp(mSX, -1.0, 1.0);
    mSY = std::clamp(mSY, -1.0, 1.0);
    const double oldX = mX, oldY = mY;
    mX = mX + mSX;
    bool landed = false;
    switch (mState) {
    case 1:
        mY = mY + mSY;
        if (std::floor(mY) + mSY + (mFloating ? 0.15 * mHeight : mHeight) < 0) mState = 2;
        break;
    case 2:
        if (!mFloating && std::floor(mY) + mSY + mHeight > 0 && mSY >= 0) {
            mSY = (1 - mHeight) - std::floor(mY);
            landed = true;
        }
        mY = mY + mSY;
        break;
    case 3:
        mY = mY + 1;
        break;
    default:
        // Chosen: Message boxes carry the program's title (kAppTitle) as their caption.
        platform::MessageBoxOk("Error:clsMonster:mState not taken into account!");
        break;
    }
    CarryMan(oldX, oldY);
    if (landed) {
        mSX = 0;
        mSY = 0;
    }
    if (std::floor(mY) + mSY > 100 && mState == 3) {
        if (FrmMain().mMan->mState == 1) MonsterDefeated(mFileName);
        Initialize();
    }
}

void clsMonster::CarryMan(double pOldX, double pOldY) {
    frmMain& form = FrmMain();
    clsMan& man = *form.mMan;
    if (man.mState != 1) return;
    if (form.GetColour(man.mX, man.mY) == -2 && man.mAttachMonster == 0) return;
    const int dx = Step(pOldX, mX), dy = Step(pOldY, mY);
    if (form.GetColour(man.mX + dx, man.mY + dy) == -2) {
        man.mX = man.mX + dx;
        man.mY = man.mY + dy;
    } else if (form.GetColour(man.mX + dx, man.mY) == -2) {
        man.mX = man.mX + dx;
    } else if (form.GetColour(man.mX, man.mY + dy) == -2) {
        man.mY = man.mY + dy;
    }
}

void clsMonster::Draw() {
    if (mFileName.empty() || !mBody) return;
    const platform::HDC hdc = FrmMain().picMain.hDC();
    if (mScaleX == gPixelWidth && mScaleY == gPixelHeight) {
        mBody->BitBlt(hdc, nullptr, RoundEven(mScaleX * std::floor(mX) + gViewX),
                      RoundEven(mScaleY * std::floor(mY) + gViewY));
    } else {
        mBody->StretchBlt(hdc, nullptr, RoundEven(std::floor(mX) * gPixelWidth + gViewX),
                          RoundEven(std::floor(mY) * gPixelHeight + gViewY),
                          RoundEven(mWidth * gPixelWidth), RoundEven(mHeight * gPixelHeight));
    }
}

} // namespace game
