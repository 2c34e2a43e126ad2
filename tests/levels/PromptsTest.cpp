// The yes/no encounters: the gorilla, level 17's obstacles, the cow and the horse.

#include "LevelsWorld.h"

#include "levels/CountEvents.h"
#include "levels/GMLevel1.h"
#include "levels/GorillaEncountered.h"
#include "levels/Level17Triggering.h"
#include "levels/LevelDirectors.h"
#include "shell/PauseMenu.h"

#include "platform/base/SavedInts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace game;

namespace {

// Plays out the encounters in which the player answers yes or no, and checks what an answer costs
// and where it leads. For the gorilla and level 17, a fixture builds a scene with a trigger at the
// origin, moves or spawns a kinematic object into it, lets a few frames pass so that the entry is
// noticed, and calls YesPressed or NoPressed directly. The cow and horse questions are instead
// answered mainly by clicking buttons, and are judged by the recorded value and the scene reached.
// Coins, honey and two of the answers are class-wide statics, so tests set the counts they depend
// on themselves.
const char* kWalker =
    R"({"name": "Walker", "body": {"type": "kinematic"}, "collider": {"size": [1, 1]}})";

bool shown(testing_support::TestWorld& w, const std::string& path) {
    return w.object(path).activeSelf();
}

// --- The gorilla ------------------------------------------------------------------------

struct Gorilla {
    Gorilla() {
        w.addTemplate("Walker", kWalker);
        w.addScene(R"([
          {"name": "Canvas", "tag": "Canvas", "ui": {"type": "canvas"}, "children": [
            {"name": "GorillaPrompt", "active": false, "ui": {"type": "panel"}},
            {"name": "GameOver", "active": false, "ui": {"type": "panel"}}]},
          {"name": "Gorilla", "position": [0, 0], "collider": {"size": [2, 2], "trigger": true},
           "behaviours": [{"type": "GorillaEncountered", "GorillaCanvas": "Canvas/GorillaPrompt",
                           "GameOverPanel": "Canvas/GameOver"}]}])");
        w.start();
        w.frames(1);
    }
    // An object of this name and tag walks into the gorilla's trigger.
    hp::GameObject& arrive(const std::string& name, const std::string& tag) {
        // Spawned well clear of the trigger, which reaches only from -1 to 1, so that the name,
        // tag and movement are in place before the entry happens.
        hp::GameObject* o = w.spawn("Walker", {20, 0});
        o->setName(name);
        o->setTag(tag);
        movement = &levels_test::giveMovement(*o);
        w.frames(2);
        return enter(*o);
    }
    hp::GameObject& enter(hp::GameObject& o) {
        // Leaves the trigger first and lets two frames pass, so that moving back to the origin
        // counts as a new entry even for an object that was already inside.
        o.setPosition(hp::Vec2{20, 0});
        w.frames(2);
        o.setPosition(hp::Vec2{0, 0});
        w.frames(2);
        return o;
    }
    bool prompt() { return shown(w, "Canvas/GorillaPrompt"); }
    bool gameOver() { return shown(w, "Canvas/GameOver"); }
    GorillaEncountered& gorilla() { return w.behaviour<GorillaEncountered>("Gorilla"); }

    testing_support::TestWorld w;
    PlayerMovement* movement = nullptr;
};

TEST(Gorilla, TheObjectNamedPlayerMeetsItWhateverItsTag) {
    {
        Gorilla g;
        // The right tag with the wrong name is not enough; the second block shows the right name
        // with no matching tag is.
        g.arrive("Girl", "Player");
        EXPECT_FALSE(g.prompt());
        EXPECT_TRUE(g.movement->enabled());
    }
    {
        Gorilla g;
        g.arrive("Player", "Untagged");
        EXPECT_TRUE(g.prompt());
        EXPECT_FALSE(g.movement->enabled());
        // The encounter holds the player by disabling her movement, not by stopping time.
        EXPECT_EQ(g.w.engine().timeScale(), 1.0f);
    }
}

