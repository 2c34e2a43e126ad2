#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hp::sdl {

// A 64-bit hash of bytes, fast enough to check megabytes of pixels at every read.
std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t seed);

// 128 bits of everything that decides a made result: the source's bytes and each
// parameter (size, format, the maker's version). Art changed by a single byte gets a new
// key, so a stale picture can never be shown for it.
struct CacheKey {
    std::uint64_t a = 0, b = 0;
    bool operator==(const CacheKey&) const = default;
    std::string hex() const;
};

class CacheKeyBuilder {
  public:
    explicit CacheKeyBuilder(std::string_view kind);
    CacheKeyBuilder& bytes(std::string_view data);
    CacheKeyBuilder& number(std::int64_t value);
    CacheKeyBuilder& key(const CacheKey& k);
    CacheKey done() const { return key_; }

  private:
    CacheKey key_;
};

// An entry read back whole: the file in one buffer, the payload inside it.
struct CachedBytes {
    std::vector<std::uint8_t> file;
    std::span<const std::uint8_t> payload() const;
    std::span<std::uint8_t> payload();
};

// Made things kept between runs in a folder of the user's: one file per key, a small header
// (magic, format version, key, size, checksum) before the raw bytes. An entry that is
// truncated, damaged, of another version or of another key is removed and reads as missing,
// so the caller makes it again. Without a usable folder every read misses and every write is
// dropped: the game runs as it would without a cache. The folder is kept under a size bound
// by removing the entries least recently used.
class DiskCache {
  public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 256u << 20;

    // $XDG_CACHE_HOME/honestpath, else ~/.cache/honestpath; on a phone the app's own folder's
    // "cache". Empty when there is none.
    static std::filesystem::path userFolder();

    // Creates the folder (private to the user) when it is missing; one log line if it cannot.
    explicit DiskCache(std::filesystem::path folder, std::uintmax_t maxBytes = kDefaultMaxBytes);

    std::optional<CachedBytes> read(const CacheKey& key);
    // Written whole under a temporary name and renamed into place: a reader never sees half.
    void write(const CacheKey& key, std::span<const std::uint8_t> payload);

    bool usable() const { return usable_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path entryFile(const CacheKey& key) const;
    std::size_t hits() const { return hits_; }
    std::size_t rejected() const { return rejected_; }

  private:
    void reject(const std::filesystem::path& file, const char* why);
    void prune();

    std::filesystem::path folder_;
    std::uintmax_t maxBytes_;
    bool usable_ = false;
    bool scanned_ = false;
    std::uintmax_t bytes_ = 0; // in the folder, once scanned
    std::size_t hits_ = 0, rejected_ = 0;
};

} // namespace hp::sdl
