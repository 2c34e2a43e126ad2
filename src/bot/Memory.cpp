/*
 * Adds a view to the ring only when all are in use, rotating the oldest to the front first so that
 * order holds.
 */
#include "bot/Memory.h"

#include <algorithm>

namespace bot {

View& Memory::next() {
    if (count_ == views_.size()) {
        std::rotate(views_.begin(), views_.begin() + static_cast<std::ptrdiff_t>(oldest_),
                    views_.end());
        oldest_ = 0;
        views_.emplace_back();
    }
    ++count_;
    return views_[(oldest_ + count_ - 1) % views_.size()];
}

} // namespace bot
