#include "ShippedGame.h"
#include "TestWorld.h"

#include "interface/MenuCursor.h"
#include "platform/base/Log.h"
#include "platform/objects/Components.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Registry.h"
#include "platform/world/Input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

using testing_support::LogCapture;

namespace {

std::string problems(const hp::Diagnostics& d) {
    std::ostringstream out;
    d.print(out);
    return out.str();
}

TEST(ShippedContent, PassesTheCheckThroughTheLoaderAndTheCommandLine) {
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty()) << problems(game.diagnostics());
    EXPECT_EQ(game.content().sceneCount(), 25);
    hp::Diagnostics d;
    hp::Engine checker(game.content(), game.registry());
    checker.checkAll(d);
    EXPECT_TRUE(d.empty()) << problems(d);

    const char* binary = std::getenv("HP_BINARY");
    ASSERT_NE(binary, nullptr);
    const std::string command = std::string("'") + binary + "' --check --content '" +
                                shipped::contentDir() + "' > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(ShippedContent, EverySceneRunsFiveSecondsWithoutAWarning) {
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    for (int scene = 0; scene < game.content().sceneCount(); ++scene) {
        LogCapture log;
        hp::Log::resetCounts();
        hp::Engine& engine = game.start(scene);
        engine.runSeconds(5);
        EXPECT_EQ(hp::Log::warningCount(), 0)
            << "scene " << scene << ": " << (log.lines().empty() ? "" : log.lines()[0]);
    }
}

// The names the front end gives keys and pad buttons; M, F11 and F12 it keeps for itself.
bool knownKey(const std::string& k) {
    if (k == "M" || k == "F11" || k == "F12") return false;
    static const std::vector<std::string> named = {
        "Left",    "Right",       "Up",           "Down",      "Space",      "Return",
        "Escape",  "PadA",        "PadB",         "PadX",      "PadY",       "PadStart",
        "PadBack", "PadDpadLeft", "PadDpadRight", "PadDpadUp", "PadDpadDown"};
    if (std::find(named.begin(), named.end(), k) != named.end()) return true;
    if (k.size() == 1)
        return std::isupper(static_cast<unsigned char>(k[0])) ||
               std::isdigit(static_cast<unsigned char>(k[0]));
    return k.size() <= 3 && k[0] == 'F' && std::atoi(k.c_str() + 1) >= 1 &&
           std::atoi(k.c_str() + 1) <= 12;
}

// Every button a finger can press is reached by keys and by a pad: its own bindings, or
// the menu cursor of its canvas. Thumb controls are big enough for a thumb.
TEST(ShippedContent, KeysAndPadReachEveryButtonAndThumbButtonsFitAThumb) {
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    for (int scene = 0; scene < game.content().sceneCount(); ++scene) {
        hp::Engine& engine = game.start(scene);
        std::function<void(hp::GameObject&, bool)> visit = [&](hp::GameObject& o, bool cursor) {
            for (auto& b : o.behaviours())
                cursor = cursor || b->classInfo().name == "MenuCursor";
            if (hp::UiElement* ui = o.ui(); ui && ui->kind == hp::UiKind::Button) {
                bool key = false, pad = false, thumb = false;
                for (auto& k : ui->keys) {
                    (k.rfind("Pad", 0) == 0 ? pad : key) = true;
                    EXPECT_TRUE(knownKey(k))
                        << "scene " << scene << ": " << o.path() << ": no key sends '" << k << "'";
                }
                for (auto& call : ui->onPress)
                    thumb = thumb || (call.behaviour && call.behaviour->name == "PlayerMovement");
                EXPECT_TRUE(cursor || (key && pad)) << "scene " << scene << ": " << o.path();
                if (thumb) {
                    EXPECT_GE(ui->rect.w, 96) << o.path();
                    EXPECT_GE(ui->rect.h, 96) << o.path();
                }
            }
            for (hp::GameObject* c : o.children())
                visit(*c, cursor);
        };
        for (auto& o : engine.scene()->objects())
            if (!o->parent()) visit(*o, false);
    }
}

