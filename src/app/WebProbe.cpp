#include "app/WebProbe.h"

#include "bot/View.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/world/Input.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <string>

namespace app {

namespace {
hp::Engine* watched = nullptr;
} // namespace

void watchForPage(hp::Engine& engine) {
    watched = &engine;
}

} // namespace app

// The page is going out of sight, where no frame runs: the save's waiting change is
// written now, and the write copies it to the browser's storage.
extern "C" EMSCRIPTEN_KEEPALIVE void hp_page_hidden() {
    if (hp::Engine* engine = app::watched) engine->saved().flush();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* hp_probe() {
    static std::string text;
    nlohmann::json j;
    hp::Engine* engine = app::watched;
    if (!engine) {
        text = "null";
        return text.c_str();
    }
    const bot::View view = bot::look(*engine, engine->realTime());
    j["scene"] = view.scene;
    j["time"] = engine->time();
    j["timeScale"] = engine->timeScale();
    j["bank"] = view.bank;
    j["savePending"] = engine->saved().pending();
    j["count"] = view.count;
    j["reference"] = {engine->settings().referenceWidth, engine->settings().referenceHeight};
    if (const bot::Thing* girl = view.player()) j["player"] = {girl->at.x, girl->at.y};
    // Buttons in reference pixels: the page maps them through the letterbox as it sees it.
    nlohmann::json buttons = nlohmann::json::object();
    if (const hp::Scene* scene = engine->scene())
        for (const std::string& path : view.buttons)
            if (const hp::GameObject* o = scene->findPath(path)) {
                const hp::Rect r = hp::uiRect(*o);
                buttons[path] = {r.x, r.y, r.w, r.h};
            }
    j["buttons"] = buttons;
    text = j.dump();
    return text.c_str();
}
