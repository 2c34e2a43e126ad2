#pragma once

#include "platform/engine/Services.h"

#include <filesystem>
#include <string>

namespace hp::sdl {

// The player's own settings (volumes, mute, fullscreen, reduced flashing) in a small JSON
// file beside the save file, kept apart from the game's saved integers. Written by
// atomic replace whenever the preferences' revision moves on; a file that does not parse
// is set aside with one log line and the defaults apply.
class PreferencesFile {
  public:
    explicit PreferencesFile(std::filesystem::path file) : file_(std::move(file)) {}

    // Reads the file into `prefs` (absent or bad values keep their defaults).
    void load(Preferences& prefs);
    // The file's text into `prefs`; false when it is not a JSON object. For load and fuzzing.
    static bool parse(const std::string& text, Preferences& prefs);
    // Writes when the revision differs from the last one written or read.
    void saveIfChanged(const Preferences& prefs);
    // The same, at most once a second of real time: a volume slider dragged across many
    // frames writes once, not every frame.
    void tick(const Preferences& prefs, double realSeconds);
    const std::filesystem::path& file() const { return file_; }

  private:
    bool write(const Preferences& prefs);

    std::filesystem::path file_;
    int savedRevision_ = 0;
    bool keepOffDisk_ = false; // the file exists but could not be read: never overwrite it
    bool failing_ = false;     // the last write failed and was reported
    double sinceWrite_ = 1e9;
};

} // namespace hp::sdl