TEST(Gorilla, YesSpendsACoinAndLetsThePlayerMoveOn) {
    Gorilla g;
    g.arrive("Player", "Player");
    GMLevel1::coinCounter = 1;
    g.gorilla().YesPressed();
    EXPECT_EQ(GMLevel1::coinCounter, 0);
    EXPECT_FALSE(g.prompt());
    EXPECT_FALSE(g.gameOver());
    EXPECT_TRUE(g.movement->enabled());
}

TEST(Gorilla, YesWithoutACoinAndNoBothEndTheRun) {
    for (bool yes : {true, false}) {
        Gorilla g;
        g.arrive("Player", "Player");
        // The two ways to lose: yes with nothing to pay, where the count must stay at 0 and not
        // drop to -1, and no with 4 coins, where none may be taken.
        GMLevel1::coinCounter = yes ? 0 : 4;
        yes ? g.gorilla().YesPressed() : g.gorilla().NoPressed();
        EXPECT_EQ(GMLevel1::coinCounter, yes ? 0 : 4);
        EXPECT_FALSE(g.prompt());
        EXPECT_TRUE(g.gameOver());
        EXPECT_FALSE(g.movement->enabled()) << (yes ? "yes" : "no");
    }
}

TEST(Gorilla, ASecondEntryWithinTenSecondsIsIgnored) {
    Gorilla g;
    hp::GameObject& player = g.arrive("Player", "Player");
    GMLevel1::coinCounter = 5;
    g.gorilla().YesPressed();
    // A pause does not run the 10 s.
    g.w.engine().setTimeScale(0);
    // At time scale 0 these 30 s add nothing to the wait. If they did, the entry after the next 8
    // s would already open the prompt.
    g.w.seconds(30);
    g.w.engine().setTimeScale(1);
    g.w.seconds(8);
    g.enter(player);
    EXPECT_FALSE(g.prompt());
    EXPECT_TRUE(g.movement->enabled());

    // Brings the total to a little over 10.5 s. The ignored entry at about 8 s must not have
    // restarted the wait, or this one would be ignored as well.
    g.w.seconds(2.5);
    g.enter(player);
    EXPECT_TRUE(g.prompt());
    EXPECT_FALSE(g.movement->enabled());
}

TEST(Gorilla, APlayerWithoutMovementStillMeetsIt) {
    Gorilla g;
    // Does not go through arrive, which would attach a PlayerMovement. The object spawns inside
    // the trigger and gets its name before the first frame runs.
    hp::GameObject* o = g.w.spawn("Walker", {0, 0});
    o->setName("Player");
    g.w.frames(3);
    EXPECT_TRUE(g.prompt());
    GMLevel1::coinCounter = 1;
    g.gorilla().YesPressed();
    EXPECT_FALSE(g.prompt());
    EXPECT_EQ(GMLevel1::coinCounter, 0);
}

// --- Level 17's obstacles ---------------------------------------------------------------

