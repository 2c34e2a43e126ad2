/*
 * Swaps the object's collider between its standing box and a ducking one by polling an animator
 * parameter every frame and resizing only when the answer changes.
 */
#include "player/DuckCollider.h"

#include "platform/base/Log.h"
#include "platform/objects/GameObject.h"
#include "shell/Vocabulary.h"

namespace game {

void DuckCollider::start() {
    anim = gameObject().animator();
    box = gameObject().collider();
    if (!anim || !box) {
        hp::Log::warning("DuckCollider on " + gameObject().name() +
                         " needs an animator and a collider; ducking keeps her full height");
        // Whichever pointer is null keeps update from calling apply, so ducked stays false and the
        // collider is never touched.
        return;
    }
    crawl = anim->parameter(anim::CanCrawl);
    // Must be read before the first resize, which overwrites these values on the collider.
    standingSize = box->size;
    standingOffset = box->offset;
}

void DuckCollider::update() {
    if (anim && box) apply(anim->getBool(crawl));
}

void DuckCollider::apply(bool duck) {
    // Also makes onDisable harmless when she already stands.
    if (!box || duck == ducked) return;
    ducked = duck;
    if (duck)
        box->resize(size, offset);
    else
        box->resize(standingSize, standingOffset);
}

void DuckCollider::describe(hp::ClassBuilder<DuckCollider>& c) {
    c.field("size", &DuckCollider::size)
        .field("offset", &DuckCollider::offset)
        .validate([](const DuckCollider& d, hp::FieldContext& ctx) {
            if (d.size.x <= 0 || d.size.y <= 0)
                ctx.error("size: the ducking box must be wider and taller than 0");
        });
}

} // namespace game
