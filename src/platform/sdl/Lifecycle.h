#pragma once

namespace hp {
class Engine;
}

namespace hp::sdl {

class Audio;
class EventRouter;

// Going to the background (focus lost, minimised, a phone call) and coming back. Going
// lets go of held keys and fingers, pauses sound, writes the saved integers and presses
// the level's pause button (the setting "pauseButton") if the open scene has it live, so
// that nothing is lost and no run goes on unattended.
class Lifecycle {
  public:
    Lifecycle(Engine& engine, EventRouter& router, Audio& audio)
        : engine_(engine), router_(router), audio_(audio) {}

    void toBackground();
    void toForeground();
    bool inBackground() const { return background_; }

  private:
    void pressPauseButton();

    Engine& engine_;
    EventRouter& router_;
    Audio& audio_;
    bool background_ = false;
};

} // namespace hp::sdl
