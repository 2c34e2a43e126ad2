#pragma once

// The front end's side of the browser page (web/): the frame loop handed to the page's
// animation frames, the saves kept in the browser's storage, and the page told when the
// first picture is out. Built for the web only.

#include <functional>
#include <optional>
#include <string>

namespace hp::sdl::web {

// Calls `frame` once per animation frame until it returns false; never returns.
[[noreturn]] void startFrameLoop(std::function<bool()> frame);
// After each present; the first one tells the page the game is on screen.
void framePresented(int frame);
// Every durable write is copied to the browser's storage (IndexedDB) after it.
void keepSavesInBrowser();
// Once, when the browser has refused to store the saves: the words to show the player.
std::optional<std::string> storageProblem();

} // namespace hp::sdl::web
