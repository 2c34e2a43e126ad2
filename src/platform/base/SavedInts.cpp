#include "platform/base/SavedInts.h"

#include "platform/base/Files.h"
#include "platform/base/JsonDepth.h"
#include "platform/base/JsonNumbers.h"
#include "platform/base/Log.h"

#include <nlohmann/json.hpp>

namespace hp {

namespace fs = std::filesystem;

SavedInts::SavedInts(fs::path file) : file_(std::move(file)) {
    if (!file_.empty()) load();
}

SavedInts::~SavedInts() {
    flush();
}

int SavedInts::get(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool SavedInts::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void SavedInts::set(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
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
    const std::string name = "save file " + file_.string();
    FileRead read = readFileChecked(file_);
    switch (read.status) {
    case FileRead::Status::Missing:
        removeStaleTemporaries(file_);
        return;
    case FileRead::Status::NotAFile:
    case FileRead::Status::Unreadable:
        keepOffDisk_ = true;
        Log::warning(name + " " + cannotRead(read.reason) +
                     "; it is left as it is and not written over this run");
        return;
    case FileRead::Status::Ok:
        break;
    }
    removeStaleTemporaries(file_);
    nlohmann::json j;
    if (!jsonTooDeep(read.text)) j = nlohmann::json::parse(read.text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        // Keep the unreadable file for the player (or us) to look at; never overwrite it.
        if (!setAsideUnparsable(file_, name, "starting from no saved values")) keepOffDisk_ = true;
        return;
    }
    for (auto& [key, value] : j.items()) {
        if (isInt(value))
            values_[key] = value.get<int>();
        else if (value.is_number_integer())
            Log::warning(name + ": key '" + key +
                         "' is out of the range of a whole number; ignored");
        else
            Log::warning(name + ": key '" + key + "' is not a whole number; ignored");
    }
}

bool SavedInts::write() {
    sinceWrite_ = 0;
    if (writesToDisk()) {
        nlohmann::json j = nlohmann::json::object();
        for (auto& [key, value] : values_)
            j[key] = value;
        std::string why;
        if (!writeFileAtomically(file_, j.dump(2) + "\n", &why)) {
            // Said once; the retries go on quietly each second.
            if (!failing_)
                Log::warning("could not write save file " + file_.string() + " (" + why +
                             "); playing on and trying again");
            failing_ = true;
            return false;
        }
        if (failing_) Log::info("save file " + file_.string() + " is written again");
        failing_ = false;
    }
    dirty_ = false;
    ++writes_;
    return true;
}

} // namespace hp
