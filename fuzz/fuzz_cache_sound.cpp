// Synthesised sounds read back from the disk cache: whatever bytes stand in the entry's
// place, a sound comes from them (and turns into a WAV) or is made again; never a crash.
#include "CacheEntries.h"

#include "platform/sdl/Synth.h"

namespace {

namespace fs = std::filesystem;

// Short, so that making it again after a refused entry stays quick.
constexpr const char* kSound =
    R"({"segments": [{"wave": "square", "from": 440, "to": 220, "seconds": 0.02}]})";

struct World {
    fuzzing::ScratchFolder scratch{"cache-sound"};
    const fs::path& dir = scratch.dir;
    std::vector<fs::path> entries;

    World() {
        hear();
        entries = fuzzing::entriesIn(dir / "cache");
    }
    void hear() {
        hp::sdl::DiskCache disk(dir / "cache");
        std::string error;
        if (auto sound = hp::sdl::synthesise(kSound, error, disk)) (void)sound->wav();
        disk.flush();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    if (size == 0 || world.entries.empty()) return 0;
    fuzzing::layIn(world.entries.front(), data, size);
    world.hear();
    return 0;
}
