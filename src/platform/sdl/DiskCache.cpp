/*
 * Keeps finished pictures and sounds as files between runs, each named by a 128-bit key hashed
 * from the pieces a caller feeds into the key builder. A read runs on the caller's thread and
 * hands out a payload only once the header's magic, version, key, length and checksum agree; an
 * entry that fails is cleared away so it can be made again. Writes are queued for a single thread,
 * started by the first of them, which stores entries and prunes the folder. The queue, its byte
 * count and the failure text are shared under mutex_. The destructor lets the queue drain before
 * it joins that thread.
 */
#include "platform/sdl/DiskCache.h"

#include "platform/base/Files.h"
#include "platform/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hp::sdl {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t P1 = 0x9E3779B185EBCA87ull, P2 = 0xC2B2AE3D27D4EB4Full,
                        P3 = 0x165667B19E3779F9ull, P4 = 0x85EBCA77C2B2AE63ull,
                        P5 = 0x27D4EB2F165667C5ull;

// r must stay between 1 and 63: with 0 the right shift would be by 64, which is undefined for a
// 64-bit value.
std::uint64_t rotl(std::uint64_t v, int r) {
    return (v << r) | (v >> (64 - r));
}
// Copied with memcpy because p may sit at any alignment. The bytes are taken in the machine's own
// order, so hashes, and the keys built from them, differ between little- and big-endian machines.
std::uint64_t read64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
std::uint32_t read32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
std::uint64_t mixRound(std::uint64_t acc, std::uint64_t in) {
    return rotl(acc + in * P2, 31) * P1;
}
std::uint64_t mergeRound(std::uint64_t acc, std::uint64_t v) {
    return (acc ^ mixRound(0, v)) * P1 + P4;
}

// The header before every entry's payload, in the machine's own byte order (the folder
// is this machine's).
constexpr char kMagic[8] = {'H', 'P', 'C', 'A', 'C', 'H', 'E', '\n'};
// Raise this when the header or its meaning changes: read turns away any other number, and the old
// entries are then made again.
constexpr std::uint32_t kFormatVersion = 1;
struct Header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t reserved;
    std::uint64_t keyA, keyB;
    std::uint64_t size;
    std::uint64_t checksum;
};
// 8 + 4 + 4 + 8 + 8 + 8 + 8 = 48, so the struct has no hidden padding and can be copied to and
// from a file as it stands. The reserved field fills the place where padding could otherwise fall.
static_assert(sizeof(Header) == 48);
constexpr const char* kSuffix = ".hpc";
// A 4096-pixel square picture is the largest thing kept.
constexpr std::uintmax_t kMaxEntryBytes = (64u << 20) + 4096;
// Memory held for writes not yet done.
constexpr std::size_t kMaxQueuedBytes = 256u << 20;

// Seeding with the key ties the sum to its entry, so the same payload under another key generally
// gives another sum.
std::uint64_t checksum(std::span<const std::uint8_t> payload, const CacheKey& key) {
    return hashBytes(payload.data(), payload.size(), key.a ^ key.b);
}

} // namespace

// Takes the input in ever smaller steps. With 45 bytes, one pass of the lanes takes 32, then one
// step of 8, one of 4 and one single byte finish it. Below 32 bytes the lanes are skipped and the
// hash starts from the seed alone. Changing any step or constant changes every key and checksum,
// so entries from earlier runs would no longer be found.
std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t seed) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    const std::uint8_t* end = p + size;
    std::uint64_t h;
    // Four lanes side by side, so a long buffer is hashed at the speed memory reads.
    if (size >= 32) {
        std::uint64_t v1 = seed + P1 + P2, v2 = seed + P2, v3 = seed, v4 = seed - P1;
        for (; p + 32 <= end; p += 32) {
            v1 = mixRound(v1, read64(p));
            v2 = mixRound(v2, read64(p + 8));
            v3 = mixRound(v3, read64(p + 16));
            v4 = mixRound(v4, read64(p + 24));
        }
        h = rotl(v1, 1) + rotl(v2, 7) + rotl(v3, 12) + rotl(v4, 18);
        // Each lane is folded in a second time, one after another, so that which lane held a value
        // matters to the result.
        h = mergeRound(mergeRound(mergeRound(mergeRound(h, v1), v2), v3), v4);
    } else {
        h = seed + P5;
    }
    h += static_cast<std::uint64_t>(size);
    for (; p + 8 <= end; p += 8)
        h = rotl(h ^ mixRound(0, read64(p)), 27) * P1 + P4;
    if (p + 4 <= end) {
        h = rotl(h ^ (static_cast<std::uint64_t>(read32(p)) * P1), 23) * P2 + P3;
        p += 4;
    }
    for (; p < end; ++p)
        h = rotl(h ^ (*p * P5), 11) * P1;
    // The closing shifts and multiplications carry the high bits down into the low ones, so that
    // the last bytes read affect the whole result.
    h ^= h >> 33;
    h *= P2;
    h ^= h >> 29;
    h *= P3;
    h ^= h >> 32;
    return h;
}

