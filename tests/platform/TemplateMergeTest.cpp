// A template instance's keys laid over the template's tree: components merge field by
// field, colliders replace, children merge by name, and "override" reaches a descendant.
#include "Probe.h"
#include "TestWorld.h"

#include "platform/content/Content.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Parses objects as the loader does, over templates the test gives.
struct Schema {
    // Templates and instances are parsed against this one registry, so both know the same
    // behaviour types.
    hp::Registry registry;
    std::map<std::string, hp::Template, std::less<>> templates;
    // Problems from every parse gather here and are not cleared, so an empty d after the last
    // parse vouches for the templates as well.
    hp::Diagnostics d;

    Schema() { probe::registerProbe(registry); }

    // Text that parseJson rejects ends as nullopt before any object is read; otherwise the result
    // is parseObject's own. The file name is what problems quote, which is why many expected texts
    // start with scenes/one.json.
    std::optional<hp::ObjectDesc> parse(const std::string& json,
                                        const std::string& file = "scenes/one.json") {
        auto j = hp::Content::parseJson(json, file, d);
        if (!j) return std::nullopt;
        static const hp::Content noFiles;
        // Null stands for an unknown template. The pointer leads into the map, whose nodes stay
        // put when later templates are added, and std::less<> lets a string_view search without
        // making a std::string.
        const hp::Content::TemplateLookup lookup = [this](std::string_view n) {
            auto it = templates.find(n);
            return it == templates.end() ? nullptr : &it->second;
        };
        return hp::Content::parseObject(*j, registry, noFiles, lookup, file, "", d);
    }
    // Templates go through the same parse as instances, so one may itself start from another,
    // provided that one was added before: Card must precede Panel.
    void add(const std::string& name, const std::string& json) {
        const std::string file = "templates/" + name + ".json";
        auto root = parse(json, file);
        // A failed ASSERT leaves add but not the test that called it, and the name then stays
        // unregistered. Because d has to be empty, add cannot follow a parse that reported a
        // problem on the same Schema.
        ASSERT_TRUE(root && d.empty()) << problems();
        templates[name] = hp::Template{name, file, std::move(*root)};
    }
    std::string problems() const {
        std::ostringstream s;
        d.print(s);
        return s.str();
    }
};

// Looks at direct children and returns a reference into o, so o must outlive it. A missing name is
// recorded as a failure with both names and then thrown, since there is no object to return and
// the callers go on to use one.
const hp::ObjectDesc& child(const hp::ObjectDesc& o, const std::string& name) {
    for (auto& c : o.children)
        if (c.name == name) return c;
    ADD_FAILURE() << o.name << " has no child " << name;
    throw std::runtime_error("no child " + name);
}

// A card as the levels' start panels have it: a title label and a start button.
const char* kCard = R"({"name": "Card", "ui": {"type": "image", "rect": [340, 90, 600, 540]},
  "children": [
    {"name": "Title", "ui": {"type": "text", "rect": [40, 40, 520, 60], "text": "Level 1",
                             "fontSize": 52, "textColor": "#336699", "align": "left"}},
    {"name": "Start", "ui": {"type": "button", "rect": [150, 388, 300, 100], "text": "Go",
                             "keys": ["Space"],
                             "onClick": [{"target": "Card", "call": "Probe.Call", "arg": 1}],
                             "onPress": [{"target": "Card", "call": "Probe.Tick"}]}}],
  "behaviours": [{"type": "Probe", "label": "card", "consume": true}]})";

// The fault this fixes: a collider on an instance was added to the template's.
TEST(TemplateMerge, AColliderOnAnInstanceReplacesTheTemplates) {
    // Goes through a started world rather than Schema, so what is counted is the colliders the
    // living objects have, not those in a parsed description.
    testing_support::TestWorld w(probe::registerProbe);
    w.addTemplate("Box", R"({"name": "Box", "body": {"type": "static"}, "collider": {}})");
    // The template brings one collider. Adding instead of replacing would give One two and Two
    // three. Both spellings, "collider" and "colliders", replace; Plain gives neither and keeps
    // what the template has.
    w.addScene(R"([{"template": "Box", "name": "One", "collider": {"size": [2, 2]}},
                   {"template": "Box", "name": "Two",
                    "colliders": [{"size": [3, 1]}, {"size": [1, 3], "trigger": true}]},
                   {"template": "Box", "name": "Plain"}])");
    w.start();
    const auto& one = w.object("One").colliders();
    // ASSERT rather than EXPECT, as the next line indexes the list.
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]->size.x, 2);
    const auto& two = w.object("Two").colliders();
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0]->size.x, 3);
    EXPECT_TRUE(two[1]->trigger);
    EXPECT_EQ(w.object("Plain").colliders().size(), 1u) << "the template's own stays";
}

