// The pictures, looked at as a player sees them in play: every level's item and hazards
// stand out from the level drawn behind them, and no item could pass for a coin.
//
// Contrast: the item (or hazard) is laid over the level's own picture at a dozen places in
// the band where things come at her; at each, the colour difference (CIELAB, delta E 1976)
// between its edge and the scenery just around it is taken, for its outermost two pixels
// and for the three inside them (an outline, or a light rim inside one, may carry it). The
// worst place counts: a pickup is missed where it blends in, not where it shows.
//
// Like a coin: its silhouette, scaled to the coin's area and laid on the coin's, covers
// nearly the same pixels, and its colour is nearly the coin's: a round golden thing of a
// coin's size reads as one at a glance, whatever is drawn inside it.

#include "ShippedGame.h"

#include "platform/objects/Components.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Text.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iomanip>
#include <iostream>
#include <set>
#include <sstream>

namespace {

// Edges at least this far from what is behind them, at every place (delta E 1976).
constexpr double kItemContrast = 30;
constexpr double kHazardContrast = 25;
// Like a coin when the silhouettes overlap this much and the colours are this close.
constexpr double kCoinShape = 0.8;
constexpr double kCoinColour = 35;

constexpr int kWidth = 1280, kHeight = 720;

struct Lab {
    double l = 0, a = 0, b = 0;
};

double linear(double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Lab lab(double r, double g, double b) {
    const double R = linear(r), G = linear(g), B = linear(b);
    const double x = (0.4124 * R + 0.3576 * G + 0.1805 * B) / 0.95047;
    const double y = 0.2126 * R + 0.7152 * G + 0.0722 * B;
    const double z = (0.0193 * R + 0.1192 * G + 0.9505 * B) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double deltaE(const Lab& p, const Lab& q) {
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) +
                     (p.b - q.b) * (p.b - q.b));
}

// A picture as straight RGBA bytes.
struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    std::uint8_t alpha(int x, int y) const {
        return rgba[static_cast<std::size_t>((y * w + x) * 4 + 3)];
    }
    const std::uint8_t* at(int x, int y) const {
        return &rgba[static_cast<std::size_t>((y * w + x) * 4)];
    }
};

Picture fromSurface(SDL_Surface* s) {
    Picture p;
    if (!s) return p;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    p.w = c->w;
    p.h = c->h;
    p.rgba.resize(static_cast<std::size_t>(p.w * p.h * 4));
    for (int y = 0; y < p.h; ++y)
        std::memcpy(&p.rgba[static_cast<std::size_t>(y * p.w * 4)],
                    static_cast<const std::uint8_t*>(c->pixels) + y * c->pitch,
                    static_cast<std::size_t>(p.w * 4));
    SDL_FreeSurface(c);
    return p;
}

Picture raster(const std::filesystem::path& file, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) return {};
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    Picture p = fromSurface(s);
    SDL_FreeSurface(s);
    return p;
}

// The opaque pixels' distance, in pixels, from the nearest clear one (0 for clear ones),
// and for clear ones the distance to the nearest opaque one, negative: a few passes of a
// city-block sweep are enough for the bands measured here.
std::vector<int> depths(const Picture& p) {
    const int w = p.w, h = p.h;
    std::vector<int> in(static_cast<std::size_t>(w * h)), out(in.size());
    constexpr int kFar = 1 << 20;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool solid = p.alpha(x, y) >= 128;
            in[static_cast<std::size_t>(y * w + x)] = solid ? kFar : 0;
            out[static_cast<std::size_t>(y * w + x)] = solid ? 0 : kFar;
        }
    auto sweep = [&](std::vector<int>& d) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int& v = d[static_cast<std::size_t>(y * w + x)];
                if (x > 0) v = std::min(v, d[static_cast<std::size_t>(y * w + x - 1)] + 1);
                if (y > 0) v = std::min(v, d[static_cast<std::size_t>((y - 1) * w + x)] + 1);
            }
        for (int y = h - 1; y >= 0; --y)
            for (int x = w - 1; x >= 0; --x) {
                int& v = d[static_cast<std::size_t>(y * w + x)];
                if (x < w - 1) v = std::min(v, d[static_cast<std::size_t>(y * w + x + 1)] + 1);
                if (y < h - 1) v = std::min(v, d[static_cast<std::size_t>((y + 1) * w + x)] + 1);
            }
    };
    sweep(in);
    sweep(out);
    std::vector<int> d(in.size());
    for (std::size_t i = 0; i < d.size(); ++i)
        d[i] = in[i] > 0 ? in[i] : -out[i];
    return d;
}

