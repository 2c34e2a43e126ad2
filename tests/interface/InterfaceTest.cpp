/*
 * Builds small scenes from JSON text inside a TestWorld and checks how the menu and screen
 * behaviours act on them over simulated frames. Each test follows the same path: add one or more
 * scenes, call start, feed in clicks, keys, pointers or object changes, step frames or seconds,
 * then read UI elements, preferences, played sounds or recorded clicks. Steps come before reads
 * because many results appear only once a frame has run. Behaviours are wired by the names in the
 * JSON, so object paths, type names and method names there must match the code. Menu tests share
 * one static list of clicked numbers.
 */
#include "TestWorld.h"

#include "interface/MenuCursor.h"
#include "interface/Shake.h"
#include "platform/engine/Services.h"
#include "platform/world/Input.h"
#include "shell/Vocabulary.h"

#include <gtest/gtest.h>

using testing_support::TestWorld;

namespace {

// Records which button the cursor clicked.
class Clicks final : public hp::Behaviour {
  public:
    // Static, so a test can read the clicks without finding the object that received them, and
    // buttons on different canvases add to one list in the order they were pressed.
    static inline std::vector<int> seen;
    // Buttons reach this through "Clicks.Call" in a scene's onClick, and the entry's "arg" arrives
    // as the number. Giving the buttons of a scene different numbers lets a test tell exactly
    // which one fired and how often.
    void Call(int which) { seen.push_back(which); }
    static void describe(hp::ClassBuilder<Clicks>& c) {
        // The list outlives any one world, so it is handed over as class state with a way to empty
        // it. Tests compare the whole list, for example {2}, and a click left over from an earlier
        // test would break that.
        c.method("Call", &Clicks::Call).classState([] { seen.clear(); });
    }
};
// Passed to TestWorld by the tests whose scenes contain a "Clicks" behaviour; the name given here
// is the one the scenes use as its type.
void registerClicks(hp::Registry& r) {
    r.add<Clicks>("Clicks");
}

// The numbers rest on a wait of about two seconds: one second in, the bar is at 0.5. The percent
// text is compared by its first digit only, so 50 or 51 passes and a frame more or less does not
// matter.
TEST(LoadingBar, FollowsTheLoadingWaitAndShowsWholePercent) {
    TestWorld w;
    w.addScene(R"([{"name": "Loader", "behaviours": [{"type": "Loading"}]},
                   {"name": "Canvas", "ui": {"type": "canvas"}, "children": [
        {"name": "Fill", "ui": {"type": "image", "fill": 0.5}},
        {"name": "Percent", "ui": {"type": "text"}},
        {"name": "Bar", "behaviours": [{"type": "LoadingBar", "loading": "Loader", "bar": "Canvas/Fill",
                                        "label": "Canvas/Percent"}]}]}])");
    // The second scene in the list, at index 1, after the loading scene at index 0.
    w.addScene(R"([{"name": "Level"}])");
    w.start();
    w.frames(1);
    // The authored half-full bar is replaced at once: the wait starts empty.
    EXPECT_LT(w.object("Canvas/Fill").ui()->fillAmount, 0.05f);
    w.seconds(1.0);
    EXPECT_NEAR(w.object("Canvas/Fill").ui()->fillAmount, 0.5f, 0.02f);
    EXPECT_EQ(w.object("Canvas/Percent").ui()->text.substr(0, 1), "5");
    // Stopping the time scale shows that the wait counts scaled time: a further second of frames
    // must leave the fill exactly where it was. The scale goes back to 1 below, or the wait would
    // never move on.
    w.engine().setTimeScale(0); // frozen time holds the bar where it is
    const float before = w.object("Canvas/Fill").ui()->fillAmount;
    w.seconds(1.0);
    EXPECT_FLOAT_EQ(w.object("Canvas/Fill").ui()->fillAmount, before);
    w.engine().setTimeScale(1);
    // Together with the earlier second and the single frame, this makes about 1.97 s of the 2 s
    // wait, a fill near 0.98. A longer step would run past the end of the wait, where the scene
    // with the bar gives way to the next.
    w.seconds(0.95);
    // Just before the wait ends: nearly full; then the next scene opens.
    EXPECT_GT(w.object("Canvas/Fill").ui()->fillAmount, 0.95f);
    EXPECT_EQ(w.object("Canvas/Percent").ui()->text.substr(0, 1), "9");
}

