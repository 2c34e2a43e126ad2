#include "OffscreenWorld.h"

#include "platform/base/Log.h"
#include "platform/sdl/KeyCap.h"

#include "platform/sdl/Text.h"
#include <fstream>

using sdl_test::near;
using sdl_test::OffscreenWorld;
using sdl_test::str;
using testing_support::LogCapture;

namespace {

// Camera at (2, 1), half-height 5: 72 pixels per unit, world (2, 1) at the output's centre.
const char* kCamera = R"({"name": "Camera", "position": [2, 1, -10],
                          "camera": {"halfHeight": 5, "background": "#000000"}})";

// Low and High share the centre (2, -2), which is 3 units below the camera and so at y = 360 +
// 216. Near and Far share (-1, 2), at x = 640 - 216, y = 360 - 72. In the first pair the order
// must win over a depth that says the opposite; in the second the orders are equal and depth
// decides.
TEST(Drawing, SpriteLandsWhereTheCameraSaysAndOrderBeatsDepth) {
    OffscreenWorld w;
    w.square("white", "#ffffff");
    w.square("green", "#00ff00");
    w.square("blue", "#0000ff");
    w.start(std::string("[") + kCamera + R"(,
      {"name": "Right", "position": [4, 1], "sprite": {"image": "white", "size": [1, 1]}},
      {"name": "Low", "position": [2, -2, -5], "sprite": {"image": "green", "size": [2, 2], "order": 0}},
      {"name": "High", "position": [2, -2, 5], "sprite": {"image": "blue", "size": [1, 1], "order": 1}},
      {"name": "Near", "position": [-1, 2, -1], "sprite": {"image": "green", "size": [1, 1]}},
      {"name": "Far", "position": [-1, 2, 3], "sprite": {"image": "blue", "size": [1, 1]}}
    ])");
    w.draw();
    // (4, 1) is two units right of the centre: 640 + 144 = 784, 360; 36 px to each side.
    EXPECT_TRUE(near(w.at(784, 360), 255, 255, 255)) << str(w.at(784, 360));
    // The square reaches 36 px from its centre, so 33 px each way probes just inside the corner
    // and 40 px lies just outside. Together they pin the size as well as the place.
    EXPECT_TRUE(near(w.at(784 - 33, 360 - 33), 255, 255, 255));
    EXPECT_TRUE(near(w.at(784 + 40, 360), 0, 0, 0)) << "the sprite is one unit wide";
    EXPECT_TRUE(near(w.at(640, 360), 0, 0, 0)) << "the view centre is empty";
    // A higher sorting order draws on top although it lies farther away.
    EXPECT_TRUE(near(w.at(640, 360 + 216), 0, 0, 255)) << str(w.at(640, 576));
    // 60 px left of the centre is beyond High's half-width of 36 px but within Low's 72 px. Green
    // here proves that Low was drawn and is merely covered in the middle, not left out.
    EXPECT_TRUE(near(w.at(640 - 60, 360 + 216), 0, 255, 0));
    // Within one order, the nearer (smaller depth) is drawn over the farther.
    EXPECT_TRUE(near(w.at(640 - 216, 360 - 72), 0, 255, 0)) << str(w.at(424, 288));
}

// Tint multiplies the picture's colour channel by channel, so a white picture shows the tint
// itself: 0.5 x 255 gives about 128. The second half changes the tint of a sprite that has already
// been drawn, so a tint fixed at the first frame would fail it.
TEST(Drawing, TintColoursTheSprite) {
    OffscreenWorld w;
    w.square("white", "#ffffff");
    w.start(std::string("[") + kCamera + R"(,
      {"name": "Hit", "position": [2, 1], "sprite": {"image": "white", "size": [2, 2], "tint": [1, 0, 0]}}])");
    w.draw();
    EXPECT_TRUE(near(w.at(640, 360), 255, 0, 0)) << str(w.at(640, 360));
    // A half-strength flash, as the gentler setting gives it.
    w.world.object("Hit").sprite()->tint = {1, 0.5f, 0.5f, 1};
    w.draw();
    EXPECT_TRUE(near(w.at(640, 360), 255, 128, 128)) << str(w.at(640, 360));
}

