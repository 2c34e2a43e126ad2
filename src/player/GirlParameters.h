#pragma once

#include "platform/objects/Components.h"
#include "shell/Vocabulary.h"

namespace game {

// The girl's animator parameters, named once when a behaviour starts; every frame after
// that sets them by id.
struct GirlParameters {
    int walk = -1, jump = -1, crawl = -1;

    static GirlParameters of(hp::Animator& a) {
        return {a.parameter(anim::CanWalk), a.parameter(anim::CanJump),
                a.parameter(anim::CanCrawl)};
    }
    void show(hp::Animator& a, bool walking, bool jumping, bool crawling) const {
        a.setBool(walk, walking);
        a.setBool(jump, jumping);
        a.setBool(crawl, crawling);
    }
};

} // namespace game