// The wait gets the next scene ready; the bar shows no more than the work done, and no
// more than the time waited.
TEST(LoadingBar, ShowsTheLesserOfTheTimeWaitedAndThePreparationDone) {
    // A preparation whose progress the test sets by hand. It notes the scene index it was asked
    // for and counts the calls; the index starts at -1 so that never being asked cannot pass for a
    // real scene.
    struct Halfway final : hp::Preparation {
        float ready = 0.3f;
        int asked = -1, calls = 0;
        float prepare(int index, double seconds) override {
            asked = index;
            ++calls;
            EXPECT_GT(seconds, 0);
            return ready;
        }
    };
    TestWorld w;
    w.addScene(R"([{"name": "Loader", "behaviours": [{"type": "Loading"}]},
                   {"name": "Fill", "ui": {"type": "image"}},
                   {"name": "Bar", "behaviours": [{"type": "LoadingBar", "loading": "Loader", "bar": "Fill"}]}])");
    w.start();
    // The reference is taken before the pointer is moved into the services, which own the object
    // from then on. The test keeps using it to change the progress and read the counts, so the
    // preparation must not be replaced while the test runs.
    auto owned = std::make_unique<Halfway>();
    Halfway& preparation = *owned;
    w.engine().services().setPreparation(std::move(owned));
    // 0.2 s of a 2 s wait is 0.1, below the 0.3 of work done, so time decides. One second later
    // time alone would give 0.6, and the work, still at 0.3, decides instead.
    w.seconds(0.2);
    EXPECT_NEAR(w.object("Fill").ui()->fillAmount, 0.1f, 0.02f) << "time is behind the work";
    w.seconds(1.0);
    EXPECT_FLOAT_EQ(w.object("Fill").ui()->fillAmount, 0.3f) << "the work is behind the time";
    EXPECT_EQ(preparation.asked, game::scene::FirstLevel) << "no level chosen: the first";
    // With the work complete, time decides again: 1.3 s of 2 s is 0.65. These frames also let the
    // bar's wait receive the final 1, so the count taken next must already be the last one.
    preparation.ready = 1;
    w.seconds(0.1);
    EXPECT_NEAR(w.object("Fill").ui()->fillAmount, 0.65f, 0.02f);
    const int calls = preparation.calls;
    w.seconds(0.1);
    EXPECT_EQ(preparation.calls, calls) << "all ready: nothing more is asked";
}

// The bar here has no "loading" entry, so there is no wait to follow. The odd fill of 0.25 tells
// an untouched bar from one that was reset to empty or run up to full.
TEST(LoadingBar, WithoutTheWaitingObjectLeavesTheBarAsAuthored) {
    TestWorld w;
    w.addScene(R"([{"name": "Fill", "ui": {"type": "image", "fill": 0.25}},
                   {"name": "Bar", "behaviours": [{"type": "LoadingBar", "bar": "Fill"}]}])");
    w.start();
    w.seconds(1.0);
    EXPECT_FLOAT_EQ(w.object("Fill").ui()->fillAmount, 0.25f);
}

// A settings panel wired as the main menu wires it.
const char* kSettings = R"([{"name": "Canvas", "ui": {"type": "canvas"}, "children": [
    {"name": "Sound", "ui": {"type": "image"}},
    {"name": "Music", "ui": {"type": "image"}},
    {"name": "Full", "ui": {"type": "image"}},
    {"name": "Flash", "ui": {"type": "image"}},
    {"name": "Mute", "ui": {"type": "image"}},
    {"name": "Louder", "ui": {"type": "button", "onClick": [{"target": "Canvas", "call": "SettingsPanel.SoundLouder"}]}},
    {"name": "Softer", "ui": {"type": "button", "onClick": [{"target": "Canvas", "call": "SettingsPanel.SoundSofter"}]}},
    {"name": "MusicSofter", "ui": {"type": "button", "onClick": [{"target": "Canvas", "call": "SettingsPanel.MusicSofter"}]}},
    {"name": "Fullscreen", "ui": {"type": "button", "onClick": [{"target": "Canvas", "call": "SettingsPanel.ToggleFullscreen"}]}},
    {"name": "Flashing", "ui": {"type": "button", "onClick": [{"target": "Canvas", "call": "SettingsPanel.ToggleReducedFlashing"}]}},
    {"name": "MuteAll", "ui": {"type": "button", "onClick": [{"target": "Canvas", "call": "SettingsPanel.ToggleMute"}]}}],
  "behaviours": [{"type": "SettingsPanel", "soundBar": "Canvas/Sound", "musicBar": "Canvas/Music",
                  "fullscreenTick": "Canvas/Full", "flashingTick": "Canvas/Flash", "muteTick": "Canvas/Mute",
                  "sample": "click"}]}])";

