/*
 * Reads whole files with a size limit, replaces files through a temporary beside them, and clears
 * up or moves aside what earlier runs left. Failures come back as a status, a reason string or an
 * empty result, not as exceptions thrown on purpose. The writer and the stale-file cleanup share
 * one naming scheme, which carries the process id so that cleanup can tell whether the owner still
 * runs. The writer's main calls go through the table from fileCalls(), while reading and the final
 * folder flush call the system directly.
 */
#include "platform/Files.h"

#include "platform/Log.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hp {

namespace fs = std::filesystem;

namespace {

// The system's open is variadic and does not fit the three-argument pointer in FileCalls, hence
// this wrapper.
int openFile(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

std::string systemReason(int error) {
    return std::strerror(error);
}

// Followed by the process id, a dash and a counter: process 1234 writing save.json first creates
// "save.json.tmp-1234-0". removeStaleTemporaries parses this form, so change both together.
constexpr const char* kTemporaryMark = ".tmp-";

} // namespace

// Returned by reference: replacing a member changes every later write in the process until it is
// put back.
FileCalls& fileCalls() {
    static FileCalls calls{openFile, ::write, ::fsync, ::close, std::rename};
    return calls;
}

FileRead readFileChecked(const fs::path& file) {
    FileRead r;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        r.status = errno == ENOENT ? FileRead::Status::Missing : FileRead::Status::Unreadable;
        r.reason = systemReason(errno);
        return r;
    }
    struct stat st {};
    // The check is made on the open descriptor, not the path, so it describes the very file that
    // will be read. Since `st` starts zeroed, a failed fstat does not look like a folder and ends
    // as Unreadable.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r.status = S_ISDIR(st.st_mode) ? FileRead::Status::NotAFile : FileRead::Status::Unreadable;
        r.reason = S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
        ::close(fd);
        return r;
    }
    // Tested before the resize, so an oversized file costs no memory.
    if (static_cast<std::size_t>(st.st_size) > kMaxFileBytes) {
        r.status = FileRead::Status::Unreadable;
        r.reason = "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        ::close(fd);
        return r;
    }
    r.text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    for (;;) {
        // Room is needed even when the file has not grown, as a read of zero bytes returns 0 and
        // would pass for the end. A 10-byte file fills the buffer, which grows to 4106; the next
        // read returns 0 and the text is cut back to 10.
        if (done == r.text.size()) r.text.resize(done + 4096); // the file may have grown
        const ssize_t n = ::read(fd, r.text.data() + done, r.text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.status = FileRead::Status::Unreadable;
            r.reason = systemReason(errno);
            ::close(fd);
            r.text.clear();
            return r;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
        // The size from fstat may be out of date by now, so the limit is applied again to the
        // bytes really read.
        if (done > kMaxFileBytes) {
            r.status = FileRead::Status::Unreadable;
            r.reason = "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
            ::close(fd);
            r.text.clear();
            return r;
        }
    }
    ::close(fd);
    r.text.resize(done);
    r.status = FileRead::Status::Ok;
    return r;
}

std::optional<std::string> readFile(const fs::path& file) {
    FileRead r = readFileChecked(file);
    if (r.status != FileRead::Status::Ok) return std::nullopt;
    return std::move(r.text);
}

// The order matters: write, flush, close, rename, then flush the folder. The first failure stops
// the later steps except the close, and the old file stays untouched until the rename.
bool writeFileAtomically(const fs::path& file, std::string_view text, std::string* reason,
                         bool durable) {
    FileCalls& sys = fileCalls();
    auto fail = [&](const std::string& why) {
        if (reason) *reason = why;
        return false;
    };
    std::error_code ec;
    // An error here is not tested, because creating the temporary then fails and gives the reason.
    if (!file.parent_path().empty()) fs::create_directories(file.parent_path(), ec);

    // A name of this process's own, created fresh: a planted link or another game's
    // half-written file can never be what we write through.
    static std::atomic<unsigned> counter{0};
    fs::path tmp;
    int fd = -1;
    // Only a name already taken is worth another try, with the next counter value; any other error
    // would just repeat. The temporary sits in the target's folder because a rename cannot cross
    // file systems.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tmp = file;
        tmp += std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
               std::to_string(counter++);
        fd = sys.open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0)
        return fail("cannot create " + tmp.filename().string() + ": " + systemReason(errno));

    std::string why;
    std::size_t done = 0;
    // One write may take only part of the text: if 6 of 10 bytes go, the next call starts at byte
    // 6 with 4 left. A result of 0 counts as failure, or the loop could spin forever.
    while (why.empty() && done < text.size()) {
        const ssize_t n = sys.write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            why =
                "cannot write: " + (n < 0 ? systemReason(errno) : std::string("no space written"));
        else
            done += static_cast<std::size_t>(n);
    }
    // Must come before the rename; otherwise the new name could reach the disk ahead of its
    // contents.
    if (why.empty() && durable && sys.fsync(fd) != 0)
        why = "cannot flush to disk: " + systemReason(errno);
    // Runs after a failure too, so the descriptor is not leaked, but an earlier reason is kept.
    if (sys.close(fd) != 0 && why.empty()) why = "cannot close: " + systemReason(errno);
    if (why.empty() && sys.rename(tmp.c_str(), file.c_str()) != 0)
        why = "cannot replace the file: " + systemReason(errno);
    if (!why.empty()) {
        fs::remove(tmp, ec);
        return fail(why);
    }
    if (!durable) return true;
    // The rename itself reaches the disk with the folder.
    const int dir =
        ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_CLOEXEC);
    // The file has already been replaced, so failing to open the folder does not turn the result
    // into false.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    if (afterDurableWrite()) afterDurableWrite()(file);
    return true;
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
        bool stale = name == legacy;
        // True only when the name starts with the prefix. The number parse stops at the dash, so
        // "save.json.tmp-1234-0" gives 1234.
        if (name.rfind(prefix, 0) == 0) {
            // Another game may be writing through its own file right now: only the files of
            // processes that have ended go.
            const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
            // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone proves
            // it has ended; a refusal for lack of permission means it is alive. Zero, which a name
            // without digits gives, and negative numbers address process groups, so they are
            // excluded.
            stale = pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        }
        // Kept apart from `ec`, which controls the loop, so one file that cannot be removed does
        // not end the sweep.
        std::error_code rm;
        if (stale) fs::remove(it->path(), rm); // a link goes, never what it points at
    }
}

fs::path setAside(const fs::path& file, std::string* reason) {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    fs::path aside = file;
    aside += ".corrupt-" + std::to_string(stamp);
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

// An empty result means success. A folder whose status cannot be read counts as not existing, so
// creating it is tried and that error becomes the reason.
std::optional<std::string> prepareFolder(const fs::path& dir) {
    std::error_code ec;
    const fs::file_status st = fs::status(dir, ec);
    if (fs::exists(st) && !fs::is_directory(st)) return "it is a file, not a folder";
    if (!fs::exists(st)) {
        fs::create_directories(dir, ec);
        if (ec) return "it cannot be created: " + ec.message();
    }
    return std::nullopt;
}

} // namespace hp
