/*
 * Parses the command line and runs the app, unless parsing already yields an exit status.
 */
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    app::Options options;
    if (auto status = app::parse(argc, argv, options)) return *status;
    options.endsProcess = true;
    return app::run(options);
}
