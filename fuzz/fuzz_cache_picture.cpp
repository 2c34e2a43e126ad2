// Pictures read back from the disk cache: whatever bytes stand in an entry's place, the
// picture is drawn from them or made again; never a crash, never a read past the bytes.
#include "CacheEntries.h"

#include "platform/sdl/ArtCache.h"
#include "platform/sdl/Offscreen.h"

namespace {

namespace fs = std::filesystem;

// A picture drawn once at one size: its two entries (its own size, its pixels) are real.
struct World {
    fuzzing::ScratchFolder scratch{"cache-picture"};
    const fs::path& dir = scratch.dir;
    hp::sdl::MediaLibraries media;
    hp::sdl::Offscreen target{16, 16};
    std::vector<fs::path> entries;

    World() {
        fs::create_directories(dir / "art");
        std::ofstream(dir / "art" / "ring.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="9">)"
               R"(<circle cx="6" cy="4.5" r="4" fill="#3080f0"/></svg>)";
        draw();
        entries = fuzzing::entriesIn(dir / "cache");
    }
    void draw() {
        hp::sdl::DiskCache disk(dir / "cache");
        hp::sdl::ArtCache pictures(target.renderer(), dir / "art", &disk);
        pictures.naturalSize("ring");
        SDL_Texture* drawn = pictures.get("ring", 8, 6);
        const SDL_Rect at{0, 0, 8, 6};
        SDL_RenderCopy(target.renderer(), drawn, nullptr, &at);
        disk.flush();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    if (size == 0 || world.entries.empty()) return 0;
    fuzzing::layIn(world.entries[data[0] % world.entries.size()], data, size);
    world.draw();
    return 0;
}