// The counts show the step: from full, seven clicks down leave 0.3, so one click is 0.1. The next
// twelve are far more than the three needed, which proves the stop at zero, and the music is taken
// down to zero in the same way.
TEST(SettingsPanel, VolumesMoveInWholeStepsWithinZeroAndOne) {
    TestWorld w;
    w.addScene(kSettings);
    w.start();
    hp::Preferences& p = w.engine().services().preferences();
    // Kept from before the first click, because only a change in the number matters, not its
    // value.
    const int revision = p.revision;
    // Three steps reach full volume from any start of 0.7 or more, and extra clicks must stop at
    // 1. That gives the count downwards a known starting point whatever the default is.
    for (int i = 0; i < 3; ++i)
        w.click("Canvas/Louder");
    EXPECT_FLOAT_EQ(p.soundVolume, 1.0f);
    for (int i = 0; i < 7; ++i)
        w.click("Canvas/Softer");
    EXPECT_FLOAT_EQ(p.soundVolume, 0.3f);
    for (int i = 0; i < 12; ++i)
        w.click("Canvas/Softer");
    EXPECT_FLOAT_EQ(p.soundVolume, 0.0f);
    for (int i = 0; i < 9; ++i)
        w.click("Canvas/MusicSofter");
    EXPECT_FLOAT_EQ(p.musicVolume, 0.0f);
    EXPECT_GT(p.revision, revision); // the front end notices and saves
    // Preferences are read straight after the clicks, but the bars are drawn from them, so a frame
    // is run before the fill is checked.
    w.frames(1);
    EXPECT_FLOAT_EQ(w.object("Canvas/Sound").ui()->fillAmount, 0.0f);
    // The sample sounds at each new level, so the player hears the change.
    EXPECT_FALSE(w.engine().services().audio().played().empty());
}

// The ticks are images whose visibility stands for the setting. Preferences are held by reference,
// so the same variable shows the state after each click; the ticks and bars are read after a
// frame.
TEST(SettingsPanel, TogglesShowTheirTicksAndTurningSoundUpEndsMute) {
    TestWorld w;
    w.addScene(kSettings);
    w.start();
    w.frames(1);
    hp::Preferences& p = w.engine().services().preferences();
    EXPECT_FALSE(w.object("Canvas/Full").ui()->visible);
    w.click("Canvas/Fullscreen");
    w.click("Canvas/Flashing");
    w.click("Canvas/MuteAll");
    w.frames(1);
    EXPECT_TRUE(p.fullscreen && p.reducedFlashing && p.muted);
    EXPECT_TRUE(w.object("Canvas/Full").ui()->visible);
    EXPECT_TRUE(w.object("Canvas/Flash").ui()->visible);
    EXPECT_FLOAT_EQ(w.object("Canvas/Sound").ui()->fillAmount, 0.0f); // muted shows silent
    // Raising the sound while muted must do two things: clear the mute and bring the bar back
    // above zero. If the mute stayed on, the player would press the button and hear nothing.
    w.click("Canvas/Louder");
    w.frames(1);
    EXPECT_FALSE(p.muted);
    EXPECT_GT(w.object("Canvas/Sound").ui()->fillAmount, 0.0f);
    w.click("Canvas/Flashing");
    EXPECT_FALSE(p.reducedFlashing);
}

// The canvas has a sound without playOnEnable, so it speaks only when the button calls it. The
// panel starts inactive with playOnEnable set, so its fanfare must wait until it is switched on.
TEST(UiSound, PlaysOnClickAndWhenItsPanelAppears) {
    TestWorld w;
    w.addScene(R"([{"name": "Canvas", "ui": {"type": "canvas"}, "audio": true,
        "behaviours": [{"type": "UiSound", "sound": "click"}],
        "children": [
          {"name": "Go", "ui": {"type": "button", "onPress": [{"target": "Canvas", "call": "UiSound.Play"}]}},
          {"name": "Won", "active": false, "ui": {"type": "panel"},
           "behaviours": [{"type": "UiSound", "sound": "fanfare", "playOnEnable": true}]}]}])");
    w.start();
    w.frames(2);
    // A reference to the running log, not a copy: it is empty here and must show the later sounds
    // when it is read again at the end.
    const auto& played = w.engine().services().audio().played();
    EXPECT_TRUE(played.empty()); // the canvas itself makes no sound on opening
    w.click("Canvas/Go");
    w.object("Canvas/Won").setActive(true);
    w.frames(1);
    EXPECT_EQ(played, (std::vector<std::string>{"click", "fanfare"}));
}

