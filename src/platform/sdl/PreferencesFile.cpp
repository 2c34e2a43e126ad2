#include "platform/sdl/PreferencesFile.h"

#include "platform/base/Files.h"
#include "platform/base/JsonDepth.h"
#include "platform/base/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace hp::sdl {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
// A float widened to double prints as 0.699999988079071; the shortest decimal that reads
// back as the same float (0.7) is what a person expects to find in the file.
double shortest(float v) {
    char buf[32];
    // to_chars writes no terminator, and strtod below needs one; the shortest form of a float
    // leaves ample room for it in 32 bytes.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}
} // namespace

bool PreferencesFile::parse(const std::string& text, Preferences& prefs) {
    if (jsonTooDeep(text)) return false;
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    auto volume = [&](const char* key, float& out) {
        if (!j.contains(key) || !j[key].is_number()) return;
        out = std::clamp(j[key].get<float>(), 0.0f, 1.0f);
        // -0 is silence too, and is written back as 0.
        if (out == 0.0f) out = 0.0f;
    };
    auto flag = [&](const char* key, bool& out) {
        if (j.contains(key) && j[key].is_boolean()) out = j[key].get<bool>();
    };
    volume("soundVolume", prefs.soundVolume);
    volume("musicVolume", prefs.musicVolume);
    flag("muted", prefs.muted);
    flag("fullscreen", prefs.fullscreen);
    flag("reducedFlashing", prefs.reducedFlashing);
    // A catalogue's code: a few letters, never a path.
    if (j.contains("language") && j["language"].is_string()) {
        const std::string code = j["language"].get<std::string>();
        if (code.size() <= 16 && std::all_of(code.begin(), code.end(), [](unsigned char c) {
                return std::isalnum(c) || c == '-' || c == '_';
            }))
            prefs.language = code;
    }
    return true;
}

void PreferencesFile::load(Preferences& prefs) {
    savedRevision_ = prefs.revision;
    if (file_.empty()) return;
    removeStaleTemporaries(file_);
    const FileRead read = readFileChecked(file_);
    if (read.status == FileRead::Status::Missing) return;
    const std::string name = "settings file " + file_.string();
    if (read.status != FileRead::Status::Ok) {
        keepOffDisk_ = true;
        Log::warning(name + " " + cannotRead(read.reason) +
                     "; it is left as it is and the default settings apply this run");
        return;
    }
    if (parse(read.text, prefs)) return;
    if (!setAsideUnparsable(file_, name, "using the default settings")) keepOffDisk_ = true;
}

void PreferencesFile::tick(const Preferences& prefs, double realSeconds) {
    sinceWrite_ += realSeconds;
    // A change 0.3 seconds after a write stays pending, its revision still differing, until the
    // sum reaches 1.
    if (sinceWrite_ >= 1.0) saveIfChanged(prefs);
}

void PreferencesFile::saveIfChanged(const Preferences& prefs) {
    if (prefs.revision == savedRevision_ || file_.empty() || keepOffDisk_) return;
    sinceWrite_ = 0;
    // A failed write is not retried every frame; the next change tries again.
    savedRevision_ = prefs.revision;
    write(prefs);
}

bool PreferencesFile::write(const Preferences& prefs) {
    Json j = {{"soundVolume", shortest(prefs.soundVolume)},
              {"musicVolume", shortest(prefs.musicVolume)},
              {"muted", prefs.muted},
              {"fullscreen", prefs.fullscreen},
              {"reducedFlashing", prefs.reducedFlashing}};
    // Absent until the player picks one: until then the game follows the system's.
    if (!prefs.language.empty()) j["language"] = prefs.language;
    std::string why;
    const bool ok = writeFileAtomically(file_, j.dump(2) + "\n", &why);
    if (!ok && !failing_)
        Log::warning("could not write settings file " + file_.string() + " (" + why +
                     "); will try again at the next change");
    if (ok && failing_) Log::info("settings file " + file_.string() + " is written again");
    failing_ = !ok;
    return ok;
}

} // namespace hp::sdl
