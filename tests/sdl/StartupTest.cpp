#include "TestWorld.h"
#include "platform/base/Files.h"
#include "platform/sdl/ArtCache.h"
#include "platform/sdl/DiskCache.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Synth.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using hp::sdl::CacheKey;
using hp::sdl::CacheKeyBuilder;
using hp::sdl::DiskCache;
using testing_support::LogCapture;
using testing_support::TempDir;

std::vector<std::uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

std::string fileText(const fs::path& file) {
    return hp::readFile(file).value_or("");
}

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(DiskCache, KeysFollowEveryByteAndEveryParameter) {
    // The key is built again with one thing changed at a time: a space in the text, 64 to 65, then
    // the kind name. A key that ignored one of them would hand out an entry made from other input.
    const CacheKey base = CacheKeyBuilder("svg").bytes("<svg/>").number(64).done();
    EXPECT_EQ(base, CacheKeyBuilder("svg").bytes("<svg/>").number(64).done());
    EXPECT_NE(base, CacheKeyBuilder("svg").bytes("<svg />").number(64).done());
    EXPECT_NE(base, CacheKeyBuilder("svg").bytes("<svg/>").number(65).done());
    EXPECT_NE(base, CacheKeyBuilder("wav").bytes("<svg/>").number(64).done());
    // Pieces are not run together.
    EXPECT_NE(CacheKeyBuilder("k").bytes("ab").bytes("c").done(),
              CacheKeyBuilder("k").bytes("a").bytes("bc").done());
    EXPECT_EQ(base.hex().size(), 32u);
}

TEST(DiskCache, TheUsersFolderFollowsTheEnvironment) {
    // The values are copied into strings at once, because setenv and unsetenv in the loop may
    // invalidate the pointers getenv returned.
    const std::string xdg = std::getenv("XDG_CACHE_HOME") ? std::getenv("XDG_CACHE_HOME") : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const struct {
        const char *xdg, *home, *expected;
    } cases[] = {
        {"/tmp/c", "/home/p", "/tmp/c/honestpath"},
        {"relative/c", "/home/p", "/home/p/.cache/honestpath"}, // not a place: ignored
        {nullptr, "/home/p", "/home/p/.cache/honestpath"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        c.xdg ? setenv("XDG_CACHE_HOME", c.xdg, 1) : unsetenv("XDG_CACHE_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(DiskCache::userFolder(), fs::path(c.expected)) << (c.xdg ? c.xdg : "-");
    }
    setenv("XDG_CACHE_HOME", xdg.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
}

TEST(DiskCache, KeepsEntriesInAPrivateFolderAndReadsThemBack) {
    TempDir dir;
    const fs::path folder = dir.path() / "cache" / "honestpath";
    DiskCache cache(folder);
    ASSERT_TRUE(cache.usable());
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const CacheKey key = CacheKeyBuilder("test").bytes("one").done();
    EXPECT_FALSE(cache.read(key));
    const std::string payload(100000, 'x');
    cache.write(key, bytesOf(payload));
    cache.flush();
    // A second DiskCache on the same folder does the reading, so the payload has to come from the
    // file and not from anything the writing object still holds.
    auto back = DiskCache(folder).read(key);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::string(back->payload().begin(), back->payload().end()), payload);
    // An empty payload is a valid entry: the read must give a value whose payload is empty, unlike
    // a miss, which gives no value.
    cache.write(CacheKeyBuilder("test").bytes("empty").done(), {});
    cache.flush();
    auto empty = cache.read(CacheKeyBuilder("test").bytes("empty").done());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->payload().empty());
}

// Whatever became of an entry's file, it reads as missing, is removed, and the next write
// makes it good again; the run says how many there were once, at its end, not once each.
TEST(DiskCache, RejectsDamagedEntriesAndTheyAreMadeAgain) {
    TempDir dir;
    LogCapture log;
    {
        DiskCache cache(dir.path() / "c");
        const CacheKey key = CacheKeyBuilder("test").bytes("picture").done();
        const CacheKey other = CacheKeyBuilder("test").bytes("another").done();
        const std::string payload = "pixels pixels pixels pixels pixels";
        cache.write(key, bytesOf(payload));
        cache.write(other, bytesOf(payload));
        cache.flush();
        const std::string good = fileText(cache.entryFile(key));
        ASSERT_EQ(good.size(), 48 + payload.size());

        const struct {
            const char* what;
            std::string bytes;
        } damages[] = {
            {"empty", ""},
            {"header only, cut short", good.substr(0, 20)},
            {"payload cut short", good.substr(0, good.size() - 3)},
            {"a byte of the payload flipped",
             good.substr(0, 50) + static_cast<char>(good[50] ^ 1) + good.substr(51)},
            {"a foreign file", "\x89PNG\r\n\x1a\n" + std::string(60, 'p')},
            {"another format version", good.substr(0, 8) + '\x07' + good.substr(9)},
            {"another key's entry", fileText(cache.entryFile(other))},
            {"grown at the end", good + "more"},
        };
        for (const auto& d : damages) {
            SCOPED_TRACE(d.what);
            writeText(cache.entryFile(key), d.bytes);
            EXPECT_FALSE(cache.read(key));
            EXPECT_FALSE(fs::exists(cache.entryFile(key)));
            cache.write(key, bytesOf(payload));
            cache.flush();
            ASSERT_TRUE(cache.read(key));
        }
        // A link planted in place of an entry is never followed.
        fs::remove(cache.entryFile(key));
        writeText(dir.path() / "target", good);
        fs::create_symlink(dir.path() / "target", cache.entryFile(key));
        EXPECT_FALSE(cache.read(key));
        EXPECT_EQ(fileText(dir.path() / "target"), good);
        cache.write(key, bytesOf(payload));
        cache.flush();
        EXPECT_FALSE(fs::is_symlink(cache.entryFile(key)));
        EXPECT_EQ(fileText(dir.path() / "target"), good);
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(": 9 entries were of no use and made again; the first: "),
              std::string::npos)
        << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(".hpc is too short to be an entry"), std::string::npos)
        << log.lines()[0];
}