// All three ways of drawing a sprite have to agree on the direction of turn. World y points up
// while output y points down, so a positive angle must be turned the other way on screen; a sign
// slip in just one of the paths would show as a bar on the wrong diagonal.
TEST(Drawing, SpritesTurnAnticlockwise) {
    OffscreenWorld w;
    w.square("white", "#ffffff");
    // Bars two units long and a fifth high, turned by 45 degrees: their right ends rise.
    // One plain, one a repeating texture, one a block without a picture.
    w.start(std::string("[") + kCamera + R"(,
      {"name": "Plain", "position": [2, 1], "rotation": 45, "sprite": {"image": "white", "size": [2, 0.2]}},
      {"name": "Tiled", "position": [-2, 1], "rotation": 45,
       "sprite": {"image": "white", "size": [2, 0.2], "tiling": [2, 1], "offset": [0.5, 0]}},
      {"name": "Block", "position": [6, 1], "rotation": 45, "sprite": {"size": [2, 0.2]}}])");
    w.draw();
    // The centres are the bars' world x of 2, -2 and 6, four units or 288 px apart. A probe 40 px
    // across and 40 px up is about 57 px along the bar, inside its half-length of 72 px. The same
    // distance on the other diagonal is far outside its half-height of about 7 px, so it must stay
    // black.
    for (int cx : {640, 640 - 288, 640 + 288}) {
        EXPECT_TRUE(near(w.at(cx + 40, 360 - 40), 255, 255, 255)) << cx << str(w.at(cx + 40, 320));
        EXPECT_TRUE(near(w.at(cx - 40, 360 + 40), 255, 255, 255)) << cx;
        EXPECT_TRUE(near(w.at(cx + 40, 360 + 40), 0, 0, 0)) << cx;
        EXPECT_TRUE(near(w.at(cx - 40, 360 - 40), 0, 0, 0)) << cx;
    }
}

// A turned sprite that holds still is drawn from a kept picture after its first frame: it
// must look as drawn the first time, and follow at once when it turns again.
TEST(Drawing, ATurnedSpriteLooksTheSameFromItsKeptPictureAndFollowsATurn) {
    // The scene mixes what a kept picture could get wrong: a translucent tint, a repeating texture
    // with a colour tint, and a thin bar with hard edges. The background is not black, so edges
    // blended against the wrong colour would differ from the first frame.
    OffscreenWorld w;
    w.art("disc", R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">
      <circle cx="8" cy="8" r="7" fill="#40c0ff"/><rect x="6" width="4" height="8" fill="#ff4000"/></svg>)");
    w.square("white", "#ffffff");
    w.start(std::string("[") + R"({"name": "Camera", "position": [2, 1, -10],
                          "camera": {"halfHeight": 5, "background": "#306030"}},
      {"name": "Disc", "position": [0, 1], "rotation": 30, "sprite": {"image": "disc", "size": [2.3, 2.3], "tint": [1, 1, 1, 0.6]}},
      {"name": "Tiled", "position": [4.2, 0.3], "rotation": -20,
       "sprite": {"image": "disc", "size": [3, 1], "tiling": [3, 1], "tint": [1, 0.5, 0.5]}},
      {"name": "Bar", "position": [2, 1], "rotation": 45, "sprite": {"image": "white", "size": [2, 0.2]}}])");
    // Samples every second pixel in both directions, 640 x 360 = 230400 in all, always in the same
    // order. Two grabs can therefore be compared index by index.
    auto grab = [&] {
        std::vector<SDL_Color> px;
        for (int y = 0; y < 720; y += 2)
            for (int x = 0; x < 1280; x += 2)
                px.push_back(w.at(x, y));
        return px;
    };
    // The first grab must come after exactly one frame, while nothing has been kept yet. Three
    // more frames without a change then give the kept picture time to come into use before the
    // second grab.
    w.draw();
    const auto first = grab();
    w.draw(3);
    const auto kept = grab();
    int differ = 0, drawn = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Tolerance 0 counts a sample as drawn if it differs from the background at all, so faint
        // edge pixels are included. The comparison below allows 8 per channel, which leaves room
        // for rounding between the two ways of drawing.
        drawn += !near(first[i], 0x30, 0x60, 0x30, 0);
        differ += !near(first[i], kept[i].r, kept[i].g, kept[i].b, 8);
    }
    // Guards the next check: with nothing drawn, both grabs would be plain background and would
    // agree. The limit is then one sample in 500, so 10000 drawn samples may hold 20 that differ,
    // enough for stray edge pixels but not for a shifted or missing sprite.
    ASSERT_GT(drawn, 2000);
    EXPECT_LE(differ, drawn / 500) << "of " << drawn << " drawn pixels";
    // Turned the other way: the bar's left end rises now.
    w.world.object("Bar").setLocalRotation(-45);
    // One frame only, so a stale picture from the old angle cannot get by as something that
    // catches up later. The probe at (600, 320) must now be on the bar, and (680, 320), where its
    // right end was, must show the background again.
    w.draw();
    EXPECT_TRUE(near(w.at(640 - 40, 360 - 40), 255, 255, 255)) << str(w.at(600, 320));
    EXPECT_TRUE(near(w.at(640 + 40, 360 - 40), 0x30, 0x60, 0x30)) << str(w.at(680, 320));
}

