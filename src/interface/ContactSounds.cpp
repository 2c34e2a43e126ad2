#include "interface/ContactSounds.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace game {

void ContactSounds::onTriggerEnter(hp::GameObject& other) {
    for (std::size_t i = 0; i < tags.size() && i < sounds.size(); ++i) {
        if (!other.compareTag(tags[i])) continue;
        if (hp::AudioSource* source = gameObject().audio())
            source->play(sounds[i]);
        else if (sounds[i])
            services().audio().play(sounds[i].name, 1.0f);
    }
}

void ContactSounds::describe(hp::ClassBuilder<ContactSounds>& c) {
    c.field("tags", &ContactSounds::tags)
        .field("sounds", &ContactSounds::sounds)
        .validate([](const ContactSounds& s, hp::FieldContext& ctx) {
            if (s.tags.size() != s.sounds.size())
                ctx.error("tags and sounds: the two lists must be as long as each other (" +
                          std::to_string(s.tags.size()) + " tags, " +
                          std::to_string(s.sounds.size()) + " sounds)");
        });
}

} // namespace game
