#pragma once

#include "platform/Log.h"
#include "platform/Services.h"

#include <SDL.h>

#include <string>

namespace hp::sdl {

// Quitting ends the frame loop (it reads quitRequested); web addresses go to the system
// browser through SDL, never a shell, and only once the base class has found them safe.
class SdlApplication final : public Application {
  protected:
    void openInBrowser(std::string_view url) override {
        const std::string address(url);
        if (SDL_OpenURL(address.c_str()) != 0)
            Log::warning("could not open " + address + " in the browser: " + SDL_GetError());
    }
};

} // namespace hp::sdl
