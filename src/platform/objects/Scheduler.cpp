#include "platform/objects/Scheduler.h"

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Registry.h"

#include <algorithm>

namespace hp {

namespace {
// Two moments less than a microsecond apart count as the same: 72 frames of 1/60 s are
// 1.2 s, whatever the rounding of the sum.
constexpr double kSlack = 1e-6;

bool later(const auto& a, const auto& b) {
    return a.due != b.due ? a.due > b.due : a.order > b.order;
}
} // namespace

// Room for what a busy level keeps waiting at once, so play seldom grows the lists.
Scheduler::Scheduler() {
    constexpr std::size_t kWaiting = 256;
    heap_.reserve(kWaiting);
    deferred_.reserve(kWaiting);
    slots_.reserve(kWaiting);
}

Scheduler::~Scheduler() {
    clear();
}

void Scheduler::push(Entry e) {
    e.order = nextOrder_++;
    // Anything scheduled while due calls run waits for the next pass, so a zero wait in a
    // loop cannot hold the frame.
    e.notBefore = running_ ? pass_ + 1 : pass_;
    heap_.push_back(e);
    std::push_heap(heap_.begin(), heap_.end(), [](auto& a, auto& b) { return later(a, b); });
}

void Scheduler::addCall(std::uint64_t owner, const MethodInfo& method, double due,
                        double interval) {
    push({due, 0, owner, &method, interval, 0, 0, 0});
}

void Scheduler::addSequence(std::uint64_t owner, Sequence::Handle handle, double now) {
    const std::uint32_t slot = slots_.acquire();
    slots_[slot].handle = handle;
    slots_[slot].owner = owner;
    // Starting a sequence runs it at once up to its first wait.
    resume(slot, now);
}

void Scheduler::resume(std::uint32_t slot, double now) {
    Sequence::Handle h = slots_[slot].handle;
    h.promise().pendingWait = 0;
    slots_[slot].running = true;
    h.resume();
    slots_[slot].running = false;
    // The resumed code may have ended its own sequence (it deactivated its object).
    if (h.done() || slots_[slot].endRequested) {
        endSlot(slot);
        return;
    }
    const double wait = std::max(0.0f, h.promise().pendingWait);
    push({now + wait, 0, slots_[slot].owner, nullptr, 0, slot, slots_.generation(slot), 0});
}

void Scheduler::endSlot(std::uint32_t slot) {
    SequenceSlot& s = slots_[slot];
    if (!s.handle) return;
    if (s.running) {
        s.endRequested = true;
        return;
    }
    auto h = s.handle;
    slots_.release(slot);
    h.destroy();
}

void Scheduler::run(double now, Engine& engine) {
    running_ = true;
    auto cmp = [](auto& a, auto& b) { return later(a, b); };
    std::vector<Entry>& deferred = deferred_;
    deferred.clear();
    while (!heap_.empty() && heap_.front().due <= now + kSlack) {
        std::pop_heap(heap_.begin(), heap_.end(), cmp);
        Entry e = heap_.back();
        heap_.pop_back();
        if (e.notBefore > pass_) {
            deferred.push_back(e);
            continue;
        }
        Behaviour* owner = engine.behaviour(e.owner);
        if (e.method) {
            if (!owner) continue; // destroyed: its calls end with it
            if (e.interval > 0) {
                Entry next = e;
                next.due = e.due + e.interval;
                next.order = nextOrder_++;
                next.notBefore = pass_; // catching up after a long frame fires in order now
                heap_.push_back(next);
                std::push_heap(heap_.begin(), heap_.end(), cmp);
            }
            e.method->call(*owner, 0);
            continue;
        }
        if (!slots_.holds(e.slot, e.generation) || !slots_[e.slot].handle) continue;
        if (!owner || !owner->gameObject().alive()) {
            endSlot(e.slot);
            continue;
        }
        resume(e.slot, now);
    }
    for (auto& e : deferred) {
        heap_.push_back(e);
        std::push_heap(heap_.begin(), heap_.end(), cmp);
    }
    running_ = false;
    ++pass_;
}

void Scheduler::cancelCalls(std::uint64_t owner) {
    std::erase_if(heap_, [owner](const Entry& e) { return e.method && e.owner == owner; });
    std::make_heap(heap_.begin(), heap_.end(), [](auto& a, auto& b) { return later(a, b); });
}

void Scheduler::endSequences(std::uint64_t owner) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].handle && slots_[i].owner == owner) endSlot(i);
}

void Scheduler::clear() {
    heap_.clear();
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        endSlot(i);
}

std::size_t Scheduler::pendingCalls() const {
    return static_cast<std::size_t>(
        std::count_if(heap_.begin(), heap_.end(), [](auto& e) { return e.method; }));
}

std::size_t Scheduler::liveSequences() const {
    std::size_t live = 0;
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].handle) ++live;
    return live;
}

} // namespace hp
