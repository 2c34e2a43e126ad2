#pragma once

#include "platform/engine/RunOptions.h"

#include <iosfwd>
#include <string>

namespace hp {
class Content;
class Registry;
} // namespace hp

namespace hp::sdl {

// The windowed (or offscreen, for a screenshot) front end.
int runWindow(const RunOptions& options, const Content& content, const Registry& registry,
              const FrameHook& beforeFrame = {});

// The front end's part of the content check: labels whose text does not fit their rects,
// laid out as they are drawn in every language (catalogues in <content>/locale or
// `catalogues`), and translations with letters no font has. One warning line each; returns
// how many, or kUnusableFont (after one line saying why) when the game would refuse the
// font named.
constexpr int kUnusableFont = -1;
int warnTextFit(const Content& content, const Registry& registry, std::ostream& out,
                const std::string& catalogues = {});

} // namespace hp::sdl