// The offset counts in widths of the texture, not in pixels or world units. Half a width of a 144
// px tile is 72 px, just one colour band, so a correct scroll swaps red and blue at every probe.
TEST(Drawing, TextureOffsetScrollsARepeatingTexture) {
    OffscreenWorld w;
    // Left half red, right half blue.
    w.art("halves", R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">
      <rect width="8" height="16" fill="#ff0000"/><rect x="8" width="8" height="16" fill="#0000ff"/></svg>)");
    w.start(std::string("[") + kCamera + R"(,
      {"name": "Sky", "position": [2, 1], "sprite": {"image": "halves", "size": [4, 2], "tiling": [2, 1]}}])");
    // Four units = 288 px, two tiles of 144: red, blue, red, blue in 72 px bands from x = 496.
    w.draw();
    // The probes at 36, 108 and 180 px are the middles of the first three bands, as far as
    // possible from the blended edges between the colours.
    EXPECT_TRUE(near(w.at(496 + 36, 360), 255, 0, 0)) << str(w.at(532, 360));
    EXPECT_TRUE(near(w.at(496 + 108, 360), 0, 0, 255));
    EXPECT_TRUE(near(w.at(496 + 180, 360), 255, 0, 0));
    // Half a texture width on: every band has moved one place to the left.
    w.world.object("Sky").sprite()->textureOffset = {0.5f, 0};
    w.draw();
    EXPECT_TRUE(near(w.at(496 + 36, 360), 0, 0, 255)) << str(w.at(532, 360));
    EXPECT_TRUE(near(w.at(496 + 108, 360), 255, 0, 0));
    // x = 748 is the middle of the last band, 712 to 784. It was blue before the scroll and is now
    // filled by the red start of the next repeat. Without the wrap there would be a hole or a
    // smeared edge; the last probe, 12 px past the sprite's end at 784, catches an extra tile that
    // is not clipped.
    EXPECT_TRUE(near(w.at(496 + 252, 360), 255, 0, 0)) << "the cut tile wraps round at the end";
    EXPECT_TRUE(near(w.at(496 + 300, 360), 0, 0, 0)) << "nothing is drawn past the sprite";
}

// While CanJump is unset the only state does not match, so the sprite's own picture stays. Setting
// it makes the state match, and its picture must replace the first on the next draw.
TEST(Drawing, AnimatorStateChoosesThePicture) {
    OffscreenWorld w;
    w.square("stand", "#00ff00");
    w.square("jump", "#0000ff");
    w.start(std::string("[") + kCamera + R"(,
      {"name": "Girl", "position": [2, 1], "sprite": {"image": "stand", "size": [1, 1]},
       "animator": {"states": [{"when": {"CanJump": true}, "image": "jump"}]}}])");
    w.draw();
    EXPECT_TRUE(near(w.at(640, 360), 0, 255, 0));
    w.world.object("Girl").animator()->setBool("CanJump", true);
    w.draw();
    EXPECT_TRUE(near(w.at(640, 360), 0, 0, 255));
}

// Two sprites name the same missing picture and three frames are drawn, which makes six chances to
// log. One line means that the failure is remembered by picture, not by sprite or frame. The
// capture is set up before start, so that a message from loading would count too.
TEST(Drawing, MissingPictureDrawsAPlaceholderAndLogsOnce) {
    OffscreenWorld w;
    LogCapture log;
    w.start(std::string("[") + kCamera + R"(,
      {"name": "A", "position": [2, 1], "sprite": {"image": "nowhere", "size": [2, 2]}},
      {"name": "B", "position": [0, 1], "sprite": {"image": "nowhere", "size": [2, 2]}}])");
    w.draw(3);
    EXPECT_EQ(log.count("nowhere.svg"), 1);
    int magenta = 0;
    // Sprite A covers x 568 to 712 and y 288 to 432, so the grid of 35 x 35 = 1225 samples lies
    // inside it. Only about a twelfth has to be magenta, so the placeholder may have a pattern or
    // a border in other colours.
    for (int x = 570; x < 710; x += 4)
        for (int y = 290; y < 430; y += 4)
            magenta += near(w.at(x, y), 255, 0, 255);
    EXPECT_GT(magenta, 100);
}

// A picture goes to the loader its name promises: another format's bytes under an .svg or
// a .png name are refused with one line and drawn as the placeholder.
TEST(Drawing, APictureWithAnotherFormatsBytesIsRefusedByName) {
    OffscreenWorld w;
    // The bytes are the PNG signature and the start of its first chunk. The explicit length of 16
    // is needed because the text holds zero bytes: without it the string would stop at the first
    // one, after 8 bytes. Binary mode keeps the line endings in the signature from being
    // translated.
    std::ofstream(w.dir.path() / "art" / "fake.svg", std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // Real SVG text is written first as other.svg and then renamed, which leaves it under a .png
    // name. The scene names both pictures without an ending, so the ending of the file found
    // decides how it is read.
    w.art("other", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)");
    std::filesystem::rename(w.dir.path() / "art" / "other.svg", w.dir.path() / "art" / "fake2.png");
    LogCapture log;
    w.start(std::string("[") + kCamera + R"(,
      {"name": "A", "position": [2, 1], "sprite": {"image": "fake", "size": [2, 2]}},
      {"name": "B", "position": [-2, 1], "sprite": {"image": "fake2", "size": [2, 2]}}])");
    w.draw(3);
    EXPECT_EQ(log.count("holds no SVG picture"), 1);
    EXPECT_EQ(log.count("holds no PNG picture"), 1);
    // Either of two probes 4 px apart may be magenta, so the check does not depend on which part
    // of the placeholder falls on the centre.
    EXPECT_TRUE(near(w.at(640, 360), 255, 0, 255) || near(w.at(644, 364), 255, 0, 255));
}

