#include "Probe.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

using testing_support::TestWorld;

namespace {

// Boxes spawned at random places fall on the ground and pile up; a replay of the same
// seed must give the same state, in every build and at every optimisation level.
std::uint64_t replay(std::uint32_t seed) {
    TestWorld w(probe::registerProbe);
    w.addTemplate("Box",
                  R"({"name": "Box", "body": {"type": "dynamic", "mass": 1, "fixedRotation": false},
                             "collider": {"size": [0.8, 0.8]}})");
    w.addScene(R"([
      {"name": "Ground", "position": [0, -3], "collider": {"size": [20, 1]}},
      {"name": "Wall", "position": [-6, 0], "collider": {"size": [1, 10]}},
      {"name": "Spawner", "behaviours": [{"type": "Probe", "spawnTemplate": "Box"}]}
    ])");
    w.start(0, seed);
    w.behaviour<probe::Probe>("Spawner").invokeRepeating("SpawnRandom", 0.1f, 0.25f);
    w.seconds(12);
    return w.engine().stateHash();
}

TEST(Determinism, SameSeedSameStateAcrossRunsAndBuilds) {
    const std::uint64_t first = replay(7);
    EXPECT_EQ(replay(7), first);
    EXPECT_NE(replay(8), first);
    // Recorded once; a change here means the simulation or its inputs changed.
    EXPECT_EQ(first, 15971501134263993118ull) << "state hash: " << first;
}

} // namespace