TEST(ShippedContent, TheBackKeyOnTheMainMenuAsksBeforeLeaving) {
    shipped::Game game;
    hp::Engine& engine = game.start(0);
    engine.runFrames(2);
    hp::GameObject* panel = game.find("Canvas/ExitPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    engine.input().keyDown("Escape");
    engine.runFrames(2);
    engine.input().keyUp("Escape");
    engine.runFrames(2);
    EXPECT_TRUE(panel->activeSelf()); // letting go of the key does not take it away
    // Back again says no; the pad's B as well.
    engine.input().keyDown("Escape");
    engine.runFrames(1);
    engine.input().keyUp("Escape");
    engine.runFrames(2);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(engine.services().app().quitRequested());
    engine.input().keyDown("Escape");
    engine.runFrames(2);
    engine.input().keyUp("Escape");
    engine.runFrames(1);
    engine.input().keyDown("Y");
    engine.input().keyUp("Y");
    EXPECT_TRUE(engine.services().app().quitRequested());
}

TEST(ShippedContent, InLevelOneEscapeRestsAndGoesOnAndRestartGoesThroughLoading) {
    shipped::Game game;
    hp::Engine& engine = game.start(6);
    engine.runSeconds(1);
    auto tap = [&](const std::string& key) {
        engine.input().keyDown(key);
        engine.runFrames(1);
        engine.input().keyUp(key);
        engine.runFrames(2);
    };
    tap("Escape");
    EXPECT_TRUE(game.find("Canvas/PausePanel")->activeSelf());
    EXPECT_EQ(engine.timeScale(), 0);
    tap("Escape"); // the same key again: on the pause panel it means go on
    EXPECT_FALSE(game.find("Canvas/PausePanel")->activeSelf());
    EXPECT_EQ(engine.timeScale(), 1);
    tap("PadStart");
    EXPECT_TRUE(game.find("Canvas/PausePanel")->activeSelf());
    tap("R");
    EXPECT_EQ(engine.sceneIndex(), 5);
    engine.runSeconds(2.2);
    EXPECT_EQ(engine.sceneIndex(), 6);
}

TEST(ShippedContent, AFreshSaveOpensOnlyLevelOneAndPlayStartsIt) {
    shipped::Game game;
    hp::Engine& engine = game.start(4);
    engine.runFrames(2);
    EXPECT_TRUE(game.find("Canvas/Level1")->activeSelf());
    for (int n = 2; n <= 19; ++n) {
        EXPECT_FALSE(game.find("Canvas/Level" + std::to_string(n))->activeSelf()) << n;
        EXPECT_TRUE(game.find("Canvas/Lock" + std::to_string(n))->activeSelf()) << n;
    }
    game.start(0).runFrames(1);
    game.engine().input().keyDown("Return"); // the menu cursor starts on Play
    game.engine().runFrames(1);
    game.engine().input().keyUp("Return");
    game.engine().runSeconds(2.3);
    EXPECT_EQ(game.engine().sceneIndex(), 6);
}

} // namespace

namespace {

// A nine-sliced card's border and its round corners take this much of each side: what
// it holds stays inside, so no text or button touches the frame.
constexpr float kCardMargin = 40;

TEST(ShippedContent, CardsKeepWhatTheyHoldInsideTheirInnerMargin) {
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    for (int scene = 0; scene < game.content().sceneCount(); ++scene) {
        hp::Engine& engine = game.start(scene);
        for (auto& o : engine.scene()->objects()) {
            const hp::UiElement* card = o->ui();
            if (!card || card->slice <= 0) continue;
            for (hp::GameObject* child : o->children()) {
                if (!child->ui()) continue;
                const hp::Rect r = child->ui()->rect;
                EXPECT_TRUE(r.x >= kCardMargin && r.y >= kCardMargin &&
                            r.x + r.w <= card->rect.w - kCardMargin &&
                            r.y + r.h <= card->rect.h - kCardMargin)
                    << game.content().scene(scene)->file << ": " << child->path() << " at [" << r.x
                    << ", " << r.y << ", " << r.w << ", " << r.h << "] crosses the " << kCardMargin
                    << " px margin of its " << card->rect.w << "x" << card->rect.h << " card";
            }
        }
    }
}

} // namespace

