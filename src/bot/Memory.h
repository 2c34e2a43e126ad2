#pragma once

// What the bot has seen, oldest first: a ring of views that keep their buffers, so that a
// look every frame allocates nothing once the ring has grown to the reaction time's span.

#include "bot/View.h"

#include <cstddef>
#include <vector>

namespace bot {

class Memory {
  public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    const View& operator[](std::size_t i) const { return views_[(oldest_ + i) % views_.size()]; }
    const View& front() const { return (*this)[0]; }
    const View& back() const { return (*this)[count_ - 1]; }

    // A view to look into, kept as the newest; an old one's buffers when there is one.
    View& next();
    void forgetOldest() {
        oldest_ = (oldest_ + 1) % views_.size();
        --count_;
    }

  private:
    std::vector<View> views_;
    std::size_t oldest_ = 0, count_ = 0;
};

} // namespace bot
