// Chosen: The hidden form carries only what the game uses: never shown, it lends the text
// routine its font object and measuring context, and its timer lets the process end once it is
// the last form left.
#pragma once

#include "platform/system/Timer.h"
#include "platform/window/Form.h"

namespace game {

class kelForm : public platform::Form {
public:
    kelForm();

    platform::Timer tmrMain;

protected:
    void OnLoad() override;
    void OnClose() override;

private:
    void tmrMain_Timer();
};

// The one hidden form, made when first asked for and gone after ReleaseKelForm.
kelForm& KelForm();
void ReleaseKelForm();

} // namespace game
