// Every loader of a file from outside, against what can stand where a file should: a named
// pipe, a folder with files in it, a file too large, nothing. Each returns at once, says
// why in the words every other loader uses, and leaves the thing where it found it.
#include "TestWorld.h"

#include "platform/base/Files.h"
#include "platform/base/SavedInts.h"
#include "platform/content/Content.h"
#include "platform/content/Diagnostics.h"
#include "platform/engine/Script.h"
#include "platform/sdl/ArtCache.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/DiskCache.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/PreferencesFile.h"
#include "platform/sdl/Text.h"

#include "game/Registration.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing_support::LogCapture;
using testing_support::TempDir;

// What `load` said, run in a child process; nothing when it had not returned in `seconds`
// (it was waiting on the file, and is killed).
std::optional<std::string> inChild(int seconds, const std::function<std::string()>& load) {
    // The child sends its text back through this pipe, and the end of the stream tells the parent
    // that the load returned.
    int fds[2];
    if (pipe(fds) != 0) return std::string("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const std::string said = load();
        // A single write may take only part of the text, so the loop goes on from `done` until all
        // of it is sent or a write fails.
        std::size_t done = 0;
        while (done < said.size()) {
            const ssize_t n = write(fds[1], said.data() + done, said.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        // Ends the child here, so it never runs on into the rest of the test, and skips the exit
        // handlers and static destructors it inherited from the parent.
        _exit(0);
    }
    // The parent must drop its own copy of the write end: while that is open, read would never
    // report the end of the stream, even after the child has gone.
    close(fds[1]);
    std::string said;
    bool ended = false;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        // The child writes nothing until `load` has returned, so the first wait is the one that
        // bounds the load. The time starts again after each chunk read.
        if (poll(&p, 1, seconds * 1000) <= 0) break;
        char buffer[4096];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            ended = true;
            break;
        }
        said.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    // The kill has to come before waitpid, which would otherwise block for as long as the child
    // does. waitpid then reaps the child in both outcomes, so none is left as a zombie.
    if (!ended) kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    if (!ended) return std::nullopt;
    return said;
}

// Each logged line gets its own newline, so the test can count newlines to learn how many lines
// were logged.
std::string lines(const LogCapture& log) {
    std::string s;
    for (const std::string& l : log.lines())
        s += l + "\n";
    return s;
}

std::string diagnostics(const hp::Diagnostics& d) {
    std::ostringstream out;
    d.print(out);
    return out.str();
}

// A small, valid content folder, with a save folder beside it.
void writeContent(const fs::path& dir) {
    for (const char* sub : {"scenes", "templates", "art", "sounds", "fonts", "save"})
        fs::create_directories(dir / sub);
    // The files lead to one another: game.json names the scene and the scene uses template T, so
    // one content load reaches whichever of the three has been replaced.
    std::ofstream(dir / "game.json") << R"({"scenes": ["scenes/s.json"]})";
    std::ofstream(dir / "scenes" / "s.json") << R"([{"template": "T"}])";
    std::ofstream(dir / "templates" / "T.json") << R"({"name": "T"})";
    std::ofstream(dir / "script.json") << R"([{"at": 0, "keyDown": "Space"}])";
    std::ofstream(dir / "art" / "p.svg") << "<svg xmlns='http://www.w3.org/2000/svg'/>";
}

// Serves the GameJson, Scene and Template loaders alike. The loaded content is dropped, as only
// the diagnostics are compared.
std::string loadContent(const fs::path& dir) {
    hp::Registry registry;
    game::registerAll(registry);
    hp::Diagnostics d;
    hp::Content::load(dir, registry, d);
    return diagnostics(d);
}

// One fixed key, used both for the planted file's name and for the reads and writes, so that the
// cache meets the planted thing under the very entry it asks for.
hp::sdl::CacheKey entryKey() {
    return hp::sdl::CacheKeyBuilder("test").bytes("entry").done();
}

struct Loader {
    const char* name;
    std::string planted;  // the file's place in the folder of writeContent
    std::size_t maxBytes; // the largest file it reads
    // Refused expects the shared wording with "it does not exist", FirstStart expects silence, and
    // OwnWords leaves the missing-file case out of the suite.
    enum Missing { Refused, FirstStart, OwnWords } missing; // what no file at all is to it
    std::function<std::string(const fs::path& dir)> load;   // what it said
};

// Built on first use, so the table is ready when the suite's cases and their names are made from
// it. Cases refer to loaders by their index here.
const std::vector<Loader>& loaders() {
    static const std::vector<Loader> all = {
        {"Save", "save/save.json", hp::kMaxFileBytes, Loader::FirstStart,
         [](const fs::path& dir) {
             LogCapture log;
             hp::SavedInts saved(dir / "save" / "save.json");
             // Setting and flushing a value takes the run through saving as well as loading; the
             // test then checks that the planted thing is still in place.
             saved.set("Coins", 1);
             saved.flush();
             return lines(log);
         }},
        {"Settings", "save/settings.json", hp::kMaxFileBytes, Loader::FirstStart,
         [](const fs::path& dir) {
             LogCapture log;
             hp::Preferences prefs;
             hp::sdl::PreferencesFile file(dir / "save" / "settings.json");
             file.load(prefs);
             ++prefs.revision;
             file.saveIfChanged(prefs);
             return lines(log);
         }},
        {"GameJson", "game.json", hp::kMaxFileBytes, Loader::Refused, loadContent},
        {"Scene", "scenes/s.json", hp::kMaxFileBytes, Loader::Refused, loadContent},
        {"Template", "templates/T.json", hp::kMaxFileBytes, Loader::OwnWords, loadContent},
        {"Script", "script.json", hp::kMaxFileBytes, Loader::Refused,
         [](const fs::path& dir) {
             hp::Diagnostics d;
             hp::Script::load((dir / "script.json").string(), d);
             return diagnostics(d);
         }},
        {"Picture", "art/p.svg", hp::kMaxFileBytes, Loader::OwnWords,
         [](const fs::path& dir) {
             LogCapture log;
             hp::sdl::MediaLibraries media;
             hp::sdl::Offscreen target(8, 8);
             hp::sdl::ArtCache pictures(target.renderer(), dir / "art");
             pictures.get("p", 4, 4);
             return lines(log);
         }},
        {"Sound", "sounds/s.wav", std::size_t{512} << 20, Loader::OwnWords,
         [](const fs::path& dir) {
             setenv("SDL_AUDIODRIVER", "dummy", 1);
             hp::Preferences prefs;
             hp::sdl::Audio audio(dir / "sounds", prefs, true);
             // Capturing begins once Audio is built, so only what playing the sound logs is
             // returned.
             LogCapture log;
             audio.play("s", 1);
             return lines(log);
         }},
        {"Music", "sounds/m.wav", std::size_t{512} << 20, Loader::OwnWords,
         [](const fs::path& dir) {
             setenv("SDL_AUDIODRIVER", "dummy", 1);
             hp::Preferences prefs;
             hp::sdl::Audio audio(dir / "sounds", prefs, true);
             LogCapture log;
             audio.playMusic("m");
             return lines(log);
         }},
        {"Font", "fonts/f.ttf", hp::sdl::kMaxFontBytes, Loader::Refused,
         [](const fs::path& dir) {
             hp::Settings settings;
             settings.font = "fonts/f.ttf";
             std::string error;
             hp::sdl::findFont(settings, dir, error);
             return error;
         }},
        // The cache says what it found once, at the end of the run; an entry it could not use
        // is made again in the same run.
        {"CacheEntry", "cache/" + entryKey().hex() + ".hpc", (64u << 20) + 4096, Loader::FirstStart,
         [](const fs::path& dir) {
             LogCapture log;
             {
                 // The inner block destroys the cache before the log is read; without it, what the
                 // cache says at its end would come too late to be returned.
                 hp::sdl::DiskCache cache(dir / "cache");
                 if (!cache.read(entryKey())) {
                     cache.write(entryKey(), {1, 2, 3});
                     cache.flush();
                     if (!cache.read(entryKey())) return std::string("not made again");
                 }
             }
             return lines(log);
         }},
    };
    return all;
}

// The order must match the `kinds` names in caseName, which are looked up by value.
enum class Kind { NamedPipe, Folder, TooLarge, Missing };

struct Case {
    std::size_t loader;
    Kind kind;
};

std::string expectedReason(const Loader& l, Kind kind) {
    switch (kind) {
    case Kind::NamedPipe:
        return "it is a named pipe, not a file";
    case Kind::Folder:
        return "it is a folder, not a file";
    case Kind::TooLarge:
        // The shift rounds down to whole megabytes: 512 << 20 gives "512 MB", and the cache
        // entry's (64 << 20) + 4096 gives "64 MB".
        return "it is larger than " + std::to_string(l.maxBytes >> 20) + " MB";
    case Kind::Missing:
        return "it does not exist";
    }
    return {};
}

// Whatever writeContent put there is removed first, since mkfifo fails on an existing path and a
// folder can't be created over a file. Having nothing to remove is fine, and is usual for loaders
// whose file writeContent doesn't make.
void plant(const fs::path& file, Kind kind, std::size_t maxBytes) {
    std::error_code ec;
    fs::remove(file, ec);
    switch (kind) {
    case Kind::NamedPipe:
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0) << file;
        break;
    case Kind::Folder:
        fs::create_directories(file / "inside");
        std::ofstream(file / "inside" / "kept.txt") << "kept";
        break;
    case Kind::TooLarge:
        std::ofstream(file) << "{";
        // One byte past the limit is the smallest size that must be refused. resize_file needs an
        // existing file, which the line before has created and closed.
        fs::resize_file(file, maxBytes + 1); // sparse: nothing written
        break;
    case Kind::Missing:
        break;
    }
}