struct Level17 {
    Level17() {
        w.addTemplate("Walker", kWalker);
        // One plain template fills all the director's prefab slots, as these tests never look at
        // what it spawns. Bear has a name of its own so that a test can find it.
        w.addTemplate("Thing", R"({"name": "Thing"})");
        w.addTemplate("Bear", R"({"name": "Bear"})");
        // Unlike the Walker, the Blocker carries the obstacle tag from the start and has a sprite,
        // whose tint the clearing test reads to see it fade.
        w.addTemplate("Blocker", R"({"name": "Blocker", "tag": "Level17Obstacle", "sprite": {},
            "body": {"type": "kinematic"}, "collider": {"size": [1, 1]}})");
        w.addScene(R"([
          {"name": "P0"}, {"name": "P1"}, {"name": "P2"}, {"name": "Ground"}, {"name": "PortalAt"},
          {"name": "Canvas", "tag": "Canvas", "ui": {"type": "canvas"},
           "behaviours": [{"type": "PauseMenu"}], "children": [
            {"name": "Coins", "ui": {"type": "text"}}, {"name": "Honey", "ui": {"type": "text"}},
            {"name": "Prompt", "active": false, "ui": {"type": "panel"}, "children": [
              {"name": "Image1", "ui": {"type": "image"}}, {"name": "Image2", "ui": {"type": "image"}},
              {"name": "Image3", "ui": {"type": "image"}}, {"name": "Image4", "ui": {"type": "image"}}]},
            {"name": "GameOver", "active": false, "ui": {"type": "panel"}}]},
          {"name": "Director", "behaviours": [{"type": "GMLevel17", "coins": ["P0", "P1", "P2"],
            "coinPrefab": "Thing", "heartPrefab": "Thing", "HoneyFruitPrefab": "Thing", "portalPREFAB": "Thing",
            "ObstaclePrefab": ["Thing", "Thing", "Thing"], "GroundPoint": "Ground", "portalPoint": "PortalAt",
            "coinText": "Canvas/Coins", "honeyText": "Canvas/Honey"}]},
          {"name": "Barrier", "position": [0, 0], "collider": {"size": [2, 2], "trigger": true},
           "behaviours": [{"type": "Level17Triggering", "Level17ObstacleCanvas": "Canvas/Prompt",
             "GameOverPanel": "Canvas/GameOver", "Level17GM": "Director",
             "Image1": "Canvas/Prompt/Image1", "Image2": "Canvas/Prompt/Image2",
             "Image3": "Canvas/Prompt/Image3", "Image4": "Canvas/Prompt/Image4",
             "OldBearPrefab": "Bear"}]}])");
        // The frame has to run before the time scale is set, so that the director's own start
        // cannot overwrite it afterwards.
        w.start();
        w.frames(1);
        // Unfrozen by hand: no schedule, so the director spawns nothing of its own.
        w.engine().setTimeScale(1);
    }
    void obstacleArrives(const std::string& tag) {
        // The tag is set before any frame runs, so the trigger sees it on entry. The object is
        // destroyed afterwards to leave the trigger empty for the next arrival; an open prompt
        // stays open.
        hp::GameObject* o = w.spawn("Walker", {0, 0});
        o->setTag(tag);
        w.frames(3);
        w.scene().destroy(*o);
        w.frames(1);
    }
    std::string picture() {
        // Joins the names of all the active pictures, so comparing with a single name also proves
        // that the other three are off. Two active at once would give, for example, Image1Image2.
        std::string on;
        for (const char* i : {"Image1", "Image2", "Image3", "Image4"})
            if (shown(w, std::string("Canvas/Prompt/") + i)) on += i;
        return on;
    }
    Level17Triggering& prompt() { return w.behaviour<Level17Triggering>("Barrier"); }
    testing_support::TestWorld w;
};

TEST(Level17Prompt, ShowsThePictureOfTheKindSpawnedLast) {
    Level17 l;
    auto& director = l.w.behaviour<GMLevel17>("Director");
    l.obstacleArrives("Obstacle");
    EXPECT_FALSE(shown(l.w, "Canvas/Prompt"));

    struct Case {
        int z;
        const char* picture;
    };
    // Values 0 to 2 each have their own picture, while both 3 and -1 end at Image4. The prompt is
    // not answered between cases, so each arrival also has to replace the picture left by the one
    // before.
    for (Case c : {Case{0, "Image1"}, Case{1, "Image2"}, Case{2, "Image3"}, Case{3, "Image4"},
                   Case{-1, "Image4"}}) {
        director.z = c.z;
        l.obstacleArrives("Level17Obstacle");
        EXPECT_TRUE(shown(l.w, "Canvas/Prompt"));
        EXPECT_EQ(l.picture(), c.picture) << "z = " << c.z;
    }
}

TEST(Level17Prompt, YesSpendsAnItemAndTheLabelFollows) {
    Level17 l;
    GMLevel17::HoneyCount = 3;
    l.obstacleArrives("Level17Obstacle");
    l.prompt().YesPressed();
    EXPECT_EQ(GMLevel17::HoneyCount, 2.0f);
    EXPECT_FALSE(shown(l.w, "Canvas/Prompt"));
    EXPECT_FALSE(shown(l.w, "Canvas/GameOver"));
    // The label is refreshed by a frame, not by YesPressed itself, so one has to pass before its
    // text is read.
    l.w.frames(1);
    EXPECT_EQ(l.w.object("Canvas/Honey").ui()->text, "2");
}

