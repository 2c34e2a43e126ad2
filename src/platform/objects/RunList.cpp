/*
 * Prunes unregistered behaviours, and restores ascending runOrder_ when run() finds sorted_ false.
 */
#include "platform/objects/RunList.h"

#include <algorithm>

namespace hp {

void RunList::dropUnregistered() {
    // Survivors keep their relative order, so sorted_ needs no change.
    std::erase_if(list_, [](const Behaviour* b) { return b->unregistered_; });
}

void RunList::sort() {
    std::sort(list_.begin(), list_.end(),
              [](const Behaviour* a, const Behaviour* b) { return a->runOrder_ < b->runOrder_; });
    sorted_ = true;
}

} // namespace hp
