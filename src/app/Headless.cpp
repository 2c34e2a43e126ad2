#include "app/FrontEnd.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RunStats.h"
#include "platform/engine/Script.h"

#include <iostream>

namespace app {

int runHeadless(const Options& o, const hp::Content& content, const hp::Registry& registry,
                const hp::FrameHook& beforeFrame) {
    std::optional<hp::Script> script;
    if (!hp::loadScript(o, script)) return 2;
    hp::EngineOptions options;
    // Headless runs keep their saved integers in memory unless told where to keep them.
    if (!o.saveDir.empty()) options.saveFile = hp::saveFileIn(o.saveDir);
    options.seed = o.seed;
    hp::Engine engine(content, registry, options);
    std::optional<hp::RunStats> stats;
    if (o.stats) stats.emplace();
    engine.openScene(o.scene);
    // A bot plays until it stops, within two hours of game time.
    const int frames = o.frames >= 0 ? o.frames : beforeFrame ? 2 * 60 * 60 * 60 : 600;
    constexpr float kFrame = 1.0f / 60.0f;
    for (int i = 0; i < frames && !engine.services().app().quitRequested(); ++i) {
        if (script) script->apply(engine, engine.realTime());
        if (beforeFrame && !beforeFrame(engine)) break;
        if (stats) stats->beginFrame(engine);
        engine.frame(kFrame);
        if (stats) stats->endSimulation(engine);
    }
    if (stats) stats->print(engine, std::cout);
    engine.shutdown();
    return 0;
}

} // namespace app
