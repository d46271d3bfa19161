// The game with its additions installed, for the sound effects' tests: the program folder is
// the session's, with the two monsters of the event fight in it. The additions are made by
// Install, after the test has filled the folder (Controls.ini is read then); Added may be a
// class derived from them.
#pragma once

#include "HeadlessGame.h"
#include "additions/Additions.h"
#include "platform/window/KeyBindings.h"
#include "shell/EventFight.h"

#include <memory>

namespace testing_support {

template <class Added = additions::Additions> class SoundsInGameBase : public HeadlessGame {
protected:
    std::unique_ptr<Added> added;

    void SetUp() override {
        HeadlessGame::SetUp();
        EventFight::WriteMonsters(folder);
    }
    void TearDown() override {
        HeadlessGame::TearDown();
        game::InstallHooks(nullptr);
        added.reset();
        platform::BindKeys({});
    }
    // An unpacked copy, or with dataFolder an installed one whose player's folder that is.
    void Install(const std::string& dataFolder = "") {
        added = std::make_unique<Added>(
            additions::Installation{folder.string(), !dataFolder.empty()}, dataFolder, "");
        game::InstallHooks(added.get());
    }
};

} // namespace testing_support
