#pragma once

#include <iosfwd>

namespace app {

// --stats' last line: how many shared libraries the process has mapped, and which of them
// are SDL's (a headless run should have none).
void printLibraries(std::ostream& out);

} // namespace app
