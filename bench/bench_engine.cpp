// Engine core costs: a busy frame, the trigger pass as a scene grows, the price of a
// behaviour call, and how often the save file is written.
#include "TestWorld.h"

#include "game/Registration.h"
#include "platform/base/SavedInts.h"
#include "platform/content/Content.h"
#include "platform/world/Physics.h"

#include <box2d/box2d.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Every heap allocation of the process, counted by the game's own allocator (HeapCount.cpp).
extern "C" std::uint64_t hp_heap_allocations();

namespace {

// Moves its object back and forth by a little each frame.
class Mover final : public hp::Behaviour {
  public:
    float speed = 0;
    float sum = 0;
    void update() override {
        sum += speed;
        if (speed != 0) gameObject().translate({std::sin(sum) * 0.05f, 0});
    }
    static void describe(hp::ClassBuilder<Mover>& c) { c.field("speed", &Mover::speed); }
};

void registerBench(hp::Registry& r) {
    r.add<Mover>("Mover");
}

// n objects in a grid; every tenth is a trigger that moves every frame.
std::string grid(int n) {
    std::string s = "[";
    const int side = static_cast<int>(std::ceil(std::sqrt(n)));
    for (int i = 0; i < n; ++i) {
        const bool trigger = i % 10 == 0;
        s += std::string(i ? "," : "") + R"({"name": "o)" + std::to_string(i) +
             R"(", "position": [)" + std::to_string((i % side) * 2) + "," +
             std::to_string((i / side) * 2) + R"(], "collider": {"size": [1, 1], "trigger": )" +
             (trigger ? "true" : "false") + R"(}, "behaviours": [{"type": "Mover", "speed": )" +
             (trigger ? "0.1" : "0") + "}]}";
    }
    return s + "]";
}

void BM_FrameThousandObjects(benchmark::State& state) {
    testing_support::TestWorld w(registerBench);
    w.addScene(grid(1000));
    w.start();
    for (auto _ : state)
        w.engine().frame(1.0f / 50.0f); // one physics step per frame
}
BENCHMARK(BM_FrameThousandObjects)->Unit(benchmark::kMicrosecond);

void BM_TriggerPass(benchmark::State& state) {
    testing_support::TestWorld w(registerBench);
    w.addScene(grid(static_cast<int>(state.range(0))));
    w.start();
    hp::Physics& physics = w.scene().physics();
    for (auto _ : state) {
        physics.step(0.02f);
        physics.dispatch();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TriggerPass)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

// The floor under BM_TriggerPass: Box2D alone on the same bodies (colliders without a rigid
// body are kinematic; every tenth a sensor), stepped as the engine steps it.
void BM_PlainBox2D(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(n)));
    b2World world({0, -9.81f});
    for (int i = 0; i < n; ++i) {
        b2BodyDef def;
        def.type = b2_kinematicBody;
        def.position = {static_cast<float>((i % side) * 2), static_cast<float>((i / side) * 2)};
        def.fixedRotation = true;
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.isSensor = i % 10 == 0;
        body->CreateFixture(&fd);
    }
    for (auto _ : state)
        world.Step(0.02f, 8, 3);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PlainBox2D)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

// The drift work of a level: coins drifting left through a girl who stands on the ground,
// each taken (a trigger event) and put back at the far right. Run by the engine with the
// game's own drift, and by Box2D alone as a plain program would do it, so the pair shows
// what the engine costs over the floor for the same events.
constexpr int kDriftCoins = 200;
constexpr float kDriftSpeed = 6, kDriftLeft = -15, kDriftSpan = 60;

hp::Vec2 driftStart(int i) {
    return {kDriftLeft + kDriftSpan * static_cast<float>(i) / kDriftCoins,
            -0.5f + static_cast<float>(i % 4) * 0.6f};
}

// Puts a coin that has drifted past the left edge back at the far right.
class DriftWrap final : public hp::Behaviour {
  public:
    void update() override {
        const hp::Vec3 p = gameObject().position();
        if (p.x < kDriftLeft) gameObject().setPosition({p.x + kDriftSpan, p.y, p.z});
    }
    static void describe(hp::ClassBuilder<DriftWrap>&) {}
};

class DriftCatcher final : public hp::Behaviour {
  public:
    std::int64_t caught = 0;
    void onTriggerEnter(hp::GameObject&) override { ++caught; }
    static void describe(hp::ClassBuilder<DriftCatcher>&) {}
};

void registerDrift(hp::Registry& r) {
    r.add<DriftWrap>("DriftWrap");
    r.add<DriftCatcher>("DriftCatcher");
}

