#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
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

// An entry read back whole: the file in one buffer (never cleared first: megabytes of
// pixels are read straight in), the payload inside it.
struct CachedBytes {
    std::unique_ptr<std::uint8_t[]> file;
    std::size_t size = 0;
    std::span<const std::uint8_t> payload() const;
    std::span<std::uint8_t> payload();
};

// Made things kept between runs in a folder of the user's: one file per key, a small header
// (magic, format version, key, size, checksum) before the raw bytes. An entry that is
// truncated, damaged, of another version or of another key is removed (a folder in its
// place is moved aside) and reads as missing, so the caller makes it again; how many were,
// is said once, at the end of the run. Without a usable folder every read misses and every write is
// dropped: the game runs as it would without a cache. The folder is kept under a size bound
// by removing the entries least recently used.
class DiskCache {
  public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 256u << 20;

    // $XDG_CACHE_HOME/honestpath, else ~/.cache/honestpath; the system's own cache folder on
    // Windows and macOS; on a phone the app's own folder's "cache". Empty when there is none.
    static std::filesystem::path userFolder();

    // Creates the folder (private to the user) when it is missing; one log line if it cannot.
    explicit DiskCache(std::filesystem::path folder, std::uintmax_t maxBytes = kDefaultMaxBytes);
    // Waits for the writes still under way.
    ~DiskCache();
    DiskCache(const DiskCache&) = delete;
    DiskCache& operator=(const DiskCache&) = delete;

    std::optional<CachedBytes> read(const CacheKey& key);
    // Handed to a thread of its own, so that making a picture costs the frame no disk time;
    // written whole under a temporary name and renamed into place: a reader never sees half.
    void write(const CacheKey& key, std::vector<std::uint8_t> payload);
    // Returns once every write asked for so far is on disk or has failed.
    void flush();

    bool usable() const { return usable_; }
    // False once a write failed: what is kept is still read.
    bool writable() const { return writable_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path entryFile(const CacheKey& key) const;
    std::size_t hits() const { return hits_; }
    std::size_t rejected() const { return rejected_; }

    // An entry's file as written: the header, then the payload.
    static std::vector<std::uint8_t> encode(const CacheKey& key,
                                            std::span<const std::uint8_t> payload);

  private:
    struct Pending {
        CacheKey key;
        std::vector<std::uint8_t> payload;
    };
    void reject(const std::filesystem::path& file, const std::string& why);
    static bool moveAside(const std::filesystem::path& file);
    void sayFailure();
    void sayRejected();
    void writeLoop();
    void store(const Pending& p);
    void prune();

    std::filesystem::path folder_;
    std::uintmax_t maxBytes_;
    std::atomic<bool> usable_ = false, writable_ = false;
    std::size_t hits_ = 0, rejected_ = 0;
    std::string firstRejected_;

    // Shared with the writer, under the mutex.
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Pending> queue_;
    std::size_t queuedBytes_ = 0;
    bool busy_ = false, stopping_ = false;
    std::string failure_; // the writer's reason to stop, said once by the game's thread
    bool failureSaid_ = false;
    std::thread writer_; // started by the first write

    // The writer's own.
    bool scanned_ = false;
    std::uintmax_t bytes_ = 0; // in the folder, once scanned
};

} // namespace hp::sdl
