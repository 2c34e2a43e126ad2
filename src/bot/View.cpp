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

void visitInterface(const hp::GameObject& o, View& v) {
    if (!o.alive() || !o.activeInHierarchy()) return;
    if (const hp::UiElement* ui = o.ui()) {
        if (ui->kind == hp::UiKind::Button) v.buttons.push_back(o.path());
        if (ui->visible && !ui->text.empty())
            v.words = v.words * 31 + std::hash<std::string>{}(ui->text);
    }
    for (hp::GameObject* c : o.children())
        visitInterface(*c, v);
}

std::string shownText(const hp::Scene& scene, const char* path) {
    hp::GameObject* o = scene.findPath(path);
    return o && o->alive() && o->activeInHierarchy() && o->ui() ? o->ui()->text : "";
}
} // namespace

bool View::shows(const std::string& path) const {
    return std::find(buttons.begin(), buttons.end(), path) != buttons.end();
}

std::string View::button(const std::string& name) const {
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

int number(const std::string& text) {
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return -1;
    return std::stoi(text.substr(0, 9));
}

bool chart(const hp::GameObject& object, game::Course& course) {
    bool moved = false;
    for (const hp::GameObject* o = &object; o; o = o->parent())
        for (auto& b : o->behaviours())
            if (auto* mover = dynamic_cast<const game::Mover*>(b.get());
                mover && mover->started() && mover->isActiveAndEnabled()) {
                mover->foresee(course);
                moved = true;
            }
    return moved;
}

View look(const hp::Engine& engine, double now) {
    View v;
    v.time = now;
    const hp::Scene* scene = engine.scene();
    if (!scene) return v;
    v.scene = scene->index();
    if (hp::GameObject* cam = scene->mainCamera(); cam && cam->camera()) {
        const hp::Vec3 c = cam->position();
        const float hh = cam->camera()->halfHeight, hw = hh * kAspect;
        for (auto& o : scene->objects()) {
            if (!o->alive() || !o->activeInHierarchy() || o->tag() == "Untagged") continue;
            const hp::Vec3 p = o->position();
            if (std::abs(p.x - c.x) > hw + 0.5f || std::abs(p.y - c.y) > hh + 0.5f) continue;
            Thing t;
            t.tag = o->tag();
            t.name = o->name();
            t.at = {p.x, p.y};
            t.box = {t.at, t.at};
            t.picture = o->sprite() != nullptr;
            // Pictures only: a coin's root moves its gold, and the gold is what is seen.
            if (t.picture) {
                t.box = o->spriteBounds();
                t.charted = chart(*o, t.course);
            }
            v.things.push_back(std::move(t));
        }
    }
    for (auto& o : scene->objects())
        if (!o->parent() && o->ui()) visitInterface(*o, v);
    if (hp::GameObject* bar = scene->findPath("Canvas/HUD/Health/Fill"); bar && bar->alive())
        v.health = bar->ui()->fillAmount;
    v.count = shownText(*scene, "Play/ItemLabel/Count");
    if (v.count.empty()) v.count = shownText(*scene, "Play/LevelCoins/Count");
    v.bank = number(shownText(*scene, "Canvas/HUD/Bank/Amount"));
    return v;
}

} // namespace bot
