#include "TestWorld.h"

#include "platform/base/SavedInts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SavedInts, AbsentKeysReadZeroAndValuesSurviveARestart) {
    TempDir dir;
    const auto file = dir.path() / "save.json";
    {
        hp::SavedInts saved(file);
        EXPECT_EQ(saved.get("Coins"), 0);
        saved.set("Coins", 57);
        saved.set("LevelNo", 3);
    } // quitting flushes
    // Built after the first object is gone, so these values can only come from the file.
    hp::SavedInts again(file);
    EXPECT_EQ(again.get("Coins"), 57);
    EXPECT_EQ(again.get("LevelNo"), 3);
    EXPECT_EQ(again.get("Level"), 0);
}

// The file is written as the JSON library lays it out, keys escaped as it escapes them: a
// key with a quote, a backslash or a control character in it must not break the file, and
// keys first set in play (taken from nodes made ahead) land as any other. More keys than
// are made ahead between two flushes all land too.
TEST(SavedInts, TheFileIsTheJsonLibrarysLayoutWhateverTheKeys) {
    const std::vector<std::vector<std::pair<std::string, int>>> cases = {

        {{"Coins", 5}},
        {{"L12.BestTime", -3}, {"say \"hi\"", 2147483647}, {"back\\slash", -2147483647 - 1}},
        {{"tab\there", 1}, {"line\nbreak", 2}, {std::string("bell\x07\x1f", 6), 3}, {"\b\f\r", 4}},
        {{"k0", 0},
         {"k1", 1},
         {"k2", 2},
         {"k3", 3},
         {"k4", 4},
         {"k5", 5},
         {"k6", 6},
         {"k7", 7},
         {"k8", 8},
         {"k9", 9},
         {"a key longer than the room kept for one made ahead", 10}},
    };
    for (const auto& keys : cases) {
        TempDir dir;
        // A folder that is not there yet is made by the first write.
        const auto file = dir.path() / "not" / "yet" / "save.json";
        nlohmann::json expected = nlohmann::json::object();
        {
            hp::SavedInts saved(file);
            for (const auto& [key, value] : keys) {
                saved.set(key, value);
                expected[key] = value;
            }
        }
        EXPECT_EQ(readFile(file), expected.dump(2) + "\n");
        hp::SavedInts again(file);
        for (const auto& [key, value] : keys)
            EXPECT_EQ(again.get(key), value) << key;
    }
}

TEST(SavedInts, ChangedEveryFrameIsWrittenAtMostOnceASecond) {
    TempDir dir;
    hp::SavedInts saved(dir.path() / "save.json");
    for (int frame = 0; frame < 600; ++frame) { // 10 s at 60 frames a second
        saved.set("Coins", frame);
        saved.tick(1.0 / 60.0);
    }
    // Ten seconds allow ten writes. The lower bound is 9 because 1/60 is not exact in binary, and
    // the sum may fall just short of the tenth second on the last frame.
    EXPECT_GE(saved.writeCount(), 9);
    EXPECT_LE(saved.writeCount(), 10);
    saved.flush();
    EXPECT_EQ(hp::SavedInts(dir.path() / "save.json").get("Coins"), 599);
}

TEST(SavedInts, UnchangedValuesAreNotRewritten) {
    TempDir dir;
    hp::SavedInts saved(dir.path() / "save.json");
    saved.set("Coins", 5);
    saved.flush();
    // Five seconds of frames, time enough for several more writes if setting an equal value
    // counted as a change.
    for (int i = 0; i < 300; ++i) {
        saved.set("Coins", 5);
        saved.tick(1.0 / 60.0);
    }
    EXPECT_EQ(saved.writeCount(), 1);
}

TEST(SavedInts, CorruptFileIsSetAsideWithOneLogLineAndEveryKeyReadsZero) {
    TempDir dir;
    const auto file = dir.path() / "save.json";
    std::ofstream(file) << R"({"Coins": 40, "Level)";
    LogCapture log;
    hp::SavedInts saved(file);
    EXPECT_EQ(saved.get("Coins"), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("does not parse"), std::string::npos);
    // The unreadable file is kept, untouched, under a new name.
    int aside = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
            ++aside;
            EXPECT_EQ(readFile(entry.path()), R"({"Coins": 40, "Level)");
        }
    EXPECT_EQ(aside, 1);
    // With the bad file moved away, its old name is free and saving works as on a first run.
    saved.set("Coins", 1);
    saved.flush();
    EXPECT_EQ(hp::SavedInts(file).get("Coins"), 1);
}

TEST(SavedInts, AKeyThatIsNotAWholeNumberIsSkippedAndTheRestKept) {
    TempDir dir;
    const auto file = dir.path() / "save.json";
    std::ofstream(file) << R"({"Coins": 12, "Level": "nine", "Cow": 1.5})";
    LogCapture log;
    hp::SavedInts saved(file);
    EXPECT_EQ(saved.get("Coins"), 12);
    EXPECT_EQ(saved.get("Level"), 0);
    // One line for each skipped key: the text and the fraction.
    EXPECT_EQ(log.lines().size(), 2u);
}

// Kill a writer at random moments: the file on disk always parses, old or new, whole.
TEST(SavedInts, AWriteKilledHalfWayLeavesTheOldFileWhole) {
    TempDir dir;
    const auto file = dir.path() / "save.json";
    {
        hp::SavedInts saved(file);
        // Lands as one whole file before any child starts, so a child killed before its first
        // write still leaves 2000 equal values to find.
        for (int i = 0; i < 2000; ++i)
            saved.set("key" + std::to_string(i), 7);
    }
    for (int round = 0; round < 8; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            hp::SavedInts saved(file);
            for (int v = 0;; ++v) {
                // All keys get the same v before the flush, and no tick runs in between, so each
                // write holds a single value. Two values in one file would mean a mixed write.
                for (int i = 0; i < 2000; ++i)
                    saved.set("key" + std::to_string(i), v);
                saved.flush();
            }
        }
        // The wait grows from 3 ms in round 0 to 20.5 ms in round 7, so that the kills fall at
        // different points of the child's work.
        usleep(static_cast<useconds_t>(3000 + round * 2500));
        kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the file is read, or it could still replace it.
        waitpid(child, &status, 0);
        const auto j = nlohmann::json::parse(readFile(file), nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "round " << round;
        ASSERT_EQ(j.size(), 2000u);
        // Every key carries the same value: the file is one whole write.
        const int v = j["key0"].get<int>();
        for (auto& [k, value] : j.items())
            ASSERT_EQ(value.get<int>(), v) << k;
    }
}

TEST(SavedInts, EngineRestartKeepsValuesAndSceneSwitchFlushes) {
    TempDir dir;
    testing_support::TestWorld w;
    w.addScene(R"([{"name": "A"}])");
    w.useSaveFile(dir.path() / "save.json");
    w.start();
    w.engine().saved().set("Coins", 9);
    w.engine().loadScene(0);
    w.frames(1);
    // Read from disk before the restart, so it is the scene switch that must have written the 9.
    EXPECT_EQ(hp::SavedInts(dir.path() / "save.json").get("Coins"), 9);
    w.restart();
    EXPECT_EQ(w.engine().saved().get("Coins"), 9);
}

} // namespace
