/*
 * Reads whole files with a stated reason for each refusal, and replaces files so that readers see
 * the old or the new content. Reading goes through ReadableFile, which checks what it opened
 * before handing out bytes; readFileChecked() collects them and readFile() drops the reason.
 * Writing fills a uniquely named temporary beside the target and renames it into place. The
 * remaining functions sweep up temporaries that ended runs left behind, move corrupt files aside,
 * and check paths and folders. Writer and sweeper depend on the same name mark and the same file
 * lock.
 */
#include "platform/base/Files.h"

#include "platform/base/Log.h"

#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hp {

namespace fs = std::filesystem;

namespace {

int openFile(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

std::string systemReason(int error) {
    return std::strerror(error);
}

constexpr const char* kTemporaryMark = ".tmp-";

} // namespace

// One table for the whole process, returned by reference: an entry replaced here changes every
// later writeFileAtomically(). Locking, unlinking and the folder's own flush are called directly
// and do not pass through it.
FileCalls& fileCalls() {
    static FileCalls calls{openFile, ::write, ::fsync, ::close, std::rename};
    return calls;
}

std::string cannotRead(const std::string& reason) {
    return "cannot be read (" + reason + ")";
}

namespace {

std::string tooLarge(std::size_t maxBytes) {
    return "it is larger than " + std::to_string(maxBytes >> 20) + " MB";
}

std::string openReason(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "it does not exist";
    case EACCES:
    case EPERM:
        return "permission denied";
    default: {
        std::string why = systemReason(error);
        // Lowercased because the reason is placed inside a longer sentence, as in cannotRead().
        // The cast matters: tolower() is undefined for a negative char.
        if (!why.empty())
            why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
        return why;
    }
    }
}

} // namespace

ReadableFile::ReadableFile(const fs::path& file, Options options) : maxBytes_(options.maxBytes) {
    // Non-blocking, so that opening a named pipe returns at once instead of waiting for a
    // writer that never comes; what it is gets checked before the first read.
    const int flags =
        O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (options.followLinks ? 0 : O_NOFOLLOW);
    fd_ = ::open(file.c_str(), flags);
    if (fd_ < 0) {
        const int error = errno;
        // With O_NOFOLLOW, ELOOP is how the open reports that the last part of the path is a link.
        // When links are followed it means too many of them, and falls to Unreadable below.
        if (!options.followLinks && error == ELOOP)
            refuse(FileRead::Status::NotAFile, "it is a link, which is not followed");
        else
            refuse(error == ENOENT || error == ENOTDIR ? FileRead::Status::Missing
                                                       : FileRead::Status::Unreadable,
                   openReason(error));
        return;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the very file read later,
    // even if the name is replaced in between.
    if (::fstat(fd_, &st) != 0)
        refuse(FileRead::Status::Unreadable, openReason(errno));
    else if (S_ISDIR(st.st_mode))
        refuse(FileRead::Status::NotAFile, "it is a folder, not a file");
    else if (!S_ISREG(st.st_mode))
        refuse(FileRead::Status::NotAFile, S_ISFIFO(st.st_mode)
                                               ? "it is a named pipe, not a file"
                                               : "it is a device or a socket, not a file");
    else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes_)
        refuse(FileRead::Status::Unreadable, tooLarge(maxBytes_));
    // refuse() has closed the descriptor and set it to -1, so this one test covers every refusal
    // above.
    if (fd_ < 0) return;
    // A regular file reads the same either way; blocking reads are the ordinary kind.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    size_ = static_cast<std::size_t>(st.st_size);
    status_ = FileRead::Status::Ok;
}

ReadableFile::~ReadableFile() {
    if (fd_ >= 0) ::close(fd_);
}

// Ends the use of the file: the descriptor is closed and forgotten, so the destructor does not
// close it twice. Callers build the reason from errno before this runs, so the close cannot change
// it.
void ReadableFile::refuse(FileRead::Status status, std::string reason) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    status_ = status;
    reason_ = std::move(reason);
}

bool ReadableFile::read(void* into, std::size_t size, std::size_t& got) {
    got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd_, static_cast<char*>(into) + got, size - got);
        // A signal interrupted the call before any byte arrived; nothing is lost by asking again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            refuse(FileRead::Status::Unreadable, openReason(errno));
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