TEST(TemplateMerge, EveryComponentKeepsTheTemplatesFieldsTheInstanceLeavesOut) {
    Schema s;
    s.add("Thing", R"({"name": "Thing", "tag": "Enemy",
      "sprite": {"image": "bee", "size": [2, 1], "order": 3},
      "animator": {"states": [{"image": "bee_fly", "when": {"Flying": true}}]},
      "body": {"type": "kinematic", "mass": 4, "gravityScale": 0},
      "audio": {"volume": 0.5},
      "camera": {"halfHeight": 7, "background": "#112233"},
      "particles": {"count": 30, "speed": 5},
      "ui": {"type": "text", "rect": [10, 20, 300, 40], "text": "old", "fontSize": 52,
             "textColor": "#336699", "align": "left", "keys": ["A"]}})");
    // Each component is given with one field or none. A merge that started a component afresh
    // would lose the rest: the sprite's image and order beside flipX, or the rect, font size and
    // keys beside the new text.
    auto o = s.parse(R"({"template": "Thing", "name": "Mine",
      "sprite": {"flipX": true}, "animator": {}, "body": {"mass": 9}, "audio": {},
      "camera": {"halfHeight": 3}, "particles": {"count": 4}, "ui": {"text": "new"}})");
    ASSERT_TRUE(o && s.d.empty()) << s.problems();
    EXPECT_EQ(o->tag, "Enemy");
    EXPECT_EQ(o->sprite->image, "bee");
    EXPECT_EQ(o->sprite->order, 3);
    EXPECT_TRUE(o->sprite->flipX);
    ASSERT_EQ(o->animator->size(), 1u) << "an empty animator keeps the template's states";
    EXPECT_EQ(o->body->type, hp::BodyType::Kinematic);
    EXPECT_EQ(o->body->gravityScale, 0);
    EXPECT_EQ(o->body->mass, 9);
    // The empty "audio" left the volume alone. 0.5 is exact in binary, so an exact comparison of
    // floats holds here.
    EXPECT_EQ(*o->audio, 0.5f);
    // The last pair of #112233 is blue: 0x33 is 51, and 51 / 255 is 0.2, kept from the template
    // although halfHeight beside it changed.
    EXPECT_EQ(o->camera->background.b, 0x33 / 255.0f);
    EXPECT_EQ(o->camera->halfHeight, 3);
    EXPECT_EQ(o->particles->speed, 5);
    EXPECT_EQ(o->particles->count, 4);
    const hp::UiElement& ui = o->ui->element;
    EXPECT_EQ(ui.text, "new");
    EXPECT_EQ(ui.kind, hp::UiKind::Text);
    EXPECT_EQ(ui.fontSize, 52);
    EXPECT_EQ(ui.align, hp::TextAlign::Left);
    // Blue of #336699: 0x99 is 153, and 153 / 255 is 0.6.
    EXPECT_EQ(ui.textColor.b, 0x99 / 255.0f);
    EXPECT_EQ(ui.rect.w, 300);
    EXPECT_EQ(ui.keys, std::vector<std::string>{"A"});
}

// A list is one value: given, it replaces the template's; a plain object's lists are as
// they were.
TEST(TemplateMerge, ListsGivenReplaceTheTemplatesAndAudioFalseRemovesIt) {
    Schema s;
    s.add("Card", kCard);
    s.add("Loud", R"({"name": "Loud", "audio": true,
                      "animator": {"states": [{"image": "a"}, {"image": "b"}]}})");
    auto card = s.parse(R"({"template": "Card", "ui": {"keys": ["Return", "PadA"],
                            "onClick": [{"target": "Card", "call": "Probe.Message"}]}})");
    // The instance's one state must stand alone: appending would give three states, and merging by
    // position would give two, c and b.
    auto quiet = s.parse(R"({"template": "Loud", "audio": false,
                             "animator": {"states": [{"image": "c"}]}})");
    ASSERT_TRUE(card && quiet && s.d.empty()) << s.problems();
    EXPECT_EQ(card->ui->element.keys, (std::vector<std::string>{"Return", "PadA"}));
    ASSERT_EQ(card->ui->onClick.size(), 1u);
    // "Probe.Message" is kept split at the dot, so method holds the part after it.
    EXPECT_EQ(card->ui->onClick[0].method, "Message");
    // Checks that audio is absent, not that its volume is 0: false takes the component away,
    // whereas the empty object in the test above keeps it.
    EXPECT_FALSE(quiet->audio);
    ASSERT_EQ(quiet->animator->size(), 1u);
    EXPECT_EQ((*quiet->animator)[0].image, "c");
}