// A label that cannot be drawn is said once and not tried again every frame.
TEST(Drawing, ALabelThatCannotBeDrawnIsSaidOnceAndNotRenderedAgain) {
    // Uses a text cache of its own on the target's renderer, with a font file that does not exist,
    // so every attempt to render has to fail. No scene is started, which leaves the labels asked
    // for here as the only source of failures in this cache.
    OffscreenWorld w;
    LogCapture log;
    hp::sdl::Fonts broken(w.dir.path() / "no-such-font.ttf");
    hp::sdl::TextCache cache(w.target.renderer(), broken);
    const std::string text(5000, 'W');
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(cache.get(1, text, 40, 0, 40, hp::TextAlign::Center).texture, nullptr);
        // Sweeping after each get mimics the end of a frame. The remembered failure has to survive
        // it: if the sweep dropped the entry, the next get would try again and the count would
        // reach 3.
        cache.sweep();
    }
    EXPECT_EQ(cache.failures(), 1u);
    EXPECT_EQ(log.count("cannot be drawn"), 1);
    // A changed text is tried afresh.
    cache.get(1, "hello", 40, 0, 40, hp::TextAlign::Center);
    EXPECT_EQ(cache.failures(), 2u);
}

// The output has the reference size, so the rects in the scene are also pixel positions. The two
// labels have the same text and differ in place and visibility, so the second can only stay dark
// because it is hidden.
TEST(Drawing, TextLabelShowsAlignedInItsRect) {
    OffscreenWorld w;
    w.start(std::string("[") + kCamera + R"(,
      {"name": "Canvas", "ui": {"type": "canvas", "rect": [0, 0, 1280, 720]}, "children": [
        {"name": "Left", "ui": {"type": "text", "rect": [100, 100, 600, 60], "text": "Coins 12", "align": "left",
                                "fontSize": 40, "textColor": [1, 1, 1]}},
        {"name": "Hidden", "ui": {"type": "text", "rect": [100, 300, 600, 60], "text": "Coins 12",
                                  "visible": false, "textColor": [1, 1, 1]}}]}])");
    w.draw();
    // minX starts above and maxX below any real column. If no pixel is lit, minX stays at 9999 and
    // the left-edge check fails instead of passing on an empty picture.
    int lit = 0, minX = 9999, maxX = 0;
    for (int y = 100; y < 160; ++y)
        for (int x = 100; x < 700; ++x)
            if (w.at(x, y).r > 128) {
                ++lit;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    EXPECT_GT(lit, 300);
    EXPECT_LT(minX, 110) << "left-aligned text starts at the rect's left edge";
    // The rect runs to x = 700 and its middle is x = 400. Short text that ends before the middle
    // cannot have been centred or right-aligned.
    EXPECT_LT(maxX, 400);
    int hidden = 0;
    for (int y = 300; y < 360; ++y)
        for (int x = 100; x < 700; ++x)
            hidden += w.at(x, y).r > 128;
    EXPECT_EQ(hidden, 0);

    // A new text renders anew; the same text is not rendered again.
    const auto renders = w.renderer->text().renders();
    w.draw(3);
    EXPECT_EQ(w.renderer->text().renders(), renders);
    w.world.object("Canvas/Left").ui()->text = "Coins 13";
    w.draw();
    // Exactly one more: the changed label is rendered once, and no other label is rendered along
    // with it.
    EXPECT_EQ(w.renderer->text().renders(), renders + 1);
}

// The image has no picture, only a colour, so the fill must also cut plain rectangles. At 0.25 the
// bar ends at 100 + 100 = 200, between the probes at 150 and 210; at 1 it ends at 500, just past
// the probe at 490. Each change has to show on the very next draw.
TEST(Drawing, FilledImageShowsItsFillFromTheLeft) {
    OffscreenWorld w;
    w.start(std::string("[") + kCamera + R"(,
      {"name": "Canvas", "ui": {"type": "canvas"}, "children": [
        {"name": "Bar", "ui": {"type": "image", "rect": [100, 100, 400, 50], "color": [1, 0, 0], "fill": 0.25}}]}])");
    w.draw();
    EXPECT_TRUE(near(w.at(150, 125), 255, 0, 0));
    EXPECT_TRUE(near(w.at(210, 125), 0, 0, 0)) << "a quarter of 400 px ends at x = 200";
    w.world.object("Canvas/Bar").ui()->fillAmount = 1;
    w.draw();
    EXPECT_TRUE(near(w.at(490, 125), 255, 0, 0));
    w.world.object("Canvas/Bar").ui()->visible = false;
    w.draw();
    EXPECT_TRUE(near(w.at(150, 125), 0, 0, 0));
}

