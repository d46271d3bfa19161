#include "platform/window/Messages.h"

#include "platform/system/Timer.h"
#include "platform/window/Form.h"
#include "platform/window/KeyBindings.h"
#include "platform/window/KeyboardState.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"

#include <SDL.h>

#include <vector>

namespace platform {

namespace {

// Windows keeps a generic Shift, Ctrl and Alt beside the left and right keys: down while
// either side is.
void UpdateGenericModifier(std::uint8_t left, std::uint8_t right, std::uint8_t generic) {
    std::uint8_t keys[256];
    GetKeyboardState(keys);
    KeyEvent(generic, ((keys[left] | keys[right]) & 0x80) != 0);
}

void OnKey(const SDL_KeyboardEvent& event, bool down) {
    // Added: Window or full screen. Alt+Enter switches between the two; the Enter of it
    // reaches no key of the game.
    const bool enter = event.keysym.sym == SDLK_RETURN || event.keysym.sym == SDLK_KP_ENTER;
    if (down && enter && (event.keysym.mod & KMOD_ALT) != 0) {
        if (event.repeat == 0) SetWindowedPreference(!WindowedPreference());
        return;
    }
    KeyboardKey(event.keysym.sym, down);
    for (const std::uint8_t code : TableKeysOf(event.keysym.sym)) {
        if (code == vk::LShift || code == vk::RShift)
            UpdateGenericModifier(vk::LShift, vk::RShift, vk::Shift);
        else if (code == vk::LControl || code == vk::RControl)
            UpdateGenericModifier(vk::LControl, vk::RControl, vk::Control);
        else if (code == vk::LMenu || code == vk::RMenu)
            UpdateGenericModifier(vk::LMenu, vk::RMenu, vk::Menu);
    }
}

Form* FormOfWindow(std::uint32_t id) {
    for (Form* form : OpenForms())
        if (form->GetWindow() != nullptr && form->GetWindow()->Id() == id) return form;
    return nullptr;
}

// Chosen: Quit requests. One (the session ends, SIGTERM, SIGINT) closes every shown form, which
// is what the window manager's close would do to each of them.
void CloseShownForms() {
    std::vector<Form*> shown;
    for (Form* form : OpenForms())
        if (form->Shown()) shown.push_back(form);
    for (Form* form : shown) form->Unload();
}

} // namespace

void ProcessMessages() {
    if (!Headless() && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            switch (event.type) {
            case SDL_KEYDOWN:
                OnKey(event.key, true);
                break;
            case SDL_KEYUP:
                OnKey(event.key, false);
                break;
            case SDL_QUIT:
                CloseShownForms();
                break;
            case SDL_WINDOWEVENT: {
                Form* form = FormOfWindow(event.window.windowID);
                if (form == nullptr) break;
                switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    ReleaseKeyboard(); // keys released elsewhere would otherwise stay down
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    form->Unload();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    form->GetWindow()->Invalidate();
                    break;
                default:
                    break;
                }
                break;
            }
            default:
                break;
            }
        }
    }
    PollTimers();
}

} // namespace platform
