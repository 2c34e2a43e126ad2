/*
 * Translates SDL events into pointer and named-key calls on the engine's input, and returns a
 * FrontAction for what the front end must do itself. Control enters at handle(), which sends each
 * event to a small method for its kind. Positions pass through the geometry last given to
 * setGeometry(), so that call has to follow a size change before new events are mapped. Named
 * keys, gamepad buttons and the left stick all go through down() and up(), which keep the held
 * names in held_. releaseAll() relies on that list, the finger map and the mouse flag to let go of
 * what is still pressed.
 */
#include "platform/sdl/EventRouter.h"

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <array>

namespace hp::sdl {

namespace {
// These tables hold views of string literals, so a name returned from them stays valid for the
// whole run.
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

// pads_ holds one open handle per instance id, so each controller is closed once here.
EventRouter::~EventRouter() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
}

// The range checks work because SDL numbers letters, digits and F1 to F12 consecutively: SDLK_c
// minus SDLK_a is 2, which picks "C". A key without a name gives an empty view, which down() and
// up() ignore.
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

// Mouse positions come in window units and are scaled to output pixels first. With an output 2560
// wide and a window 1280 wide the scale is 2, so a mouse x of 100 becomes 200 before the letterbox
// maps it. A zero window size falls back to a scale of 1 rather than dividing by zero.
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

// SDL gives touch positions as fractions of the window, so they need the output size but not the
// point scale: 0.5 of a 1280 pixel width is 640.
Vec2 EventRouter::fromTouch(float nx, float ny) const {
    return box_.toReference({nx * outputW_, ny * outputH_});
}

// A finger keeps its number while it stays in the map; a later touch gets a fresh one even if SDL
// reuses the id. The first is 1000, the next 1001, all clear of the mouse's 0.
int EventRouter::fingerNumber(SDL_FingerID id) {
    auto it = fingers_.find(id);
    if (it != fingers_.end()) return it->second;
    const int n = nextFinger_++;
    // Wraps long before the int could overflow, and back to the first touch number so the mouse's
    // is never handed out.
    if (nextFinger_ == 1 << 30) nextFinger_ = kFirstTouchFinger;
    fingers_.emplace(id, n);
    return n;
}

void EventRouter::down(std::string_view key) {
    if (key.empty()) return;
    std::string name(key);
    // A name is listed once however often it is pressed, so releaseAll() sends a single release
    // for it.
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
        return window(e.window);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return key(e.key);
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        plugged(e.cdevice);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        down(padButtonName(e.cbutton.button));
        break;
    case SDL_CONTROLLERBUTTONUP:
        up(padButtonName(e.cbutton.button));
        break;
    case SDL_CONTROLLERAXISMOTION:
        // Other axes, such as the right stick and the triggers, are ignored.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            stick(stickX_, e.caxis.value, "PadDpadLeft", "PadDpadRight");
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            stick(stickY_, e.caxis.value, "PadDpadUp", "PadDpadDown");
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        mouseButton(e.button);
        break;
    case SDL_MOUSEMOTION:
        // Touch arrives as fingers; the mouse events SDL makes up from them are left out.
        if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_)
            engine_.input().pointerMove(kMouseFinger, fromWindow(e.motion.x, e.motion.y));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        finger(e.tfinger);
        break;
    default:
        break;
    }
    return FrontAction::None;
}

FrontAction EventRouter::window(const SDL_WindowEvent& e) {
    switch (e.event) {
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
}

FrontAction EventRouter::key(const SDL_KeyboardEvent& e) {
    const bool pressed = e.type == SDL_KEYDOWN;
    switch (e.keysym.sym) {
    case SDLK_F11:
        // Handled on the first press only, since a held key repeats and would toggle again and
        // again. The release returns here too, so the game sees neither half.
        return pressed && !e.repeat ? FrontAction::ToggleFullscreen : FrontAction::None;
    case SDLK_m:
        return pressed && !e.repeat ? FrontAction::ToggleMute : FrontAction::None;
    case SDLK_F12:
        return pressed && !e.repeat ? FrontAction::Screenshot : FrontAction::None;
    default:
        break;
    }
    // Repeats are dropped, so holding a key gives the game one press.
    if (!pressed)
        up(keyName(e.keysym.sym));
    else if (!e.repeat)
        down(keyName(e.keysym.sym));
    return FrontAction::None;
}

void EventRouter::plugged(const SDL_ControllerDeviceEvent& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // Added names a device index, removed an instance id.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.which)) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // Opening a controller that is already open returns the same handle with one more
            // reference; when the id is already listed, this close gives that extra reference
            // back.
            if (!pads_.emplace(id, pad).second) SDL_GameControllerClose(pad);
        }
        return;
    }
    auto it = pads_.find(e.which);
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->second);
    pads_.erase(it);
}

void EventRouter::mouseButton(const SDL_MouseButtonEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return;
    mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
    if (mouseDown_)
        engine_.input().pointerDown(kMouseFinger, fromWindow(e.x, e.y));
    else
        engine_.input().pointerUp(kMouseFinger, fromWindow(e.x, e.y));
}

void EventRouter::finger(const SDL_TouchFingerEvent& e) {
    Input& input = engine_.input();
    const Vec2 at = fromTouch(e.x, e.y);
    if (e.type == SDL_FINGERDOWN) {
        input.pointerDown(fingerNumber(e.fingerId), at);
        return;
    }
    auto it = fingers_.find(e.fingerId);
    // A finger that releaseAll() already let go is no longer in the map, so its remaining motion
    // and lift are ignored until it touches again.
    if (it == fingers_.end()) return;
    // Copied out because erasing the entry below invalidates the iterator.
    const int n = it->second;
    if (e.type == SDL_FINGERMOTION) {
        input.pointerMove(n, at);
        return;
    }
    fingers_.erase(it);
    input.pointerUp(n, at);
}

// Between the two marks the old state stands. From rest, 12000 does nothing; 16000 presses the
// positive name, 12000 then keeps it held, and 8999 releases it.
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
    // The old direction is released before the new one is pressed, so a jump from 17000 to -17000
    // never leaves both held.
    if (state != 0) up(state < 0 ? negative : positive);
    state = now;
    if (state != 0) down(state < 0 ? negative : positive);
}

void EventRouter::releaseAll() {
    // No release is sent here for the stick: its direction is in held_ like any other name, and
    // the loop below lets it go.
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
