#pragma once

// The page's window into the running game, for its tests and its back gesture: what the
// bot's eyes see (scene, the girl, the purse, the buttons and where they are), as JSON
// from the exported function hp_probe(); and hp_page_hidden(), which writes the save as the
// page hides. Built for the web only.

namespace hp {
class Engine;
}

namespace app {

// Before each frame: the engine the probe reads.
void watchForPage(hp::Engine& engine);

} // namespace app