// Tags and sounds are matched by position, Health with heart and Enemy with hurt. The player
// starts overlapping both the heart and the bush, but Bush is not in the list and must stay
// silent. Gravity is off so that the player does not fall away from them.
TEST(ContactSounds, PlaysTheSoundOfTheTouchedTagOnlyOnEntry) {
    TestWorld w;
    w.addScene(R"([
      {"name": "Player", "tag": "Player", "position": [0, 0], "body": {"gravityScale": 0}, "collider": {}, "audio": true,
       "behaviours": [{"type": "ContactSounds", "tags": ["Health", "Enemy"], "sounds": ["heart", "hurt"]}]},
      {"name": "Heart", "tag": "Health", "position": [0.2, 0], "collider": {"trigger": true}},
      {"name": "Bush", "tag": "Bush", "position": [-0.2, 0], "collider": {"trigger": true}},
      {"name": "Beetle", "tag": "Enemy", "position": [5, 0], "collider": {"trigger": true}}])");
    w.start();
    w.seconds(0.5);
    const auto& played = w.engine().services().audio().played();
    EXPECT_EQ(played, (std::vector<std::string>{"heart"})); // staying inside is no new touch
    // Moving the beetle from five units away onto the player makes a fresh entry. The heart is
    // still being touched, so a second "heart" in the list would mean that staying inside was
    // counted again.
    w.object("Beetle").setPosition(hp::Vec2{0, 0});
    w.seconds(0.1);
    EXPECT_EQ(played, (std::vector<std::string>{"heart", "hurt"}));
}

// A blinking hedge: its picture must say when its thorns hurt, through the whole rhythm.
TEST(ColliderLook, ShowsTheSwitchedColliderOnTheAnimator) {
    // The animator has one state, shown when ColliderOn is false. While the collider is on no
    // state matches, so the picture must be something other than "rest", or none at all.
    TestWorld w;
    w.addScene(R"([{"name": "Hedge", "collider": {"trigger": true, "enabled": false},
                    "sprite": {"image": "thorns"},
                    "animator": {"states": [{"when": {"ColliderOn": false}, "image": "rest"}]},
                    "behaviours": [{"type": "ColliderActivator"}, {"type": "ColliderLook"}]}])");
    w.start();
    hp::GameObject& hedge = w.object("Hedge");
    int seenOn = 0, seenOff = 0;
    // 150 frames are 2.5 s at 60 frames a second, enough for two whole rounds of the hedge's
    // one-second rhythm and half of another.
    for (int frame = 0; frame < 150; ++frame) {
        // The look follows the collider one frame late: it runs before the switch's wait.
        const bool on = hedge.collider()->enabled();
        w.frames(1);
        // On a frame where the collider switches, the look has still seen the old state, so
        // picture and collider may disagree. Such frames are left out; on the others the state
        // before and after the step is the same and the picture has to match it.
        if (hedge.collider()->enabled() != on) continue;
        const std::string* image = hedge.animator()->currentImage();
        EXPECT_EQ(image && *image == "rest", !on) << "frame " << frame;
        ++(on ? seenOn : seenOff);
    }
    // 2.5 s of a 1 s rhythm, on 0.6 s and off 0.4 s.
    EXPECT_GT(seenOn, 70);
    // Two whole rounds hold at least 72 frames on and 48 off. The limits sit slightly lower
    // because the switching frames are skipped, and they also guard against a collider that never
    // switches, with which the loop would check only one of the two pictures.
    EXPECT_GT(seenOff, 45);
}

// Two rows of buttons and a question that can be put on top of them.
const char* kMenu = R"([{"name": "Canvas", "ui": {"type": "canvas", "rect": [0, 0, 1280, 720]},
  "behaviours": [{"type": "MenuCursor", "highlight": "Canvas/Ring", "first": "Canvas/B",
                  "modalPanels": ["Canvas/Ask"]}, {"type": "Clicks"}],
  "children": [
    {"name": "A", "ui": {"type": "button", "rect": [100, 100, 200, 100], "onClick": [{"target": "Canvas", "call": "Clicks.Call", "arg": 1}]}},
    {"name": "B", "ui": {"type": "button", "rect": [400, 100, 200, 100], "onClick": [{"target": "Canvas", "call": "Clicks.Call", "arg": 2}]}},
    {"name": "C", "ui": {"type": "button", "rect": [700, 110, 200, 100], "onClick": [{"target": "Canvas", "call": "Clicks.Call", "arg": 3}]}},
    {"name": "D", "ui": {"type": "button", "rect": [400, 300, 200, 100], "onClick": [{"target": "Canvas", "call": "Clicks.Call", "arg": 4}]}},
    {"name": "Ask", "active": false, "ui": {"type": "panel", "rect": [300, 400, 600, 200]}, "children": [
      {"name": "Yes", "ui": {"type": "button", "rect": [20, 20, 200, 100], "onClick": [{"target": "Canvas", "call": "Clicks.Call", "arg": 5}]}},
      {"name": "No", "ui": {"type": "button", "rect": [300, 20, 200, 100], "onClick": [{"target": "Canvas/Ask", "call": "SetActive", "arg": false}]}}]},
    {"name": "Ring", "ui": {"type": "image", "rect": [0, 0, 10, 10]}}]}])";

