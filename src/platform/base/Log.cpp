/*
 * Sends each message through one function, which counts it and passes it to the installed sink, or
 * to stderr when none is set.
 */
#include "platform/base/Log.h"

#include <cstdio>

namespace hp {

namespace {
int g_warnings = 0;
Log::Sink g_sink;

void write(Log::Level level, std::string_view message) {
    // Counted before the sink is consulted, so redirecting the log does not change the count;
    // errors count too.
    if (level != Log::Level::Info) ++g_warnings;
    if (g_sink) {
        g_sink(level, message);
        return;
    }
    const char* prefix = level == Log::Level::Info      ? ""
                         : level == Log::Level::Warning ? "warning: "
                                                        : "error: ";
    // The explicit length is needed because a string_view need not end in a zero.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}
} // namespace

void Log::info(std::string_view message) {
    write(Level::Info, message);
}
void Log::warning(std::string_view message) {
    write(Level::Warning, message);
}
void Log::error(std::string_view message) {
    write(Level::Error, message);
}
int Log::warningCount() {
    return g_warnings;
}
void Log::resetCounts() {
    g_warnings = 0;
}
void Log::setSink(Sink sink) {
    g_sink = std::move(sink);
}

} // namespace hp