namespace {

// Turning the gorilla down ends the walk with the gorilla's own panel, not the one that
// says she is too tired, and its Try again starts level 1 over.
TEST(ShippedContent, RefusingTheGorillaShowsItsOwnEndingWithTryAgain) {
    shipped::Game game;
    hp::Engine& engine = game.start(6);
    engine.runSeconds(1);
    game.find("Play/GorillaPrompt")->setActive(true);
    engine.input().click(*game.find("Play/GorillaPrompt/Card/No"));
    engine.runFrames(2);
    EXPECT_FALSE(game.find("Play/GorillaPrompt")->activeSelf());
    EXPECT_TRUE(game.find("Play/GorillaNo")->activeSelf());
    EXPECT_FALSE(game.find("Canvas/GameOver")->activeSelf());
    engine.input().keyDown("R");
    engine.input().keyUp("R");
    engine.runFrames(2);
    EXPECT_EQ(engine.sceneIndex(), 5) << "try again goes through loading";
    engine.runSeconds(2.2);
    EXPECT_EQ(engine.sceneIndex(), 6);
}

} // namespace

namespace {

// Finished levels carry their tick; a locked tile, pressed, shakes and opens nothing.
TEST(ShippedContent, TheLevelSelectMarksFinishedLevelsAndShakesALockedOne) {
    shipped::Game game;
    hp::Engine& engine = game.start(4);
    engine.saved().set("LevelNo", 3);
    engine.openScene(4);
    engine.runFrames(2);
    EXPECT_TRUE(game.find("Canvas/Level1/Done")->activeInHierarchy());
    EXPECT_TRUE(game.find("Canvas/Level2/Done")->activeInHierarchy());
    EXPECT_FALSE(game.find("Canvas/Level3/Done")->activeInHierarchy()) << "open, not finished";
    hp::GameObject& lock = *game.find("Canvas/Lock5");
    ASSERT_TRUE(lock.activeInHierarchy());
    const float home = lock.ui()->rect.x;
    engine.input().click(lock);
    engine.runFrames(3);
    EXPECT_NE(lock.ui()->rect.x, home) << "it shakes";
    engine.runSeconds(1);
    EXPECT_FLOAT_EQ(lock.ui()->rect.x, home);
    EXPECT_EQ(engine.sceneIndex(), 4) << "and opens nothing";

    // Its level's key, or Enter on it, is the same press: a shake and the locked sound.
    auto tap = [&](const char* key) {
        engine.input().keyDown(key);
        engine.runFrames(1);
        engine.input().keyUp(key);
        engine.runFrames(1);
    };
    auto pressedBy = [&](const std::vector<const char*>& keys, const char* path) {
        hp::GameObject& tile = *game.find(path);
        const float at = tile.ui()->rect.x;
        const std::size_t sounds = engine.services().audio().played().size();
        for (const char* key : keys)
            tap(key);
        engine.runFrames(2);
        const auto& played = engine.services().audio().played();
        const bool buzzed = played.size() > sounds && played.back() == "locked";
        const bool shook = tile.ui()->rect.x != at;
        engine.runSeconds(1);
        return buzzed && shook && engine.sceneIndex() == 4;
    };
    EXPECT_TRUE(pressedBy({"5"}, "Canvas/Lock5")) << "its number key";
    EXPECT_TRUE(pressedBy({"Q"}, "Canvas/Lock11")) << "its letter key";
    // The first arrow shows the ring on level 1; three more walk it to level 4's lock.
    EXPECT_TRUE(pressedBy({"Right", "Right", "Right", "Right", "Return"}, "Canvas/Lock4"))
        << "Enter on the ring";
}

} // namespace