// Key presses and focus reading for the menu tests. It borrows the world, so it must not outlive
// it.
struct Keys {
    TestWorld& w;
    // Press and release each get a frame of their own, so the key is seen held once and let go
    // once before the next tap. One tap therefore moves the world on by two frames.
    void tap(const std::string& key) {
        w.engine().input().keyDown(key);
        w.frames(1);
        w.engine().input().keyUp(key);
        w.frames(1);
    }
    // Looks for the cursor on the object named "Canvas", so it suits only scenes whose menu sits
    // there. With nothing focused it gives an empty string, which makes a failed comparison
    // readable instead of following a null pointer.
    std::string focus() {
        hp::GameObject* f = w.behaviour<game::MenuCursor>("Canvas").focused();
        return f ? f->name() : "";
    }
};

// Walks the layout A, B, C in a row with D under B. C lies 10 lower than B and must still count as
// its right-hand neighbour. Down from A must pick D, not C, which is only 10 lower but 600 to the
// side; Up from D must pick B, straight above, though A and C are higher up too.
TEST(MenuCursor, ArrowsAndPadMoveToTheNearestButtonThatWay) {
    TestWorld w(registerClicks);
    w.addScene(kMenu);
    w.start();
    Keys k{w};
    w.frames(1);
    EXPECT_EQ(k.focus(), "B");
    EXPECT_FALSE(w.object("Canvas/Ring").activeSelf()); // no highlight until a key is used
    k.tap("Right"); // the first press only shows where the highlight is
    EXPECT_EQ(k.focus(), "B");
    EXPECT_TRUE(w.object("Canvas/Ring").activeSelf());
    // The ring is drawn 10 outside the button on each side: B starts at 400 and is 200 wide, so
    // the ring starts at 390 and is 220 wide.
    const hp::Rect ring = w.object("Canvas/Ring").ui()->rect;
    EXPECT_FLOAT_EQ(ring.x, 390);
    EXPECT_FLOAT_EQ(ring.w, 220);
    k.tap("Right");
    EXPECT_EQ(k.focus(), "C"); // slightly lower, still the row's neighbour
    k.tap("Right");
    EXPECT_EQ(k.focus(), "C"); // nothing further: the highlight stays
    k.tap("PadDpadLeft");
    k.tap("Left");
    EXPECT_EQ(k.focus(), "A");
    k.tap("Down");
    EXPECT_EQ(k.focus(), "D");
    k.tap("Up");
    EXPECT_EQ(k.focus(), "B");
    k.tap("Return");
    EXPECT_EQ(Clicks::seen, (std::vector<int>{2}));
}

TEST(MenuCursor, TapsLetGoBetweenTwoFramesEachCount) {
    TestWorld w(registerClicks);
    w.addScene(kMenu);
    w.start();
    Keys k{w};
    w.frames(1);
    // Presses and releases with no frame in between, so by the time the frame runs the key is
    // already up. A cursor that only asked whether a key is held would miss these taps, or see two
    // as one.
    auto quick = [&](const std::string& key, int times) {
        for (int i = 0; i < times; ++i) {
            w.engine().input().keyDown(key);
            w.engine().input().keyUp(key);
        }
        w.frames(1);
    };
    quick("Right", 1); // shows the highlight on B
    EXPECT_TRUE(w.object("Canvas/Ring").activeSelf());
    quick("Left", 1);
    EXPECT_EQ(k.focus(), "A");
    quick("Right", 2); // two taps within one frame: two steps
    EXPECT_EQ(k.focus(), "C");
    quick("Return", 1);
    // One more frame gives a doubled click the chance to show itself before the list is compared.
    // C is focused, so exactly one 3 is expected.
    w.frames(1);
    EXPECT_EQ(Clicks::seen, (std::vector<int>{3})) << "one quick Return is one click";
}

