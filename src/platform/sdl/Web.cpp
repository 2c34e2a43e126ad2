#include "platform/sdl/Web.h"

#include "platform/base/Files.h"
#include "platform/base/Log.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdint>
#include <utility>

// The callers' frames hold the engine and the window, and must outlive the unwinding that
// hands control back to the browser. That unwinding puts the stack pointer back above
// them (as emscripten's own main loop would, once exceptions are on), so whatever wasm
// code ran next, an animation frame or an input event, would write over them. So as soon
// as the unwinding is over, the stack pointer is set below them for good.
EM_JS(void, hp_request_frames, (std::uintptr_t stackTop), {
    Promise.resolve().then(function() {
        stackRestore(stackTop);
        requestAnimationFrame(function tick() {
            if (_hp_frame())
                requestAnimationFrame(tick);
            else if (Module.hpEnded)
                Module.hpEnded();
        });
    });
});

namespace hp::sdl::web {

namespace {

std::function<bool()>& loopFrame() {
    static std::function<bool()> frame;
    return frame;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int hp_frame() {
    return loopFrame()() ? 1 : 0;
}

namespace {

void syncAfterWrite(const std::filesystem::path&) {
    // web/pre.js batches the copies: one store of the whole folder at a time, so each file
    // in the browser is the old one or the new one, whole.
    EM_ASM({
        if (Module.hpSyncSaves) Module.hpSyncSaves();
    });
}

} // namespace

void startFrameLoop(std::function<bool()> frame) {
    loopFrame() = std::move(frame);
    // Well below this function's own locals, on the 16-byte alignment the stack keeps.
    const auto here = static_cast<std::uintptr_t>(EM_ASM_INT({ return stackSave(); }));
    hp_request_frames((here - 1024) & ~std::uintptr_t{15});
    emscripten_unwind_to_js_event_loop();
}

void framePresented(int frame) {
    if (frame != 0) return;
    EM_ASM({
        if (Module.hpFirstFrame) Module.hpFirstFrame();
    });
}

void keepSavesInBrowser() {
    afterDurableWrite() = syncAfterWrite;
}

std::optional<std::string> storageProblem() {
    static bool said = false;
    // web/pre.js keeps the browser's own words and logs them.
    if (said || !EM_ASM_INT({ return Module.hpStorageError ? 1 : 0; })) return std::nullopt;
    said = true;
    Log::warning("the browser refused to store the saves; progress lasts until the page closes");
    // The note box holds a few words; the log line says the rest.
    return "Saving is off";
}

} // namespace hp::sdl::web
