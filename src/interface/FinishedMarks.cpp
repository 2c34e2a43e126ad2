/*
 * Reads the saved level number once, at start, and switches each mark's object on or off by it.
 */
#include "interface/FinishedMarks.h"

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "shell/Vocabulary.h"

namespace game {

void FinishedMarks::start() {
    const int open = saved().get(key::LevelNo);
    // With 3 saved, marks 0 and 1 show, and mark 2 stays hidden.
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (hp::GameObject* mark = marks[i].get()) mark->setActive(static_cast<int>(i) + 1 < open);
}

void FinishedMarks::describe(hp::ClassBuilder<FinishedMarks>& c) {
    c.field("marks", &FinishedMarks::marks);
}

} // namespace game
