// The player's saved progress against hostile folders, failing disks and other games.
#include "TestWorld.h"

#include "platform/base/Files.h"
#include "platform/base/SavedInts.h"
#include "platform/content/Content.h"
#include "platform/content/Diagnostics.h"
#include "platform/engine/RunOptions.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::LogCapture;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// A file that is missing or cannot be opened reads as an empty string, the same as an empty file.
std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A save file that exists but cannot be opened is the player's progress all the same.
TEST(SaveFileSafety, AFileThatCannotBeReadIsLeftWhereItIsAndNeverWrittenOver) {
    TempDir dir;
    const fs::path file = dir.path() / "save.json";
    // A link to itself cannot be opened, whoever runs the test (root reads any mode).
    fs::create_symlink("save.json", file);
    LogCapture log;
    {
        hp::SavedInts saved(file);
        EXPECT_FALSE(saved.writesToDisk());
        saved.set("Coins", 5);
        EXPECT_EQ(saved.get("Coins"), 5); // play goes on in memory
        // The tick, the flush and the destructor at the end of the block are three chances to
        // write with a changed value pending; none of them may touch the file or add a second log
        // line.
        saved.tick(2.0);
        saved.flush();
    }
    // symlink_status looks at the link itself, where status would try to follow it. A write that
    // renames a new file into place would have replaced the link, so finding it still there shows
    // that none happened.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
    EXPECT_EQ(fs::read_symlink(file), "save.json");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("cannot be read ("), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("save.json"), std::string::npos);
    for (auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos);
}

TEST(SaveFileSafety, AFolderNamedLikeTheSaveIsReportedAsAFolder) {
    TempDir dir;
    const fs::path file = dir.path() / "save.json";
    fs::create_directory(file);
    LogCapture log;
    hp::SavedInts saved(file);
    saved.set("Coins", 1);
    saved.flush();
    EXPECT_TRUE(fs::is_directory(file));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("folder, not a file"), std::string::npos) << log.lines()[0];
}

TEST(SaveFileSafety, NumbersOutsideTheRangeOfAWholeNumberAreRefusedByName) {
    TempDir dir;
    const fs::path file = dir.path() / "save.json";
    // Coins is above the largest 32-bit int, 2147483647, and Level is one below the smallest,
    // -2147483648. Cow sits exactly on the upper limit and must be kept, so a refusal costs one
    // key and not the file.
    std::ofstream(file) << R"({"Coins": 3000000000, "Level": -2147483649, "Cow": 2147483647})";
    LogCapture log;
    hp::SavedInts saved(file);
    EXPECT_EQ(saved.get("Coins"), 0);
    EXPECT_EQ(saved.get("Level"), 0);
    EXPECT_EQ(saved.get("Cow"), 2147483647);
    EXPECT_EQ(log.count("'Coins' is out of the range"), 1);
    EXPECT_EQ(log.count("'Level' is out of the range"), 1);
}

TEST(SaveFileSafety, APlantedLinkAtATemporaryNameIsNeverWrittenThrough) {
    TempDir dir;
    const fs::path file = dir.path() / "save.json", target = dir.path() / "precious.txt";
    std::ofstream(target) << "keep me";
    // Links stand at the plain temporary name and at the first four numbered names for this
    // process. A writer that opened one of them and followed it would overwrite precious.txt; the
    // save has to land all the same, ending at 10 + 2 = 12.
    fs::create_symlink(target, dir.path() / "save.json.tmp");
    for (int i = 0; i < 4; ++i)
        fs::create_symlink(target, dir.path() / ("save.json.tmp-" + std::to_string(getpid()) + "-" +
                                                 std::to_string(i)));
    for (int round = 0; round < 3; ++round) {
        hp::SavedInts saved(file);
        saved.set("Coins", 10 + round);
        saved.flush();
    }
    EXPECT_EQ(slurp(target), "keep me");
    EXPECT_EQ(hp::SavedInts(file).get("Coins"), 12);
}

