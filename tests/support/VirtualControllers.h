// Game controllers that exist only inside the test program, unplugged again when the holder
// goes. SDL numbers them as it lists them: unplugging one moves those after it down by one.
#pragma once

#include "platform/window/Joystick.h"

#include <gtest/gtest.h>

#include <vector>

namespace testing_support {

class VirtualControllers {
public:
    VirtualControllers() = default;
    ~VirtualControllers() {
        for (auto it = attached_.rbegin(); it != attached_.rend(); ++it)
            platform::DetachVirtualJoystick(*it);
    }
    VirtualControllers(const VirtualControllers&) = delete;
    VirtualControllers& operator=(const VirtualControllers&) = delete;

    // The new controller's number, -1 (and a failure) when SDL cannot make one.
    int Plug(int axes, int buttons, int hats) {
        const int number = platform::AttachVirtualJoystick(axes, buttons, hats);
        EXPECT_GE(number, 0) << "SDL could not make a virtual controller";
        if (number >= 0) attached_.push_back(number);
        return number;
    }
    void Unplug(int number) {
        platform::DetachVirtualJoystick(number);
        std::erase(attached_, number);
        for (int& other : attached_)
            if (other > number) --other;
    }

private:
    std::vector<int> attached_;
};

} // namespace testing_support