struct Look {
    std::string image;
    hp::Vec2 size; // world units
    std::string what;
    bool onGround = false; // an obstacle: it stands on the path, among the shrubs
};

// The picture a template shows: its first sprite, depth first.
bool lookOf(const hp::ObjectDesc& o, Look& look) {
    if (o.sprite && !o.sprite->image.empty()) {
        look.image = o.sprite->image;
        look.size = {std::abs(o.sprite->size.x), std::abs(o.sprite->size.y)};
        return true;
    }
    for (const auto& c : o.children)
        if (lookOf(c, look)) return true;
    return false;
}

bool hasTag(const hp::ObjectDesc& o, const std::set<std::string>& tags) {
    if (tags.count(o.tag)) return true;
    for (const auto& c : o.children)
        if (hasTag(c, tags)) return true;
    return false;
}

void templateNames(const hp::Json& v, std::vector<std::string>& out) {
    if (v.is_string())
        out.push_back(v.get<std::string>());
    else if (v.is_array() || v.is_object())
        for (const auto& e : v)
            templateNames(e, out);
}

struct LevelCast {
    std::vector<Look> items, hazards;
};

// What a level's director spawns: its item (a pickup that is neither coin nor heart) and
// whatever hurts.
LevelCast castOf(const hp::Content& content, const hp::SceneDesc& scene) {
    LevelCast cast;
    std::set<std::string> seen;
    for (const auto& root : scene.roots)
        for (const auto& b : root.behaviours) {
            std::vector<std::string> names;
            templateNames(b.fields, names);
            for (const std::string& name : names) {
                auto it = content.templates().find(name);
                if (it == content.templates().end() || !seen.insert(name).second) continue;
                const hp::ObjectDesc& t = it->second->root;
                Look look;
                if (!lookOf(t, look)) continue;
                look.what = name;
                if (hasTag(t, {"Enemy", "Obstacle", "Level17Obstacle"})) {
                    look.onGround = hasTag(t, {"Obstacle", "Level17Obstacle"});
                    cast.hazards.push_back(look);
                } else if (t.tag == "Pickup" && !hasTag(t, {"Coin", "Health"}) &&
                           look.image != "heart")
                    cast.items.push_back(look);
            }
        }
    return cast;
}

// The level as it looks at its start, with no interface over it; `seen` (optional) is
// given the engine before it closes.
Picture levelPicture(const hp::Content& content, const hp::Registry& registry, int scene,
                     hp::sdl::Fonts& fonts,
                     const std::function<void(hp::Engine&)>& seen = nullptr) {
    hp::sdl::Offscreen target(kWidth, kHeight);
    hp::Engine engine(content, registry);
    hp::sdl::Renderer renderer(target.renderer(), content.settings(), fonts, content.dir());
    engine.openScene(scene);
    engine.frame(1.0f / 60.0f);
    for (const auto& o : engine.scene()->objects())
        if (o->ui() && o->ui()->kind == hp::UiKind::Canvas) o->setActive(false);
    for (int f = 0; f < 3; ++f) {
        engine.frame(1.0f / 60.0f);
        renderer.draw(engine, 1.0f / 60.0f);
    }
    if (seen) seen(engine);
    return fromSurface(target.surface());
}

float pixelsPerUnit(const hp::SceneDesc& scene) {
    for (const auto& root : scene.roots)
        if (root.camera) return static_cast<float>(kHeight) / (2 * root.camera->halfHeight);
    return static_cast<float>(kHeight) / 10;
}

// Where the path's top lies in every level's picture, in pixels from the top.
constexpr int kPathTop = 505;

