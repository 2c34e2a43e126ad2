#pragma once

#include "platform/Registry.h"

namespace game {

// The cow's and the horse's answers: 1 after a yes, 0 after a no or before the question.
class CountEventCow final : public hp::Behaviour {
public:
    static inline int cowCount = 0;
    static void describe(hp::ClassBuilder<CountEventCow>& c);
};

class CountEventScript final : public hp::Behaviour {
public:
    static inline int horseCount = 0;
    static void describe(hp::ClassBuilder<CountEventScript>& c);
};

} // namespace game
