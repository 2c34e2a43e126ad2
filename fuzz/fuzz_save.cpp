// The save file: any bytes load as values or are set aside; never a crash.
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/SavedInts.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Removed with the process, so runs leave no folders behind.
    static const struct Folder {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("honestpath-fuzz-save-" + std::to_string(::getpid()));
        Folder() {
            hp::Log::setSink([](hp::Log::Level, std::string_view) {});
            // Flushing to disk is the one slow call and not what is under test.
            hp::fileCalls().fsync = [](int) { return 0; };
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } folder;
    const std::filesystem::path& dir = folder.path;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir / "save.json", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    hp::SavedInts saved(dir / "save.json");
    saved.set("Coins", saved.get("Coins") + 1);
    saved.flush();
    return 0;
}