// A blocker waits at the toll while she decides; paid for, Old Bear comes and it is lifted
// off the path and gone within a second, so none piles up behind her. Two waiting are paid
// for one at a time.
TEST(Level17Prompt, APaidBlockerIsClearedVisiblyAndRemoved) {
    Level17 l;
    GMLevel17::HoneyCount = 2;
    // The blockers arrive three frames apart so that their order is clear: the first Yes has to
    // pay for this one.
    hp::GameObject* first = l.w.spawn("Blocker", {0, 0});
    l.w.frames(3);
    hp::GameObject* second = l.w.spawn("Blocker", {0, 0});
    l.w.frames(3);
    // References are kept because the objects are removed during the test. A reference gives null
    // once its object is gone, where the raw pointers would dangle.
    const hp::ObjectRef a = first->ref(), b = second->ref();
    ASSERT_TRUE(shown(l.w, "Canvas/Prompt"));

    // Pays for the first blocker only. The prompt remains up afterwards because the second one
    // still waits in the trigger.
    l.prompt().YesPressed();
    EXPECT_EQ(l.w.tryObject("Bear") != nullptr, true) << "Old Bear comes to clear it";
    EXPECT_TRUE(shown(l.w, "Canvas/Prompt")) << "the second blocker asks in its turn";
    l.w.frames(12); // a fifth of a second: on its way up, fading
    ASSERT_NE(a.get(), nullptr);
    EXPECT_GT(a.get()->position().y, 0.1f);
    ASSERT_NE(a.get()->sprite(), nullptr);
    EXPECT_LT(a.get()->sprite()->tint.a, 1.0f);
    // Together with the 12 frames this makes 1.2 s since payment, enough for the first blocker to
    // go. The second must not be swept away with it.
    l.w.seconds(1);
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_NE(b.get(), nullptr) << "not paid for yet";

    // Takes the last of the two items and leaves nobody waiting, so this time the prompt closes.
    l.prompt().YesPressed();
    l.w.seconds(1);
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_FALSE(shown(l.w, "Canvas/Prompt"));
    EXPECT_EQ(GMLevel17::HoneyCount, 0.0f);
}

// Past the level end the walk is won: a blocker that comes then is cleared without a
// question, so no prompt (and no game over after it) covers the level-end panel.
TEST(Level17Prompt, AfterTheLevelEndABlockerIsClearedWithoutAsking) {
    Level17 l;
    // Comes before the blocker spawns, so that the level end is already known when it enters the
    // trigger.
    l.w.behaviour<PauseMenu>("Canvas").ShowLevelEnd();
    const hp::ObjectRef blocker = l.w.spawn("Blocker", {0, 0})->ref();
    l.w.frames(3);
    EXPECT_FALSE(shown(l.w, "Canvas/Prompt"));
    l.w.seconds(1);
    EXPECT_EQ(blocker.get(), nullptr);
}

TEST(Level17Prompt, YesWithoutAnItemAndNoBothEndTheRun) {
    for (bool yes : {true, false}) {
        Level17 l;
        // As with the gorilla, a yes that cannot be paid must leave the count at 0, and a no must
        // leave all 5 items.
        GMLevel17::HoneyCount = yes ? 0 : 5;
        l.obstacleArrives("Level17Obstacle");
        yes ? l.prompt().YesPressed() : l.prompt().NoPressed();
        EXPECT_EQ(GMLevel17::HoneyCount, yes ? 0.0f : 5.0f);
        EXPECT_FALSE(shown(l.w, "Canvas/Prompt"));
        EXPECT_TRUE(shown(l.w, "Canvas/GameOver")) << (yes ? "yes" : "no");
    }
}

// --- The cow and the horse --------------------------------------------------------------