// A temporary file goes when no writer holds it and it is older than any write takes. Its
// name's process id is never asked: a game in another PID namespace (a container sharing the
// folder) has an id that means nothing here, or someone else's.
TEST(SaveFileSafety, TemporaryFilesGoWhenOldAndUnheldWhateverTheirProcessIds) {
    TempDir dir;
    const fs::path file = dir.path() / "save.json";
    std::ofstream(file) << R"({"Coins": 3})";
    const auto old =
        fs::file_time_type::clock::now() - std::chrono::seconds(hp::kStaleTemporarySeconds + 60);
    // The stream closes at the end of its own statement, before the time is set back. Were it
    // still open, its late write would make the file look new again.
    auto make = [&](const std::string& name, bool aged) {
        const fs::path p = dir.path() / name;
        std::ofstream(p) << "{";
        if (aged) fs::last_write_time(p, old);
        return p;
    };
    const fs::path legacy = make("save.json.tmp", true);
    const fs::path ended = make("save.json.tmp-" + std::to_string(getpid()) + "-0", true);
    const fs::path young = make("save.json.tmp-999999999-0", false);
    // Held by a writer in a namespace of its own: its id is no process here.
    const fs::path held = make("save.json.tmp-999999999-1", true);
    // A flock belongs to the open file and not to the process, so this lock also stands against
    // another open of the same file in this test. It lasts until the descriptor is closed, after
    // the checks.
    const int writer = ::open(held.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    const fs::path other = make("other.json.tmp-999999999-0", true);

    hp::SavedInts saved(file);
    EXPECT_EQ(saved.get("Coins"), 3);
    EXPECT_FALSE(fs::exists(legacy));
    EXPECT_FALSE(fs::exists(ended)) << "a live id of this namespace keeps nothing either";
    EXPECT_TRUE(fs::exists(young)) << "may be a write under way";
    EXPECT_TRUE(fs::exists(held)) << "a writer holds it";
    EXPECT_TRUE(fs::exists(other)) << "another file's";
    ::close(writer);

    // While the game writes, its temporary file is held, however old it looks.
    static fs::path folder;
    // Static, so that the replacement write can reach it without a capture. Both are set again
    // below, so that a repeated run starts afresh.
    static int heldWhileWritten;
    folder = dir.path();
    heldWhileWritten = 0;
    const hp::FileCalls calls = hp::fileCalls();
    // Runs in the middle of the write: it makes the game's own temporary file look a day old, asks
    // whether that counts as stale, then does the real write. The count of 1 expected below means
    // one such file, seen held, in one write call.
    hp::fileCalls().write = [](int fd, const void* d, std::size_t n) -> ssize_t {
        for (auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().starts_with("save.json.tmp-" +
                                                         std::to_string(getpid()))) {
                fs::last_write_time(e.path(),
                                    fs::file_time_type::clock::now() - std::chrono::hours(24));
                heldWhileWritten += !hp::isStaleTemporary(e.path());
            }
        return ::write(fd, d, n);
    };
    const bool written = hp::writeFileAtomically(file, "{\"Coins\": 4}\n");
    hp::fileCalls() = calls;
    EXPECT_TRUE(written);
    EXPECT_EQ(heldWhileWritten, 1);
}

// Two games on one folder: every read finds one whole file, from one writer or the other.
TEST(SaveFileSafety, TwoWritersRacingOnOneFolderNeverLeaveAMixedFile) {
    TempDir dir;
    const fs::path file = dir.path() / "save.json";
    const std::string small = "{\"Coins\": 9}\n";
    // Over 4 kB against the 13 bytes of the small text, so a cut-off or partly overwritten file
    // would equal neither.
    std::string big = "{\"Coins\": 1";
    for (int i = 0; i < 300; ++i)
        big += ", \"key" + std::to_string(i) + "\": " + std::to_string(i);
    big += "}\n";
    ASSERT_TRUE(hp::writeFileAtomically(file, small));
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        // The children loop until they are killed and so never return into the test runner, where
        // they would go on running tests.
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            for (;;)
                hp::writeFileAtomically(file, c == 0 ? small : big);
        }
    }
    int bad = 0;
    for (int i = 0; i < 3000; ++i) {
        // A rename swaps the name, while a reader that has already opened the old file goes on
        // reading it whole. A moment with no file at all would read as empty and count as bad.
        const std::string text = slurp(file);
        if (text != small && text != big) ++bad;
    }
    for (pid_t child : children) {
        // Both children are killed and waited for before the check, so neither is still writing
        // when the folder is removed.
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    EXPECT_EQ(bad, 0);
}

// The writer's system calls, failing on the Nth call of one kind, once or for good.
struct Faults {
    // Shared by the replacement calls, which capture nothing. An empty name matches no call, so
    // everything then goes through to the system.
    static inline const char* op = "";
    static inline int failAt = 0, calls = 0;
    static inline bool forGood = false;
    static bool fails(const char* which) {
        if (std::string(which) != op) return false;
        ++calls;
        // Calls are counted from 1, and just those of the chosen kind. With failAt 2, the first
        // passes and the second fails; the third passes again unless the fault is for good.
        return calls == failAt || (forGood && calls > failAt);
    }
};