FileRead readFileChecked(const fs::path& file) {
    FileRead r;
    ReadableFile in(file);
    auto refused = [&] {
        r.status = in.status();
        r.reason = in.reason();
        r.text.clear();
        return r;
    };
    if (!in.ok()) return refused();
    // One byte past the size read at the open: a file that grew since is still caught.
    r.text.resize(in.size() + 1);
    // A 100-byte file gets a 101-byte buffer, and the read stopping at 100 proves the end was
    // reached. Had it grown to 5000 bytes, the buffer would fill at 101, grow to 4197, fill again,
    // grow to 8293 and stop at 5000.
    std::size_t done = 0;
    for (;;) {
        std::size_t got = 0;
        if (!in.read(r.text.data() + done, r.text.size() - done, got)) return refused();
        done += got;
        if (done < r.text.size()) break;
        // The limit was checked against the size at the open; this repeats it for a file that
        // keeps growing while it is read.
        if (done > kMaxFileBytes) {
            r.status = FileRead::Status::Unreadable;
            r.reason = tooLarge(kMaxFileBytes);
            r.text.clear();
            return r;
        }
        r.text.resize(done + 4096);
    }
    r.text.resize(done);
    r.status = FileRead::Status::Ok;
    return r;
}

std::optional<std::string> readFile(const fs::path& file) {
    FileRead r = readFileChecked(file);
    if (r.status != FileRead::Status::Ok) return std::nullopt;
    return std::move(r.text);
}

namespace {
// The folder part of `file` as its own C string, in `out`: "." for a bare name, "/" for a
// file at the root. False when it does not fit.
template <std::size_t N> bool folderOf(const fs::path& file, std::array<char, N>& out) {
    const std::string& whole = file.native();
    const std::size_t slash = whole.find_last_of('/');
    std::string_view dir = slash == std::string::npos ? std::string_view(".")
                           : slash == 0               ? std::string_view("/")
                                                      : std::string_view(whole).substr(0, slash);
    // Equal length is refused too, since the terminating zero needs a byte of its own.
    if (dir.size() >= N) return false;
    std::memcpy(out.data(), dir.data(), dir.size());
    out[dir.size()] = '\0';
    return true;
}
} // namespace

