/*
 * Keeps named whole numbers in memory and mirrors them to one JSON file. The constructor loads the
 * file, get() and has() answer from the map alone, and set() raises a dirty flag that tick(),
 * flush() or the destructor turn into a rewrite of the whole file. With an empty path the same
 * calls work but neither load nor save anything.
 */
#include "platform/SavedInts.h"

#include "platform/Files.h"
#include "platform/JsonNumbers.h"
#include "platform/Log.h"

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
    // A missing key reads as 0, so only has() tells it from a stored 0.
    return it == values_.end() ? 0 : it->second;
}

bool SavedInts::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void SavedInts::set(std::string_view key, int value) {
    auto it = values_.find(key);
    // Setting the value already held leaves the store clean, so repeating a set causes no write.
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
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    const nlohmann::json j = nlohmann::json::parse(readFile(file_).value_or(""), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        // Keep the unreadable file for the player (or us) to look at; never overwrite it.
        const fs::path aside = setAside(file_);
        Log::warning("save file " + file_.string() + " does not parse; kept as " + aside.string() +
                     ", starting from no saved values");
        return;
    }
    for (auto& [key, value] : j.items()) {
        if (isInt(value))
            values_[key] = value.get<int>();
        else
            Log::warning("save file " + file_.string() + ": key '" + key +
                         "' is not a whole number; ignored");
    }
}

bool SavedInts::write() {
    // Reset before the attempt, not after it: a failed write leaves dirty_ set, and tick() then
    // waits another second before it tries again.
    sinceWrite_ = 0;
    if (!file_.empty()) {
        nlohmann::json j = nlohmann::json::object();
        for (auto& [key, value] : values_)
            j[key] = value;
        if (!writeFileAtomically(file_, j.dump(2) + "\n")) {
            Log::warning("could not write save file " + file_.string() + "; will try again");
            return false;
        }
    }
    dirty_ = false;
    ++writes_;
    return true;
}

} // namespace hp