std::string CacheKey::hex() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(32, '0');
    // Digit i counts from the low end, so it is written from the right: a fills places 0 to 15 and
    // b places 16 to 31. With a = 0x2f, i = 0 puts 'f' at place 15 and i = 1 puts '2' at place 14;
    // the leading zeros stay.
    for (int i = 0; i < 16; ++i) {
        out[static_cast<std::size_t>(15 - i)] = digits[(a >> (4 * i)) & 15];
        out[static_cast<std::size_t>(31 - i)] = digits[(b >> (4 * i)) & 15];
    }
    return out;
}

// Each piece goes in with its length, so ("ab", "c") and ("a", "bc") never meet.
CacheKeyBuilder::CacheKeyBuilder(std::string_view kind) {
    // The two halves hash the same text from different seeds, so two kinds must collide in both at
    // once to share a key.
    key_.a = hashBytes(kind.data(), kind.size(), 0x243F6A8885A308D3ull);
    key_.b = hashBytes(kind.data(), kind.size(), 0x13198A2E03707344ull);
}

// The key so far seeds the hash of the next piece, so the order of calls matters: a writer and a
// reader must add the same pieces in the same order. The halves mix in the length differently,
// which keeps them from moving in step.
CacheKeyBuilder& CacheKeyBuilder::bytes(std::string_view data) {
    key_.a = hashBytes(data.data(), data.size(), key_.a ^ data.size());
    key_.b = hashBytes(data.data(), data.size(), rotl(key_.b, 17) + data.size());
    return *this;
}

CacheKeyBuilder& CacheKeyBuilder::number(std::int64_t value) {
    return bytes(std::string_view(reinterpret_cast<const char*>(&value), sizeof value));
}

CacheKeyBuilder& CacheKeyBuilder::key(const CacheKey& k) {
    number(static_cast<std::int64_t>(k.a));
    return number(static_cast<std::int64_t>(k.b));
}

// The buffer holds the whole file, header first, and size counts both. Anything shorter than a
// header gives an empty span instead of letting the subtraction wrap round.
std::span<const std::uint8_t> CachedBytes::payload() const {
    if (size < sizeof(Header)) return {};
    return {file.get() + sizeof(Header), size - sizeof(Header)};
}

// Changes made through this span stay in the buffer; the checksum in the header before it is not
// worked out again.
std::span<std::uint8_t> CachedBytes::payload() {
    if (size < sizeof(Header)) return {};
    return {file.get() + sizeof(Header), size - sizeof(Header)};
}

// An empty path means that no place was found, and the constructor then leaves the cache off.
// Variables that are set but empty count as unset.
fs::path DiskCache::userFolder() {
    const std::string platform = SDL_GetPlatform();
    if (platform == "Android" || platform == "iOS") {
        char* pref = SDL_GetPrefPath("", "honestpath");
        if (!pref) return {};
        fs::path dir = fs::path(pref) / "cache";
        SDL_free(pref);
        return dir;
    }
    if (platform == "Windows") {
        const char* local = std::getenv("LOCALAPPDATA");
        return local && *local ? fs::path(local) / "honestpath" / "cache" : fs::path();
    }
    if (platform == "Mac OS X") {
        const char* home = std::getenv("HOME");
        return home && *home ? fs::path(home) / "Library" / "Caches" / "honestpath" : fs::path();
    }
    // A relative path would depend on the folder the game was started from, so it is passed over
    // and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "honestpath";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".cache" / "honestpath";
    return {};
}

