/*
 * Sends made-up SDL events through an EventRouter into a running world and checks which buttons
 * react. The scene has two buttons, and each of their action lists switches on a marker object; a
 * test sends events and then reads the markers back as a string of ones and zeros. The fixture
 * starts the world before it makes the router and gives it the window geometry. The tests at the
 * end check key names and the letterbox arithmetic without a world.
 */
#include "OffscreenWorld.h"

#include "platform/sdl/EventRouter.h"

using hp::sdl::EventRouter;
using hp::sdl::FrontAction;
using hp::sdl::Letterbox;
using testing_support::TestWorld;

namespace {

// Each button switches on marker objects from its press, release and click lists, so a
// test reads which lists ran.
std::string button(const std::string& name, const std::string& rect,
                   const std::string& keys = "[]") {
    // Writes one action list whose only action activates the object called name + list, such as
    // JumponPress. The markers must be in the scene under exactly those names.
    auto mark = [&](const char* list) {
        return std::string("\"") + list + "\": [{\"target\": \"" + name + list +
               "\", \"call\": \"SetActive\", \"arg\": true}]";
    };
    return R"({"name": ")" + name + R"(", "ui": {"type": "button", "rect": )" + rect +
           R"(, "keys": )" + keys + ", " + mark("onPress") + ", " + mark("onRelease") + ", " +
           mark("onClick") + "}}";
}
std::string markers(const std::string& name) {
    // Each entry starts with a comma, so the result can only follow another object in the scene's
    // array. The markers start inactive and nothing switches them off again, so a 1 means that a
    // list has run at least once, not how often.
    std::string out;
    for (const char* list : {"onPress", "onRelease", "onClick"})
        out += R"(, {"name": ")" + name + list + R"(", "active": false})";
    return out;
}

class Controls : public testing::Test {
  protected:
    void SetUp() override {
        sdl_test::useOffscreenVideo();
        w.addScene("[{\"name\": \"Canvas\", \"ui\": {\"type\": \"canvas\"}, \"children\": [" +
                   button("Forward", "[0, 520, 200, 200]", R"(["Right", "D", "PadDpadRight"])") +
                   ", " + button("Jump", "[1080, 520, 200, 200]", R"(["Space", "PadA"])") + "]}" +
                   markers("Forward") + markers("Jump") + "]");
        w.start();
        router = std::make_unique<EventRouter>(w.engine());
        // A 1280x720 window at twice the pixel density.
        router->setGeometry(Letterbox::fit(2560, 1440, 1280, 720), 2560, 1440, 1280, 720);
    }
    // "ppr": press, release, click ran?
    std::string lists(const std::string& b) {
        // A press alone reads 100, a release without a click 110 and a full tap 111. The order of
        // the digits is the order of this array.
        std::string s;
        for (const char* list : {"onPress", "onRelease", "onClick"})
            s += w.object(b + list).activeSelf() ? "1" : "0";
        return s;
    }
    FrontAction finger(Uint32 type, SDL_FingerID id, float refX, float refY) {
        // SDL gives finger positions as fractions of the window. Dividing reference units by the
        // reference size is enough only because this window is 16:9 and has no bars.
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = refX / 1280.0f;
        e.tfinger.y = refY / 720.0f;
        return router->handle(e);
    }
    FrontAction key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        return router->handle(e);
    }
    FrontAction mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // Motion and button events keep their position in different members of the SDL_Event
        // union, so the type decides which one to fill.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return router->handle(e);
    }

    // The router is built on this world's engine. Members are destroyed in reverse order, so the
    // router goes first while the engine still exists; keep this order.
    TestWorld w;
    std::unique_ptr<EventRouter> router;
};

TEST_F(Controls, FingerOnAButtonCallsPressThenReleaseAndClick) {
    finger(SDL_FINGERDOWN, 7, 1180, 620);
    EXPECT_EQ(lists("Jump"), "100");
    EXPECT_TRUE(w.object("Canvas/Jump").ui()->pressed);
    // Jump spans x 1080 to 1280 and y 520 to 720, so this move stays on the button and must not
    // cost the click.
    finger(SDL_FINGERMOTION, 7, 1150, 600);
    finger(SDL_FINGERUP, 7, 1150, 600);
    EXPECT_EQ(lists("Jump"), "111");
    EXPECT_EQ(lists("Forward"), "000");
}

TEST_F(Controls, FingerSlidingOffReleasesWithoutAClick) {
    finger(SDL_FINGERDOWN, 1, 100, 620);
    // The release comes with the move off the button, before the finger is lifted. Lifting it
    // afterwards must add nothing.
    finger(SDL_FINGERMOTION, 1, 640, 300);
    EXPECT_EQ(lists("Forward"), "110");
    finger(SDL_FINGERUP, 1, 640, 300);
    EXPECT_EQ(lists("Forward"), "110");
}

TEST_F(Controls, TwoThumbsHoldForwardAndTapJump) {
    // The finger ids tell the two touches apart; each button belongs to the finger that pressed
    // it.
    finger(SDL_FINGERDOWN, 1, 100, 620);
    finger(SDL_FINGERDOWN, 2, 1180, 620);
    EXPECT_TRUE(w.object("Canvas/Forward").ui()->pressed);
    EXPECT_TRUE(w.object("Canvas/Jump").ui()->pressed);
    finger(SDL_FINGERUP, 2, 1180, 620);
    EXPECT_EQ(lists("Jump"), "111");
    EXPECT_TRUE(w.object("Canvas/Forward").ui()->pressed)
        << "lifting one thumb leaves the other's button held";
    EXPECT_EQ(lists("Forward"), "100");
}