class HostileFile : public testing::TestWithParam<Case> {};

// Plants one kind of obstacle, runs the loader in a child with five seconds to return, then checks
// first its words and then the disk. The load works on the same folder as the parent, so the
// parent can inspect what it left behind.
TEST_P(HostileFile, IsRefusedAtOnceWithTheSameWordsAndLeftAlone) {
    const Loader& l = loaders()[GetParam().loader];
    const Kind kind = GetParam().kind;
    TempDir dir;
    writeContent(dir.path());
    // The cache folder isn't among those writeContent makes, so the parent is created here for
    // every loader.
    fs::create_directories((dir.path() / l.planted).parent_path());
    plant(dir.path() / l.planted, kind, l.maxBytes);

    const std::optional<std::string> said = inChild(5, [&] { return l.load(dir.path()); });
    ASSERT_TRUE(said) << l.name << " waits forever on it";
    const std::string reason = expectedReason(l, kind);
    if (kind == Kind::Missing && l.missing == Loader::FirstStart) {
        EXPECT_EQ(*said, "") << "a first start says nothing";
        return;
    }
    // The shared wording is searched for within the text, which leaves a loader free to put its
    // own words around it.
    EXPECT_NE(said->find(hp::cannotRead(reason)), std::string::npos) << *said;
    // At most one, not exactly one: the font loader returns its bare error string, while captured
    // log lines each end in a newline.
    EXPECT_LE(std::count(said->begin(), said->end(), '\n'), 1) << "one line:\n" << *said;

    const fs::path file = dir.path() / l.planted;
    std::error_code ec;
    // Looks at the entry itself without opening it, as opening a named pipe to read could block
    // the test.
    const fs::file_status st = fs::symlink_status(file, ec);
    // `name` is a plain char pointer, so one side is made a std::string to compare the text and
    // not the addresses.
    if (l.name == std::string("CacheEntry")) {
        // Made again in its place; a folder was moved aside whole, never emptied.
        EXPECT_TRUE(fs::is_regular_file(st)) << file;
        if (kind == Kind::Folder) {
            bool kept = false;
            // The name given to the moved folder isn't assumed: each entry directly in the cache
            // folder is tried. For a regular file the path below it simply doesn't exist, so the
            // remade entry adds nothing.
            for (auto& e : fs::directory_iterator(dir.path() / "cache"))
                kept |= fs::exists(e.path() / "inside" / "kept.txt");
            EXPECT_TRUE(kept);
        }
        // The next run finds the cache sound and says nothing.
        const auto again = inChild(5, [&] { return l.load(dir.path()); });
        ASSERT_TRUE(again);
        // The entry written by the first child is now readable, so this run skips the write and
        // has nothing to report.
        EXPECT_EQ(*again, "");
        return;
    }
    switch (kind) {
    case Kind::NamedPipe:
        EXPECT_TRUE(fs::is_fifo(st));
        break;
    case Kind::Folder:
        EXPECT_TRUE(fs::exists(file / "inside" / "kept.txt"));
        break;
    case Kind::TooLarge:
        // The exact planted size shows that the file was neither truncated nor replaced by a save.
        EXPECT_EQ(fs::file_size(file), l.maxBytes + 1);
        break;
    case Kind::Missing:
        break;
    }
}

// Pairs each loader with each kind, except Missing for those with OwnWords. Eleven loaders by four
// kinds, less the four left out (Template, Picture, Sound, Music), makes 40 cases.
std::vector<Case> cases() {
    std::vector<Case> out;
    for (std::size_t i = 0; i < loaders().size(); ++i)
        for (Kind k : {Kind::NamedPipe, Kind::Folder, Kind::TooLarge, Kind::Missing})
            if (k != Kind::Missing || loaders()[i].missing != Loader::OwnWords)
                out.push_back({i, k});
    return out;
}

// Joins the two names, as in "SaveNamedPipe". GoogleTest needs the result to be unique and free of
// spaces, so a new loader's name must be too.
std::string caseName(const testing::TestParamInfo<Case>& info) {
    static const char* const kinds[] = {"NamedPipe", "Folder", "TooLarge", "Missing"};
    return std::string(loaders()[info.param.loader].name) +
           kinds[static_cast<int>(info.param.kind)];
}

INSTANTIATE_TEST_SUITE_P(EveryLoader, HostileFile, testing::ValuesIn(cases()), caseName);

} // namespace
