#include "platform/sdl/TextFit.h"

#include "platform/content/Builder.h"
#include "platform/content/Content.h"
#include "platform/content/Translations.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/sdl/KeyCap.h"
#include "platform/sdl/Text.h"
#include "platform/world/Input.h"

#include <algorithm>
#include <cmath>

namespace hp::sdl {

namespace {

// A pixel of slack: rects are laid out in whole pixels, glyph edges are not.
constexpr int kSlack = 1;

int whole(float v) {
    return static_cast<int>(std::lround(v));
}

bool overlap(const Rect& a, const Rect& b, float slack = kSlack) {
    return a.x + slack < b.x + b.w && b.x + slack < a.x + a.w && a.y + slack < b.y + b.h &&
           b.y + slack < a.y + a.h;
}

// A picture keeps its shape inside its rect, and most have a clear margin: words may
// touch its rect by this much.
constexpr float kPictureMargin = 4;

bool inside(const Rect& inner, const Rect& outer) {
    return inner.x + kSlack >= outer.x && inner.y + kSlack >= outer.y &&
           inner.x + inner.w <= outer.x + outer.w + kSlack &&
           inner.y + inner.h <= outer.y + outer.h + kSlack;
}

std::string number(float v) {
    return std::to_string(whole(v));
}

Rect textBox(const UiElement& ui, const Rect& r, const TextLayout& t) {
    return placeText(ui.align, r, static_cast<float>(t.width), static_cast<float>(t.height));
}

class SceneCheck {
  public:
    SceneCheck(const Scene& scene, const std::string& file, Fonts& fonts,
               const LabelLanguage& language, std::vector<std::string>& out, const Rect& screen)
        : scene_(scene), file_(file), fonts_(fonts), language_(language), out_(out),
          screen_(screen) {}

    void run() {
        for (const auto& o : scene_.objects()) {
            const UiElement* ui = o->ui();
            if (!ui || ui->kind == UiKind::Canvas) continue;
            if (!ui->text.empty()) checkText(*o);
            if (ui->kind == UiKind::Button && !ui->keys.empty()) checkCap(*o);
        }
    }

  private:
    // The words as a player of the language reads them.
    const std::string& words(const GameObject& o) const {
        const UiElement& ui = *o.ui();
        return language_.words ? language_.words->translate(ui.text, ui.context) : ui.text;
    }

    // Where a problem is: the file, the object and, for a translation, its language.
    std::string where(const GameObject& o) const {
        return file_ + ": " + o.path() + (language_.code.empty() ? "" : " [" + language_.code + "]");
    }

    TextLayout layout(const GameObject& o) {
        const UiElement& ui = *o.ui();
        const std::string& text = words(o);
        // A translation is drawn in its language's fonts; what stays as written, in the game's.
        const bool translated = &text != &ui.text;
        Fonts& fonts = translated && language_.fonts ? *language_.fonts : fonts_;
        return layoutText(fonts, whole(ui.fontSize), text, whole(ui.rect.w));
    }

    // The drawn box of an element's words, or nothing.
    bool wordsOf(const GameObject& o, Rect& box) {
        const UiElement& ui = *o.ui();
        if (ui.text.empty() || !ui.visible || whole(ui.rect.w) <= 0) return false;
        box = textBox(ui, uiRect(o), layout(o));
        return true;
    }

    // What a neighbour takes of its parent's room: its words for a label, its rect for
    // anything that draws (a button, a picture, a filled panel), nothing for a bare group
    // or a cover the size of the screen (a dialog's dimming, a backdrop).
    bool footprint(const GameObject& o, Rect& box) {
        const UiElement& ui = *o.ui();
        if (ui.kind == UiKind::Canvas || !o.activeSelf()) return false;
        // Words that overflow their own rect are reported on themselves, not here.
        if (ui.kind == UiKind::Text) {
            if (!wordsOf(o, box)) return false;
            const Rect own = uiRect(o);
            const float top = std::max(box.y, own.y),
                        bottom = std::min(box.y + box.h, own.y + own.h);
            box.y = top;
            box.h = std::max(0.0f, bottom - top);
            return box.h > 0;
        }
        if (ui.image.empty() && ui.color.a <= 0 && ui.kind != UiKind::Button) return false;
        box = uiRect(o);
        return !box.coversMostOf(screen_.w, screen_.h);
    }

    void report(const GameObject& o, const std::string& problem) {
        const UiElement& ui = *o.ui();
        out_.push_back(where(o) + ": the text \"" + words(o) + "\" " + problem +
                       " at size " + std::to_string(static_cast<int>(ui.fontSize)) +
                       ", its rect is " + number(ui.rect.w) + "x" + number(ui.rect.h));
    }

