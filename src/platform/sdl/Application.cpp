#include "platform/sdl/Application.h"

#include "platform/base/Log.h"

#include <SDL.h>

#include <string>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#define HP_WATCHED_LAUNCHER 1
#endif

namespace hp::sdl {

SdlApplication::~SdlApplication() {
    reap(false);
}

#ifdef HP_WATCHED_LAUNCHER

bool SdlApplication::openInBrowser(std::string_view url) {
    reap(false);
    std::string address(url);
    std::string program = "xdg-open";
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = -1;
    // The address is one argument of its own: nothing in it is read as a command.
    if (const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
        error != 0) {
        Log::warning("could not open " + address + ": no browser launcher (" + program +
                     ") could be started");
        failed_ = true;
        return false;
    }
    launcher_ = pid;
    failed_ = false;
    return true;
}

bool SdlApplication::browserFailed() {
    reap(false);
    return failed_;
}

// The launcher's exit says whether a browser took the address; without waiting, until the
// game ends.
void SdlApplication::reap(bool wait) {
    if (launcher_ <= 0) return;
    int status = 0;
    const pid_t done = waitpid(static_cast<pid_t>(launcher_), &status, wait ? 0 : WNOHANG);
    if (done == 0) return;
    launcher_ = -1;
    if (done < 0) return;
    failed_ = !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (failed_) Log::warning("the browser launcher could not open the address");
}

#else

bool SdlApplication::openInBrowser(std::string_view url) {
    const std::string address(url);
    // Here SDL's answer is all there is to go by.
    failed_ = SDL_OpenURL(address.c_str()) != 0;
    if (failed_) Log::warning("could not open " + address + " in the browser: " + SDL_GetError());
    return !failed_;
}

bool SdlApplication::browserFailed() {
    return failed_;
}

void SdlApplication::reap(bool) {}

#endif

} // namespace hp::sdl