TEST(MenuCursor, StaysInsideAShownQuestionAndComesBackAfterIt) {
    TestWorld w(registerClicks);
    w.addScene(kMenu);
    w.start();
    Keys k{w};
    // This first arrow only brings up the ring, so the focus stays on B instead of going to D.
    // That is why B is expected when the question closes.
    k.tap("Down");
    w.object("Canvas/Ask").setActive(true);
    w.frames(1);
    EXPECT_EQ(k.focus(), "Yes");
    k.tap("Up"); // the menu's buttons above are out of reach
    EXPECT_EQ(k.focus(), "Yes");
    // Moves from Yes to No, whose click hides the question and calls nothing on Clicks. Had the
    // focus stayed on Yes, a 5 would have been recorded.
    k.tap("Right");
    k.tap("PadA");
    EXPECT_FALSE(w.object("Canvas/Ask").activeSelf());
    EXPECT_TRUE(Clicks::seen.empty());
    w.frames(1);
    EXPECT_EQ(k.focus(), "B");
}

TEST(MenuCursor, AConfirmKeyHeldFromTheSceneBeforeClicksNothing) {
    TestWorld w(registerClicks);
    w.addScene(kMenu);
    w.start();
    // No frame runs between the press and the scene opening, so the new scene's cursor meets a key
    // that is already down. Neither holding it for three frames nor letting it go afterwards may
    // press B, the button focused at the start.
    w.engine().input().keyDown("Return");
    w.engine().openScene(0); // a new scene opens while Return is still down
    w.frames(3);
    w.engine().input().keyUp("Return");
    w.frames(2);
    EXPECT_TRUE(Clicks::seen.empty());
}

} // namespace

namespace {

// Two hints with an empty pad text show the difference by element: a plain text with nothing to
// say is hidden, while a button stays visible because it must still be there to press.
TEST(DeviceHint, SpeaksOfTheDeviceLastUsedAndHidesWhenItHasNothingToSay) {
    TestWorld w;
    w.addScene(R"([{"name": "Canvas", "ui": {"type": "canvas"}, "children": [
      {"name": "Hint", "ui": {"type": "text", "rect": [0, 0, 600, 40], "text": "?"},
       "behaviours": [{"type": "DeviceHint", "touch": "Hold ▶ to walk", "keys": "Hold → to walk", "pad": ""}]},
      {"name": "Start", "ui": {"type": "button", "rect": [0, 100, 600, 100], "text": "?"},
       "behaviours": [{"type": "DeviceHint", "touch": "Tap to start", "keys": "Press Space", "pad": ""}]}]}])");
    w.start();
    w.frames(1);
    hp::UiElement& hint = *w.object("Canvas/Hint").ui();
    hp::UiElement& start = *w.object("Canvas/Start").ui();
    EXPECT_EQ(hint.text, "Hold ▶ to walk") << "nothing used yet: a finger";
    w.engine().input().keyDown("Right");
    w.engine().input().keyUp("Right");
    w.frames(1);
    EXPECT_EQ(hint.text, "Hold → to walk");
    EXPECT_EQ(start.text, "Press Space");
    w.engine().input().keyDown("PadA");
    w.frames(1);
    EXPECT_FALSE(hint.visible) << "nothing to say for a pad: the label goes";
    EXPECT_TRUE(start.visible) << "a button keeps its face";
    // PadA is still held down here, so the test also shows that the latest device wins over one
    // still in use. The point lies above the Start button, which begins at y 100, so nothing is
    // pressed by it.
    w.engine().input().pointerDown(1, {5, 5});
    w.frames(1);
    EXPECT_TRUE(hint.visible);
    EXPECT_EQ(start.text, "Tap to start");
}

TEST(Shake, WobblesSidewaysAndComesBackToWhereItWas) {
    TestWorld w;
    w.addScene(R"([{"name": "Canvas", "ui": {"type": "canvas"}, "children": [
      {"name": "Lock", "ui": {"type": "button", "rect": [200, 100, 110, 110]},
       "behaviours": [{"type": "Shake", "seconds": 0.3, "pixels": 10}]}]}])");
    w.start();
    hp::GameObject& lock = w.object("Canvas/Lock");
    auto& shake = w.behaviour<game::Shake>("Canvas/Lock");
    shake.Start();
    float furthest = 0;
    // Ten frames are about 0.17 s, well inside the 0.3 s shake. The largest offset is kept because
    // a single frame may catch the button near its middle; it must clearly move, yet stay within
    // the 10 pixels set in the scene.
    for (int i = 0; i < 10; ++i) {
        w.frames(1);
        furthest = std::max(furthest, std::abs(lock.ui()->rect.x - 200));
    }
    EXPECT_GT(furthest, 3);
    EXPECT_LE(furthest, 10);
    // The button may be off its place at this moment. If a second Start took the current position
    // as home, the button would end up beside 200 and drift a little further with each restart.
    shake.Start(); // again, mid-shake: home stays where it was
    w.seconds(0.5);
    EXPECT_FALSE(shake.running());
    EXPECT_FLOAT_EQ(lock.ui()->rect.x, 200);
}

