/*
 * Looks the player up once at start, then on each update turns accumulated time into a horizontal
 * texture offset, as long as the player's movement behaviour reports walking.
 */
#include "scenery/BackgroundScroller.h"

#include "player/PlayerMovement.h"
#include "shell/Vocabulary.h"

namespace game {

void BackgroundScroller::start() {
    if (hp::GameObject* found = find(kPlayerName)) player = found->ref();
}

void BackgroundScroller::update() {
    hp::GameObject* p = player.get();
    const PlayerMovement* movement = p ? p->getBehaviour<PlayerMovement>() : nullptr;
    if (!movement || !movement->isWalking) return;
    UserTimer += fixedDeltaTime();
    // Worked out from the total, not added to the last offset: speed 0.5 and UserTimer 4 give 2,
    // and a change of speed shifts the picture at once.
    offset = hp::Vec3{UserTimer * speed, 0, 0};
    if (hp::Sprite* picture = gameObject().sprite()) picture->textureOffset = {offset.x, offset.y};
}

void BackgroundScroller::describe(hp::ClassBuilder<BackgroundScroller>& c) {
    c.field("speed", &BackgroundScroller::speed, hp::FieldRange{-10, 10})
        .field("UserTimer", &BackgroundScroller::UserTimer)
        .validate([](const BackgroundScroller& b, hp::FieldContext& ctx) {
            if (!b.gameObject().sprite()) ctx.error("the object has no sprite for it to scroll");
        });
}

} // namespace game