// The press goes straight to the input object, without an event, so only the drawing of the
// pressed state is tested. White goes in as 255 and must come out below 200, a clear darkening
// that does not fix the exact shade. The inactive panel is probed at its centre, where green would
// show if it were drawn.
TEST(Drawing, PressedButtonLooksPressedAndInactivePanelsAreNotDrawn) {
    OffscreenWorld w;
    w.start(std::string("[") + kCamera + R"(,
      {"name": "Canvas", "ui": {"type": "canvas"}, "children": [
        {"name": "Jump", "ui": {"type": "button", "rect": [100, 100, 200, 100], "color": [1, 1, 1]}},
        {"name": "Panel", "active": false, "ui": {"type": "panel", "rect": [600, 100, 200, 100], "color": [0, 1, 0]}}]}])");
    w.draw();
    EXPECT_TRUE(near(w.at(200, 150), 255, 255, 255));
    EXPECT_TRUE(near(w.at(700, 150), 0, 0, 0));
    w.world.engine().input().press(w.world.object("Canvas/Jump"));
    w.draw();
    EXPECT_LT(w.at(200, 150).r, 200) << "pressed buttons darken";
}

TEST(Drawing, InterfaceIsLetterboxedInAnyOutputShape) {
    // A square output: the 16:9 game fills the width, bars above and below.
    OffscreenWorld w(640, 640);
    w.square("white", "#ffffff");
    w.start(std::string("[") +
            R"({"name": "Camera", "position": [0, 0, -10], "camera": {"background": "#0000ff"}},
      {"name": "Canvas", "ui": {"type": "canvas"}, "children": [
        {"name": "Corner", "ui": {"type": "panel", "rect": [0, 0, 128, 72], "color": [1, 0, 0]}}]}])");
    w.draw();
    // The scale is the smaller of 640 / 1280 and 640 / 720, so 0.5. The game is then 360 px high
    // and the 280 px left over are shared equally, which puts its top at y = 140.
    const auto box = w.renderer->letterbox();
    EXPECT_FLOAT_EQ(box.scale, 0.5f);
    EXPECT_FLOAT_EQ(box.y, 140);
    EXPECT_TRUE(near(w.at(320, 50), 0, 0, 0)) << "bar";
    EXPECT_TRUE(near(w.at(320, 320), 0, 0, 255)) << "sky";
    EXPECT_TRUE(near(w.at(30, 140 + 15), 255, 0, 0))
        << "the panel's reference rect, scaled into the box";
    // The panel of 128 x 72 shrinks to 64 x 36 px, so x = 30 is on it and x = 70 is 6 px past its
    // right edge. Unscaled it would still cover x = 70.
    EXPECT_TRUE(near(w.at(70, 140 + 15), 0, 0, 255));
}

// The burst starts when the object becomes active, not when the scene is loaded, so nothing may be
// live before that. All 20 particles must exist at once after two frames, and the later 90 frames
// must outlast their lifetime of 1.
TEST(Drawing, ParticleBurstAppearsWhenItsObjectAppears) {
    OffscreenWorld w;
    w.start(std::string("[") + kCamera + R"(,
      {"name": "Sparkle", "active": false, "position": [2, 1], "particles": {"count": 20, "color": "#ffff00",
       "speed": 1, "lifetime": 1, "size": 0.2}}])");
    w.draw();
    EXPECT_EQ(w.renderer->particles().live(), 0u);
    w.world.object("Sparkle").setActive(true);
    w.draw(2);
    EXPECT_EQ(w.renderer->particles().live(), 20u);
    int yellow = 0;
    // Searches a square reaching 100 px from the burst's centre. Particles may have moved, faded
    // and blended with the black behind them, so any colour with clear red and little blue counts,
    // and a few hits are enough.
    for (int x = 540; x < 740; x += 2)
        for (int y = 260; y < 460; y += 2)
            yellow += w.at(x, y).r > 100 && w.at(x, y).b < 50;
    EXPECT_GT(yellow, 10);
    w.draw(90);
    EXPECT_EQ(w.renderer->particles().live(), 0u) << "a burst fades out";
}

// A and B both come to 72 x 72 px and share one raster; C is 144 x 72 px and needs its own. Three
// sprites over five frames would give 15 if nothing were kept, and 3 if each sprite kept its own.
TEST(Drawing, PicturesRasteriseOnceAtTheirScreenSize) {
    OffscreenWorld w;
    w.square("white", "#ffffff");
    w.start(std::string("[") + kCamera + R"(,
      {"name": "A", "position": [2, 1], "sprite": {"image": "white", "size": [1, 1]}},
      {"name": "B", "position": [0, 1], "sprite": {"image": "white", "size": [1, 1]}},
      {"name": "C", "position": [4, 1], "sprite": {"image": "white", "size": [2, 1]}}])");
    w.draw(5);
    EXPECT_EQ(w.renderer->art().rasterisations(), 2u)
        << "one per size on screen, not per frame or sprite";
}

} // namespace