// A mark shows when the saved number is greater than its own place in the list: 2 shows the first,
// 3 the first two. 0 and 1 show none, and 25, far beyond the three marks, shows them all.
TEST(FinishedMarks, MarkTheLevelsWhoseNextWasReached) {
    TestWorld w;
    w.addScene(
        R"([{"name": "Marks", "behaviours": [{"type": "FinishedMarks", "marks": ["M1", "M2", "M3"]}]},
      {"name": "M1"}, {"name": "M2"}, {"name": "M3"}])");
    // Only the first entry spells out std::pair; the loop takes the list's type from it, and the
    // shorter entries are converted to that.
    for (auto [open, shown] :
         {std::pair{0, "000"}, {1, "000"}, {2, "100"}, {3, "110"}, {25, "111"}}) {
        w.start();
        w.engine().saved().set("LevelNo", open);
        // The scene is opened again after the number is saved, so that the marks are set from the
        // new value and not from what was there at the start of the round.
        w.engine().openScene(0);
        w.frames(1);
        std::string s;
        for (const char* m : {"M1", "M2", "M3"})
            s += w.object(m).activeSelf() ? "1" : "0";
        EXPECT_EQ(s, shown) << "LevelNo " << open;
    }
}

} // namespace

namespace {

// A level's canvas: the thumb buttons, which the arrows drive while playing, and a dialog.
const char* kLevelDialogs =
    R"([{"name": "Canvas", "ui": {"type": "canvas", "rect": [0, 0, 1280, 720]},
  "behaviours": [{"type": "MenuCursor", "highlight": "Canvas/Ring", "onlyInPanels": true,
                  "modalPanels": ["Canvas/Paused"]}, {"type": "Clicks"}],
  "children": [
    {"name": "Forward", "ui": {"type": "button", "rect": [0, 520, 200, 200], "onClick": [{"target": "Canvas", "call": "Clicks.Call", "arg": 9}]}},
    {"name": "Paused", "active": false, "ui": {"type": "panel", "rect": [0, 0, 1280, 720]}, "children": [
      {"name": "GoOn", "ui": {"type": "button", "rect": [500, 100, 300, 100], "onClick": [{"target": "Canvas", "call": "Clicks.Call", "arg": 1}]}},
      {"name": "Again", "ui": {"type": "button", "rect": [500, 250, 300, 100], "onClick": [{"target": "Canvas", "call": "Clicks.Call", "arg": 2}]}}]},
    {"name": "Ring", "ui": {"type": "image", "rect": [0, 0, 10, 10]}}]}])";

// With onlyInPanels set, the cursor has nothing to steer until the dialog is shown. Forward would
// record a 9 if the Return before that reached it.
TEST(MenuCursor, InALevelSteersOnlyTheShownDialogAndShowsItsRingForKeysAtOnce) {
    TestWorld w(registerClicks);
    w.addScene(kLevelDialogs);
    w.start();
    Keys k{w};
    k.tap("Right");
    k.tap("Return");
    EXPECT_FALSE(w.object("Canvas/Ring").activeSelf()) << "while playing the arrows are hers";
    EXPECT_TRUE(Clicks::seen.empty());

    w.object("Canvas/Paused").setActive(true); // opened with a key: P
    w.frames(1);
    EXPECT_TRUE(w.object("Canvas/Ring").activeSelf()) << "keys were last: the ring at once";
    EXPECT_EQ(k.focus(), "GoOn");
    // Unlike the main menu, where the first arrow is spent on showing the ring, the ring is
    // already up here, so the press moves straight to the second button.
    k.tap("Down");
    EXPECT_EQ(k.focus(), "Again") << "the first arrow already moves";
    k.tap("PadA");
    EXPECT_EQ(Clicks::seen, (std::vector<int>{2}));

    // The touch falls inside the panel but on neither of its buttons, so the recorded clicks stay
    // as they are and only the device last used changes.
    w.engine().input().pointerDown(3, {10, 10});
    w.engine().input().pointerUp(3, {10, 10});
    w.frames(1);
    EXPECT_FALSE(w.object("Canvas/Ring").activeSelf()) << "a finger has no use for it";
    w.object("Canvas/Paused").setActive(false);
    w.frames(1);
    EXPECT_FALSE(w.object("Canvas/Ring").activeSelf());
}