DiskCache::DiskCache(fs::path folder, std::uintmax_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {
    if (folder_.empty()) {
        Log::info("no cache folder; pictures and sounds are made afresh at every start");
        return;
    }
    std::error_code ec;
    if (!fs::exists(folder_, ec)) {
        if (folder_.has_parent_path()) fs::create_directories(folder_.parent_path(), ec);
        // Only the player reads what the game keeps for them.
        if (::mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST) {
            Log::info("cache folder " + folder_.string() + " cannot be made (" +
                      std::strerror(errno) + "); pictures and sounds are made afresh");
            return;
        }
    }
    // An existing path may be a plain file, and mkdir reports EEXIST for that as well as for a
    // folder another run has just made; this tells them apart.
    if (!fs::is_directory(folder_, ec)) {
        Log::info("cache folder " + folder_.string() +
                  " is not a folder; pictures and sounds are made afresh");
        return;
    }
    // Two flags, because a failed write later clears only writable_: entries already in the folder
    // can still be read.
    usable_ = true;
    writable_ = true;
}

fs::path DiskCache::entryFile(const CacheKey& key) const {
    return folder_ / (key.hex() + kSuffix);
}

// Said once, at the end of the run, with the count: a cache damaged whole is one line.
void DiskCache::reject(const fs::path& file, const std::string& why) {
    // Only the first reason is kept, while the count goes on.
    if (rejected_++ == 0) firstRejected_ = file.filename().string() + " " + why;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link pointing nowhere still counts as being in
    // the way.
    if (fs::remove(file, ec) || !fs::exists(fs::symlink_status(file, ec))) return;
    moveAside(file);
}

// What cannot be removed (a folder with files in it) is kept under another name, so that
// the entry can be made again and no later run stumbles on it.
bool DiskCache::moveAside(const fs::path& file) {
    return !setAside(file, nullptr, ".aside-").empty();
}

void DiskCache::sayRejected() {
    if (rejected_ == 0) return;
    Log::info("cache folder " + folder_.string() + ": " + std::to_string(rejected_) +
              (rejected_ == 1 ? " entry was" : " entries were") +
              " of no use and made again; the first: " + firstRejected_);
}

// A missing entry is the ordinary miss and returns quietly. Any other failure, even one of opening
// the file, goes through reject, so the caller can make the result and write it under the same
// key.
std::optional<CachedBytes> DiskCache::read(const CacheKey& key) {
    if (!usable_) return std::nullopt;
    const fs::path file = entryFile(key);
    // A link planted in the folder is never followed.
    ReadableFile in(file, {.maxBytes = kMaxEntryBytes, .followLinks = false});
    if (in.status() == FileRead::Status::Missing) return std::nullopt;
    CachedBytes entry;
    std::string problem;
    if (!in.ok())
        problem = cannotRead(in.reason());
    else if (in.size() < sizeof(Header))
        problem = "is too short to be an entry";
    else {
        entry.size = in.size();
        entry.file = std::make_unique_for_overwrite<std::uint8_t[]>(entry.size);
        std::size_t got = 0;
        if (!in.read(entry.file.get(), entry.size, got))
            problem = cannotRead(in.reason());
        else if (got != entry.size)
            problem = "cannot be read whole";
    }
    if (problem.empty()) {
        // Used entries stay young, so pruning takes the ones no run has wanted for longest.
        ::futimens(in.fd(), nullptr);
        // The size was checked above, so a whole header is there and the length subtraction below
        // cannot wrap. The version is compared before the fields whose layout depends on it, and
        // the checksum, which must go over the whole payload, comes last.
        Header h;
        std::memcpy(&h, entry.file.get(), sizeof h);
        if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0)
            problem = "is not a cache entry";
        else if (h.version != kFormatVersion)
            problem = "is of another version";
        else if (h.keyA != key.a || h.keyB != key.b)
            problem = "holds another key";
        else if (h.size != entry.size - sizeof(Header))
            problem = "has the wrong length";
        else if (h.checksum != checksum(entry.payload(), key))
            problem = "is damaged";
    }
    if (!problem.empty()) {
        reject(file, problem);
        return std::nullopt;
    }
    ++hits_;
    return entry;
}