namespace {

// Bands of rows with lit pixels inside a rect: the lines of text drawn there.
int litBands(const OffscreenWorld& w, int x0, int y0, int x1, int y1) {
    // A band is counted where a lit row follows a dark one, so a run of lit rows counts once, even
    // if it reaches y1. A single dark row splits a band. That makes the result a count of text
    // lines only when tall letters bridge small gaps, such as the one under the dot of an i. A
    // rect with nothing lit gives 0.
    int bands = 0;
    bool inBand = false;
    for (int y = y0; y < y1; ++y) {
        bool lit = false;
        for (int x = x0; x < x1 && !lit; ++x)
            lit = w.at(x, y).r > 128;
        if (lit && !inBand) ++bands;
        inBand = lit;
    }
    return bands;
}

// A line that only just fits at the reference size: drawn with a font scaled by the
// window, hinting widens it past its scaled rect, and broken there it would need two.
TEST(Drawing, TextBreaksItsLinesTheSameWayAtEveryWindowSize) {
    // Has tall letters as well as low ones, so each line it is broken into should form one
    // unbroken band of lit rows.
    const std::string line = "At the end of the road, an old woman opens her shop.";
    for (auto [width, height] : {std::pair{1280, 720}, {1152, 648}, {1600, 900}, {1000, 562}}) {
        OffscreenWorld w(width, height);
        int fits = 0, h = 0;
        // Measures the line at the reference size and gives exactly that width to the first rect,
        // so there is no slack at all. At 1152 x 648 everything shrinks by 0.9; letters that come
        // out even a pixel wider than 0.9 of this width would overflow if the breaks were worked
        // out at window size.
        TTF_SizeUTF8(w.fonts->at(30), line.c_str(), &fits, &h);
        w.start(std::string("[") + kCamera + R"(,
          {"name": "Canvas", "ui": {"type": "canvas"}, "children": [
            {"name": "One", "ui": {"type": "text", "rect": [100, 100, )" +
                std::to_string(fits) + R"(, 40], "text": ")" + line + R"(",
             "fontSize": 30, "textColor": [1, 1, 1]}},
            {"name": "Two", "ui": {"type": "text", "rect": [100, 300, )" +
                std::to_string(fits - 40) + R"(, 80], "text": ")" + line + R"(",
             "fontSize": 30, "textColor": [1, 1, 1]}}]}])");
        w.draw();
        const float k = w.renderer->letterbox().scale;
        const int y = static_cast<int>(w.renderer->letterbox().y);
        // Turns reference units into output pixels. The vertical offset of the letterbox is added
        // separately, because heights such as 562 do not match the 16:9 shape exactly. The scanned
        // areas reach 10 reference units beyond the rects, so letters that stick out a little are
        // still seen.
        auto at = [&](float v) { return static_cast<int>(v * k); };
        EXPECT_EQ(litBands(w, at(90), y + at(90), at(110 + fits), y + at(150)), 1)
            << width << "x" << height << ": the line that fits stays one line";
        EXPECT_EQ(litBands(w, at(90), y + at(290), at(110 + fits), y + at(390)), 2)
            << width << "x" << height << ": the narrower rect breaks it in two";
    }
}

// A 1x2 picture: red, bordered black on its left so its left edge can be found.
const char* kTall =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20"><rect width="10" height="20" fill="#ff0000"/></svg>)";

// The picture is half as wide as it is high, while every rect is twice as wide as high. An image
// keeps the shape by default; the stretch flag, a picture whose own preserveAspectRatio is none,
// and use on a button each make it fill the rect instead.
TEST(Drawing, ImagesKeepTheirPicturesShapeUnlessToldToStretch) {
    OffscreenWorld w;
    w.art("tall", kTall);
    w.art(
        "card",
        R"(<svg xmlns="http://www.w3.org/2000/svg" preserveAspectRatio="none" width="10" height="20"><rect width="10" height="20" fill="#ff0000"/></svg>)");
    w.start(std::string("[") + kCamera + R"(,
      {"name": "Canvas", "ui": {"type": "canvas"}, "children": [
        {"name": "Kept", "ui": {"type": "image", "rect": [100, 100, 200, 100], "image": "tall"}},
        {"name": "Told", "ui": {"type": "image", "rect": [100, 300, 200, 100], "image": "tall", "stretch": true}},
        {"name": "Own", "ui": {"type": "image", "rect": [100, 500, 200, 100], "image": "card"}},
        {"name": "Button", "ui": {"type": "button", "rect": [600, 100, 200, 100], "image": "tall"}}]}])");
    w.draw();
    // Kept: 50 wide, centred: from x = 175 to 225.
    EXPECT_TRUE(near(w.at(200, 150), 255, 0, 0));
    EXPECT_TRUE(near(w.at(170, 150), 0, 0, 0)) << str(w.at(170, 150));
    EXPECT_TRUE(near(w.at(230, 150), 0, 0, 0));
    // The y value picks the case: 350 is Told, 550 is Own and 150 is the button, whose rect starts
    // at x = 600. Each probe is 10 px inside the left edge. A picture that kept its shape would
    // begin only 75 px in and leave that spot black.
    for (int y : {350, 550, 150}) {
        const int x = y == 150 ? 610 : 110;
        EXPECT_TRUE(near(w.at(x, y), 255, 0, 0)) << "fills its rect at y " << y;
    }
}

