#include "platform/base/SavedInts.h"

#include "platform/base/Files.h"
#include "platform/base/JsonDepth.h"
#include "platform/base/JsonNumbers.h"
#include "platform/base/Log.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>

namespace hp {

namespace fs = std::filesystem;

SavedInts::SavedInts(fs::path file) : file_(std::move(file)) {
    if (!file_.empty()) load();
    makeRoom();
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
    if (it != values_.end()) {
        it->second = value;
    } else if (!spareNodes_.empty() && key.size() <= kSpareKeyRoom) {
        auto node = spareNodes_.extract(spareNodes_.begin());
        node.key().assign(key);
        node.mapped() = value;
        values_.insert(std::move(node));
    } else {
        values_.emplace(std::string(key), value);
    }
    dirty_ = true;
}

void SavedInts::makeRoom() {
    // A line is its key, quotes, colon, the number and the comma: 18 besides the key at most.
    constexpr std::size_t kLine = 18;
    std::size_t text = 4 + kSpareNodes * (kSpareKeyRoom + kLine);
    for (const auto& [key, value] : values_)
        text += key.size() + kLine;
    text_.reserve(text);
    // Distinct placeholder keys, never saved: the map needs them to hold the nodes.
    for (std::size_t n = 0; spareNodes_.size() < kSpareNodes; ++n) {
        std::string key;
        key.reserve(kSpareKeyRoom);
        key = std::to_string(n);
        spareNodes_.emplace(std::move(key), 0);
    }
}

void SavedInts::tick(double realSeconds) {
    sinceWrite_ += realSeconds;
    if (dirty_ && sinceWrite_ >= 1.0) write();
}

void SavedInts::flush() {
    if (dirty_) write();
    makeRoom();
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

namespace {
// The file as the JSON library's dump(2) lays it out, into `out`, whose room is kept from
// write to write: a save each second of play costs the frame no heap allocation. Keys are
// the game's own names; their bytes go out as they are, escaped as JSON asks.
void writeText(const std::map<std::string, int, std::less<>>& values, std::string& out) {
    out.clear();
    if (values.empty()) {
        out = "{}\n";
        return;
    }
    out += '{';
    const char* separator = "\n";
    for (const auto& [key, value] : values) {
        out += separator;
        separator = ",\n";
        out += "  \"";
        for (const char c : key) {
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
            }
        }
        out += "\": ";
        char number[16];
        const auto end = std::to_chars(number, number + sizeof number, value).ptr;
        out.append(number, end);
    }
    out += "\n}\n";
}
} // namespace

bool SavedInts::write() {
    sinceWrite_ = 0;
    if (writesToDisk()) {
        writeText(values_, text_);
        std::string why;
        if (!writeFileAtomically(file_, text_, &why)) {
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
