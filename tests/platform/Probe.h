#pragma once

// A behaviour that records what the engine does to it, for the contract tests.

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Registry.h"

#include <string>
#include <vector>

namespace probe {

// Shared across instances: the order in which hooks of all probes ran.
inline std::vector<std::string> journal;

class Probe final : public hp::Behaviour {
  public:
    std::string label = "p";
    hp::TemplateRef spawnTemplate;
    hp::ObjectRef target;
    bool consume = false;
    bool freeze = false; // sets the time scale to 0 in start, as a level's director does
    bool leave = false;  // removes its own object on a trigger-enter, as items do, and journals it
    hp::Vec2 drift, fixedDrift; // units per second, moved in update and in fixedUpdate
    int calls = 0, ticks = 0, lastArg = -1;
    std::vector<std::string> contacts;

    void awake() override { note("awake"); }
    void start() override {
        note("start");
        if (freeze) setTimeScale(0);
    }
    void update() override {
        note("update");
        if (drift != hp::Vec2{}) gameObject().translate(drift * deltaTime());
    }
    void fixedUpdate() override {
        note("fixed");
        if (fixedDrift != hp::Vec2{}) gameObject().translate(fixedDrift * deltaTime());
    }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onTriggerEnter(hp::GameObject& other) override {
        contacts.push_back("trigger:" + other.name());
        if (leave) note("trigger");
        // What pickups do: an effect where the other was, and the other gone.
        if (consume) {
            spawn(spawnTemplate, other.position());
            destroy(other);
        }
        if (leave) destroy(gameObject());
    }
    void onCollisionEnter(hp::GameObject& other) override {
        contacts.push_back("enter:" + other.name());
    }
    void onCollisionStay(hp::GameObject& other) override {
        contacts.push_back("stay:" + other.name());
    }
    void onCollisionExit(hp::GameObject& other) override {
        contacts.push_back("exit:" + other.name());
    }

    void Tick() {
        ++ticks;
        journal.push_back(label + ".Tick@" + std::to_string(engine().time()));
    }
    void Call(int arg) {
        ++calls;
        lastArg = arg;
    }
    void Message() { ++calls; }
    void SpawnRandom() {
        spawn(spawnTemplate, hp::Vec2{static_cast<float>(random().range(-50, 51)) / 10.0f, 6});
    }

    // Counts `ticks` up every `step` seconds, `n` times.
    hp::Sequence Count(int n, float step) {
        for (int i = 0; i < n; ++i) {
            co_await hp::wait(step);
            ++ticks;
            journal.push_back(label + ".seq@" + std::to_string(engine().time()));
        }
    }

    // Test access to the protected services.
    using hp::Behaviour::destroy;
    using hp::Behaviour::invoke;
    using hp::Behaviour::invokeRepeating;
    using hp::Behaviour::random;
    using hp::Behaviour::spawn;
    using hp::Behaviour::startSequence;

    static void describe(hp::ClassBuilder<Probe>& c) {
        c.field("label", &Probe::label)
            .field("spawnTemplate", &Probe::spawnTemplate)
            .field("target", &Probe::target)
            .field("consume", &Probe::consume)
            .field("leave", &Probe::leave)
            .field("freeze", &Probe::freeze)
            .field("drift", &Probe::drift)
            .field("fixedDrift", &Probe::fixedDrift)
            .method("Tick", &Probe::Tick)
            .method("Call", &Probe::Call)
            .method("Message", &Probe::Message)
            .method("SpawnRandom", &Probe::SpawnRandom)
            .classState([] { journal.clear(); });
    }

  private:
    void note(const char* hook) { journal.push_back(label + "." + hook); }
};

inline void registerProbe(hp::Registry& r) {
    r.add<Probe>("Probe");
}

} // namespace probe