TEST(TemplateMerge, BehavioursOfATypeTheTemplateHasMergeAndOthersAreAdded) {
    Schema s;
    s.add("Card", kCard);
    // The template has one Probe. The first entry is laid over it, changing label from "card" to
    // "mine"; the second finds no unmatched Probe left and becomes a behaviour of its own.
    auto o = s.parse(R"({"template": "Card", "behaviours": [
        {"type": "Probe", "label": "mine"}, {"type": "Probe", "label": "second"}]})");
    ASSERT_TRUE(o && s.d.empty()) << s.problems();
    ASSERT_EQ(o->behaviours.size(), 2u);
    EXPECT_EQ(o->behaviours[0].fields["label"], "mine");
    EXPECT_EQ(o->behaviours[0].fields["consume"], true) << "the template's field stays";
    EXPECT_EQ(o->behaviours[1].fields["label"], "second")
        << "each of the template's is matched once";
    // The added behaviour starts without the template's fields; finding consume here would mean
    // the same Probe had been used twice.
    EXPECT_FALSE(o->behaviours[1].fields.contains("consume"));
}

// What the level labels do: a child of a new name is added after the template's; one
// of a name the template has is laid over that one.
TEST(TemplateMerge, ChildrenMergeByNameAndNewNamesAreAdded) {
    Schema s;
    s.add("Card", kCard);
    // Icon is given first but lands last: the card's Title and Start hold places 0 and 1, so a new
    // name goes to 2. Title can leave out its ui type and rect, since those come from the
    // template's child.
    auto o = s.parse(R"({"template": "Card", "children": [
        {"name": "Icon", "ui": {"type": "image", "rect": [12, 6, 52, 52]}},
        {"name": "Title", "ui": {"text": "Level 5"}}]})");
    ASSERT_TRUE(o && s.d.empty()) << s.problems();
    ASSERT_EQ(o->children.size(), 3u);
    EXPECT_EQ(o->children[0].name, "Title") << "the template's order stays";
    EXPECT_EQ(o->children[2].name, "Icon");
    EXPECT_EQ(o->children[0].ui->element.text, "Level 5");
    EXPECT_EQ(o->children[0].ui->element.fontSize, 52);
}

// Drawing order is list order: an added child may name the template's child it draws
// before (a level's own prompt under the focus ring).
TEST(TemplateMerge, AnAddedChildCanGoBeforeOneOfTheTemplates) {
    Schema s;
    s.add("Card", kCard);
    // Title, Start becomes Title, Prompt, Start, Last: Prompt goes in ahead of the child it names,
    // and Last, naming none, goes to the end.
    auto o = s.parse(R"({"template": "Card", "children": [
        {"name": "Prompt", "before": "Start"}, {"name": "Last"}]})");
    ASSERT_TRUE(o && s.d.empty()) << s.problems();
    ASSERT_EQ(o->children.size(), 4u);
    EXPECT_EQ(o->children[0].name, "Title");
    EXPECT_EQ(o->children[1].name, "Prompt");
    EXPECT_EQ(o->children[2].name, "Start");
    EXPECT_EQ(o->children[3].name, "Last");

    // "before" is for a child whose name is new to the template. Refused are a neighbour that does
    // not exist, an object that is nobody's added child, a child merged by name, and a value that
    // is not a string.
    const struct {
        const char* json;
        const char* problem;
    } bad[] = {
        {R"({"template": "Card", "children": [{"name": "P", "before": "Nobody"}]})",
         "scenes/one.json: Card/P: before: no child 'Nobody' of Card to go before"},
        {R"({"name": "Alone", "before": "Title"})",
         "Alone: before: only a child added to a template's children says where it goes"},
        {R"({"template": "Card", "children": [{"name": "Title", "before": "Start"}]})",
         "Card/Title: unknown key 'before'"}, // it keeps the template's place
        {R"({"template": "Card", "children": [{"name": "P", "before": 3}]})",
         "Card/P: before: expected the name of a child"},
    };
    for (const auto& b : bad) {
        // A fresh Schema for each case, because add demands an empty d and a problem left from an
        // earlier case could satisfy contains.
        Schema t;
        t.add("Card", kCard);
        t.parse(b.json);
        EXPECT_TRUE(t.d.contains(b.problem)) << b.json << "\n" << t.problems();
    }
}

