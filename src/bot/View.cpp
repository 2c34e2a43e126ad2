/*
 * Turns the running scene into what the bot sees at one moment. Eyes::look refills the caller's
 * view in place: it takes the tagged objects near the camera, charts those with a picture, then
 * walks the interface for button paths and a text digest and reads the labels. Old slots are
 * overwritten and counted, not cleared first, so the lists have their right sizes only once look
 * has trimmed them at its end.
 */
#include "bot/View.h"

#include "platform/engine/Engine.h"
#include "platform/objects/Components.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

namespace bot {

namespace {
constexpr float kAspect = 16.0f / 9.0f;

// The object's path from the scene root, written over `out` so that its buffer is kept.
void writePath(const hp::GameObject& o, std::string& out) {
    // The recursion reaches the root first, which clears the old text; each object then adds its
    // name after its parent's path.
    if (const hp::GameObject* p = o.parent()) {
        writePath(*p, out);
        out += '/';
    } else {
        out.clear();
    }
    out += o.name();
}

// `buttons` counts the slots filled so far; those left from an earlier look are written over. A
// dead or inactive object hides its whole subtree.
void visitInterface(const hp::GameObject& o, View& v, std::size_t& buttons) {
    if (!o.alive() || !o.activeInHierarchy()) return;
    if (const hp::UiElement* ui = o.ui()) {
        if (ui->kind == hp::UiKind::Button) {
            if (buttons == v.buttons.size()) v.buttons.emplace_back();
            writePath(o, v.buttons[buttons++]);
        }
        if (ui->visible && !ui->text.empty())
            v.words = v.words * 31 + std::hash<std::string>{}(ui->text);
    }
    for (hp::GameObject* c : o.children())
        visitInterface(*c, v, buttons);
}

void showText(const hp::Scene& scene, const char* path, std::string& out) {
    hp::GameObject* o = scene.findPath(path);
    if (o && o->alive() && o->activeInHierarchy() && o->ui())
        out = o->ui()->text;
    else
        out.clear();
}

// Asks the object's own behaviours first, then each ancestor's, all adding to the same course. A
// mover that has not started or is not enabled is passed over. The result tells that a mover was
// asked, not that it added anything.
template <class MoverOf>
bool chartWith(const hp::GameObject& object, game::Course& course, MoverOf moverOf) {
    bool moved = false;
    for (const hp::GameObject* o = &object; o; o = o->parent())
        for (auto& b : o->behaviours())
            if (const game::Mover* m = moverOf(*b); m && m->started() && m->isActiveAndEnabled()) {
                m->foresee(course);
                moved = true;
            }
    return moved;
}
} // namespace

bool View::shows(std::string_view path) const {
    return std::find(buttons.begin(), buttons.end(), path) != buttons.end();
}

std::string View::button(const std::string& name) const {
    // With the slash in front, "Play" finds "Canvas/Play" but not "Canvas/AutoPlay", nor a root
    // button whose whole path is "Play".
    const std::string tail = "/" + name;
    for (auto& b : buttons)
        if (b.size() > tail.size() && b.ends_with(tail)) return b;
    return "";
}

const Thing* View::player() const {
    for (auto& t : things)
        if (t.tag == "Player") return &t;
    return nullptr;
}

// Digits alone count, so a sign or a space gives -1. The cut to nine digits keeps stoi within a
// 32-bit int: "12345678901" reads as 123456789.
int number(const std::string& text) {
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return -1;
    return std::stoi(text.substr(0, 9));
}

bool chart(const hp::GameObject& object, game::Course& course) {
    return chartWith(object, course,
                     [](const hp::Behaviour& b) { return dynamic_cast<const game::Mover*>(&b); });
}

const game::Mover* Eyes::mover(const hp::Behaviour& b) {
    // A class is a mover or not for good; a pointer compare finds it, and a class seen
    // twice under two type records only costs an entry.
    const std::type_info* kind = &typeid(b);
    // An equal record means the same class, so the earlier dynamic_cast's answer still holds and a
    // static_cast can stand in for it.
    for (auto& [k, moves] : kinds_)
        if (k == kind) return moves ? static_cast<const game::Mover*>(&b) : nullptr;
    const game::Mover* m = dynamic_cast<const game::Mover*>(&b);
    kinds_.emplace_back(kind, m != nullptr);
    return m;
}

bool Eyes::chart(const hp::GameObject& object, game::Course& course) {
    return chartWith(object, course, [this](const hp::Behaviour& b) { return mover(b); });
}

View look(const hp::Engine& engine, double now) {
    View v;
    Eyes().look(engine, now, v);
    return v;
}

void Eyes::look(const hp::Engine& engine, double now, View& v) {
    v.time = now;
    v.scene = -1;
    v.health = 1;
    v.words = 0;
    v.bank = -1;
    v.count.clear();
    std::size_t things = 0, buttons = 0;
    // Every view of a memory grows to what the busiest look has held, and a little more.
    if (v.things.capacity() < most_) v.things.reserve(most_ + most_ / 2);
    if (const hp::Scene* scene = engine.scene()) {
        v.scene = scene->index();
        if (hp::GameObject* cam = scene->mainCamera(); cam && cam->camera()) {
            const hp::Vec3 c = cam->position();
            const float hh = cam->camera()->halfHeight, hw = hh * kAspect;
            for (auto& o : scene->objects()) {
                if (!o->alive() || !o->activeInHierarchy() || o->tag() == "Untagged") continue;
                const hp::Vec3 p = o->position();
                // A half height of 5 gives a half width of about 8.89, so positions up to 9.39
                // across and 5.5 up or down are kept.
                if (std::abs(p.x - c.x) > hw + 0.5f || std::abs(p.y - c.y) > hh + 0.5f) continue;
                if (things == v.things.size()) grow(v.things);
                Thing& t = v.things[things++];
                t.tag = o->tag();
                t.name = o->name();
                t.at = {p.x, p.y};
                t.box = {t.at, t.at};
                t.picture = o->sprite() != nullptr;
                // The slot may still hold another object's course, and chart adds to what it is
                // given.
                t.course = {};
                t.charted = false;
                // Pictures only: a coin's root moves its gold, and the gold is what is seen.
                if (t.picture) {
                    t.box = o->spriteBounds();
                    t.charted = chart(*o, t.course);
                }
            }
        }
        for (auto& o : scene->objects())
            if (!o->parent() && o->ui()) visitInterface(*o, v, buttons);
        if (hp::GameObject* bar = scene->findPath("Canvas/HUD/Health/Fill"); bar && bar->alive())
            v.health = bar->ui()->fillAmount;
        showText(*scene, "Play/ItemLabel/Count", v.count);
        if (v.count.empty()) showText(*scene, "Play/LevelCoins/Count", v.count);
        showText(*scene, "Canvas/HUD/Bank/Amount", text_);
        v.bank = number(text_);
    }
    most_ = std::max(most_, things);
    // Surplus things go to the spares instead of being destroyed, so that grow can hand their
    // buffers to a later, busier look.
    while (v.things.size() > things) {
        spare_.push_back(std::move(v.things.back()));
        v.things.pop_back();
    }
    v.buttons.resize(buttons);
}

void Eyes::grow(std::vector<Thing>& things) {
    if (spare_.empty()) {
        // Room for a long name, as a template's name with a number after it.
        things.emplace_back().name.reserve(31);
        return;
    }
    things.push_back(std::move(spare_.back()));
    spare_.pop_back();
}

} // namespace bot