    void checkText(const GameObject& o) {
        const UiElement& ui = *o.ui();
        const int w = whole(ui.rect.w), h = whole(ui.rect.h);
        if (w <= 0 || h <= 0) return;
        const TextLayout t = layout(o);
        const std::string lines = std::to_string(t.count) +
                                  (t.count == 1 ? " line, " : " lines, ") +
                                  std::to_string(t.height) + " px";
        if (t.width > w + kSlack) return report(o, "is " + std::to_string(t.width) + " px wide");
        if (t.height > h + kSlack) return report(o, "needs " + lines);

        // The room its panel leaves it: the panel's own height, less what the neighbours
        // above and below it take where they share its columns.
        const Rect box = textBox(ui, uiRect(o), t);
        const GameObject* parent = o.parent();
        if (!parent || !parent->ui()) return;
        const bool card = parent->ui()->kind != UiKind::Canvas &&
                          (!parent->ui()->image.empty() || parent->ui()->color.a > 0);
        const Rect panel = card ? uiRect(*parent) : screen_;
        float top = panel.y, bottom = panel.y + panel.h;
        const GameObject* above = nullptr;
        const GameObject* below = nullptr;
        const GameObject* over = nullptr;
        const float middle = box.y + box.h / 2;
        bool passedSelf = false; // children draw in order: those before it are under it
        for (const GameObject* n : parent->children()) {
            Rect r;
            if (n == &o) passedSelf = true;
            if (n == &o || !n->ui() || !footprint(*n, r)) continue;
            // Two elements on one rect take turns (a lock over its level's tile).
            const Rect& mine = ui.rect;
            const Rect& theirs = n->ui()->rect;
            if (mine.x == theirs.x && mine.y == theirs.y && mine.w == theirs.w &&
                mine.h == theirs.h)
                continue;
            const float slack = n->ui()->kind == UiKind::Image ? kPictureMargin : kSlack;
            r = {r.x + slack - kSlack, r.y + slack - kSlack, r.w - 2 * (slack - kSlack),
                 r.h - 2 * (slack - kSlack)};
            // A backdrop behind the words, drawn before them, is what they sit on.
            if (!passedSelf && inside(box, r)) continue;
            if (!(r.x + kSlack < box.x + box.w && box.x + kSlack < r.x + r.w)) continue;
            if (r.y + r.h / 2 <= middle && r.y + r.h > top) {
                top = std::min(r.y + r.h, middle);
                above = n;
            } else if (r.y + r.h / 2 > middle && r.y < bottom) {
                bottom = std::max(r.y, middle);
                below = n;
            }
            if (overlap(box, r) && !over) over = n;
        }
        const float room = bottom - top;
        auto between = [&] {
            return std::string(" between ") + (above ? above->name() : "its panel's top") +
                   " and " + (below ? below->name() : "its panel's bottom");
        };
        if (static_cast<float>(t.height) > room + kSlack)
            return report(o, "needs " + lines + ", and its panel leaves it " + number(room) +
                                 " px" + between());
        if (over) return report(o, "runs under " + over->name() + " (" + lines + ")" + between());
        if (card && !inside(box, panel))
            report(o, "runs out of its panel " + parent->name() + " (" + lines + ")");
    }

    // A key cap lies over the top-left corner of its button: no words may be under it.
    void checkCap(const GameObject& button) {
        const std::string cap = keyCap(button.ui()->keys, Input::Device::Keys);
        const Rect& own = button.ui()->rect;
        if (cap.empty() || own.coversMostOf(screen_.w, screen_.h)) return;
        const TextLayout word = layoutText(fonts_, whole(kKeyCapFont), cap, 0);
        const Rect at =
            keyCapRect(uiRect(button), keyCapWidth(static_cast<float>(word.width)), screen_);
        // The words of the dialog it sits in: its own panel's labels and buttons.
        const GameObject* group = button.parent();
        while (group && group->parent() && group->parent()->ui() &&
               group->parent()->ui()->kind != UiKind::Canvas)
            group = group->parent();
        if (!group) return;
        checkCapAgainst(button, cap, at, *group);
    }

    void checkCapAgainst(const GameObject& button, const std::string& cap, const Rect& at,
                         const GameObject& o) {
        if (!o.activeSelf() && &o != &button) return;
        Rect box;
        if (o.ui() && o.ui()->kind != UiKind::Canvas && wordsOf(o, box) && overlap(at, box)) {
            out_.push_back(where(button) + ": its key cap \"" + cap + "\" covers the text \"" +
                           words(o) + "\" of " + o.path());
            return;
        }
        for (const GameObject* c : o.children())
            checkCapAgainst(button, cap, at, *c);
    }

    const Scene& scene_;
    const std::string& file_;
    Fonts& fonts_;
    const LabelLanguage& language_;
    std::vector<std::string>& out_;
    Rect screen_;
};

} // namespace

Rect placeText(TextAlign align, const Rect& rect, float w, float h) {
    float x = rect.x + (rect.w - w) / 2;
    if (align == TextAlign::Left)
        x = rect.x;
    else if (align == TextAlign::Right)
        x = rect.x + rect.w - w;
    return {x, rect.y + (rect.h - h) / 2, w, h};
}

std::vector<std::string> textThatDoesNotFit(Engine& engine, Fonts& fonts,
                                            const LabelLanguage& language) {
    std::vector<std::string> out;
    const Content& content = engine.content();
    const Rect screen{0, 0, static_cast<float>(content.settings().referenceWidth),
                      static_cast<float>(content.settings().referenceHeight)};
    // A template laid into scenes is measured there, merged; a spawned one on its own.
    std::vector<const Template*> spawned;
    for (int i = 0; i < content.sceneCount(); ++i) {
        Scene scratch(engine, i, content.scene(i)->name);
        Builder::buildScene(scratch, *content.scene(i), nullptr, &spawned);
        SceneCheck(scratch, content.scene(i)->file, fonts, language, out, screen).run();
        scratch.close();
    }
    for (std::size_t i = 0; i < spawned.size(); ++i) {
        const Template& tmpl = *spawned[i];
        Scene scratch(engine, -1, "templates");
        Builder::buildTemplate(scratch, tmpl, nullptr, &spawned);
        SceneCheck(scratch, "templates/" + tmpl.name + ".json", fonts, language, out, screen).run();
        scratch.close();
    }
    return out;
}

} // namespace hp::sdl
