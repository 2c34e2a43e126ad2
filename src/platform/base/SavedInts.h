#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace hp {

// Saved integers: kept in memory, written to one JSON file by atomic replace when
// something changed, at most once a second of real time, and on flush() (scene switch,
// focus loss, quit). An absent key reads 0. A file that does not parse is set aside
// under a new name with one log line, and play goes on from absent keys. A file that
// cannot be read at all is the player's progress all the same: it is left where it is,
// never written over during the run, and play goes on from what is in memory.
class SavedInts {
  public:
    // An empty path keeps the values in memory only.
    explicit SavedInts(std::filesystem::path file = {});
    ~SavedInts();

    int get(std::string_view key) const;
    bool has(std::string_view key) const;
    void set(std::string_view key, int value);

    void tick(double realSeconds);
    void flush();

    int writeCount() const { return writes_; }
    // A change is waiting for its write.
    bool pending() const { return dirty_; }
    // False when the file on disk must not be written over this run.
    bool writesToDisk() const { return !file_.empty() && !keepOffDisk_; }
    const std::filesystem::path& file() const { return file_; }
    const std::map<std::string, int, std::less<>>& values() const { return values_; }

  private:
    void load();
    bool write();
    void makeRoom();

    std::filesystem::path file_;
    std::map<std::string, int, std::less<>> values_;
    bool dirty_ = false;
    bool keepOffDisk_ = false;
    bool failing_ = false; // the last write failed and was reported
    double sinceWrite_ = 1e9;
    int writes_ = 0;
    std::string text_; // the file's text, its room kept for the next write
    // Nodes made ahead for keys first set in play (a level's first record, set at its end),
    // their keys' room reserved, and the text's room for them, so that such a set and the
    // next write allocate nothing. Topped up on flush: at every scene switch.
    static constexpr std::size_t kSpareNodes = 8, kSpareKeyRoom = 32;
    std::map<std::string, int, std::less<>> spareNodes_;
};

} // namespace hp