struct Question {
    const char* behaviour;
    // Takes the engine because the answers are kept in two places: two of the behaviours use a
    // static counter, the other two an integer saved with the engine.
    std::function<int(hp::Engine&)> answer;
};

// The same test runs on all four entries. The behaviour name is also pasted into the scene text as
// the type and as the call target, so it must match the registered name exactly.
const Question kQuestions[] = {
    {"CountEventCow", [](hp::Engine&) { return CountEventCow::cowCount; }},
    {"CountEventScript", [](hp::Engine&) { return CountEventScript::horseCount; }},
    {"CowLevel", [](hp::Engine& e) { return e.saved().get("Cow"); }},
    {"HorseLevel", [](hp::Engine& e) { return e.saved().get("Horse"); }},
};

TEST(Questions, YesAndNoRecordTheAnswerAndGoOnToTheButtonsScene) {
    for (const Question& q : kQuestions)
        for (bool yes : {true, false}) {
            // A new world for each of the eight combinations, so that every run starts at scene 0
            // and does not build on the scene reached by the run before.
            testing_support::TestWorld w;
            const std::string b = q.behaviour;
            w.addScene(
                R"([{"name": "Canvas", "ui": {"type": "canvas"}, "behaviours": [{"type": ")" + b +
                R"("}],
              "children": [
                {"name": "Yes", "ui": {"type": "button", "rect": [0, 0, 10, 10],
                  "onClick": [{"target": "Canvas", "call": ")" +
                b + R"(.OnYes", "arg": 2}]}},
                {"name": "No", "ui": {"type": "button", "rect": [20, 0, 10, 10],
                  "onClick": [{"target": "Canvas", "call": ")" +
                b + R"(.OnNo", "arg": 1}]}}]}])");
            // Two further scenes are needed so that both arguments, 1 for No and 2 for Yes, lead
            // to a scene that exists.
            w.addScene(R"([{"name": "Next"}])");
            w.addScene(R"([{"name": "AfterNext"}])");
            hp::Engine& e = w.start();
            w.frames(1);
            w.click(yes ? "Canvas/Yes" : "Canvas/No");
            // The scene change is complete only after a frame, so the index is read after it.
            w.frames(1);
            // Yes is recorded as 1 although its button passes 2: the argument picks the scene and
            // is not the answer. A static answer also has to survive the scene change to be read
            // here.
            EXPECT_EQ(q.answer(e), yes ? 1 : 0) << b << (yes ? " yes" : " no");
            EXPECT_EQ(e.sceneIndex(), yes ? 2 : 1) << b;
        }
}

TEST(Questions, EnteringTheQuestionsSceneAgainForgetsTheAnswer) {
    testing_support::TestWorld w;
    w.addScene(R"([{"name": "Cow", "behaviours": [{"type": "CountEventCow"}]},
                   {"name": "Horse", "behaviours": [{"type": "CountEventScript"}]}])");
    w.addScene(R"([{"name": "Elsewhere"}])");
    hp::Engine& e = w.start();
    w.frames(1);
    // Called directly, as this scene has no buttons. Both calls come before the next frame, while
    // the first scene and its two objects still exist.
    w.behaviour<CountEventCow>("Cow").OnYes(1);
    w.behaviour<CountEventScript>("Horse").OnYes(1);
    w.frames(1);
    EXPECT_EQ(CountEventCow::cowCount, 1);
    EXPECT_EQ(CountEventScript::horseCount, 1);
    // Written by hand, so that the last check can tell the saved value apart from the static
    // counters.
    e.saved().set("Cow", 1);
    // Returning to scene 0 creates both behaviours anew, and that is what clears their counters.
    // Merely leaving the scene did not, as the two checks above show.
    e.loadScene(0);
    w.frames(2);
    EXPECT_EQ(CountEventCow::cowCount, 0);
    EXPECT_EQ(CountEventScript::horseCount, 0);
    EXPECT_EQ(e.saved().get("Cow"), 1); // the saved answer stays
}

} // namespace