// The worst of a dozen places in the band where things come at her, or along the path
// for what stands on it.
double contrast(const Picture& look, const Picture& level, bool onGround = false) {
    const std::vector<int> d = depths(look);
    double worst = 1e9;
    for (int k = 0; k < 12; ++k) {
        const int left = 80 + k * 96 - look.w / 2;
        const int top = onGround ? kPathTop - look.h : 230 + (k % 3) * 90 - look.h / 2;
        double sum[3][3] = {}; // outer edge, inner rim, around
        int n[3] = {};
        for (int y = 0; y < look.h; ++y)
            for (int x = 0; x < look.w; ++x) {
                const int depth = d[static_cast<std::size_t>(y * look.w + x)];
                const int band = depth >= 1 && depth <= 2     ? 0
                                 : depth >= 3 && depth <= 5   ? 1
                                 : depth <= -1 && depth >= -4 ? 2
                                                              : -1;
                if (band < 0) continue;
                const int lx = left + x, ly = top + y;
                if (lx < 0 || ly < 0 || lx >= level.w || ly >= level.h) continue;
                const std::uint8_t* c = band == 2 ? level.at(lx, ly) : look.at(x, y);
                for (int i = 0; i < 3; ++i)
                    sum[band][i] += c[i];
                ++n[band];
            }
        if (n[2] == 0 || n[0] == 0) continue;
        auto mean = [&](int band) {
            const double k2 = 1.0 / std::max(1, n[band]);
            return lab(sum[band][0] * k2, sum[band][1] * k2, sum[band][2] * k2);
        };
        const Lab around = mean(2);
        double here = deltaE(mean(0), around);
        if (n[1] > 0) here = std::max(here, deltaE(mean(1), around));
        worst = std::min(worst, here);
    }
    return worst;
}

struct CoinLikeness {
    double shape = 0;  // overlap of the silhouettes at the coin's area, 0..1
    double colour = 0; // delta E of the mean colours
};

CoinLikeness likeCoin(const Picture& item, const Picture& coin) {
    auto mask = [](const Picture& p, double& cx, double& cy, double& area, Lab& colour) {
        double r = 0, g = 0, b = 0;
        cx = cy = area = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                if (p.alpha(x, y) >= 128) {
                    cx += x;
                    cy += y;
                    area += 1;
                    r += p.at(x, y)[0];
                    g += p.at(x, y)[1];
                    b += p.at(x, y)[2];
                }
        if (area > 0) {
            cx /= area;
            cy /= area;
            colour = lab(r / area, g / area, b / area);
        }
    };
    double icx, icy, iarea, ccx, ccy, carea;
    Lab icol, ccol;
    mask(item, icx, icy, iarea, icol);
    mask(coin, ccx, ccy, carea, ccol);
    if (iarea == 0 || carea == 0) return {};
    // The item scaled to the coin's area about its centre, laid on the coin's centre.
    const double k = std::sqrt(iarea / carea);
    double both = 0, either = 0;
    for (int y = 0; y < coin.h; ++y)
        for (int x = 0; x < coin.w; ++x) {
            const int ix = static_cast<int>(std::lround(icx + (x - ccx) * k));
            const int iy = static_cast<int>(std::lround(icy + (y - ccy) * k));
            const bool inItem =
                ix >= 0 && iy >= 0 && ix < item.w && iy < item.h && item.alpha(ix, iy) >= 128;
            const bool inCoin = coin.alpha(x, y) >= 128;
            both += inItem && inCoin;
            either += inItem || inCoin;
        }
    return {either > 0 ? both / either : 0, deltaE(icol, ccol)};
}