// A folder in an entry's place once switched every write off for the run, and was said
// again at every start. It is moved aside, whole, and the rest of the cache works on.
TEST(DiskCache, AFolderInAnEntrysPlaceCostsThatEntryAloneAndOnce) {
    TempDir dir;
    const CacheKey key = CacheKeyBuilder("test").bytes("folder").done();
    const CacheKey next = CacheKeyBuilder("test").bytes("next").done();
    LogCapture log;
    {
        DiskCache cache(dir.path() / "c");
        fs::create_directories(cache.entryFile(key) / "inside");
        writeText(cache.entryFile(key) / "inside" / "kept", "kept");
        // Written without being read first: the writer finds the folder itself.
        cache.write(key, bytesOf("x"));
        cache.write(next, bytesOf("y"));
        cache.flush();
        EXPECT_TRUE(cache.writable());
        EXPECT_TRUE(cache.read(key));
        EXPECT_TRUE(cache.read(next));
    }
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir.path() / "c"))
        aside += fs::exists(e.path() / "inside" / "kept");
    EXPECT_EQ(aside, 1);
    {
        DiskCache cache(dir.path() / "c");
        EXPECT_TRUE(cache.read(key));
    }
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// Takes the place of the open call in hp::fileCalls() and fails the way the system call does: -1
// with the reason in errno.
int failOpen(const char*, int, mode_t) {
    errno = EACCES;
    return -1;
}

TEST(DiskCache, AFolderThatCannotBeMadeOrWrittenMeansNoCache) {
    TempDir dir;
    writeText(dir.path() / "file", "not a folder");
    {
        LogCapture log;
        // The parent is a regular file, so the folder cannot be created; writing and reading must
        // still be allowed and find nothing.
        DiskCache cache(dir.path() / "file" / "honestpath");
        EXPECT_FALSE(cache.usable());
        EXPECT_EQ(log.lines().size(), 1u);
        const CacheKey key = CacheKeyBuilder("test").done();
        cache.write(key, bytesOf("x"));
        EXPECT_FALSE(cache.read(key));
    }
    {
        DiskCache cache(dir.path() / "c");
        auto& calls = hp::fileCalls();
        // The table of calls is shared beyond this test, so the real one is kept and put back
        // before the last checks. The entry named kept is flushed first, while opening still
        // works.
        const auto open = calls.open;
        const CacheKey kept = CacheKeyBuilder("test").bytes("kept").done();
        cache.write(kept, bytesOf("x"));
        cache.flush();
        calls.open = failOpen;
        LogCapture log;
        for (int i = 0; i < 3; ++i) {
            cache.write(CacheKeyBuilder("test").number(i).done(), bytesOf("x"));
            // A flush after each write gives three separate chances to fail and log, which is what
            // the check for a single line needs.
            cache.flush();
        }
        calls.open = open;
        EXPECT_EQ(log.lines().size(), 1u) << "one line, not one a write";
        EXPECT_FALSE(cache.writable());
        EXPECT_TRUE(cache.read(kept)) << "what is kept is still read";
    }
}

