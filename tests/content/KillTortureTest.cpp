// A game killed at any moment keeps a save that parses, and loses at most a moment's coins.
#include "ShippedGame.h"
#include "TestWorld.h"

#include "bot/Bot.h"
#include "shell/GameManagerSingleton.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

int rounds() {
    // `make torture` asks for more.
    const char* n = std::getenv("HP_TORTURE_ROUNDS");
    return n ? std::max(1, std::atoi(n)) : 200;
}

// Plays from the main menu on `save`, telling `out` the purse's balance whenever it changes.
[[noreturn]] void playUntilKilled(shipped::Game& game, const fs::path& save, std::uint32_t seed,
                                  int out) {
    hp::Engine& engine = game.start(0, seed, save);
    bot::Bot player(engine, seed);
    int told = -1;
    for (int frame = 0;; ++frame) {
        player.step(frame / 60.0);
        engine.frame(1.0f / 60.0f);
        const int bank = game::GameManagerSingleton::coinsSell;
        if (bank != told && write(out, &bank, sizeof bank) == sizeof bank) told = bank;
    }
}

TEST(KillTorture, ASaveKilledAtAnyMomentParsesAndLosesAtMostAMomentsCoins) {
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    testing_support::TempDir dir;
    const fs::path save = dir.path() / "save.json";
    std::mt19937 random(7);
    std::uniform_int_distribution<int> wait(5000, 120000); // microseconds
    int mostLost = 0, broken = 0, written = 0;
    const int n = rounds();
    for (int round = 0; round < n; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            playUntilKilled(game, save, static_cast<std::uint32_t>(round + 1), fds[1]);
        }
        close(fds[1]);
        usleep(static_cast<useconds_t>(wait(random)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        int lastKnown = -1, value = 0;
        while (read(fds[0], &value, sizeof value) == sizeof value)
            lastKnown = value;
        close(fds[0]);

        std::ifstream in(save);
        if (!in) continue; // killed before its first write
        std::stringstream text;
        text << in.rdbuf();
        const auto j = nlohmann::json::parse(text.str(), nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            ++broken;
            ADD_FAILURE() << "round " << round << ": the save does not parse:\n" << text.str();
            continue;
        }
        ++written;
        for (auto& [key, v] : j.items())
            ASSERT_TRUE(v.is_number_integer()) << "round " << round << ": " << key;
        if (lastKnown >= 0 && j.contains("Coins"))
            mostLost = std::max(mostLost, lastKnown - j["Coins"].get<int>());
    }
    std::cout << n << " kills: " << written << " saves read back, " << broken << " broken, at most "
              << mostLost << " coins lost\n";
    EXPECT_EQ(broken, 0);
    // Writes come at least once a second of play; a second of level 1 holds a coin or two.
    EXPECT_LE(mostLost, 3);
    EXPECT_GT(written, 0);
}

} // namespace