TEST(TemplateMerge, OverrideLaysKeysOverADescendantByPath) {
    Schema s;
    s.add("Card", kCard);
    // Card is itself an instance inside Panel, so the paths below reach through two templates:
    // Panel's child, then Card's.
    s.add("Panel", R"({"name": "Panel", "children": [{"template": "Card"}]})");
    // Paths start below the instance, so its own name, here changed to Start, is no part of them.
    // "set" reaches a behaviour by its type, and an empty one is accepted without a problem.
    auto o = s.parse(R"({"template": "Panel", "name": "Start", "override": {
        "Card/Title": {"ui": {"text": "Level 5"}, "position": [1, 2]},
        "Card/Start": {"ui": {"onClick": [{"target": "Card", "call": "Probe.Call", "arg": 10}]},
                       "set": {}},
        "Card": {"set": {"Probe": {"label": "five"}}}}})");
    ASSERT_TRUE(o && s.d.empty()) << s.problems();
    EXPECT_EQ(o->name, "Start");
    const hp::ObjectDesc& card = child(*o, "Card");
    EXPECT_EQ(card.behaviours[0].fields["label"], "five");
    const hp::UiElement& title = child(card, "Title").ui->element;
    EXPECT_EQ(title.text, "Level 5");
    EXPECT_EQ(title.fontSize, 52);
    EXPECT_EQ(title.rect.x, 40);
    EXPECT_EQ(child(card, "Title").position.y, 2);
    const hp::UiDesc& start = *child(card, "Start").ui;
    // onClick is a list and is replaced whole: one call with arg 10, not the template's call with
    // arg 1 followed by it.
    ASSERT_EQ(start.onClick.size(), 1u);
    EXPECT_EQ(start.onClick[0].arg, 10);
    EXPECT_EQ(start.onPress.size(), 1u) << "the calls not given stay";
    EXPECT_EQ(start.element.text, "Go");
}

// A bad override names its file, its object and the path, and what is there instead.
TEST(TemplateMerge, OverrideProblemsNameFileObjectAndPath) {
    Schema s;
    s.add("Card", kCard);
    // Five bad overrides, each of a different kind. The Card sits in a Canvas so that the expected
    // texts show the path from the root; where the path resolves but its keys are wrong, the
    // problem names the child itself.
    s.parse(R"({"name": "Canvas", "children": [{"template": "Card", "override": {
        "Titel": {"ui": {"text": "x"}},
        "Title/Deeper": {"ui": {"text": "x"}},
        "": {"ui": {"text": "x"}},
        "Start": {"ui": {"fontSize": 9999}},
        "Title": {"template": "Card"}}}]})");
    auto o = s.parse(R"({"template": "Card", "override": []})");
    auto twice =
        s.parse(R"({"template": "Card", "children": [{"template": "Card", "name": "Title"}]})");
    const std::vector<std::string> expected = {
        "scenes/one.json: Canvas/Card: override: 'Titel' names nothing: Card has no child "
        "'Titel' (it has Title, Start)",
        "scenes/one.json: Canvas/Card: override: 'Title/Deeper' names nothing: Title has no "
        "children",
        "scenes/one.json: Canvas/Card: override: '' names nothing",
        "scenes/one.json: Canvas/Card/Start: ui: fontSize: must lie between 1 and 400",
        "scenes/one.json: Canvas/Card/Title: template: an override changes an object that is "
        "there; it cannot start it from a template",
        "scenes/one.json: Card: override: expected {\"Child/Path\": {keys...}}",
        "scenes/one.json: Card/Title: template: the template already has a child 'Title': name "
        "this one otherwise to add it, or leave out \"template\" to change that one",
    };
    for (auto& e : expected)
        EXPECT_TRUE(s.d.contains(e)) << "missing: " << e << "\n" << s.problems();
    // Five problems from the Canvas and one from each of the two later parses make seven. The
    // equal count shows that one bad entry neither hides the rest nor is reported twice.
    EXPECT_EQ(s.d.size(), expected.size()) << s.problems();
}

