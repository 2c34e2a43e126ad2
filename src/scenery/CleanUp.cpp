/*
 * Destroys an entering object whose tag is on a short list and leaves one with another tag alone.
 */
#include "scenery/CleanUp.h"

#include "shell/Vocabulary.h"

#include <array>

namespace game {

void Destroyer::onTriggerEnter(hp::GameObject& other) {
    constexpr std::array kRemoved{tag::Enemy, tag::Pickup, tag::Health, tag::Obstacle};
    for (std::string_view removed : kRemoved)
        if (other.compareTag(removed)) {
            destroy(other);
            return;
        }
}

} // namespace game
