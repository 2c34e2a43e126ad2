#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace hp {

// No file the game reads is anywhere near this; a bigger one is refused, not read.
constexpr std::size_t kMaxFileBytes = 16u << 20;

// A whole file's bytes, or nothing when it cannot be opened or read.
std::optional<std::string> readFile(const std::filesystem::path& file);

// Reading that tells why it failed, so that an unreadable file is never taken for a corrupt
// one: only a file that was read and does not parse may be set aside.
struct FileRead {
    enum class Status { Ok, Missing, NotAFile, Unreadable };
    Status status = Status::Missing;
    std::string text;
    std::string reason; // the system's words when not Ok
};
FileRead readFileChecked(const std::filesystem::path& file);

// Atomic replace: a temporary file of its own (never a name another process or a planted
// link could own), flushed to disk, renamed over the old one, so that a kill at any moment
// leaves either the old file or the new one, whole. On failure `reason` says why.
// `durable` false skips the flushes to disk, for files that can be made again (a cache):
// after a power cut such a file may be short, so its reader must check it.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view text,
                         std::string* reason = nullptr, bool durable = true);

// Called after each durable write has replaced its file, where the platform keeps files in
// a store of its own that must be told (a browser's storage); none by default.
using DurableWriteHook = void (*)(const std::filesystem::path& file);
DurableWriteHook& afterDurableWrite();

// Removes temporary files that an earlier, ended run left beside `file`.
void removeStaleTemporaries(const std::filesystem::path& file);

// Keeps an unreadable file under a new name ("save.json.corrupt-<seconds>") so that
// nothing overwrites it; returns that name, or empty (with `reason`) when it could not move.
std::filesystem::path setAside(const std::filesystem::path& file, std::string* reason = nullptr);

// A file that was read whole and does not parse: set aside with one log line naming where it
// went and what play goes on with (`fallback`). False when it could not be moved: then it
// stays where it is, and the caller must not write over it during the run.
bool setAsideUnparsable(const std::filesystem::path& file, const std::string& name,
                        const std::string& fallback);

// Makes sure `dir` is a folder the game can keep its files in; the reason when it is not.
std::optional<std::string> prepareFolder(const std::filesystem::path& dir);

// The system calls the writer makes, behind one seam so that a test can fail any of them.
struct FileCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
};
FileCalls& fileCalls();

} // namespace hp