TEST_F(Controls, MouseIsOneFingerInWindowUnits) {
    // Window units are half the output pixels here, and the output twice the reference:
    // window (1180, 620) is output (2360, 1240) is reference (1180, 620).
    mouse(SDL_MOUSEBUTTONDOWN, 1180, 620);
    EXPECT_EQ(lists("Jump"), "100");
    mouse(SDL_MOUSEBUTTONUP, 1180, 620);
    EXPECT_EQ(lists("Jump"), "111");
}

TEST_F(Controls, KeyBindingsPressTheirButtonsAndFrontEndKeysStayOutOfTheGame) {
    // D is the second of Forward's three keys, so every name in the list has to work, not just the
    // first. Letting go of a key always counts as a click, as it has no position that could slide
    // off.
    key(SDL_KEYDOWN, SDLK_d);
    EXPECT_EQ(lists("Forward"), "100");
    key(SDL_KEYUP, SDLK_d);
    EXPECT_EQ(lists("Forward"), "111");

    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    router->handle(pad);
    EXPECT_EQ(lists("Jump"), "100");

    key(SDL_KEYDOWN, SDLK_ESCAPE);
    EXPECT_TRUE(w.engine().input().keyHeld("Escape")) << "the main menu reads Escape's held state";
    EXPECT_EQ(key(SDL_KEYDOWN, SDLK_F11), FrontAction::ToggleFullscreen);
    EXPECT_EQ(key(SDL_KEYDOWN, SDLK_m), FrontAction::ToggleMute);
    EXPECT_EQ(key(SDL_KEYDOWN, SDLK_F12), FrontAction::Screenshot);
    // Keys that turn into front-end actions must not be recorded as held as well, or a scene could
    // react to them too.
    EXPECT_FALSE(w.engine().input().keyHeld("M"));
    EXPECT_FALSE(w.engine().input().keyHeld("F11"));
}

TEST_F(Controls, LeftStickWorksAsTheDpad) {
    auto axis = [&](Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        e.caxis.value = value;
        router->handle(e);
    };
    // The axis runs to 32767 on the right. Pressing needs more than 12000 and letting go needs
    // less, so 12000 gives a different answer depending on where the stick came from. With a
    // single threshold, a stick resting near it would press and release again and again.
    axis(12000);
    EXPECT_EQ(lists("Forward"), "000") << "a little travel is a resting thumb";
    axis(30000);
    EXPECT_EQ(lists("Forward"), "100");
    axis(12000);
    EXPECT_EQ(lists("Forward"), "100") << "held until the stick comes back well towards the middle";
    axis(2000);
    EXPECT_EQ(lists("Forward"), "111");
}

TEST_F(Controls, LosingFocusLetsGoOfKeysAndFingers) {
    key(SDL_KEYDOWN, SDLK_RIGHT);
    finger(SDL_FINGERDOWN, 3, 1180, 620);
    // One key and one finger are held on different buttons, so both kinds of input must be let go
    // by the same call.
    router->releaseAll();
    EXPECT_FALSE(w.engine().input().keyHeld("Right"));
    EXPECT_FALSE(w.object("Canvas/Forward").ui()->pressed);
    EXPECT_EQ(lists("Jump"), "110") << "a finger taken away is no tap";
}

// Bindings in scenes are matched by these names. Two codes may share one, as the back key does
// with Escape, and a key without a name gives an empty string.
TEST(KeyNames, CoverTheNamesBindingsUse) {
    const std::pair<SDL_Keycode, const char*> cases[] = {
        {SDLK_LEFT, "Left"},     {SDLK_RIGHT, "Right"},
        {SDLK_UP, "Up"},         {SDLK_DOWN, "Down"},
        {SDLK_SPACE, "Space"},   {SDLK_BACKSPACE, "Backspace"},
        {SDLK_ESCAPE, "Escape"}, {SDLK_AC_BACK, "Escape"},
        {SDLK_RETURN, "Return"}, {SDLK_a, "A"},
        {SDLK_z, "Z"},           {SDLK_0, "0"},
        {SDLK_9, "9"},           {SDLK_F1, "F1"},
        {SDLK_F12, "F12"},       {SDLK_LSHIFT, ""}};
    for (auto& [code, name] : cases)
        EXPECT_EQ(EventRouter::keyName(code), name) << name;
    EXPECT_EQ(EventRouter::padButtonName(SDL_CONTROLLER_BUTTON_START), "PadStart");
    EXPECT_EQ(EventRouter::padButtonName(SDL_CONTROLLER_BUTTON_DPAD_DOWN), "PadDpadDown");
}

TEST(LetterboxFit, MapsOutputPixelsToReferencePixels) {
    // A wide window: bars left and right.
    const auto box = Letterbox::fit(1920, 720, 1280, 720);
    EXPECT_FLOAT_EQ(box.x, 320);
    EXPECT_FLOAT_EQ(box.scale, 1);
    const auto p = box.toReference({320 + 640, 360});
    EXPECT_FLOAT_EQ(p.x, 640);
    EXPECT_FLOAT_EQ(p.y, 360);
    // (100 - 320) / 1 gives -220: points on the bars are passed on as they are, not clamped to the
    // edge, where they could hit a button.
    EXPECT_LT(box.toReference({100, 100}).x, 0) << "the bars hit no button";
}

} // namespace
