#include "platform/SavedInts.h"

#include "platform/JsonNumbers.h"
#include "platform/Log.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace hp {

namespace fs = std::filesystem;

SavedInts::SavedInts(fs::path file) : file_(std::move(file)) {
    if (!file_.empty()) load();
}

SavedInts::~SavedInts() { flush(); }

int SavedInts::get(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool SavedInts::has(std::string_view key) const { return values_.find(key) != values_.end(); }

void SavedInts::set(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    if (it == values_.end()) values_.emplace(std::string(key), value);
    else it->second = value;
    dirty_ = true;
}

void SavedInts::tick(double realSeconds) {
    sinceWrite_ += realSeconds;
    if (dirty_ && sinceWrite_ >= 1.0) write();
}

void SavedInts::flush() {
    if (dirty_) write();
}

void SavedInts::load() {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        // Keep the unreadable file for the player (or us) to look at; never overwrite it.
        const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch()).count();
        fs::path aside = file_;
        aside += ".corrupt-" + std::to_string(stamp);
        fs::rename(file_, aside, ec);
        Log::warning("save file " + file_.string() + " does not parse; kept as " + aside.string() +
                     ", starting from no saved values");
        return;
    }
    for (auto& [key, value] : j.items()) {
        if (isInt(value)) values_[key] = value.get<int>();
        else Log::warning("save file " + file_.string() + ": key '" + key + "' is not a whole number; ignored");
    }
}

bool SavedInts::write() {
    sinceWrite_ = 0;
    if (file_.empty()) {
        dirty_ = false;
        ++writes_;
        return true;
    }
    nlohmann::json j = nlohmann::json::object();
    for (auto& [key, value] : values_) j[key] = value;
    const std::string text = j.dump(2) + "\n";

    // Atomic replace: a temporary file, flushed to disk, renamed over the old one. A kill
    // at any point leaves either the old file or the new one, whole.
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    fs::path tmp = file_;
    tmp += ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (ok) {
        std::size_t done = 0;
        while (ok && done < text.size()) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            ok = n > 0;
            if (ok) done += static_cast<std::size_t>(n);
        }
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
    }
    if (ok) ok = std::rename(tmp.c_str(), file_.c_str()) == 0;
    if (ok) {
        const int dir = ::open(file_.parent_path().empty() ? "." : file_.parent_path().c_str(), O_RDONLY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        dirty_ = false;
        ++writes_;
    } else {
        Log::warning("could not write save file " + file_.string() + "; will try again");
        fs::remove(tmp, ec);
    }
    return ok;
}

} // namespace hp
