#pragma once

#include "platform/objects/Behaviour.h"

#include <cstddef>
#include <vector>

namespace hp {

// The behaviours of the open scene whose class overrides one per-frame hook, in scene
// order, then in order within their object. A pass reads only this list and the
// behaviours that run: no walk over objects, none over behaviours without the hook.
class RunList {
  public:
    void add(Behaviour& b) {
        // Building and spawning append in order; anything else is sorted before the next
        // pass, never during one.
        if (!list_.empty() && list_.back()->runOrder_ > b.runOrder_) sorted_ = false;
        list_.push_back(&b);
    }
    // Deferred removal: drops the behaviours whose object is being removed. Never called
    // during a pass.
    void dropUnregistered();
    void clear() {
        list_.clear();
        sorted_ = true;
    }
    std::size_t size() const { return list_.size(); }

    // Calls hook(b) on every listed behaviour that runs. Behaviours added by a hook wait
    // for the next pass; ones stopped or removed by a hook are skipped at once.
    template <class Hook> void run(Hook hook) {
        if (!sorted_) sort();
        const std::size_t count = list_.size();
        // The behaviours lie apart on the heap: each is fetched a few calls ahead.
        constexpr std::size_t kAhead = 16;
        for (std::size_t i = 0; i < count; ++i) {
            if (i + kAhead < count) __builtin_prefetch(list_[i + kAhead]);
            Behaviour& b = *list_[i];
            if (b.runs_) hook(b);
        }
    }

  private:
    void sort();

    std::vector<Behaviour*> list_;
    bool sorted_ = true;
};

} // namespace hp