void BM_DriftEngine(benchmark::State& state) {
    testing_support::TestWorld w(registerDrift);
    std::string scene = R"([
      {"name": "Ground", "position": [0, -2], "body": {"type": "static"}, "collider": {"size": [80, 1]}},
      {"name": "Girl", "position": [0, -1], "body": {"mass": 1},
       "collider": {"size": [0.8, 1]}, "behaviours": [{"type": "DriftCatcher"}]})";
    for (int i = 0; i < kDriftCoins; ++i) {
        const hp::Vec2 at = driftStart(i);
        scene += R"(, {"name": "Coin", "position": [)" + std::to_string(at.x) + "," +
                 std::to_string(at.y) +
                 R"(], "collider": {"size": [0.5, 0.5], "trigger": true}, "behaviours": [
                 {"type": "CoinMover", "SpeedOfMovement": )" +
                 std::to_string(kDriftSpeed) + R"(}, {"type": "DriftWrap"}]})";
    }
    w.addScene(scene + "]");
    w.start();
    auto& girl = w.behaviour<DriftCatcher>("Girl");
    for (auto _ : state)
        w.engine().frame(1.0f / 60.0f);
    state.counters["triggers_per_1000_frames"] = benchmark::Counter(
        static_cast<double>(girl.caught) * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DriftEngine)->Unit(benchmark::kMicrosecond);

// The floor: one kinematic sensor body per coin given its drift once, Box2D's own sensor
// contacts as the events, the same 50 steps a second under 60 frames.
void BM_DriftPlainBox2D(benchmark::State& state) {
    struct Listener final : b2ContactListener {
        b2Body* girl = nullptr;
        std::int64_t caught = 0;
        void BeginContact(b2Contact* c) override {
            if (c->GetFixtureA()->GetBody() == girl || c->GetFixtureB()->GetBody() == girl)
                ++caught;
        }
    } listener;
    b2World world({0, -9.81f});
    world.SetContactListener(&listener);
    b2PolygonShape box;
    b2BodyDef def;
    def.position = {0, -2};
    box.SetAsBox(40, 0.5f);
    world.CreateBody(&def)->CreateFixture(&box, 0);
    def.type = b2_dynamicBody;
    def.fixedRotation = true;
    def.position = {0, -1};
    listener.girl = world.CreateBody(&def);
    box.SetAsBox(0.4f, 0.5f);
    listener.girl->CreateFixture(&box, 1.25f);
    std::vector<b2Body*> coins;
    def.type = b2_kinematicBody;
    def.linearVelocity = {-kDriftSpeed, 0};
    box.SetAsBox(0.25f, 0.25f);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.isSensor = true;
    for (int i = 0; i < kDriftCoins; ++i) {
        const hp::Vec2 at = driftStart(i);
        def.position = {at.x, at.y};
        coins.push_back(world.CreateBody(&def));
        coins.back()->CreateFixture(&fd);
    }
    double accumulator = 0;
    for (auto _ : state) {
        accumulator += 1.0 / 60.0;
        for (; accumulator + 1e-9 >= 0.02; accumulator -= 0.02)
            world.Step(0.02f, 8, 3);
        for (b2Body* c : coins)
            if (c->GetPosition().x < kDriftLeft)
                c->SetTransform(c->GetPosition() + b2Vec2{kDriftSpan, 0}, 0);
    }
    state.counters["triggers_per_1000_frames"] = benchmark::Counter(
        static_cast<double>(listener.caught) * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DriftPlainBox2D)->Unit(benchmark::kMicrosecond);

// A frame of a shipped scene as it stands after its first second: the main menu (0) and
// level 1 waiting for its start tap (6).
void BM_ShippedSceneFrame(benchmark::State& state) {
    hp::Registry registry;
    game::registerAll(registry);
    hp::Diagnostics diagnostics;
    auto content = hp::Content::load(HP_BENCH_CONTENT, registry, diagnostics);
    hp::Engine engine(*content, registry);
    engine.openScene(static_cast<int>(state.range(0)));
    engine.runFrames(60);
    for (auto _ : state)
        engine.frame(1.0f / 60.0f);
    engine.shutdown();
    registry.resetClassState();
}
BENCHMARK(BM_ShippedSceneFrame)->Arg(0)->Arg(6)->Unit(benchmark::kMicrosecond);

// 10,000 objects with one behaviour of this class each.
std::string tenThousandOf(const std::string& type) {
    std::string s = "[";
    for (int i = 0; i < 10000; ++i)
        s += std::string(i ? "," : "") + R"({"name": "o", "behaviours": [{"type": ")" + type +
             R"("}]})";
    return s + "]";
}

void BM_UpdateThroughEngine(benchmark::State& state) {
    testing_support::TestWorld w(registerBench);
    w.addScene(tenThousandOf("Mover"));
    w.start();
    w.engine().setTimeScale(0); // no physics: only the update calls
    for (auto _ : state)
        w.engine().frame(1.0f / 60.0f);
}
BENCHMARK(BM_UpdateThroughEngine)->Unit(benchmark::kMicrosecond);

void BM_UpdatePlainLoop(benchmark::State& state) {
    std::vector<float> speed(10000, 0.0f), sum(10000, 0.0f);
    for (auto _ : state) {
        for (std::size_t i = 0; i < speed.size(); ++i)
            sum[i] += speed[i];
        benchmark::DoNotOptimize(sum.data());
    }
}
BENCHMARK(BM_UpdatePlainLoop)->Unit(benchmark::kMicrosecond);

