#pragma once

#include "platform/sdl/Letterbox.h"

#include <SDL.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hp {
class Engine;
}

namespace hp::sdl {

// What an event asks of the front end itself, beyond the engine's input.
enum class FrontAction {
    None,
    Quit,
    ToggleFullscreen,
    ToggleMute,
    Screenshot,
    Background,
    Foreground
};

// Turns SDL events into the engine's input: every touch finger and the mouse as fingers
// in reference pixels, keys and gamepad buttons by name. F11, M and F12 belong to the
// front end and never reach the game.
class EventRouter {
  public:
    explicit EventRouter(Engine& engine);
    ~EventRouter();
    EventRouter(const EventRouter&) = delete;
    EventRouter& operator=(const EventRouter&) = delete;

    // outputW/H in output pixels; windowW/H in the window's own units (mouse coordinates),
    // which differ from pixels on high-density displays.
    void setGeometry(const Letterbox& box, int outputW, int outputH, int windowW, int windowH);
    FrontAction handle(const SDL_Event& event);
    // Lets go of every held key and finger without clicks (focus lost, scene left behind).
    void releaseAll();

    static std::string_view keyName(SDL_Keycode key);
    // The front end's own keys (fullscreen, mute, screenshot): no button can have them.
    static constexpr std::string_view kOwnKeys[] = {"F11", "M", "F12"};
    static std::string_view padButtonName(Uint8 button);

    // The mouse is one finger; touch fingers get their own numbers from here on.
    static constexpr int kMouseFinger = 0;
    static constexpr int kFirstTouchFinger = 1000;

  private:
    FrontAction window(const SDL_WindowEvent& e);
    FrontAction key(const SDL_KeyboardEvent& e);
    void plugged(const SDL_ControllerDeviceEvent& e);
    void mouseButton(const SDL_MouseButtonEvent& e);
    void finger(const SDL_TouchFingerEvent& e);
    void down(std::string_view key);
    void up(std::string_view key);
    Vec2 fromWindow(int x, int y) const;
    Vec2 fromTouch(float nx, float ny) const;
    int fingerNumber(SDL_FingerID id);
    void stick(int& state, Sint16 value, std::string_view negative, std::string_view positive);

    Engine& engine_;
    Letterbox box_;
    float outputW_ = 1280, outputH_ = 720, pointScaleX_ = 1, pointScaleY_ = 1;
    std::vector<std::string> held_;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = kFirstTouchFinger;
    bool mouseDown_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    int stickX_ = 0, stickY_ = 0; // the left stick as a d-pad: -1, 0, 1
};

} // namespace hp::sdl