// 100 x 100: a black frame 10 units wide around white.
const char* kFramed =
    R"(<svg xmlns="http://www.w3.org/2000/svg" preserveAspectRatio="none" width="100" height="100"><rect width="100" height="100" fill="#000000"/><rect x="10" y="10" width="80" height="80" fill="#ffffff"/></svg>)";

// The slice is measured in the picture's own units: 20 cuts corners that hold the 10-unit frame
// and 10 units of white, and these are drawn at reference size. Stretched as a whole to 800 x 200
// instead, the frame would be 80 px thick at the sides and 20 px at the top. Both output sizes are
// 16:9, so px needs only the scale and no bar offset.
TEST(Drawing, NineSlicedPanelsKeepTheirBorderAsThickOnEverySide) {
    for (auto [width, height] : {std::pair{1280, 720}, {1152, 648}}) {
        OffscreenWorld w(width, height);
        w.art("framed", kFramed);
        w.start(std::string("[") + kCamera + R"(,
          {"name": "Canvas", "ui": {"type": "canvas"}, "children": [
            {"name": "Wide", "ui": {"type": "image", "rect": [100, 100, 800, 200], "image": "framed", "slice": 20}},
            {"name": "Bar", "ui": {"type": "image", "rect": [100, 400, 800, 100], "image": "framed", "slice": 20, "fill": 0.5}},
            {"name": "Round", "ui": {"type": "image", "rect": [100, 560, 800, 120], "image": "framed", "slice": 50}}]}])");
        w.draw();
        const float k = w.renderer->letterbox().scale;
        auto px = [&](float x, float y) {
            return w.at(static_cast<int>(x * k), static_cast<int>(y * k));
        };
        // 10 reference pixels of border on the left, the right and the top alike.
        for (auto [x, y] :
             {std::pair{105.0f, 200.0f}, {895.0f, 200.0f}, {500.0f, 105.0f}, {500.0f, 295.0f}})
            EXPECT_TRUE(near(px(x, y), 0, 0, 0)) << width << ": border at " << x << ", " << y;
        // Each probe is 16 reference pixels in from its edge: past the 10 of the frame but still
        // within the 20 of the slice. It fails if the frame grows with the rect in either
        // direction.
        for (auto [x, y] :
             {std::pair{116.0f, 200.0f}, {884.0f, 200.0f}, {500.0f, 116.0f}, {500.0f, 284.0f}})
            EXPECT_TRUE(near(px(x, y), 255, 255, 255)) << width << ": inside at " << x << ", " << y;
        // Corners as tall as half the picture, in a taller rect: the middle stretches.
        for (float y = 604; y < 636; y += 4)
            EXPECT_TRUE(near(px(400, y), 255, 255, 255)) << width << ": hole at y " << y;
        // A half-filled bar ends half way, without its right border.
        EXPECT_TRUE(near(px(490, 450), 255, 255, 255));
        // Half of 800 ends at x = 500. White at 490 shows that the bar is cut there, not squeezed,
        // since a squeezed one would end in its right border. As black is also the empty output,
        // the probe at 105 checks the left border separately.
        EXPECT_TRUE(near(px(600, 450), 0, 0, 0)) << "nothing drawn past the fill (black output)";
        EXPECT_TRUE(near(px(105, 450), 0, 0, 0));
    }
}

} // namespace

namespace {

// Ground tiles side by side at places that fall between pixels, at several window sizes:
// not one pixel of the sky shows through between two of them.
TEST(Drawing, ARowOfTilesMeetsWithoutASeamAtEveryWindowSize) {
    // The first two sizes are 16:9 and the last two are odd in both directions, so tile edges and
    // the centre of the view fall at different fractions of a pixel.
    for (auto [width, height] : {std::pair{1280, 720}, {1152, 648}, {1001, 563}, {1917, 1079}}) {
        OffscreenWorld w(width, height);
        w.square("white", "#ffffff");
        std::string row;
        // The step equals the tile width of 1.37, so neighbours share an edge with neither gap nor
        // overlap. At 72 px per unit that is 98.64 px, which puts the joins at a different
        // fraction each time.
        for (int i = 0; i < 9; ++i)
            row += R"(, {"name": "Tile)" + std::to_string(i) + R"(", "position": [)" +
                   std::to_string(-6.1 + 1.37 * i) +
                   R"(, 0.03], "sprite": {"image": "white", "size": [1.37, 1.13]}})";
        w.start(std::string("[") + kCamera + row + "]");
        w.draw();
        // The camera looks at (2, 1); the row spans x -6.785 .. 5.545, y -0.535 .. 0.595.
        const float unit = w.renderer->letterbox().h / 10;
        const float ox = static_cast<float>(width) / 2, oy = static_cast<float>(height) / 2;
        const int y = static_cast<int>(oy + (1 - 0.03f) * unit);
        int gaps = 0;
        // Follows one row of pixels through the tiles' centres, starting and ending a little
        // inside the outer edges, which may be blended. A seam need not be black to count: two
        // tiles that each cover half a pixel over the black sky would leave about 191, far outside
        // the tolerance of 8.
        for (int x = static_cast<int>(ox + (-6.7f - 2) * unit);
             x < static_cast<int>(ox + (5.5f - 2) * unit); ++x)
            gaps += !near(w.at(x, y), 255, 255, 255, 8);
        EXPECT_EQ(gaps, 0) << width << "x" << height;
    }
}

} // namespace