TEST(DiskCache, StaysUnderItsBoundByDroppingTheLeastRecentlyUsed) {
    TempDir dir;
    // With its 48-byte header each entry takes 1048 bytes, so 19 fit (19912) and 20 do not
    // (20960). Sixty are written, so most have to go.
    constexpr std::uintmax_t kBound = 20000;
    DiskCache cache(dir.path() / "c", kBound);
    const std::string payload(1000, 'p');
    const CacheKey first = CacheKeyBuilder("test").number(0).done();
    cache.write(first, bytesOf(payload));
    const auto now = fs::file_time_type::clock::now();
    for (int i = 1; i < 60; ++i) {
        const CacheKey key = CacheKeyBuilder("test").number(i).done();
        cache.write(key, bytesOf(payload));
        cache.flush();
        // File times may be coarser than a loop: each entry is given its own age.
        std::error_code ec;
        // Entry 1 is made 99 seconds old and entry 59 only 41, so age follows the order of
        // writing. The error_code overload does not throw should the file be missing.
        fs::last_write_time(cache.entryFile(key), now - std::chrono::seconds(100 - i), ec);
        ASSERT_TRUE(cache.read(first)) << "read at every step, so it stays young";
    }
    std::uintmax_t total = 0;
    for (const auto& e : fs::directory_iterator(dir.path() / "c"))
        total += e.file_size();
    EXPECT_LE(total, kBound);
    EXPECT_TRUE(cache.read(CacheKeyBuilder("test").number(59).done()));
    EXPECT_FALSE(cache.read(CacheKeyBuilder("test").number(1).done()));
}

// Pictures read back from the cache draw exactly as freshly rasterised ones, and art
// changed under the same name is never shown from the old entry.
class CachedArt : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir.path() / "art");
        art("ring", "#3080f0");
    }
    void art(const std::string& name, const std::string& colour) {
        writeText(dir.path() / "art" / (name + ".svg"),
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="20">)"
                  R"(<circle cx="15" cy="10" r="9" fill=")" +
                      colour + R"(" stroke="#202020" stroke-width="2"/></svg>)");
    }
    // The picture at w x h drawn alone into the target: its bytes.
    std::string drawn(DiskCache* disk, int w, int h, SDL_Point* natural = nullptr) {
        // A new ArtCache on every call starts with no pictures in memory, so on a second call only
        // the disk can spare the rasterising.
        hp::sdl::ArtCache pictures(target.renderer(), dir.path() / "art", disk);
        if (natural) *natural = pictures.naturalSize("ring");
        // The calls of a test share one target, so it is cleared to transparent black; leftover
        // pixels would make equal pictures differ.
        SDL_SetRenderDrawColor(target.renderer(), 0, 0, 0, 0);
        SDL_RenderClear(target.renderer());
        const SDL_Rect at{0, 0, w, h};
        SDL_RenderCopy(target.renderer(), pictures.get("ring", w, h), nullptr, &at);
        if (disk) disk->flush();
        const SDL_Surface* s = target.surface();
        return {static_cast<const char*>(s->pixels), static_cast<std::size_t>(s->pitch * s->h)};
    }

    TempDir dir;
    hp::sdl::MediaLibraries media;
    hp::sdl::Offscreen target{96, 64};
};

