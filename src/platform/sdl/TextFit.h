#pragma once

#include <string>
#include <vector>

namespace hp {
class Content;
class Engine;
} // namespace hp

namespace hp::sdl {

class Fonts;

// Every label and caption in the scenes and templates whose text, laid out as it is drawn,
// is wider or taller than its rect: one line each, naming the file and the object. Text
// that behaviours set while playing is theirs to keep short.
std::vector<std::string> textThatDoesNotFit(Engine& engine, Fonts& fonts);

} // namespace hp::sdl
