#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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
    std::string reason; // why not Ok, in the words every loader uses
};
FileRead readFileChecked(const std::filesystem::path& file);

// The one way a file from outside is opened for reading. A named pipe, a device or a
// socket is refused before anything could wait on it, a folder is refused as a folder,
// and a file over `maxBytes` is refused unread.
class ReadableFile {
  public:
    struct Options {
        std::size_t maxBytes = kMaxFileBytes;
        bool followLinks = true;
    };
    ReadableFile(const std::filesystem::path& file, Options options);
    explicit ReadableFile(const std::filesystem::path& file) : ReadableFile(file, Options{}) {}
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    bool ok() const { return status_ == FileRead::Status::Ok; }
    FileRead::Status status() const { return status_; }
    const std::string& reason() const { return reason_; }
    int fd() const { return fd_; }
    // Hands the open file to a new owner, who closes it.
    int release() { return std::exchange(fd_, -1); }
    std::size_t size() const { return size_; }
    // Reads up to `size` bytes; fewer only at the end of the file. False (with the reason)
    // on an error.
    bool read(void* into, std::size_t size, std::size_t& got);

  private:
    void refuse(FileRead::Status status, std::string reason);

    int fd_ = -1;
    FileRead::Status status_ = FileRead::Status::Missing;
    std::string reason_;
    std::size_t size_ = 0, maxBytes_ = 0;
};

// "cannot be read (<reason>)": how every loader says that it refused a file.
std::string cannotRead(const std::string& reason);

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

// A temporary file no writer holds any more: not locked by the game writing through it,
// and older than any write takes (the lock alone is not trusted: a folder may be shared
// with a system whose locks do not reach here). Process ids are never asked: a game in
// another PID namespace sharing the folder is as alive as one here.
bool isStaleTemporary(const std::filesystem::path& file);
// A name that only writeFileAtomically gives its temporary files.
bool isTemporaryName(const std::string& name);
constexpr int kStaleTemporarySeconds = 10 * 60;

// Keeps an unreadable file under a new name ("save.json.corrupt-<seconds>") so that
// nothing overwrites it; returns that name, or empty (with `reason`) when it could not move.
std::filesystem::path setAside(const std::filesystem::path& file, std::string* reason = nullptr,
                               std::string_view mark = ".corrupt-");

// A file that was read whole and does not parse: set aside with one log line naming where it
// went and what play goes on with (`fallback`). False when it could not be moved: then it
// stays where it is, and the caller must not write over it during the run.
bool setAsideUnparsable(const std::filesystem::path& file, const std::string& name,
                        const std::string& fallback);

// A path from the game's data that names a file inside its folder: relative, with no "..",
// so that no setting or scene can make the game open a file elsewhere.
bool staysInsideFolder(const std::string& path);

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