TEST_F(CachedArt, ReadBackDrawsTheSamePixels) {
    DiskCache disk(dir.path() / "cache");
    // None of the sizes has the 3:2 shape of the 30 by 20 drawing, and all fit in the 96 by 64
    // target, so stretching is covered and nothing is clipped.
    for (SDL_Point size : {SDL_Point{61, 41}, SDL_Point{90, 31}, SDL_Point{7, 5}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        SDL_Point freshNatural{}, keptNatural{};
        const std::string fresh = drawn(nullptr, size.x, size.y, &freshNatural);
        const std::size_t hits = disk.hits();
        SDL_Point madeNatural{};
        const std::string made = drawn(&disk, size.x, size.y, &madeNatural);
        EXPECT_EQ(made, fresh);
        EXPECT_EQ(drawn(&disk, size.x, size.y, &keptNatural), fresh);
        EXPECT_GE(disk.hits(), hits + 1) << "the second ArtCache read it back";
        EXPECT_EQ(keptNatural.x, freshNatural.x);
        EXPECT_EQ(keptNatural.y, freshNatural.y);
    }
}

TEST_F(CachedArt, ChangedArtIsRasterisedAgainAndDamagedEntriesAreRebuilt) {
    // One DiskCache serves both colours, so the second drawing can be right only if the key
    // follows the file's content and not just its name and size.
    DiskCache disk(dir.path() / "cache");
    const std::string blue = drawn(&disk, 60, 40);
    art("ring", "#f03030");
    const std::string red = drawn(&disk, 60, 40);
    EXPECT_NE(red, blue);
    EXPECT_EQ(red, drawn(nullptr, 60, 40));

    // Every entry truncated: all made again, the same.
    for (const auto& e : fs::directory_iterator(dir.path() / "cache"))
        fs::resize_file(e.path(), e.file_size() / 2);
    // The capture starts after the files are cut, so it sees only the redraws. Refused entries may
    // be logged, but not as warnings.
    LogCapture log;
    EXPECT_EQ(drawn(&disk, 60, 40), red);
    EXPECT_GE(disk.rejected(), 1u);
    EXPECT_EQ(log.count("warning"), 0);
    EXPECT_EQ(drawn(&disk, 60, 40), red);
}

// A picture's own size, read from its root without rasterising where it says it plainly,
// is the size the rasteriser gives it: for every shipped picture, and for the ways of
// saying it that go to the rasteriser instead.
TEST(ArtNaturalSize, IsTheRasterisersOwnForEveryPictureAndEveryWayOfSayingIt) {
    TempDir dir;
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" )";
    const std::string body = R"(><rect x="1" y="1" width="8" height="6" fill="#3080f0"/></svg>)";
    const std::string made[] = {
        svg + R"(width="30" height="20")" + body,
        svg + R"(width="30px" height="20px" viewBox="0 0 60 40")" + body,
        svg + R"(stroke-width="3" width="31" line-height="9" height="17")" + body,
        svg + R"(viewBox="0 0 44 22")" + body,
        svg + R"(width="1in" height="2cm")" + body,
        svg + R"(width="50%" height="20")" + body,
        svg + R"(width="12.5" height="7.5")" + body,
        svg + R"(width = "30" height="20")" + body,
    };
    fs::create_directories(dir.path() / "art");
    for (std::size_t i = 0; i < std::size(made); ++i)
        writeText(dir.path() / "art" / ("made" + std::to_string(i) + ".svg"), made[i]);
    hp::sdl::MediaLibraries media;
    hp::sdl::Offscreen target{16, 16};
    for (const fs::path& folder :
         {dir.path() / "art", fs::path(std::getenv("HP_CONTENT_DIR")) / "art"}) {
        hp::sdl::ArtCache art(target.renderer(), folder);
        int seen = 0;
        for (const auto& e : fs::directory_iterator(folder)) {
            if (e.path().extension() != ".svg") continue;
            ++seen;
            const std::string text = fileText(e.path());
            SDL_RWops* source = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
            SDL_Surface* whole = IMG_LoadSVG_RW(source);
            SDL_RWclose(source);
            ASSERT_NE(whole, nullptr) << e.path();
            const SDL_Point n = art.naturalSize(e.path().stem().string());
            EXPECT_EQ(n.x, whole->w) << e.path();
            EXPECT_EQ(n.y, whole->h) << e.path();
            SDL_FreeSurface(whole);
        }
        EXPECT_GT(seen, 5) << folder;
    }
}

TEST(CachedSynth, ReadBackIsTheSameSound) {
    TempDir dir;
    DiskCache disk(dir.path() / "cache");
    const std::string text =
        R"({"loop": true, "segments": [{"wave": "square", "from": 220, "to": 440, "seconds": 0.2},
             {"wave": "noise", "from": 3000, "seconds": 0.1, "volume": 0.3}]})";
    std::string error;
    // The sound made without a cache is the measure for the other two. The next call finds nothing
    // and stores its result, and the one after the flush reads it, which makes exactly one hit.
    const auto fresh = hp::sdl::synthesise(text, error);
    ASSERT_TRUE(fresh) << error;
    const auto made = hp::sdl::synthesise(text, error, disk);
    disk.flush();
    const auto kept = hp::sdl::synthesise(text, error, disk);
    ASSERT_TRUE(made && kept);
    EXPECT_EQ(disk.hits(), 1u);
    for (const auto* s : {&*made, &*kept}) {
        EXPECT_EQ(s->samples, fresh->samples);
        EXPECT_EQ(s->loop, fresh->loop);
        EXPECT_EQ(s->rate, fresh->rate);
    }
    // A bad description is an error every time, never a kept sound.
    EXPECT_FALSE(hp::sdl::synthesise(R"({"segments": []})", error, disk));
    EXPECT_FALSE(hp::sdl::synthesise(R"({"segments": []})", error, disk));
    // Still the one hit from above: neither failed call was answered from the cache.
    EXPECT_EQ(disk.hits(), 1u);
}