// What an instance leaves out of the template: a removed object goes with its children,
// and another may then take its name; each path is read against what is there by then.
TEST(TemplateMerge, RemoveTakesOutATemplatesObjectByPath) {
    Schema s;
    s.add("Card", kCard);
    s.add("Panel", R"({"name": "Panel", "children": [{"template": "Card"}, {"name": "Focus"}]})");
    // Removals come first: Panel's Card and Focus shrink to a Card holding just Title. The new
    // Focus can then be added without meeting the old one, and the override swaps Title for
    // Question inside Card.
    auto o = s.parse(R"({"template": "Panel", "remove": ["Card/Start", "Focus"],
        "children": [{"name": "Focus", "ui": {"type": "image"}}],
        "override": {"Card": {"remove": ["Title"], "children": [{"name": "Question"}]}}})");
    ASSERT_TRUE(o && s.d.empty()) << s.problems();
    ASSERT_EQ(o->children.size(), 2u);
    const hp::ObjectDesc& card = child(*o, "Card");
    ASSERT_EQ(card.children.size(), 1u);
    EXPECT_EQ(card.children[0].name, "Question");
    EXPECT_EQ(o->children[1].name, "Focus");
    EXPECT_TRUE(o->children[1].ui) << "the added Focus, not the template's";
    ASSERT_EQ(card.behaviours.size(), 1u) << "the card itself stays whole";

    // Removal works on the list as it stands: the second "Focus" finds Card alone, since the first
    // has gone. An override of a removed child finds nothing either, as overrides come after
    // removals.
    const struct {
        const char* json;
        const char* problem;
    } bad[] = {
        {R"({"template": "Panel", "remove": ["Card/Titel"]})",
         "scenes/one.json: Panel: remove: 'Card/Titel' names nothing: Card has no child 'Titel' "
         "(it has Title, Start)"},
        {R"({"template": "Panel", "remove": ["Focus", "Focus"]})",
         "scenes/one.json: Panel: remove: 'Focus' names nothing: Panel has no child 'Focus' (it "
         "has Card)"},
        {R"({"template": "Panel", "remove": ["Focus"], "override": {"Focus": {"active": false}}})",
         "scenes/one.json: Panel: override: 'Focus' names nothing: Panel has no child 'Focus'"},
        {R"({"template": "Panel", "remove": "Focus"})",
         "scenes/one.json: Panel: remove: expected a list of paths, as [\"Card/Next\"]"},
        {R"({"template": "Panel", "remove": [3]})",
         "scenes/one.json: Panel: remove: expected a path, as \"Card/Next\", not 3"},
        {R"({"name": "Alone", "remove": ["X"]})",
         "scenes/one.json: Alone: remove: 'X' names nothing: Alone has no children"},
    };
    for (const auto& b : bad) {
        Schema t;
        t.add("Card", kCard);
        t.add("Panel",
              R"({"name": "Panel", "children": [{"template": "Card"}, {"name": "Focus"}]})");
        t.parse(b.json);
        EXPECT_TRUE(t.d.contains(b.problem)) << b.json << "\n" << t.problems();
    }
}

// The checker reports it as every other content problem: a line and exit status 2.
TEST(TemplateMerge, CheckReportsAnOverridePathThatNamesNothing) {
    // Runs the program itself on real files, so the way from disk to exit status is covered, not
    // just parseObject.
    testing_support::TempDir dir;
    namespace fs = std::filesystem;
    // An ofstream does not create directories, so those for the scene and the template must exist
    // before the files are written.
    for (const char* sub : {"scenes", "templates", "art", "sounds"})
        fs::create_directories(dir.path() / sub);
    // Each stream is a temporary, closed at the end of its statement, so the contents are written
    // out before the command reads them.
    std::ofstream(dir.path() / "game.json") << R"({"scenes": ["scenes/one.json"]})";
    std::ofstream(dir.path() / "templates/Card.json")
        << R"({"name": "Card", "ui": {"type": "panel"},
               "children": [{"name": "Title", "ui": {"type": "text", "text": "a"}}]})";
    // The path begins with the instance's own name. Since paths start below the instance, this
    // looks for a Card inside Card, whose one child is Title.
    std::ofstream(dir.path() / "scenes/one.json")
        << R"([{"name": "Canvas", "ui": {"type": "canvas"}, "children": [
                 {"template": "Card", "override": {"Card/Title": {"ui": {"text": "b"}}}}]}])";
    // HP_BINARY must be set in the environment to the program under test; getenv yields null
    // otherwise, and a std::string cannot be made from that.
    const auto r = testing_support::runCommand(std::string(std::getenv("HP_BINARY")) +
                                               " --check --content " + dir.path().string());
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("scenes/one.json: Canvas/Card: override: 'Card/Title' names nothing: "
                            "Card has no child 'Card' (it has Title)"),
              std::string::npos)
        << r.output;
}

} // namespace
