// The play form: owns the world for the whole run, moves and draws it every frame, steers the
// camera, draws the HUD, and answers the world's colour probe.
#pragma once

#include "graphics/kelSprites3.h"
#include "platform/system/Clock.h"
#include "platform/window/Form.h"
#include "platform/window/PictureBox.h"
#include "world/clsElements.h"
#include "world/clsMan.h"
#include "world/clsMonster.h"
#include "world/clsParticles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

class frmMain : public platform::Form {
public:
    frmMain();
    ~frmMain() override;

    platform::PictureBox picMain;

    std::unique_ptr<clsMan> mMan;
    std::unique_ptr<clsElements> mElements;
    std::unique_ptr<clsParticles> mParticles;
    std::vector<std::unique_ptr<clsMonster>> mMonsters; // index 1 is the monster

    // The message panel.
    std::unique_ptr<kelSprites3> mText;
    std::int32_t mTextFactor = 0;
    platform::TimePoint mTextUntil;
    std::int32_t mTextCounter = 0;

    void TextChange(const std::string& pFileName, std::int32_t pTextCounter);
    std::int32_t GetColour(double pX, double pY);
    clsMonster& Monster(std::int32_t pIndex);
    void Kel_Terminate();
    void Kel_Initialize();
    void MainLoop();
    // The camera step of MainLoop, given the man's position before he moved.
    void CameraStep(double pOldX, double pOldY);

protected:
    void OnClose() override;

private:
    void TextInitialize();
    void TextUpdate();
    void DrawHudBars();
    void DrawNameAndCounts();
};

// The play form, made when first asked for (as the original's forms were) and gone after
// ReleaseFrmMain.
frmMain& FrmMain();
bool FrmMainExists();
void ReleaseFrmMain();

} // namespace game