namespace {

// Every level's dialogs by keys alone, as the level shows them: the ring shows where
// Enter lands, the arrows move it, and Enter presses that one button.
struct DialogCase {
    struct Dialog {
        int scene;
        const char* panel;   // shown as the level would show it (a level's start panel is)
        const char* ring;    // where the ring starts, within the panel
        const char* arrows;  // pressed in turn, space between
        const char* landsOn; // where they move it
        const char* hideFirst = nullptr; // what stands in the way of the panel
    } dialog;
    // What Enter then did: the scene it opened and the level it opened on the way, or a
    // panel it showed or hid and where the ring went then.
    struct After {
        int scene = -1;
        int levelNo = -1;
        const char* shows = nullptr;
        const char* hides = nullptr;
        const char* ring = nullptr;
    } after;
};

std::vector<DialogCase> dialogCases() {
    constexpr int kLoading = 5, kMainMenu = 0, kLevel1 = 6;
    std::vector<DialogCase> cases = {
        {{kLevel1, "Canvas/PausePanel", "Card/Resume", "Down", "Card/Restart"}, {kLoading}},
        {{kLevel1, "Canvas/GameOver", "Card/Restart", "Down", "Card/MainMenu"}, {kMainMenu}},
        {{kLevel1, "Play/GorillaPrompt", "Card/Yes", "Right", "Card/No"},
         {.shows = "Play/GorillaNo"}},
        {{kLevel1, "Play/LevelEnd", "Card/Next", "Down", "Card/Restart"}, {kLoading}},
        {{kLevel1, "Play/GorillaNo", "Card/Restart", "Down", "Card/MainMenu"}, {kMainMenu}},
        {{20, "Play/LevelEnd", "CowQuestion/Yes", "", "CowQuestion/Yes"},
         {.shows = "Play/LevelEnd/AfterYes", .ring = "Play/LevelEnd/AfterYes/Next"}},
        {{20, "Play/LevelEnd", "CowQuestion/Yes", "Right", "CowQuestion/No"},
         {.shows = "Play/LevelEnd/AfterNo", .ring = "Play/LevelEnd/AfterNo/Next"}},
        {{23, "Play/LevelEnd", "HorseQuestion/Yes", "Right", "HorseQuestion/No"},
         {.shows = "Play/LevelEnd/AfterNo", .ring = "Play/LevelEnd/AfterNo/Next"}},
        {{23, "Play/LevelEnd", "HorseQuestion/Yes", "", "HorseQuestion/Yes"},
         {.shows = "Play/LevelEnd/AfterYes", .ring = "Play/LevelEnd/AfterYes/Next"}},
        // Turning Old Bear down ends the walk: the game-over panel takes the ring.
        {{22, "Play/BlockedPrompt", "Card/Yes", "Right", "Card/No"},
         {.shows = "Canvas/GameOver",
          .hides = "Play/BlockedPrompt",
          .ring = "Canvas/GameOver/Card/Restart"}},
        // The info screen's begin button, never the whole screen behind it.
        {{24, "House/Normal/Info", "Card/Tap", "Up", "Card/Tap"},
         {.shows = "House/Normal/Buri1", .hides = "House/Normal/Info"}},
        {{24, "House/Store", "ShelfBox/Card1/Buy", "Up Right", "TabSoap", "House/Normal"},
         {.shows = "House/Store/ShelfSoap",
          .hides = "House/Store/ShelfBox",
          .ring = "House/Store/TabSoap"}},
        {{24, "House/Store", "ShelfBox/Card1/Buy", "Right Right Right Right Down", "Done",
          "House/Normal"},
         {.shows = "House/Store/Final"}},
    };
    for (int level = 2; level <= 18; ++level) {
        const int scene = level + 5;
        cases.push_back({{scene, "Play/StartPanel", "Card/Start", "Down", "Card/Start"},
                         {.hides = "Play/StartPanel"}});
        if (level == 15 || level == 18) continue; // their questions, above
        // Walk on by Enter alone, or the ring moved to Play again.
        if (level % 2)
            cases.push_back(
                {{scene, "Play/LevelEnd", "Card/Next", "", "Card/Next"}, {kLoading, level + 1}});
        else
            cases.push_back(
                {{scene, "Play/LevelEnd", "Card/Next", "Down", "Card/Restart"}, {kLoading}});
    }
    return cases;
}

TEST(ShippedContent, EveryLevelsDialogsAnswerTheArrowsAndEnter) {
    shipped::Game game;
    auto tap = [&](const std::string& key) {
        game.engine().input().keyDown(key);
        game.engine().runFrames(1);
        game.engine().input().keyUp(key);
        game.engine().runFrames(1);
    };
    auto centre = [](const hp::GameObject& o) {
        const hp::Rect r = hp::uiRect(o);
        return hp::Vec2{r.x + r.w / 2, r.y + r.h / 2};
    };
    for (const auto& [c, then] : dialogCases()) {
        const std::string panel = c.panel;
        SCOPED_TRACE("scene " + std::to_string(c.scene) + ": " + panel + "/" + c.ring);
        hp::Engine& engine = game.start(c.scene);
        // Here by keys: the ring shows at once.
        engine.input().setLastDevice(hp::Input::Device::Keys);
        engine.runSeconds(1);
        if (hp::GameObject* start = game.find("Play/StartPanel");
            start && panel != "Play/StartPanel")
            start->setActive(false);
        if (c.hideFirst) game.find(c.hideFirst)->setActive(false);
        if (panel == "Canvas/PausePanel")
            tap("P"); // the pause menu keeps itself shown while paused
        else
            game.find(panel)->setActive(true);
        engine.runFrames(1);
        // One ring on screen at a time, framing the button Enter presses.
        auto ringOn = [&](const std::string& path) {
            hp::GameObject* button = game.find(path);
            std::vector<hp::GameObject*> rings;
            for (auto& o : engine.scene()->objects())
                if (auto* cursor = o->getBehaviour<game::MenuCursor>())
                    if (hp::GameObject* h = cursor->highlight.get(); h && h->activeInHierarchy())
                        rings.push_back(h);
            if (!button || rings.size() != 1) return false;
            const hp::Vec2 a = centre(*rings[0]), b = centre(*button);
            return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
        };
        EXPECT_TRUE(ringOn(panel + "/" + c.ring));
        std::istringstream arrows(c.arrows);
        for (std::string arrow; arrows >> arrow;)
            tap(arrow);
        EXPECT_TRUE(ringOn(panel + "/" + c.landsOn));
        tap("Return");
        if (then.scene >= 0) {
            engine.runFrames(2);
            EXPECT_EQ(engine.sceneIndex(), then.scene);
            if (then.levelNo >= 0) {
                EXPECT_EQ(engine.saved().get("LevelNo"), then.levelNo);
            }
            continue;
        }
        engine.runSeconds(1.2);
        EXPECT_EQ(engine.sceneIndex(), c.scene);
        if (then.shows) {
            EXPECT_TRUE(game.find(then.shows)->activeInHierarchy()) << then.shows;
        }
        if (then.hides) {
            EXPECT_FALSE(game.find(then.hides)->activeInHierarchy()) << then.hides;
        }
        if (then.ring) {
            EXPECT_TRUE(ringOn(then.ring)) << then.ring;
        }
    }
}

// The ring alone says where Enter and the pad's A land: no button a menu cursor steers is
// bound to them as well, or one press would press two buttons.
TEST(ShippedContent, NoDialogButtonTakesTheKeysThatPressTheRingedOne) {
    shipped::Game game;
    for (int scene = 0; scene < game.content().sceneCount(); ++scene) {
        hp::Engine& engine = game.start(scene);
        for (auto& o : engine.scene()->objects()) {
            const auto* cursor = o->getBehaviour<game::MenuCursor>();
            if (!cursor) continue;
            std::vector<hp::GameObject*> steered;
            if (!cursor->onlyInPanels) steered.push_back(o.get());
            for (const hp::ObjectRef& panel : cursor->modalPanels)
                if (hp::GameObject* p = panel.get()) steered.push_back(p);
            std::function<void(hp::GameObject&)> visit = [&](hp::GameObject& b) {
                if (const hp::UiElement* ui = b.ui(); ui && ui->kind == hp::UiKind::Button) {
                    for (const std::string& key : ui->keys) {
                        EXPECT_TRUE(key != "Return" && key != "PadA")
                            << game.content().scene(scene)->file << ": " << b.path() << " binds "
                            << key;
                    }
                }
                for (hp::GameObject* child : b.children())
                    visit(*child);
            };
            for (hp::GameObject* p : steered)
                visit(*p);
        }
    }
}

} // namespace
