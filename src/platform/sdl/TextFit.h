#pragma once

#include "platform/Components.h"
#include "platform/Math.h"

#include <string>
#include <vector>

namespace hp {
class Content;
class Engine;
} // namespace hp

namespace hp::sdl {

class Fonts;

// Where lines `w` by `h` land in a label's rect, as they are drawn: centred up and down,
// across by the label's alignment. The check and the renderer place text alike.
Rect placeText(TextAlign align, const Rect& rect, float w, float h);

// Every label and caption in the scenes and templates whose text, laid out as it is drawn,
// is wider or taller than its rect: one line each, naming the file and the object. Text
// that behaviours set while playing is theirs to keep short.
std::vector<std::string> textThatDoesNotFit(Engine& engine, Fonts& fonts);

} // namespace hp::sdl
