#pragma once

#include "platform/base/Math.h"
#include "platform/objects/Components.h"

#include <string>
#include <vector>

namespace hp {
class Content;
class Engine;
class Translations;
} // namespace hp

namespace hp::sdl {

class Fonts;

// Where lines `w` by `h` land in a label's rect, as they are drawn: centred up and down,
// across by the label's alignment. The check and the renderer place text alike.
Rect placeText(TextAlign align, const Rect& rect, float w, float h);

// A language the labels are measured in: its words, their fonts, its code for the message.
struct LabelLanguage {
    const Translations* words = nullptr; // null: as written
    Fonts* fonts = nullptr;              // null: the game's
    std::string code;
};

// Every label and caption in the scenes and templates whose text, laid out as it is drawn,
// is wider or taller than its rect: one line each, naming the file, the object and the
// language. Text that behaviours set while playing is theirs to keep short.
std::vector<std::string> textThatDoesNotFit(Engine& engine, Fonts& fonts,
                                            const LabelLanguage& language = {});

} // namespace hp::sdl
