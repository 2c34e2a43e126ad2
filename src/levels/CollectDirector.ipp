#pragma once

// The collect-and-portal director's work. Included only where the levels' tables are
// defined, which also instantiates it for each level.

#include "levels/CollectDirector.h"
#include "shell/Vocabulary.h"

#include "platform/engine/Engine.h"
#include "platform/base/Random.h"
#include "platform/base/SavedInts.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>

namespace game::levels {

namespace detail {

inline std::string wholeNumber(int n) {
    return std::to_string(n);
}
// The float counters only ever hold whole numbers: no decimal point on the label.
inline std::string wholeNumber(float n) {
    return std::to_string(std::llround(n));
}

inline bool reachedTarget(int count) {
    return count > kItemsToOpenPortal - 1;
}
inline bool reachedTarget(float count) {
    return count >= static_cast<float>(kItemsToOpenPortal);
}

} // namespace detail

template <class L> void CollectDirector<L>::start() {
    constexpr auto& spec = Level<L>::spec;
    if (spec.clearCounterAtStart) *spec.counter = 0;
    // "Level" only ever rises: the furthest level whose collecting director has started.
    if (saved().get(key::Level) <= spec.number - 1) saved().set(key::Level, spec.number);
    setTimeScale(0);
}

template <class L> void CollectDirector<L>::StartGame() {
    setTimeScale(1);
    for (const SpawnRow<L>& row : Level<L>::schedule)
        if (row.firstDelay >= 0) invokeRepeating(row.method, row.firstDelay, row.interval);
}

template <class L> void CollectDirector<L>::update() {
    constexpr auto& spec = Level<L>::spec;
    if (auto* label = (self().*spec.coinText.member).get()) label->text.clear();
    // The label reads "N of 16": items picked up once the way is open count on, but the
    // label stops at the target rather than claim 17 of 16.
    using Count = std::remove_cvref_t<decltype(*spec.counter)>;
    if (auto* label = (self().*spec.itemText.member).get())
        label->text =
            detail::wholeNumber(std::min(*spec.counter, static_cast<Count>(kItemsToOpenPortal)));

    if (detail::reachedTarget(*spec.counter)) canEndLevel = true;
    if (canEndLevel && once) {
        const hp::TemplateRef& portal = self().*spec.portal.member;
        hp::GameObject* at = (self().*spec.portalPoint.member).get();
        if (portal && at) {
            spawn(portal, at->position());
            once = false;
        }
    }
}

template <class L> hp::GameObject* CollectDirector<L>::randomPoint() {
    constexpr auto& spec = Level<L>::spec;
    const std::vector<hp::ObjectRef>& points = self().*spec.points.member;
    const auto i = static_cast<std::size_t>(random().range(0, spec.randomPoints));
    return i < points.size() ? points[i].get() : nullptr;
}

template <class L> void CollectDirector<L>::spawnFrom(const SpawnRow<L>& row) {
    const hp::TemplateRef* prefab = nullptr;
    if (row.pick.list.member) {
        int& chosen = self().*row.pick.chosen.member;
        chosen = random().range(0, row.pick.entries);
        const auto& list = self().*row.pick.list.member;
        if (chosen >= 0 && static_cast<std::size_t>(chosen) < list.size()) prefab = &list[chosen];
    } else {
        prefab = &(self().*row.prefab.member);
    }

    hp::GameObject* at = nullptr;
    switch (row.where) {
    case Where::RandomPoint:
        at = randomPoint();
        break;
    case Where::FirstPoint: {
        const auto& points = self().*Level<L>::spec.points.member;
        at = points.empty() ? nullptr : points.front().get();
        break;
    }
    case Where::Point:
        at = (self().*row.point.member).get();
        break;
    }
    // A missing reference leaves the spawn undone; --check reports it at load.
    if (prefab && *prefab && at) spawn(*prefab, at->position(), row.rotation);
}

namespace detail {

// Load-time check: every field the schedule, the portal and the labels use is filled.
template <class L> class DirectorCheck {
  public:
    DirectorCheck(const L& director, hp::FieldContext& ctx) : d_(director), ctx_(ctx) {}

    void templateSet(const Named<L, hp::TemplateRef>& f, std::string_view use) {
        if (!(d_.*f.member)) report(f.name, "no template set; " + std::string(use) + " needs one");
    }
    void pointSet(const Named<L, hp::ObjectRef>& f, std::string_view use) {
        if (!(d_.*f.member)) report(f.name, "no point set; " + std::string(use) + " needs one");
    }
    void labelSet(const Named<L, hp::ComponentRef<hp::UiElement>>& f) {
        if (!(d_.*f.member).object())
            report(f.name, "no text label set; the director writes it every frame");
    }
    template <class Ref>
    void entriesSet(const Named<L, std::vector<Ref>>& f, int needed, std::string_view use) {
        const auto& list = d_.*f.member;
        if (list.size() < static_cast<std::size_t>(needed)) {
            report(f.name, "needs at least " + std::to_string(needed) + " entries for " +
                               std::string(use) + ", has " + std::to_string(list.size()));
            return;
        }
        for (int i = 0; i < needed; ++i)
            if (!list[static_cast<std::size_t>(i)])
                report(f.name, "entry " + std::to_string(i) + " is empty; " + std::string(use) +
                                   " uses it");
    }

  private:
    // Each field once, however many rows use it.
    void report(std::string_view field, const std::string& message) {
        for (auto seen : reported_)
            if (seen == field) return;
        reported_.push_back(field);
        ctx_.error(std::string(field) + ": " + message);
    }

    const L& d_;
    hp::FieldContext& ctx_;
    std::vector<std::string_view> reported_;
};

// Field names registered once, in table order, however many rows share them.
template <class L> class FieldList {
  public:
    explicit FieldList(hp::ClassBuilder<L>& c) : c_(c) {}
    template <class M> void add(const Named<L, M>& f) {
        if (!f.member) return;
        for (auto seen : names_)
            if (seen == f.name) return;
        names_.push_back(f.name);
        c_.field(std::string(f.name), f.member);
    }

  private:
    hp::ClassBuilder<L>& c_;
    std::vector<std::string_view> names_;
};

} // namespace detail

template <class L> void CollectDirector<L>::describeDirector(hp::ClassBuilder<L>& c) {
    constexpr auto& spec = Level<L>::spec;
    constexpr auto& schedule = Level<L>::schedule;

    detail::FieldList<L> fields(c);
    fields.add(spec.points);
    fields.add(spec.portal);
    fields.add(spec.portalPoint);
    fields.add(spec.coinText);
    fields.add(spec.itemText);
    for (const SpawnRow<L>& row : schedule) {
        fields.add(row.prefab);
        fields.add(row.point);
        fields.add(row.pick.list);
        fields.add(row.pick.chosen);
    }
    c.template field<bool>(std::string(spec.canEndLevelName), &CollectDirector::canEndLevel);

    c.method("StartGame", &CollectDirector::StartGame);
    for (const SpawnRow<L>& row : schedule)
        c.method(std::string(row.method), [&row](L& d) { d.spawnFrom(row); });

    c.validate([](const L& d, hp::FieldContext& ctx) {
        constexpr auto& level = Level<L>::spec;
        detail::DirectorCheck<L> check(d, ctx);
        check.templateSet(level.portal, "the portal");
        check.pointSet(level.portalPoint, "the portal");
        check.labelSet(level.coinText);
        check.labelSet(level.itemText);
        for (const SpawnRow<L>& row : Level<L>::schedule) {
            const std::string use = "'" + std::string(row.method) + "'";
            if (row.pick.list.member)
                check.entriesSet(row.pick.list, row.pick.entries, use);
            else
                check.templateSet(row.prefab, use);
            switch (row.where) {
            case Where::RandomPoint:
                check.entriesSet(level.points, level.randomPoints, use);
                break;
            case Where::FirstPoint:
                check.entriesSet(level.points, 1, use);
                break;
            case Where::Point:
                check.pointSet(row.point, use);
                break;
            }
        }
    });
    c.classState([] { *Level<L>::spec.counter = 0; });
}

} // namespace game::levels
