#include "app/WindowModule.h"

#include "app/FrontEnd.h"

#ifdef HP_WINDOW_MODULE
#include "platform/sdl/WindowAbi.h"

#include <dlfcn.h>

#include <filesystem>
#endif

#include <iostream>

namespace app {

#ifdef HP_WINDOW_MODULE
namespace {

namespace fs = std::filesystem;

// Fixed relative to the game's own binary: nothing from outside (no environment variable,
// not the working folder) chooses what code it loads.
fs::path modulePath() {
    const Binary binary = thisBinary();
    if (binary.path.empty()) return {};
    const fs::path dir = binary.path.parent_path();
    if (binary.inBuildFolder) return dir / HP_WINDOW_MODULE;
    return (dir / HP_WINDOW_MODULE_FROM_BIN / HP_WINDOW_MODULE).lexically_normal();
}

// dlerror()'s text without the path it often starts with: the message names it already.
std::string dlProblem(const fs::path& path) {
    const char* e = dlerror();
    std::string text = e ? e : "unknown error";
    const std::string prefix = path.string() + ": ";
    if (text.starts_with(prefix)) text.erase(0, prefix.size());
    return text;
}

const hp::sdl::WindowFrontEnd* load(std::string& why) {
    const fs::path path = modulePath();
    if (path.empty()) {
        why = "the window front end cannot be found: /proc/self/exe cannot be read";
        return nullptr;
    }
    const std::string where = "the window front end " + path.string();
    // The module is linked to bind all its symbols as it loads (-z now), so one that does
    // not fit this binary fails here, not mid-game; SDL's own libraries bind lazily, as in
    // any program. Never closed: SDL's clean-up runs at exit.
    void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!module) {
        why = where + " cannot be loaded (" + dlProblem(path) + ")";
        return nullptr;
    }
    using Abi = const char* (*)();
    using Entry = const hp::sdl::WindowFrontEnd* (*)();
    auto abi = reinterpret_cast<Abi>(dlsym(module, "honestpath_window_abi"));
    auto entry = reinterpret_cast<Entry>(dlsym(module, "honestpath_window_front_end"));
    if (!abi || !entry) {
        why = where + " is not this game's window front end (" + dlProblem(path) + ")";
        return nullptr;
    }
    if (std::string(abi()) != HP_WINDOW_ABI) {
        why =
            where + " is from another build (key " + abi() + ", the game's " + HP_WINDOW_ABI + ")";
        return nullptr;
    }
    return entry();
}

const hp::sdl::WindowFrontEnd* windowFrontEnd(std::string& why) {
    static std::string problem;
    static const hp::sdl::WindowFrontEnd* frontEnd = load(problem);
    why = problem;
    return frontEnd;
}

} // namespace

int openWindow(const Options& o, const hp::Content& content, const hp::Registry& registry,
               const hp::FrameHook& beforeFrame) {
    std::string why;
    const hp::sdl::WindowFrontEnd* frontEnd = windowFrontEnd(why);
    if (!frontEnd) {
        std::cerr << "honestpath: " << why
                  << ": build or install the game again, or run it with --headless\n";
        return 2;
    }
    return frontEnd->runWindow(o, content, registry, beforeFrame);
}

int checkTextFit(const hp::Content& content, const hp::Registry& registry, std::ostream& out,
                 const std::string& catalogues) {
    std::string why;
    const hp::sdl::WindowFrontEnd* frontEnd = windowFrontEnd(why);
    if (!frontEnd) {
        out << "honestpath: warning: the fit of text is not checked: " << why << "\n";
        return 1;
    }
    return frontEnd->warnTextFit(content, registry, out, catalogues);
}

#elif defined(HP_FRONT_END_LINKED)

// Linked into the binary (the web, and any target without loadable modules): nothing to
// find or check, the front end is part of this build.
int openWindow(const Options& o, const hp::Content& content, const hp::Registry& registry,
               const hp::FrameHook& beforeFrame) {
    return hp::sdl::runWindow(o, content, registry, beforeFrame);
}

int checkTextFit(const hp::Content& content, const hp::Registry& registry, std::ostream& out,
                 const std::string& catalogues) {
    return hp::sdl::warnTextFit(content, registry, out, catalogues);
}

#else

int openWindow(const Options&, const hp::Content&, const hp::Registry&, const hp::FrameHook&) {
    std::cerr << "honestpath: this build has no window front end; use --headless\n";
    return 2;
}

int checkTextFit(const hp::Content&, const hp::Registry&, std::ostream&, const std::string&) {
    return 0; // no fonts without the window front end: nothing to measure with
}

#endif

} // namespace app
