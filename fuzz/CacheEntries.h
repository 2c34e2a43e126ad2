// What the cache fuzz targets share: the real entries a reader made in a folder of its own,
// and an input laid in an entry's place.
#pragma once

#include "platform/base/Log.h"
#include "platform/sdl/DiskCache.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

namespace fuzzing {

// A fresh folder of this process's own, gone with the object; quiet logs.
struct ScratchFolder {
    std::filesystem::path dir;
    explicit ScratchFolder(const std::string& name)
        : dir(std::filesystem::temp_directory_path() /
              ("honestpath-fuzz-" + name + "-" + std::to_string(::getpid()))) {
        hp::Log::setSink([](hp::Log::Level, std::string_view) {});
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

// The entries in `folder`, smallest first.
inline std::vector<std::filesystem::path> entriesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".hpc") found.push_back(e.path());
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::filesystem::file_size(a) < std::filesystem::file_size(b);
    });
    return found;
}

// An entry's key, from its name (the key's hex digits).
inline hp::sdl::CacheKey keyOf(const std::filesystem::path& entry) {
    const std::string hex = entry.stem().string();
    hp::sdl::CacheKey key;
    key.a = std::strtoull(hex.substr(0, 16).c_str(), nullptr, 16);
    key.b = std::strtoull(hex.substr(16, 16).c_str(), nullptr, 16);
    return key;
}

// The input in the entry's place. Its first byte's top bit: the rest is the whole file
// (the cache's own checks under test); else the rest is a payload under a true header, so
// that the reader behind the checksum gets the bytes. Its other bits are the caller's.
inline void layIn(const std::filesystem::path& entry, const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    std::vector<std::uint8_t> bytes;
    if (data[0] & 0x80)
        bytes.assign(rest.begin(), rest.end());
    else
        bytes = hp::sdl::DiskCache::encode(keyOf(entry), rest);
    std::ofstream out(entry, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace fuzzing