// "Tap anywhere to begin" with a begin button on it: the ring goes to the button, never
// round the whole screen, and Enter presses the button once.
TEST(MenuCursor, AScreenSizedButtonIsABackdropNotAChoice) {
    // The panel Info is itself a button covering the whole canvas, with Begin inside it. A
    // recorded 1 would mean that the backdrop took the key, and a second 2 that Begin was pressed
    // twice.
    TestWorld w(registerClicks);
    w.addScene(R"([{"name": "Canvas", "ui": {"type": "canvas", "rect": [0, 0, 1280, 720]},
  "behaviours": [{"type": "MenuCursor", "highlight": "Canvas/Ring", "onlyInPanels": true,
                  "modalPanels": ["Canvas/Info"]}, {"type": "Clicks"}],
  "children": [
    {"name": "Info", "ui": {"type": "button", "rect": [0, 0, 1280, 720], "onClick": [{"target": "Canvas", "call": "Clicks.Call", "arg": 1}]}, "children": [
      {"name": "Begin", "ui": {"type": "button", "rect": [500, 500, 300, 100], "onClick": [{"target": "Canvas", "call": "Clicks.Call", "arg": 2}]}}]},
    {"name": "Ring", "ui": {"type": "image", "rect": [0, 0, 10, 10]}}]}])");
    w.start();
    Keys k{w};
    k.tap("Up");
    EXPECT_EQ(k.focus(), "Begin");
    k.tap("Up");
    EXPECT_EQ(k.focus(), "Begin") << "nothing above it to go to";
    k.tap("Return");
    EXPECT_EQ(Clicks::seen, (std::vector<int>{2}));
}

// A level's question under the pause menu of the canvas drawn above it: Enter presses
// the pause menu's ringed button alone, and the question's ring waits until it is on top.
TEST(MenuCursor, ADialogCoveredByAnotherCanvasIsNotSteered) {
    // Each canvas has its own cursor, ring and panel, but all three buttons report to the Clicks
    // on Play, so one list shows which cursor acted. The order of -1 puts Play beneath Top.
    TestWorld w(registerClicks);
    w.addScene(R"([
  {"name": "Play", "ui": {"type": "canvas", "rect": [0, 0, 1280, 720], "order": -1},
   "behaviours": [{"type": "MenuCursor", "highlight": "Play/Ring", "onlyInPanels": true,
                   "modalPanels": ["Play/Ask"]}, {"type": "Clicks"}],
   "children": [
    {"name": "Ask", "ui": {"type": "panel", "rect": [0, 0, 1280, 720]}, "children": [
      {"name": "Yes", "ui": {"type": "button", "rect": [300, 300, 200, 100], "onClick": [{"target": "Play", "call": "Clicks.Call", "arg": 1}]}},
      {"name": "No", "ui": {"type": "button", "rect": [700, 300, 200, 100], "onClick": [{"target": "Play", "call": "Clicks.Call", "arg": 2}]}}]},
    {"name": "Ring", "ui": {"type": "image", "rect": [0, 0, 10, 10], "color": [1, 1, 0]}}]},
  {"name": "Top", "ui": {"type": "canvas", "rect": [0, 0, 1280, 720]},
   "behaviours": [{"type": "MenuCursor", "highlight": "Top/Ring", "onlyInPanels": true,
                   "modalPanels": ["Top/Paused"]}],
   "children": [
    {"name": "Paused", "active": false, "ui": {"type": "panel", "rect": [0, 0, 1280, 720], "color": [0, 0, 0, 0.4]}, "children": [
      {"name": "GoOn", "ui": {"type": "button", "rect": [500, 100, 300, 100], "onClick": [{"target": "Play", "call": "Clicks.Call", "arg": 3}]}}]},
    {"name": "Ring", "ui": {"type": "image", "rect": [0, 0, 10, 10], "color": [1, 1, 0]}}]}])");
    w.start();
    Keys k{w};
    k.tap("Right");
    // Stops the test if the ring never came up, since its disappearing below would then prove
    // nothing.
    ASSERT_TRUE(w.object("Play/Ring").activeSelf());
    w.object("Top/Paused").setActive(true);
    w.frames(1);
    EXPECT_FALSE(w.object("Play/Ring").activeSelf()) << "one ring: the pause menu's";
    EXPECT_TRUE(w.object("Top/Ring").activeSelf());
    // Both cursors get the same keys. Only GoOn may answer; a 1 or 2 in the list would mean that
    // the covered question was still being steered.
    k.tap("Left");
    k.tap("Return");
    EXPECT_EQ(Clicks::seen, (std::vector<int>{3}));
    w.object("Top/Paused").setActive(false);
    w.frames(1);
    EXPECT_TRUE(w.object("Play/Ring").activeSelf()) << "the question is on top again";
    k.tap("Return");
    EXPECT_EQ(Clicks::seen, (std::vector<int>{3, 1}));
}

} // namespace