bool writeFileAtomically(const fs::path& file, std::string_view text, std::string* reason,
                         bool durable) {
    FileCalls& sys = fileCalls();
    auto fail = [&](const std::string& why) {
        if (reason) *reason = why;
        return false;
    };
    // The names are made in buffers of their own: a save written each second of play costs
    // the frame no heap allocation.
    std::array<char, PATH_MAX + 64> tmp{};

    // A name of this process's own, created fresh: a planted link or another game's
    // half-written file can never be what we write through.
    static std::atomic<unsigned> counter{0};
    int fd = -1;
    bool madeFolder = false;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        // For save.json in process 4321 the names run save.json.tmp-4321-0, then -1 and so on. The
        // counter is shared by all threads, so two writers in one process do not meet on a name.
        const int n = std::snprintf(tmp.data(), tmp.size(), "%s%s%d-%u", file.c_str(),
                                    kTemporaryMark, static_cast<int>(::getpid()), counter++);
        if (n < 0 || static_cast<std::size_t>(n) >= tmp.size())
            return fail("cannot create a file beside " + file.filename().string() +
                        ": the path is too long");
        fd = sys.open(tmp.data(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // A missing folder is made once, then the same name is tried again.
        if (fd < 0 && errno == ENOENT && !madeFolder && !file.parent_path().empty()) {
            // Set before the attempt: if the folder cannot be made, the next ENOENT ends the loop
            // instead of coming back here.
            madeFolder = true;
            std::error_code ec;
            fs::create_directories(file.parent_path(), ec);
            --attempt;
            continue;
        }
        // Only a name already taken is worth another try; other errors would repeat with the next
        // name.
        if (fd < 0 && errno != EEXIST) break;
    }
    const auto tmpName = [&] { return fs::path(tmp.data()).filename().string(); };
    if (fd < 0) return fail("cannot create " + tmpName() + ": " + systemReason(errno));
    // Held until the file is closed: a sweep by another game never takes it while written.
    ::flock(fd, LOCK_EX | LOCK_NB);

    // Doubles as the state of the write: the first failure fills it, and the later steps are
    // skipped while it is not empty. Closing still happens, but does not replace an earlier
    // reason.
    std::string why;
    std::size_t done = 0;
    while (why.empty() && done < text.size()) {
        const ssize_t n = sys.write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            why =
                "cannot write: " + (n < 0 ? systemReason(errno) : std::string("no space written"));
        else
            done += static_cast<std::size_t>(n);
    }
    // Must come before the rename: otherwise a power cut could leave the final name pointing at
    // content that never reached the disk.
    if (why.empty() && durable && sys.fsync(fd) != 0)
        why = "cannot flush to disk: " + systemReason(errno);
    if (sys.close(fd) != 0 && why.empty()) why = "cannot close: " + systemReason(errno);
    if (why.empty() && sys.rename(tmp.data(), file.c_str()) != 0)
        why = "cannot replace the file: " + systemReason(errno);
    if (!why.empty()) {
        ::unlink(tmp.data());
        return fail(why);
    }
    if (!durable) return true;
    // The rename itself reaches the disk with the folder.
    if (folderOf(file, tmp)) {
        // The temporary's name is no longer needed, so its buffer now holds the folder. Failure
        // here is not reported, as the file has already been replaced.
        const int dir = ::open(tmp.data(), O_RDONLY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    if (afterDurableWrite()) afterDurableWrite()(file);
    return true;
}

// "save.json.tmp-4321-0" matches; ".tmp-1" does not, having nothing before the mark, nor does
// "notes.tmp-old", which has no digit after it. A name ending at the mark reads the string's
// terminating zero, which is no digit.
bool isTemporaryName(const std::string& name) {
    const std::size_t mark = name.find(kTemporaryMark);
    return mark != std::string::npos && mark > 0 &&
           std::isdigit(static_cast<unsigned char>(name[mark + std::strlen(kTemporaryMark)]));
}

bool isStaleTemporary(const fs::path& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return false;
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // Age comes first, so a recent file is kept without being opened or locked. A modification
    // time in the future gives a negative age and is kept as well.
    if (now - st.st_mtime < kStaleTemporarySeconds) return false;
    if (!S_ISREG(st.st_mode)) return true; // planted, never a writer's: nothing holds it
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    // Only EWOULDBLOCK means that someone holds the lock. Where locking fails for another reason,
    // age alone decides. A lock gained here goes with the close.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return !held;
}

DurableWriteHook& afterDurableWrite() {
    static DurableWriteHook hook = nullptr;
    return hook;
}

void removeStaleTemporaries(const fs::path& file) {
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string legacy = file.filename().string() + ".tmp";
    const std::string prefix = file.filename().string() + kTemporaryMark;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name != legacy && name.rfind(prefix, 0) != 0) continue;
        std::error_code rm;
        if (isStaleTemporary(it->path())) fs::remove(it->path(), rm); // a link goes, not its target
    }
}

// Renames within the same folder: with the default mark, save.json at second 1000 becomes
// save.json.corrupt-1000. An empty result means the file was not moved.
fs::path setAside(const fs::path& file, std::string* reason, std::string_view mark) {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    fs::path aside = file;
    aside += std::string(mark) + std::to_string(stamp);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec && reason) *reason = ec.message();
    return ec ? fs::path{} : aside;
}

bool setAsideUnparsable(const fs::path& file, const std::string& name,
                        const std::string& fallback) {
    std::string why;
    const fs::path aside = setAside(file, &why);
    if (aside.empty()) {
        Log::warning(name + " does not parse and cannot be moved aside (" + why +
                     "); it is left as it is and not written over this run, " + fallback);
        return false;
    }
    Log::warning(name + " does not parse; kept as " + aside.string() + ", " + fallback);
    return true;
}

// Judges the text alone, without touching the disk. "maps/a.json" passes, and so does "a..b",
// because whole parts are compared; "maps/../a.json" is refused even though it would end up
// inside.
bool staysInsideFolder(const std::string& path) {
    const fs::path p(path);
    if (path.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory())
        return false;
    for (const fs::path& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<std::string> prepareFolder(const fs::path& dir) {
    std::error_code ec;
    const fs::file_status st = fs::status(dir, ec);
    // fs::status() follows links, so a link to a folder is accepted as one.
    if (fs::exists(st) && !fs::is_directory(st)) return "it is a file, not a folder";
    if (!fs::exists(st)) {
        fs::create_directories(dir, ec);
        if (ec) return "it cannot be created: " + ec.message();
    }
    return std::nullopt;
}

} // namespace hp
