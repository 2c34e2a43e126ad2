#include "platform/sdl/EventRouter.h"

#include "platform/Engine.h"
#include "platform/Log.h"

#include <algorithm>
#include <array>

namespace hp::sdl {

namespace {
constexpr std::array<std::string_view, 26> kLetters = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                       "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                       "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr std::array<std::string_view, 10> kDigits = {"0", "1", "2", "3", "4",
                                                      "5", "6", "7", "8", "9"};
constexpr std::array<std::string_view, 12> kFunctionKeys = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                            "F7", "F8", "F9", "F10", "F11", "F12"};
// The left stick counts as the d-pad past this much of its travel, and lets go below
// the lower mark, so a resting thumb does not flicker.
constexpr int kStickPress = 16000, kStickRelease = 9000;
// Far outside every button: letting a finger go here never clicks.
constexpr Vec2 kNowhere{-1e6f, -1e6f};
} // namespace

EventRouter::EventRouter(Engine& engine) : engine_(engine) {}

EventRouter::~EventRouter() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
}

std::string_view EventRouter::keyName(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return kLetters[static_cast<std::size_t>(key - SDLK_a)];
    if (key >= SDLK_0 && key <= SDLK_9) return kDigits[static_cast<std::size_t>(key - SDLK_0)];
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return kFunctionKeys[static_cast<std::size_t>(key - SDLK_F1)];
    switch (key) {
    case SDLK_LEFT:
        return "Left";
    case SDLK_RIGHT:
        return "Right";
    case SDLK_UP:
        return "Up";
    case SDLK_DOWN:
        return "Down";
    case SDLK_SPACE:
        return "Space";
    case SDLK_BACKSPACE:
        return "Backspace";
    case SDLK_TAB:
        return "Tab";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return "Return";
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return "Escape"; // the phone's back key
    default:
        return {};
    }
}

std::string_view EventRouter::padButtonName(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return "PadA";
    case SDL_CONTROLLER_BUTTON_B:
        return "PadB";
    case SDL_CONTROLLER_BUTTON_X:
        return "PadX";
    case SDL_CONTROLLER_BUTTON_Y:
        return "PadY";
    case SDL_CONTROLLER_BUTTON_START:
        return "PadStart";
    case SDL_CONTROLLER_BUTTON_BACK:
        return "PadBack";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return "PadDpadLeft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return "PadDpadRight";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return "PadDpadUp";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return "PadDpadDown";
    default:
        return {};
    }
}

void EventRouter::setGeometry(const Letterbox& box, int outputW, int outputH, int windowW,
                              int windowH) {
    box_ = box;
    outputW_ = static_cast<float>(outputW);
    outputH_ = static_cast<float>(outputH);
    pointScaleX_ = windowW > 0 ? outputW_ / static_cast<float>(windowW) : 1;
    pointScaleY_ = windowH > 0 ? outputH_ / static_cast<float>(windowH) : 1;
}

Vec2 EventRouter::fromWindow(int x, int y) const {
    return box_.toReference(
        {static_cast<float>(x) * pointScaleX_, static_cast<float>(y) * pointScaleY_});
}

Vec2 EventRouter::fromTouch(float nx, float ny) const {
    return box_.toReference({nx * outputW_, ny * outputH_});
}

int EventRouter::fingerNumber(SDL_FingerID id) {
    auto it = fingers_.find(id);
    if (it != fingers_.end()) return it->second;
    const int n = nextFinger_++;
    if (nextFinger_ == 1 << 30) nextFinger_ = kFirstTouchFinger;
    fingers_.emplace(id, n);
    return n;
}

void EventRouter::down(std::string_view key) {
    if (key.empty()) return;
    std::string name(key);
    if (std::find(held_.begin(), held_.end(), name) == held_.end()) held_.push_back(name);
    engine_.input().keyDown(name);
}

void EventRouter::up(std::string_view key) {
    if (key.empty()) return;
    std::string name(key);
    held_.erase(std::remove(held_.begin(), held_.end(), name), held_.end());
    engine_.input().keyUp(name);
}

