/*
 * Turns a scene description into a queue of small deferred steps and runs them a slice of time at
 * a time, so that pictures and sounds are made before they are needed. Asking for another index
 * rebuilds the queue by walking the object tree. The walk only works out sizes and stores
 * closures; rasterising and synthesis happen when prepare() calls them. The closures keep copies
 * of names and sizes rather than references into the scene. Sizes follow the window's letterbox as
 * it was when the plan was made.
 */
#include "platform/sdl/ScenePreparer.h"

#include "platform/content/Content.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace hp::sdl {

namespace {
int pixels(float v) {
    return static_cast<int>(std::lround(v));
}

// Depth first, a parent before its children. The result points into the vector passed in, so it is
// good only as long as that is.
const ObjectDesc* findCamera(const std::vector<ObjectDesc>& objects) {
    for (const ObjectDesc& o : objects) {
        if (o.camera) return &o;
        if (const ObjectDesc* c = findCamera(o.children)) return c;
    }
    return nullptr;
}

// Every string among a behaviour's fields: template and sound names are among them.
void strings(const Json& j, const std::function<void(const std::string&)>& each) {
    // Walking a JSON object yields its values, so keys are not reported; numbers, booleans and
    // nulls are passed over.
    if (j.is_string())
        each(j.get<std::string>());
    else if (j.is_array() || j.is_object())
        for (const Json& v : j)
            strings(v, each);
}
} // namespace

ScenePreparer::ScenePreparer(const Content& content, Renderer& renderer, Audio* audio)
    : content_(content), renderer_(renderer), audio_(audio) {}

float ScenePreparer::prepare(int index, double seconds) {
    // With the same index the plan is kept, and the call goes on where the last one stopped.
    if (index != index_) plan(index);
    const Uint64 start = SDL_GetPerformanceCounter();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    // At least one step a call, so a slow machine still gets there.
    while (done_ < steps_.size()) {
        // The counter moves before the step runs, so a step that throws is not run again by the
        // next call.
        steps_[done_++]();
        // The time is looked at only after a step, so a call can overrun by the length of one
        // step; with `seconds` at 0 it runs exactly one.
        if (static_cast<double>(SDL_GetPerformanceCounter() - start) / ticks >= seconds) break;
    }
    // An empty plan counts as finished; 3 steps done of 12 gives 0.25.
    return steps_.empty() ? 1.0f : static_cast<float>(done_) / static_cast<float>(steps_.size());
}

void ScenePreparer::plan(int index) {
    // Recorded before the scene is looked up, so an index that has no scene is not planned again
    // at each call.
    index_ = index;
    steps_.clear();
    templatesSeen_.clear();
    done_ = 0;
    const SceneDesc* scene = content_.scene(index);
    if (!scene) return;
    if (audio_ && !scene->music.empty())
        steps_.emplace_back([this, music = scene->music] { audio_->prepareMusic(music); });
    // The view as the renderer will set it up: the scene's first camera over this
    // window's letterbox.
    const Letterbox box = renderer_.letterbox();
    const ObjectDesc* camera = findCamera(scene->roots);
    const float halfHeight = camera ? camera->camera->halfHeight : Camera{}.halfHeight;
    const float pixelsPerUnit = Renderer::pixelsPerUnit(box, halfHeight);
    for (const ObjectDesc& o : scene->roots)
        object(o, pixelsPerUnit, box.scale);
}

void ScenePreparer::object(const ObjectDesc& o, float pixelsPerUnit, float scale) {
    if (o.sprite) {
        const Sprite& s = *o.sprite;
        const float w = std::abs(s.size.x) * pixelsPerUnit, h = std::abs(s.size.y) * pixelsPerUnit;
        std::vector<std::string> images{s.image};
        if (o.animator)
            for (const AnimatorState& state : *o.animator)
                images.push_back(state.image);
        // A picture repeated 4 times over 200 pixels is asked for 50 pixels wide, not 200.
        const Vec2 repeats = Renderer::tileCounts(s);
        const bool plain =
            repeats.x == 1 && repeats.y == 1 && s.textureOffset == Vec2{} && o.rotation == 0;
        for (const std::string& image : images)
            if (!image.empty()) {
                if (plain)
                    picture(image, w, h);
                else
                    // A repeating or turned picture is rasterised one tile large.
                    steps_.emplace_back(
                        [this, image, tw = pixels(w / repeats.x), th = pixels(h / repeats.y)] {
                            renderer_.art().get(image, tw, th);
                        });
            }
    }
    if (o.ui && !o.ui->element.image.empty()) {
        // Copied, because the step runs after this walk has returned.
        const UiElement ui = o.ui->element;
        steps_.emplace_back([this, ui, scale] {
            ArtCache& art = renderer_.art();
            if (ui.slice > 0) {
                // Worked out inside the step, as it consults the art cache, which would be too
                // slow for the planning walk to wait on.
                const SDL_Point size = Renderer::slicedSize(art, ui, scale);
                art.get(ui.image, size.x, size.y);
                return;
            }
            const SDL_FRect rect{0, 0, ui.rect.w * scale, ui.rect.h * scale};
            const SDL_FRect full = Renderer::pictureRect(art, ui, rect);
            art.get(ui.image, pixels(full.w), pixels(full.h));
        });
    }
    for (const BehaviourDesc& b : o.behaviours)
        strings(b.fields, [&](const std::string& name) {
            // Fields carry no mark of what they name, so a string that is not a template is queued
            // as a sound, once for every time it occurs.
            if (const Template* t = content_.findTemplate(name)) {
                if (std::find(templatesSeen_.begin(), templatesSeen_.end(), name) !=
                    templatesSeen_.end())
                    return;
                // Marked before its root is walked: a template that names itself, or two that name
                // each other, would otherwise recurse without end.
                templatesSeen_.push_back(name);
                object(t->root, pixelsPerUnit, scale);
            } else if (audio_) {
                steps_.emplace_back([this, name] { audio_->prepareSound(name); });
            }
        });
    for (const ObjectDesc& child : o.children)
        object(child, pixelsPerUnit, scale);
}

// A plain sprite covers whole pixels from its rounded edges, so by where it stands it is
// the rounded-down or the rounded-up size each way: both are made ready.
void ScenePreparer::picture(const std::string& image, float w, float h) {
    // A picture of 31.4 by 20 gives widths 31 and 32 and the one height 20, so two steps. A width
    // of 0.4 gives only 1, and a width of 0 gives no step at all.
    const int w0 = static_cast<int>(std::floor(w)), w1 = static_cast<int>(std::ceil(w));
    const int h0 = static_cast<int>(std::floor(h)), h1 = static_cast<int>(std::ceil(h));
    for (int pw = std::max(w0, 1); pw <= w1; ++pw)
        for (int ph = std::max(h0, 1); ph <= h1; ++ph)
            steps_.emplace_back([this, image, pw, ph] { renderer_.art().get(image, pw, ph); });
}

} // namespace hp::sdl