DiskCache::~DiskCache() {
    {
        // Set under the lock, so the writer cannot check its condition, miss the change and then
        // sleep through the wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
    // After the join no write is under way, so a failure in the last of them is still reported.
    sayFailure();
    sayRejected();
}

// Returns without touching the disk. An entry that is too large, or comes after a failed write, is
// dropped silently, so callers must not count on finding it later.
void DiskCache::write(const CacheKey& key, std::vector<std::uint8_t> payload) {
    sayFailure();
    if (!writable_ || payload.size() + sizeof(Header) > kMaxEntryBytes) return;
    {
        std::lock_guard lock(mutex_);
        // A writer far behind (a slow disk) is not waited for: the entry is made next time.
        if (queuedBytes_ + payload.size() > kMaxQueuedBytes) return;
        queuedBytes_ += payload.size();
        queue_.push_back({key, std::move(payload)});
        if (!writer_.joinable()) writer_ = std::thread([this] { writeLoop(); });
    }
    wake_.notify_one();
}

void DiskCache::flush() {
    {
        std::unique_lock lock(mutex_);
        // An entry being stored has already left the queue, so an empty queue alone would not mean
        // that it is on disk; busy_ covers that gap.
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }
    sayFailure();
}

// Log lines come from the game's own thread.
void DiskCache::sayFailure() {
    std::string said;
    {
        std::lock_guard lock(mutex_);
        if (failure_.empty() || failureSaid_) return;
        failureSaid_ = true;
        // Copied out so that the log line is written without holding the lock the writer needs.
        said = failure_;
    }
    Log::info("cache folder " + folder_.string() + " cannot be written (" + said +
              "); pictures and sounds are made afresh");
}

void DiskCache::writeLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return; // stopping, with nothing left to write
        Pending p = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // Let go during the slow disk work, so that write can go on queueing meanwhile.
        lock.unlock();
        // After a failure the remaining entries are still taken off and dropped, so flush and the
        // destructor come to an end.
        if (writable_) store(p);
        lock.lock();
        // Taken off only now, so the entry in hand counts towards the memory bound while its
        // payload is still held.
        queuedBytes_ -= p.payload.size();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

std::vector<std::uint8_t> DiskCache::encode(const CacheKey& key,
                                            std::span<const std::uint8_t> payload) {
    // Zeroed first, so the reserved field always reaches the file as 0.
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kFormatVersion;
    h.keyA = key.a;
    h.keyB = key.b;
    h.size = payload.size();
    h.checksum = checksum(payload, key);
    std::vector<std::uint8_t> bytes(sizeof h + payload.size());
    std::memcpy(bytes.data(), &h, sizeof h);
    if (!payload.empty()) std::memcpy(bytes.data() + sizeof h, payload.data(), payload.size());
    return bytes;
}

// Runs on the writer thread without the lock, as does prune, which it calls; only failure_ needs
// the lock here, because sayFailure reads it from another thread.
void DiskCache::store(const Pending& p) {
    const std::vector<std::uint8_t> bytes = encode(p.key, p.payload);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const fs::path file = entryFile(p.key);
    std::string why;
    // Made again if a power cut cuts it short: not worth a flush to disk.
    bool written = writeFileAtomically(file, text, &why, false);
    std::error_code ec;
    if (!written && fs::is_directory(fs::symlink_status(file, ec))) {
        // A folder where the entry goes: that key alone is given up, never the whole cache.
        if (!moveAside(file)) return;
        written = writeFileAtomically(file, text, &why, false);
    }
    if (!written) {
        writable_ = false;
        std::lock_guard lock(mutex_);
        failure_ = why;
        return;
    }
    if (scanned_)
        bytes_ += bytes.size();
    else
        prune(); // counts this entry too
    // bytes_ is a running sum that also adds the full size of an entry replacing an older one;
    // prune counts the folder afresh, which corrects it.
    if (bytes_ > maxBytes_) prune();
}

// Oldest first until a quarter of the bound is free, so pruning is rare. Temporary files of
// writers that ended mid-write go too.
void DiskCache::prune() {
    struct Found {
        fs::path file;
        std::uintmax_t size;
        fs::file_time_type used;
    };
    std::vector<Found> entries;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder_, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::error_code e;
        // One entry that cannot be examined, perhaps removed by another run since it was listed,
        // is skipped without ending the scan.
        if (!it->is_regular_file(e) || e) continue;
        const std::string name = it->path().filename().string();
        if (isTemporaryName(name)) {
            if (isStaleTemporary(it->path())) fs::remove(it->path(), e);
            continue;
        }
        if (it->path().extension() != kSuffix) continue;
        const std::uintmax_t size = it->file_size(e);
        const fs::file_time_type used = it->last_write_time(e);
        if (e) continue;
        entries.push_back({it->path(), size, used});
        total += size;
    }
    scanned_ = true;
    bytes_ = total;
    if (total <= maxBytes_) return;
    // read renews the file time of what it uses, so this orders by last use and not by when an
    // entry was made.
    std::sort(entries.begin(), entries.end(),
              [](const Found& x, const Found& y) { return x.used < y.used; });
    // With a bound of 100 and 120 in the folder, the goal is 75, and the oldest entries go until
    // at most 75 remain.
    const std::uintmax_t goal = maxBytes_ - maxBytes_ / 4;
    for (const Found& f : entries) {
        if (bytes_ <= goal) break;
        std::error_code e;
        // Only a removal that took place lowers the count, so a file that will not go makes the
        // loop continue with the next oldest.
        if (fs::remove(f.file, e)) bytes_ -= f.size;
    }
}

} // namespace hp::sdl