TEST(Pictures, ItemsAndHazardsStandOutAndNoItemPassesForACoin) {
    shipped::Game game;
    const hp::Content& content = game.content();
    hp::sdl::MediaLibraries media;
    ASSERT_TRUE(media.ok()) << media.error();
    std::string error;
    const auto font = hp::sdl::findFont(content.settings(), content.dir(), error);
    ASSERT_TRUE(font) << error;
    hp::sdl::Fonts fonts(*font);
    const auto art = content.dir() / "art";

    std::ostringstream table;
    table << std::fixed;
    table << "| level | item | contrast | like a coin (shape, colour) | hazards' least contrast |\n"
          << "|---|---|---|---|---|\n";
    std::vector<std::string> faults;
    for (int level = 1; level <= 18; ++level) {
        const int index = level + 5;
        const hp::SceneDesc* scene = content.scene(index);
        ASSERT_NE(scene, nullptr) << index;
        const LevelCast cast = castOf(content, *scene);
        const float ppu = pixelsPerUnit(*scene);
        const Picture behind = levelPicture(content, game.registry(), index, fonts);
        auto sized = [&](const Look& l) {
            return raster(art / (l.image + ".svg"), std::max(1, static_cast<int>(l.size.x * ppu)),
                          std::max(1, static_cast<int>(l.size.y * ppu)));
        };
        const Picture coin =
            raster(art / "coin.svg", static_cast<int>(0.7f * ppu), static_cast<int>(0.7f * ppu));
        table << "| " << level << " | ";
        if (cast.items.empty()) table << "(coins) | | | ";
        for (const Look& item : cast.items) {
            const Picture p = sized(item);
            const double c = contrast(p, behind);
            const CoinLikeness like = likeCoin(p, coin);
            const bool coinLike = like.shape >= kCoinShape && like.colour <= kCoinColour;
            table << item.what << " | " << std::fixed << std::setprecision(0) << c << " | "
                  << std::setprecision(2) << like.shape << ", " << std::setprecision(0)
                  << like.colour << (coinLike ? " (a coin)" : "") << " | ";
            if (c < kItemContrast)
                faults.push_back("level " + std::to_string(level) + ": " + item.what +
                                 " blends into the level (" + std::to_string(c) + ")");
            if (coinLike)
                faults.push_back("level " + std::to_string(level) + ": " + item.what +
                                 " looks like a coin");
        }
        double least = 1e9;
        std::string weakest;
        for (const Look& hazard : cast.hazards) {
            const double c = contrast(sized(hazard), behind, hazard.onGround);
            if (c < least) {
                least = c;
                weakest = hazard.what;
            }
            if (c < kHazardContrast)
                faults.push_back("level " + std::to_string(level) + ": " + hazard.what +
                                 " blends into the level (" + std::to_string(c) + ")");
        }
        table << std::setprecision(0) << least << " (" << weakest << ") |\n";
    }
    std::cout << table.str();
    std::string all;
    for (const std::string& f : faults)
        all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

// Level 3's rafts float on a river: between two rafts, at the rafts' own height, a player
// sees water (blue, or the white of a crest; a reed's stalk may cross it), never a pale
// ledge that could pass for more raft.
TEST(Pictures, TheGapsBetweenLevelThreesRaftsShowWater) {
    shipped::Game game;
    const hp::Content& content = game.content();
    hp::sdl::MediaLibraries media;
    std::string error;
    const auto font = hp::sdl::findFont(content.settings(), content.dir(), error);
    ASSERT_TRUE(font) << error;
    hp::sdl::Fonts fonts(*font);
    struct Span {
        float left, right, top, bottom; // pixels
    };
    std::vector<Span> rafts;
    const Picture river = levelPicture(content, game.registry(), 8, fonts, [&](hp::Engine& e) {
        const hp::GameObject* camera = e.scene()->mainCamera();
        ASSERT_NE(camera, nullptr);
        const float ppu = kHeight / (2 * camera->camera()->halfHeight);
        const hp::Vec2 c = camera->position().xy();
        for (const auto& o : e.scene()->objects())
            if (o->alive() && o->tag() == "WoodPlatform" && o->sprite()) {
                const hp::Vec2 p = o->position().xy(), size = o->sprite()->size;
                rafts.push_back({kWidth / 2.0f + (p.x - size.x / 2 - c.x) * ppu,
                                 kWidth / 2.0f + (p.x + size.x / 2 - c.x) * ppu,
                                 kHeight / 2.0f - (p.y + size.y / 2 - c.y) * ppu,
                                 kHeight / 2.0f - (p.y - size.y / 2 - c.y) * ppu});
            }
    });
    ASSERT_GE(rafts.size(), 2u);
    std::sort(rafts.begin(), rafts.end(),
              [](const Span& a, const Span& b) { return a.left < b.left; });
    int gaps = 0;
    for (std::size_t i = 0; i + 1 < rafts.size(); ++i) {
        // Inside the gap, clear of the rafts' rounded ends.
        const int x0 = static_cast<int>(rafts[i].right) + 6,
                  x1 = static_cast<int>(rafts[i + 1].left) - 6;
        if (x1 <= x0 || x0 < 0 || x1 > kWidth) continue;
        ++gaps;
        int water = 0, all = 0;
        for (int y = static_cast<int>(rafts[i].top); y < static_cast<int>(rafts[i].bottom); ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* c = river.at(x, y);
                const bool blue = c[2] > c[0] + 40 && c[2] >= c[1];
                const bool crest = c[0] > 200 && c[1] > 220 && c[2] > 230;
                water += blue || crest;
                ++all;
            }
        EXPECT_GE(water, all * 9 / 10) << "the gap at " << x0 << " to " << x1 << " px shows "
                                       << water << " of " << all << " pixels of water";
    }
    EXPECT_GT(gaps, 0) << "a gap in sight";
}

} // namespace
