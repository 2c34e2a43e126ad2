#pragma once

#include "platform/engine/Services.h"

#include <string_view>

namespace hp::sdl {

// Quitting ends the frame loop (it reads quitRequested); web addresses go to the system
// browser, never through a shell, and only once the base class has found them safe. On a
// Linux desktop the launcher (xdg-open) is started here, as SDL would, but watched: SDL
// reports success as soon as it has forked, even when no browser is there to open.
class SdlApplication final : public Application {
  public:
    ~SdlApplication() override;
    bool browserFailed() override;
    // The launcher has not answered yet.
    bool launching() {
        reap(false);
        return launcher_ > 0;
    }

  protected:
    bool openInBrowser(std::string_view url) override;

  private:
    void reap(bool wait);
    long launcher_ = -1; // the watched launcher's process id, while it runs
    bool failed_ = false;
};

} // namespace hp::sdl