namespace {

// The order of the names matters only among those of the device in use: for keys the second list
// gives Escape, not P, and for a pad it skips both to reach PadStart. The Pad prefix is dropped
// and some names are shortened or changed. A device with no name in the list, and touch in any
// case, gets an empty cap.
TEST(KeyCaps, SayTheFirstKeyOfTheDeviceInHandInItsOwnWords) {
    using D = hp::Input::Device;
    const std::vector<std::string> restart{"R", "PadX"}, resume{"Escape", "P", "PadStart"},
        jump{"Space", "W", "Up", "PadA"}, enter{"Return"}, padOnly{"PadB"};
    const std::tuple<const std::vector<std::string>*, D, std::string> cases[] = {
        {&restart, D::Keys, "R"},  {&restart, D::Pad, "X"},    {&restart, D::Touch, ""},
        {&resume, D::Keys, "Esc"}, {&resume, D::Pad, "Start"}, {&jump, D::Keys, "Space"},
        {&jump, D::Pad, "A"},      {&enter, D::Keys, "Enter"}, {&enter, D::Pad, ""},
        {&padOnly, D::Keys, ""},   {&padOnly, D::Pad, "B"},
    };
    for (const auto& [keys, device, cap] : cases)
        EXPECT_EQ(hp::sdl::keyCap(*keys, device), cap) << (*keys)[0];
}

TEST(KeyCaps, ShowOnButtonsForKeysAndPadsButNotForFingers) {
    OffscreenWorld w;
    w.start(std::string("[") + kCamera + R"(,
      {"name": "Canvas", "ui": {"type": "canvas"}, "children": [
        {"name": "Restart", "ui": {"type": "button", "rect": [100, 100, 300, 100], "color": [0, 0, 1], "keys": ["R", "PadX"]}},
        {"name": "NoKeys", "ui": {"type": "button", "rect": [600, 100, 300, 100], "color": [0, 0, 1]}},
        {"name": "Later", "ui": {"type": "panel", "rect": [80, 70, 40, 40], "color": [1, 0, 0]}}]}])");
    // The cap is pinned over the upper left corner, above the button's words: cream, with
    // a dark edge, and over whatever the canvas draws after the button.
    auto capAt = [&](int x, int y) { return near(w.at(x - 6, y - 18), 0xff, 0xf4, 0xdc, 12); };
    using D = hp::Input::Device;
    for (auto [device, shown] : {std::pair{D::Touch, false}, {D::Keys, true}, {D::Pad, true}}) {
        w.world.engine().input().setLastDevice(device);
        w.draw();
        EXPECT_EQ(capAt(100, 100), shown) << static_cast<int>(device);
        EXPECT_FALSE(capAt(600, 100)) << "a button without keys has no cap";
    }
}

// A button a dialog covers cannot be pressed by its keys, so it shows no cap either.
TEST(KeyCaps, AButtonUnderADialogShowsNoCap) {
    OffscreenWorld w;
    w.start(std::string("[") + kCamera + R"(,
      {"name": "Play", "ui": {"type": "canvas", "order": -1}, "children": [
        {"name": "Jump", "ui": {"type": "button", "rect": [100, 100, 300, 100], "color": [0, 0, 1], "keys": ["Space"]}}]},
      {"name": "Canvas", "ui": {"type": "canvas"}, "children": [
        {"name": "Dialog", "ui": {"type": "panel", "rect": [0, 0, 1280, 720], "color": [0.1, 0.1, 0.1, 0.05]}, "children": [
          {"name": "Start", "ui": {"type": "button", "rect": [600, 300, 300, 100], "color": [0, 0, 1], "keys": ["Return"]}}]}]}])");
    // The cover is all but clear, so a cap drawn beneath it would still show.
    auto capAt = [&](int x, int y) { return near(w.at(x - 6, y - 18), 0xff, 0xf4, 0xdc, 40); };
    w.world.engine().input().setLastDevice(hp::Input::Device::Keys);
    w.draw();
    EXPECT_TRUE(capAt(600, 300)) << "the dialog's own button";
    EXPECT_FALSE(capAt(100, 100)) << "the covered one";
    w.world.object("Canvas/Dialog").setActive(false);
    w.draw();
    EXPECT_TRUE(capAt(100, 100)) << "uncovered again";
}

} // namespace
