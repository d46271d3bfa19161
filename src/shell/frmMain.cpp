/*
 * Builds the play world once, then runs it a frame at a time: everything moves, the camera
 * follows, and picMain is repainted from back to front. The camera step stands between moving and
 * drawing because it compares the man's position before and after his move. A message panel steps
 * through its title pictures by deadline. Leaving play is only requested here, through
 * gStateWanted; the frame loop in modMain.cpp then unloads and releases the form.
 */
#include "shell/frmMain.h"

#include "data/Val.h"
#include "graphics/modGraphic.h"
#include "platform/runtime/AppTitle.h"
#include "platform/runtime/Rounding.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/text/Text.h"
#include "platform/window/Screen.h"
#include "shell/Roster.h"
#include "world/GameState.h"

#include <cmath>

namespace game {

using platform::RGB;
using platform::RoundEven;

namespace {

std::unique_ptr<frmMain> gFrmMain;

constexpr std::int32_t Colour(platform::COLORREF c) {
    return static_cast<std::int32_t>(c);
}

std::string ImagePath(const std::string& name) {
    return platform::JoinPath(platform::JoinPath(platform::ProgramFolder(), "images"), name);
}

} // namespace

frmMain::frmMain() : platform::Form("frmMain"), picMain(*this) {
    SetCaption(platform::kAppTitle);
}

frmMain::~frmMain() = default;

void frmMain::OnClose() {
    gStateWanted = 2;
}

// A pY of 1 or more is below the ground line and answers 0 at once. Otherwise the monster is asked
// first, and only its answer -2 passes the question on to the elements.
std::int32_t frmMain::GetColour(double pX, double pY) {
    if (std::floor(pY) > 0) return 0;
    const std::int32_t rc = mMonsters[1]->GetColour2(pX, pY);
    if (rc == -2) return mElements->GetColour2(pX, pY);
    return rc;
}

// Slot 0 holds an empty pointer that passes the range check of at(), so pIndex must be 1, and only
// after Kel_Initialize.
clsMonster& frmMain::Monster(std::int32_t pIndex) {
    return *mMonsters.at(static_cast<std::size_t>(pIndex));
}

void frmMain::Kel_Terminate() {}

void frmMain::Kel_Initialize() {
    // The real desktop, also in the fixed-size program; its half-pixel offsets stay unrounded
    // here and are rounded down where the picture is shown.
    const double desktopWidth = platform::ScreenWidthTwips() / platform::TwipsPerPixelX();
    const double desktopHeight = platform::ScreenHeightTwips() / platform::TwipsPerPixelY();
    Move(0, 0, desktopWidth, desktopHeight);
    picMain.Move((desktopWidth - gFieldWidth) / 2, (desktopHeight - gFieldHeight) / 2, gFieldWidth,
                 gFieldHeight);
    mMan = std::make_unique<clsMan>();
    mMan->Initialize();
    mMonsters.clear();
    mMonsters.resize(2);
    mMonsters[1] = std::make_unique<clsMonster>();
    mMonsters[1]->Initialize();
    // Needs the monster in place, as the panel's timing depends on its mMonsterID.
    TextInitialize();
    if (gMonstersLeft == 0) TextChange(ImagePath("Text_Readme.gif"), 10000);
    mElements = std::make_unique<clsElements>();
    mElements->Initialize();
    mParticles = std::make_unique<clsParticles>();
    mParticles->Initialize();
}

void frmMain::MainLoop() {
    if (gKeyboard->KeyDown(27)) gStateWanted = 2;
    const double oldX = mMan->mX, oldY = mMan->mY;
    mMan->Move();
    for (std::size_t i = 1; i < mMonsters.size(); ++i) mMonsters[i]->Move();
    mElements->Move();
    mParticles->Move();
    CameraStep(oldX, oldY);

    const platform::HDC hdc = picMain.hDC();
    // Clearing also returns the text colour to black, which the sprite draws rely on.
    picMain.Cls(RGB(213, 210, 190));
    platform::SetBkColor(hdc, RGB(255, 255, 255));
    mElements->Draw(false);
    for (std::size_t i = 1; i < mMonsters.size(); ++i) mMonsters[i]->Draw();
    if (gMonstersLeft != 0) DrawHudBars();
    const double W = picMain.Width(), Hc = picMain.Height();
    // Painted over the elements, monster and bars drawn so far, the ground hides what reaches
    // below its line; the second elements pass and the man come later and stay visible.
    FillBox(hdc, 0, RoundEven(gPixelHeight + gViewY), RoundEven(W), RoundEven(Hc - 2),
            Colour(RGB(192, 218, 117)));
    mElements->Draw(true);
    TextUpdate();
    mMan->Draw();
    const std::int32_t white = Colour(RGB(255, 255, 255));
    // Four white strips, one cell thick, cover what runs over the field's edge. The particles are
    // drawn after them and so may cross the border.
    FillBox(hdc, 0, 0, RoundEven(W), RoundEven(gPixelHeight), white);
    FillBox(hdc, 0, 0, RoundEven(gPixelWidth), RoundEven(Hc), white);
    FillBox(hdc, RoundEven(W - gPixelWidth), 0, RoundEven(W), RoundEven(Hc), white);
    FillBox(hdc, 0, RoundEven(Hc - gPixelHeight), RoundEven(W), RoundEven(Hc), white);
    mParticles->Draw();
    if (platform::Now() < gNameShownUntil && gMonstersLeft != 0) DrawNameAndCounts();
    picMain.Refresh();
}

void frmMain::TextInitialize() {
    // A deadline a day in the past lets the first TextUpdate bring up picture 1 without waiting,
    // unless TextChange sets a later one before.
    mTextUntil = platform::Now() - std::chrono::hours(24);
    mText = std::make_unique<kelSprites3>();
    mText->Initialize(true, 600, 175, nullptr);
    // Up to 2, the instructions stay for 25 * 15 = 375 seconds and the credits for 150; otherwise
    // for 25 and 10.
    mTextFactor = Val(Trim(Monster(1).mMonsterID)) <= 2 ? 15 : 1;
}

void frmMain::TextChange(const std::string& pFileName, std::int32_t pTextCounter) {
    const std::unique_ptr<kelSprite3> picture = LoadSprite(pFileName);
    mText->FillSprite(*picture, false);
    mTextUntil = platform::Now() + std::chrono::seconds(pTextCounter);
}

void frmMain::TextUpdate() {
    const platform::TimePoint now = platform::Now();
    if (now < mTextUntil) {
        mText->BitBlt(picMain.hDC(), nullptr, RoundEven(3 * gPixelWidth - 2),
                      RoundEven(8 * gPixelHeight));
        return;
    }
    // Two empty seconds part one picture from the next. The frame that changes the picture draws
    // none; the next one does.
    if (now <= mTextUntil + std::chrono::seconds(2)) return;
    mTextCounter = mTextCounter + 1;
    switch (mTextCounter) {
    case 1:
        TextChange(ImagePath("Title_1Title.gif"), 5);
        break;
    case 2:
        TextChange(ImagePath("Title_2Instructions.gif"), 25 * mTextFactor);
        break;
    case 3:
        TextChange(ImagePath("Title_3Credits.gif"), 10 * mTextFactor);
        break;
    default:
        // Holds the counter at 4 once the credits are over; it would otherwise grow with each
        // frame.
        mTextCounter = 4;
        break;
    }
}

void frmMain::CameraStep(double pOldX, double pOldY) {
    const double W = gFieldWidth, H = gFieldHeight;
    gCameraVelX = gCameraVelX * 0.3;
    gCameraVelY = gCameraVelY * 0.3;
    const bool leading = mMan->mState == 1 && gMonstersLeft != 0;
    // The lead shifts the target the way the man moves: at a width of 1280, by 10 pixels per unit,
    // fading by 1.7 percent a frame. At a steady 0.1 units a frame it levels off near 59 pixels.
    if (leading) gCameraLeadX = gCameraLeadX + (W / 1280 * 10) * (mMan->mX - pOldX);
    const double targetX = std::floor(mMan->mX) * gPixelWidth + gCameraLeadX;
    gCameraLeadX = gCameraLeadX * 0.983;
    if (leading) gCameraLeadY = gCameraLeadY + (H / 1024 * 15) * (mMan->mY - pOldY);
    const double targetY = std::floor(mMan->mY) * gPixelHeight + gCameraLeadY;
    gCameraLeadY = gCameraLeadY * 0.975;
    // At a width of 1280 a sixtieth of the distance is added to the 0.3 kept of the old speed.
    // With the target 60 pixels off, a resting camera moves 1 pixel, then 0.3 + 59 / 60, about
    // 1.28.
    gCameraVelX = gCameraVelX + (targetX - gCameraX) / (W / 1280 * 60);
    gCameraVelY = gCameraVelY + (targetY - gCameraY) / (H / 1024 * 60);
    gCameraX = gCameraX + gCameraVelX;
    gCameraY = gCameraY + gCameraVelY;
    // Keeps the ground in the picture: at a height of 768 the camera stops at -230.4, which makes
    // gViewY 614 and starts the ground at row 620. No speed carries over into the next frame.
    if (gCameraY > -0.3 * H) {
        gCameraY = -0.3 * H;
        gCameraVelY = 0;
    }
    gViewX = std::floor((gFieldCentreX - gCameraX) / gCameraStepX) * gCameraStepX;
    gViewY = std::floor((gFieldCentreY - gCameraY) / gCameraStepY) * gCameraStepY;
}

void frmMain::DrawHudBars() {
    const platform::HDC hdc = picMain.hDC();
    const float W = static_cast<float>(picMain.Width());
    const std::int32_t left = RoundEven(3 * gPixelWidth);
    // Gives an edge measured from 0, not a bar's length: on a field 1023 wide a full bar runs from
    // 9 to 1005.
    const auto right = [&](double fraction) { return RoundEven((W - 6 * gPixelWidth) * fraction); };
    const clsMonster& monster = *mMonsters[1];
    if (monster.mHitTotal != 0) {
        FillBox(hdc, left, RoundEven(2 * gPixelHeight), right(monster.mHitTotal / 1200.0),
                RoundEven(3 * gPixelHeight),
                Colour(monster.mHitTotal >= 300 ? RGB(255, 255, 255) : RGB(255, 255, 0)));
    }
    if (mMan->mStrength != 0) {
        FillBox(hdc, left, RoundEven(4 * gPixelHeight), right(mMan->mStrength / 100),
                RoundEven(5 * gPixelHeight),
                Colour(mMan->mStrength < 25 ? RGB(128, 128, 192) : RGB(255, 255, 255)));
    }
    if (mMan->mSwordCounter != 0) {
        FillBox(hdc, left, RoundEven(6 * gPixelHeight), right(mMan->mSwordCounter / 100),
                RoundEven(7 * gPixelHeight),
                Colour(mMan->mSwordCounter > 50 ? RGB(192, 128, 128) : RGB(255, 255, 255)));
    }
}

void frmMain::DrawNameAndCounts() {
    const platform::HDC hdc = picMain.hDC();
    const double S = picMain.Width();
    const auto shadowed = [&](const std::string& text, double size, std::int32_t left,
                              std::int32_t top, std::int32_t width, std::int32_t height) {
        bool clip = false;
        DrawTextBox(hdc, text, "Arial", size, true, false, left + 1, top + 1, width, height,
                    Colour(RGB(128, 128, 128)), static_cast<std::int32_t>(platform::DT_RIGHT), 0, 0,
                    0, 0, 0, clip);
        DrawTextBox(hdc, text, "Arial", size, true, false, left, top, width, height,
                    Colour(RGB(195, 190, 130)), static_cast<std::int32_t>(platform::DT_RIGHT), 0, 0,
                    0, 0, 0, clip);
    };
    shadowed(mMonsters[1]->mMonsterName, 30, RoundEven(S - 425), RoundEven(8 * gPixelHeight + 23),
             400, 25);
    // With a roster of 12 and 12 left, neither line shows; with 11 left they read "11 Monsters
    // Left" and "1 Defeated".
    const std::int32_t N = RosterCount();
    if (N != gMonstersLeft) {
        const std::string left = gMonstersLeft == 1
                                     ? std::string("1 Monster Left")
                                     : std::to_string(gMonstersLeft) + " Monsters Left";
        shadowed(left, 20, RoundEven(S - 225), RoundEven(8 * gPixelHeight + 73), 200, 25);
    }
    if (N - gMonstersLeft > 0) {
        shadowed(std::to_string(N - gMonstersLeft) + " Defeated", 20, RoundEven(S - 225),
                 RoundEven(8 * gPixelHeight + 103), 200, 25);
    }
}

frmMain& FrmMain() {
    if (!gFrmMain) gFrmMain = std::make_unique<frmMain>();
    return *gFrmMain;
}

bool FrmMainExists() {
    return gFrmMain != nullptr;
}

// Destroys the world objects along with the form; references got from FrmMain() earlier are
// invalid afterwards.
void ReleaseFrmMain() {
    gFrmMain.reset();
}

} // namespace game
