// Where the tests find the shipped content, their fixtures and the game binary, unless
// the environment already says.
#include <cstdlib>

namespace {
const bool environmentReady = [] {
    setenv("HP_CONTENT_DIR", HP_CONTENT_DIR_DEFAULT, 0);
    setenv("HP_FIXTURES", HP_FIXTURES_DEFAULT, 0);
    setenv("HP_BINARY", HP_BINARY_DEFAULT, 0);
    // The game binary keeps made pictures and sounds in the user's cache: never the real one.
    setenv("XDG_CACHE_HOME", HP_TEST_CACHE_DIR, 1);
    return true;
}();
} // namespace