// The fair floor for BM_UpdateThroughEngine: the same virtual call on the same class,
// 10,000 objects on the heap, no engine around them.
void BM_UpdatePlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<hp::Behaviour>> movers;
    for (int i = 0; i < 10000; ++i)
        movers.push_back(std::make_unique<Mover>());
    for (auto _ : state) {
        for (auto& m : movers)
            m->update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_UpdatePlainVirtualLoop)->Unit(benchmark::kMicrosecond);

// The fixed-step pass alone: 10,000 behaviours with a fixedUpdate, one step a frame.
class Stepper final : public hp::Behaviour {
  public:
    float sum = 0;
    void fixedUpdate() override { sum += 1; }
    static void describe(hp::ClassBuilder<Stepper>&) {}
};

void registerStepper(hp::Registry& r) {
    r.add<Stepper>("Stepper");
}

void BM_FixedUpdateThroughEngine(benchmark::State& state) {
    testing_support::TestWorld w(registerStepper);
    w.addScene(tenThousandOf("Stepper"));
    w.start();
    for (auto _ : state)
        w.engine().frame(w.engine().fixedDeltaTime());
}
BENCHMARK(BM_FixedUpdateThroughEngine)->Unit(benchmark::kMicrosecond);

// The shipped content loaded as a game run loads it (game.json, the lists of files, then
// the main menu parsed) and as the checker does (every file).
void BM_LoadShippedContent(benchmark::State& state) {
    hp::Registry registry;
    game::registerAll(registry);
    const auto parse =
        state.range(0) ? hp::Content::Parse::OnFirstUse : hp::Content::Parse::Everything;
    for (auto _ : state) {
        hp::Diagnostics diagnostics;
        auto content = hp::Content::load(HP_BENCH_CONTENT, registry, diagnostics, parse);
        benchmark::DoNotOptimize(content->scene(0));
    }
}
BENCHMARK(BM_LoadShippedContent)
    ->ArgName("onFirstUse")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The level select's file parsed as a game run parses it on first use, its tiles and locks
// laid out from the level list; the content's listing is untimed.
void BM_ParseLevelSelect(benchmark::State& state) {
    hp::Registry registry;
    game::registerAll(registry);
    for (auto _ : state) {
        state.PauseTiming();
        hp::Diagnostics diagnostics;
        auto content = hp::Content::load(HP_BENCH_CONTENT, registry, diagnostics,
                                         hp::Content::Parse::OnFirstUse);
        state.ResumeTiming();
        benchmark::DoNotOptimize(content->scene(4));
    }
}
BENCHMARK(BM_ParseLevelSelect)->Unit(benchmark::kMicrosecond);

// One spawn of a shipped template into level 1: a coin (two objects, two triggers) and a
// beetle (one object, two behaviours). Removals and a frame per 100 spawns are untimed.
void BM_SpawnShippedTemplate(benchmark::State& state, const char* name) {
    hp::Registry registry;
    game::registerAll(registry);
    hp::Diagnostics diagnostics;
    auto content = hp::Content::load(HP_BENCH_CONTENT, registry, diagnostics);
    const hp::Template* tmpl = content->findTemplate(name);
    if (!tmpl) return state.SkipWithError("no such template");
    hp::Engine engine(*content, registry);
    engine.openScene(6);
    hp::Scene& scene = *engine.scene();
    std::vector<hp::GameObject*> spawned;
    long made = 0;
    std::int64_t spawns = 0;
    for (auto _ : state) {
        const std::uint64_t before = hp_heap_allocations();
        spawned.push_back(scene.spawn(*tmpl, hp::Vec3{40, 2, 0}));
        made += static_cast<long>(hp_heap_allocations() - before);
        ++spawns;
        if (spawned.size() == 100) {
            state.PauseTiming();
            for (hp::GameObject* o : spawned)
                scene.destroy(*o);
            // A frame removes them and steps the world, which settles Box2D's move buffer
            // as a game does every step.
            engine.frame(1.0f / 60.0f);
            spawned.clear();
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_spawn"] =
        static_cast<double>(made) / static_cast<double>(std::max<std::int64_t>(spawns, 1));
    engine.shutdown();
    registry.resetClassState();
}
BENCHMARK_CAPTURE(BM_SpawnShippedTemplate, coin, "Coin")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SpawnShippedTemplate, beetle, "Beetle")->Unit(benchmark::kMicrosecond);

void BM_SaveWritesOverTenSeconds(benchmark::State& state) {
    testing_support::TempDir dir;
    int writes = 0;
    for (auto _ : state) {
        hp::SavedInts saved(dir.path() / "save.json");
        for (int frame = 0; frame < 600; ++frame) {
            saved.set("Coins", frame);
            saved.tick(1.0 / 60.0);
        }
        writes = saved.writeCount();
    }
    state.counters["file_writes_per_10s"] = writes;
}
BENCHMARK(BM_SaveWritesOverTenSeconds)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
