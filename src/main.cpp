#include "app/CommandLine.h"
#include "app/FrontEnd.h"

#include <iostream>

#ifndef HP_HAVE_SDL
namespace app {
int runWindow(const Options&, const hp::Content&, const hp::Registry&, const FrameHook&) {
    std::cerr << "honestpath: this build has no window front end; use --headless\n";
    return 2;
}
int warnTextFit(const hp::Content&, const hp::Registry&, std::ostream&) {
    return 0; // no fonts without the window front end: nothing to measure with
}
} // namespace app
#endif

int main(int argc, char** argv) {
    app::Options options;
    if (auto status = app::parse(argc, argv, options)) return *status;
    return app::run(options);
}