using GameRun = testing_support::CommandResult;

// The environment goes in front of the program name as NAME=value words, so it holds for that one
// run and not for the test process. HP_BINARY must be set, since a null pointer cannot be appended
// to a string.
GameRun game(const std::string& environment, const std::string& args) {
    return testing_support::runCommand(environment + " " + std::getenv("HP_BINARY") + " " + args);
}

// The game itself: a second start draws from the cache what the first made, pixel for
// pixel, and a cache folder it cannot use changes nothing but the speed.
TEST(GameCache, DrawsTheSameWithAndWithoutItsCache) {
    TempDir dir;
    // A regular file, later given as the cache home, so that no folder can be made under it.
    writeText(dir.path() / "file", "");
    const std::string args =
        "--content " + std::string(std::getenv("HP_CONTENT_DIR")) + " --frames 2 --screenshot ";
    const fs::path shots[] = {dir.path() / "first.png", dir.path() / "second.png",
                              dir.path() / "none.png"};
    const std::string cache = "XDG_CACHE_HOME=" + dir.path().string();
    for (int i = 0; i < 2; ++i) {
        const GameRun r = game(cache, args + shots[i].string());
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("warning"), std::string::npos) << r.output;
    }
    // The runs must really have filled the folder, or equal pictures would say nothing about the
    // cache.
    EXPECT_GT(
        std::distance(fs::directory_iterator(dir.path() / "honestpath"), fs::directory_iterator()),
        5);
    const GameRun r =
        game("XDG_CACHE_HOME=" + (dir.path() / "file").string(), args + shots[2].string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("warning"), std::string::npos) << r.output;
    const std::string first = fileText(shots[0]);
    // fileText gives an empty string for a missing file, so without this check three missing
    // screenshots would compare equal.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(fileText(shots[1]), first);
    EXPECT_EQ(fileText(shots[2]), first);
}

