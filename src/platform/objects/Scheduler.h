#pragma once

#include "platform/base/SlotPool.h"
#include "platform/objects/Sequence.h"

#include <cstdint>
#include <vector>

namespace hp {

class Engine;
struct MethodInfo;

// Delayed and repeating calls by method name, and timed sequences, on scaled time. Every
// due occurrence fires, in the order they fall due; a long frame catches up in order.
class Scheduler {
  public:
    Scheduler();
    ~Scheduler();

    void addCall(std::uint64_t owner, const MethodInfo& method, double due, double interval);
    void addSequence(std::uint64_t owner, Sequence::Handle handle, double now);
    void run(double now, Engine& engine);
    void cancelCalls(std::uint64_t owner);
    void endSequences(std::uint64_t owner);
    void clear();

    std::size_t pendingCalls() const;
    std::size_t liveSequences() const;

  private:
    struct Entry {
        double due;
        std::uint64_t order;
        std::uint64_t owner;
        const MethodInfo* method; // null for a sequence wake-up
        double interval;          // <= 0: once
        std::uint32_t slot;
        std::uint32_t generation;
        std::uint64_t notBefore; // the pass from which it may fire
    };
    struct SequenceSlot {
        Sequence::Handle handle;
        std::uint64_t owner = 0;
        bool running = false; // being resumed: ending it must wait until it suspends
        bool endRequested = false;
    };
    void push(Entry e);
    void resume(std::uint32_t slot, double now);
    void endSlot(std::uint32_t slot);

    std::vector<Entry> heap_;
    std::vector<Entry> deferred_; // run's own, kept for its room
    SlotPool<SequenceSlot> slots_;
    std::uint64_t nextOrder_ = 0;
    std::uint64_t pass_ = 0;
    bool running_ = false;
};

} // namespace hp
