// Another try after death. The original ends a run with the swordsman's death: the player
// had to quit and start the program again. Once the death picture has been on the screen, Enter
// (or the controller's Start) ends the game as Esc would, and the program starts it again at
// once: progress saved, the next undefeated monster rising, the title slides as a fresh start
// shows them.
#pragma once

namespace additions {

class Retry {
public:
    // After a frame: whether the player asked for another try in it. The swordsman must have
    // been dead in the frame before, so that the death picture was shown first.
    bool AfterFrame(bool dead, bool enterWentDown);

private:
    bool deadBefore_ = false;
};

} // namespace additions
