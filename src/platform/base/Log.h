#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace hp {

// The debug log: one line per message to standard error. Warnings are counted so that
// the smoke runs can fail on any of them.
class Log {
  public:
    enum class Level { Info, Warning, Error };
    using Sink = std::function<void(Level, std::string_view)>;

    static void info(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);

    static int warningCount();
    static void resetCounts();
    // Replaces the standard-error sink (tests capture lines); an empty sink restores it.
    static void setSink(Sink sink);
};

} // namespace hp
