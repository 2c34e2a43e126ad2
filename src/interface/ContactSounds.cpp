/*
 * Plays the sound paired by position with each tag that matches the object entering the trigger.
 */
#include "interface/ContactSounds.h"

#include "interface/PlaySound.h"
#include "platform/objects/GameObject.h"

namespace game {

void ContactSounds::onTriggerEnter(hp::GameObject& other) {
    // Stops at the end of the shorter list; a tag listed twice plays both its sounds.
    for (std::size_t i = 0; i < tags.size() && i < sounds.size(); ++i)
        if (other.compareTag(tags[i])) playSound(gameObject(), sounds[i]);
}

void ContactSounds::describe(hp::ClassBuilder<ContactSounds>& c) {
    c.field("tags", &ContactSounds::tags)
        .field("sounds", &ContactSounds::sounds)
        .validate([](const ContactSounds& s, hp::FieldContext& ctx) {
            // With 3 tags and 2 sounds, the third tag would stay silent.
            if (s.tags.size() != s.sounds.size())
                ctx.error("tags and sounds: the two lists must be as long as each other (" +
                          std::to_string(s.tags.size()) + " tags, " +
                          std::to_string(s.sounds.size()) + " sounds)");
        });
}

} // namespace game