class FailingDisk : public testing::TestWithParam<std::tuple<const char*, bool>> {
  protected:
    void SetUp() override {
        saved_ = hp::fileCalls();
        hp::FileCalls& c = hp::fileCalls();
        c.open = [](const char* p, int f, mode_t m) {
            // The comma expression sets errno first and then returns -1, as the failing system
            // call would.
            if (Faults::fails("open")) return errno = EACCES, -1;
            return ::open(p, f, m);
        };
        c.write = [](int fd, const void* d, std::size_t n) -> ssize_t {
            if (Faults::fails("write")) return errno = ENOSPC, -1;
            return ::write(fd, d, n);
        };
        c.fsync = [](int fd) {
            if (Faults::fails("fsync")) return errno = EIO, -1;
            return ::fsync(fd);
        };
        c.close = [](int fd) {
            // The descriptor is really closed before the failure is reported. Otherwise the
            // failing rounds would leak descriptors, along with any locks held on them.
            const int r = ::close(fd);
            if (Faults::fails("close")) return errno = EIO, -1;
            return r;
        };
        c.rename = [](const char* a, const char* b) {
            if (Faults::fails("rename")) return errno = EROFS, -1;
            return std::rename(a, b);
        };
    }
    void TearDown() override { hp::fileCalls() = saved_; }
    hp::FileCalls saved_{};
};

// Whatever call fails, and however often: the old file stays whole, one line says so, the
// game plays on, and once writing works again the latest values land.
TEST_P(FailingDisk, EveryFailingCallKeepsTheOldFileAndIsReportedOnce) {
    const auto [op, forGood] = GetParam();
    for (int n = 1; n <= 3; ++n) {
        TempDir dir;
        const fs::path file = dir.path() / "save.json";
        // This first write must succeed although the replacements are in place: a fault left from
        // the round before is either used up or, if for good, had its name cleared.
        ASSERT_TRUE(hp::writeFileAtomically(file, "{\"Coins\": 1}\n"));
        Faults::op = op;
        Faults::failAt = n;
        Faults::calls = 0;
        Faults::forGood = forGood;
        LogCapture log;
        {
            hp::SavedInts saved(file);
            for (int second = 0; second < 20; ++second) {
                saved.set("Coins", 100 + second);
                saved.tick(1.0);
                // Between writes, the file on disk is always a whole one.
                const auto j = nlohmann::json::parse(slurp(file), nullptr, false);
                ASSERT_FALSE(j.is_discarded()) << op << " " << n;
            }
            if (forGood) {
                // One call of the chosen kind goes with each write, one write with each second. If
                // the first call fails nothing new lands and the old 1 stays; with n = 3 the
                // values 100 and 101 land before the fault, so 101 is read.
                EXPECT_EQ(hp::SavedInts(file).get("Coins"), n == 1 ? 1 : 100 + n - 2);
                // The disk works again from here, so the flush as saved goes out of scope can land
                // the last value, 100 + 19 = 119.
                Faults::op = "";
            }
        }
        EXPECT_EQ(hp::SavedInts(file).get("Coins"), 119) << op << " " << n;
        EXPECT_EQ(log.count("could not write save file"), 1) << op << " " << n;
        for (auto& e : fs::directory_iterator(dir.path()))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos)
                << e.path() << " left behind";
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachCall, FailingDisk,
    testing::Combine(testing::Values("open", "write", "fsync", "close", "rename"), testing::Bool()),
    [](const auto& param) {
        return std::string(std::get<0>(param.param)) +
               (std::get<1>(param.param) ? "ForGood" : "Once");
    });

TEST(SaveFileSafety, ASaveFolderThatIsAFileIsSaidOnceAndPlayKeepsItsValuesInMemory) {
    TempDir dir;
    const fs::path notAFolder = dir.path() / "plain";
    std::ofstream(notAFolder) << "x";
    LogCapture log;
    // An empty path is the answer for a folder that cannot be used; below, a missing folder is
    // made, parents included.
    EXPECT_TRUE(hp::saveFileIn(notAFolder).empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("a file, not a folder"), std::string::npos);
    EXPECT_EQ(hp::saveFileIn(dir.path() / "new" / "deeper"),
              dir.path() / "new" / "deeper" / "save.json");
    EXPECT_TRUE(fs::is_directory(dir.path() / "new" / "deeper"));
}

TEST(SaveFileSafety, DeepNestingIsRefusedWithTheLineBeforeAnythingWalksIt) {
    const std::string deep =
        "{\"a\":\n" + std::string(100000, '[') + std::string(100000, ']') + "}";
    hp::Diagnostics d;
    EXPECT_FALSE(hp::Content::parseJson(deep, "scenes/deep.json", d));
    std::ostringstream out;
    d.print(out);
    EXPECT_NE(out.str().find("scenes/deep.json"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("line 2"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("deeper than 64"), std::string::npos) << out.str();

    // Brackets inside strings and comments are not nesting.
    hp::Diagnostics ok;
    // The string holds 200 brackets, well past the limit of 64 if they were counted.
    EXPECT_TRUE(
        hp::Content::parseJson("// [[[[\n{\"t\": \"" + std::string(200, '[') + "\"}", "f", ok));

    TempDir dir;
    std::ofstream(dir.path() / "save.json") << deep;
    LogCapture log;
    EXPECT_EQ(hp::SavedInts(dir.path() / "save.json").get("a"), 0);
    EXPECT_EQ(log.count("does not parse"), 1);
}

} // namespace
