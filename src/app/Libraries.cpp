#include "app/Libraries.h"

#ifdef __linux__
#include <link.h>
#endif

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace app {

#ifdef __linux__
namespace {
int collect(dl_phdr_info* info, std::size_t, void* data) {
    // The binary itself has no name.
    if (info->dlpi_name && *info->dlpi_name)
        static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
    // Any other value would end the walk early.
    return 0;
}
} // namespace

void printLibraries(std::ostream& out) {
    std::vector<std::string> libraries;
    dl_iterate_phdr(collect, &libraries);
    std::string sdl;
    for (const std::string& path : libraries) {
        const std::string name = std::filesystem::path(path).filename().string();
        if (name.starts_with("libSDL")) sdl += (sdl.empty() ? "" : ", ") + name;
    }
    out << "  shared libraries      " << libraries.size() << " mapped, "
        << (sdl.empty() ? "none of SDL's" : "SDL's: " + sdl) << "\n";
}
#else
// No shared libraries to list: the front end and SDL are linked in.
void printLibraries(std::ostream& out) {
    out << "  shared libraries      none (linked in)\n";
}
#endif

} // namespace app