// A window made in a way its renderer has to make again reported itself hidden before the
// first frame, so the game started silent, undrawn and paused until it had the focus.
TEST(Startup, TheWindowDrawsFromTheFirstFrameWithTheDefaultRenderer) {
    TempDir dir;
    // The GL driver behind the offscreen window keeps memory it never frees.
    const GameRun r =
        game("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
             "XDG_CACHE_HOME=" +
                 dir.path().string() + " SDL_RENDER_DRIVER=",
             "--content " + std::string(std::getenv("HP_CONTENT_DIR")) + " --save-dir " +
                 dir.path().string() + " --frames 3 --stats");
    ASSERT_EQ(r.status, 0) << r.output;
    // A zero exit status is not enough: the statistics must be there and must not speak of
    // anything left undrawn.
    EXPECT_NE(r.output.find("drawing per frame"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("not drawn"), std::string::npos) << r.output;
}

// --stats of a window: the start step by step up to the first presented frame, and the
// pacing, whose histogram counts every interval once and whose phases add up to a frame.
TEST(Startup, StatsSayWhereTheStartAndEachFrameWent) {
    TempDir dir;
    const GameRun r =
        game("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
             "XDG_CACHE_HOME=" +
                 dir.path().string(),
             "--content " + std::string(std::getenv("HP_CONTENT_DIR")) + " --save-dir " +
                 dir.path().string() + " --scene 6 --frames 90 --stats");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto after = [&](const std::string& label) -> std::string {
        const std::size_t at = r.output.find(label);
        if (at == std::string::npos) return {};
        return r.output.substr(at + label.size(), r.output.find('\n', at) - at - label.size());
    };
    const std::string start = after("start-up");
    ASSERT_NE(start.find("ms to the first presented frame"), std::string::npos) << r.output;
    double steps = 0;
    for (const char* step : {"content read", "the window", "the renderer", "the first scene opened",
                             "the first frame drawn", "the first frame presented"}) {
        const std::string line = after(std::string("    ") + step);
        ASSERT_FALSE(line.empty()) << step << "\n" << r.output;
        steps += std::atof(line.c_str());
    }
    EXPECT_LE(steps, std::atof(start.c_str()) + 0.5) << r.output;

    const std::string intervals = after("frame intervals");
    const long counted = std::atol(intervals.c_str());
    // From each steady frame (after the scene's first second) to the next; the last has no next.
    EXPECT_EQ(counted, 90 - 60 - 1) << r.output;
    long histogram = 0;
    std::istringstream buckets(after("interval histogram"));
    for (std::string field; std::getline(buckets, field, ',');)
        histogram += std::atol(field.substr(field.rfind(' ') + 1).c_str());
    EXPECT_EQ(histogram, counted) << r.output;
    // Each phase's mean, summed: the mean interval, which the frame cap holds near 1/60 s.
    double phases = 0;
    std::istringstream each(after("a frame's time"));
    for (std::string field; std::getline(each, field, ',');)
        phases += std::atof(field.substr(field.find_first_of("0123456789")).c_str());
    EXPECT_GT(phases, 10) << r.output;
    EXPECT_LT(phases, 40) << r.output;
}

// A windowed game ends its process as soon as its last frame is out, tearing nothing down:
// what it writes after that frame (the save, the cache, the closing lines) must all be there.
TEST(Quit, AWindowedRunEndsAtOnceAndKeepsItsSaveCacheAndLastLines) {
    TempDir dir;
    const fs::path saves = dir.path() / "saves";
    fs::create_directories(saves);
    const GameRun r =
        game("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
             "XDG_CACHE_HOME=" +
                 dir.path().string(),
             "--content " + std::string(std::getenv("HP_CONTENT_DIR")) + " --save-dir " +
                 saves.string() + " --scene 7 --bot --frames 3 --stats");
    ASSERT_EQ(r.status, 0) << r.output;
    // The front end's stats, then the block's end and the bot's word, printed after it.
    const std::size_t stats = r.output.find("drawing per frame");
    const std::size_t libraries = r.output.find("shared libraries");
    ASSERT_NE(stats, std::string::npos) << r.output;
    ASSERT_NE(libraries, std::string::npos) << r.output;
    EXPECT_LT(stats, libraries);
    EXPECT_NE(r.output.find("bot: stopped in level 2", libraries), std::string::npos) << r.output;
    const std::string save = fileText(saves / "save.json");
    EXPECT_NE(save.find("\"Level\": 2"), std::string::npos) << save;
    // No temporary left from a write cut short.
    for (const auto& entry : fs::directory_iterator(saves))
        EXPECT_EQ(entry.path().filename(), "save.json");
    EXPECT_GT(
        std::distance(fs::directory_iterator(dir.path() / "honestpath"), fs::directory_iterator()),
        5);
}

} // namespace