FrontAction EventRouter::handle(const SDL_Event& e) {
    Input& input = engine_.input();
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        return FrontAction::Quit;

    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        return FrontAction::Background;
    case SDL_APP_DIDENTERFOREGROUND:
        return FrontAction::Foreground;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            return FrontAction::Background;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            return FrontAction::Foreground;
        default:
            return FrontAction::None;
        }

    case SDL_KEYDOWN:
        if (e.key.repeat) return FrontAction::None;
        if (e.key.keysym.sym == SDLK_F11) return FrontAction::ToggleFullscreen;
        if (e.key.keysym.sym == SDLK_m) return FrontAction::ToggleMute;
        if (e.key.keysym.sym == SDLK_F12) return FrontAction::Screenshot;
        down(keyName(e.key.keysym.sym));
        return FrontAction::None;
    case SDL_KEYUP: {
        const SDL_Keycode k = e.key.keysym.sym;
        if (k != SDLK_F11 && k != SDLK_m && k != SDLK_F12) up(keyName(k));
        return FrontAction::None;
    }

    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (!pads_.emplace(id, pad).second) SDL_GameControllerClose(pad);
        }
        return FrontAction::None;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = pads_.find(e.cdevice.which);
        if (it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
        }
        return FrontAction::None;
    }
    case SDL_CONTROLLERBUTTONDOWN:
        down(padButtonName(e.cbutton.button));
        return FrontAction::None;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            stick(stickX_, e.caxis.value, "PadDpadLeft", "PadDpadRight");
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            stick(stickY_, e.caxis.value, "PadDpadUp", "PadDpadDown");
        return FrontAction::None;
    case SDL_CONTROLLERBUTTONUP:
        up(padButtonName(e.cbutton.button));
        return FrontAction::None;

    // Touch arrives as fingers; the mouse events SDL makes up from them are left out.
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
            return FrontAction::None;
        mouseDown_ = true;
        input.pointerDown(kMouseFinger, fromWindow(e.button.x, e.button.y));
        return FrontAction::None;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return FrontAction::None;
        input.pointerMove(kMouseFinger, fromWindow(e.motion.x, e.motion.y));
        return FrontAction::None;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
            return FrontAction::None;
        mouseDown_ = false;
        input.pointerUp(kMouseFinger, fromWindow(e.button.x, e.button.y));
        return FrontAction::None;

    case SDL_FINGERDOWN:
        input.pointerDown(fingerNumber(e.tfinger.fingerId), fromTouch(e.tfinger.x, e.tfinger.y));
        return FrontAction::None;
    case SDL_FINGERMOTION: {
        auto it = fingers_.find(e.tfinger.fingerId);
        if (it != fingers_.end())
            input.pointerMove(it->second, fromTouch(e.tfinger.x, e.tfinger.y));
        return FrontAction::None;
    }
    case SDL_FINGERUP: {
        auto it = fingers_.find(e.tfinger.fingerId);
        if (it == fingers_.end()) return FrontAction::None;
        const int n = it->second;
        fingers_.erase(it);
        input.pointerUp(n, fromTouch(e.tfinger.x, e.tfinger.y));
        return FrontAction::None;
    }
    default:
        return FrontAction::None;
    }
}

void EventRouter::stick(int& state, Sint16 value, std::string_view negative,
                        std::string_view positive) {
    int now = state;
    if (value >= kStickPress)
        now = 1;
    else if (value <= -kStickPress)
        now = -1;
    else if (value > -kStickRelease && value < kStickRelease)
        now = 0;
    if (now == state) return;
    if (state != 0) up(state < 0 ? negative : positive);
    state = now;
    if (state != 0) down(state < 0 ? negative : positive);
}

void EventRouter::releaseAll() {
    stickX_ = stickY_ = 0;
    Input& input = engine_.input();
    const std::vector<std::string> keys = std::move(held_);
    held_.clear();
    for (auto& k : keys)
        input.keyUp(k);
    if (mouseDown_) input.pointerUp(kMouseFinger, kNowhere);
    mouseDown_ = false;
    for (auto& [id, n] : fingers_)
        input.pointerUp(n, kNowhere);
    fingers_.clear();
}

} // namespace hp::sdl
