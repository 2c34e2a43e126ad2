#include "OffscreenWorld.h"

#include "game/Registration.h"
#include "platform/Content.h"
#include "platform/Files.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace {

// Row pieces are laid side by side with a slight overlap, so a picture joins itself: its two
// edge columns must agree, and every band must run flat into the overlap or the join steps.
const std::set<std::string, std::less<>> kRowTags = {"Background", "Tree", "Bush", "Ground",
                                                     "Water"};
constexpr int kPixelsPerUnit = 64;
// Wider than the widest overlap the looper leaves (1 % of a far piece).
constexpr float kFlatMargin = 0.025f;
constexpr int kChannelTolerance = 40;
// Antialiasing on a band that is flat but not pixel-aligned.
constexpr int kRowsAllowedToDiffer = 2;

using Rows = std::map<std::string, hp::Vec2>; // picture -> its size in world units

void collect(const hp::ObjectDesc& o, Rows& rows) {
    if (kRowTags.count(o.tag) && o.sprite && !o.sprite->image.empty())
        rows.emplace(o.sprite->image, o.sprite->size);
    for (const auto& child : o.children)
        collect(child, rows);
}

struct Surface {
    SDL_Surface* s = nullptr;
    ~Surface() { SDL_FreeSurface(s); }
    SDL_Color at(int x, int y) const {
        SDL_Color c{};
        Uint32 v = 0;
        SDL_memcpy(&v, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
        SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
};

// Colours premultiplied by alpha: two transparent pixels match whatever their colour.
bool near(SDL_Color a, SDL_Color b) {
    auto ch = [](int v, int alpha) { return v * alpha / 255; };
    return std::abs(ch(a.r, a.a) - ch(b.r, b.a)) <= kChannelTolerance &&
           std::abs(ch(a.g, a.a) - ch(b.g, b.a)) <= kChannelTolerance &&
           std::abs(ch(a.b, a.a) - ch(b.b, b.a)) <= kChannelTolerance &&
           std::abs(a.a - b.a) <= kChannelTolerance;
}

// The rows at which two columns differ; the first one found, for the message.
int differingRows(const Surface& s, int x0, int x1, int& firstRow) {
    int count = 0;
    firstRow = -1;
    for (int y = 0; y < s.s->h; ++y)
        if (!near(s.at(x0, y), s.at(x1, y))) {
            if (firstRow < 0) firstRow = y;
            ++count;
        }
    return count;
}

TEST(SceneryRowSeams, EveryRowPictureJoinsItselfFlat) {
    sdl_test::useOffscreenVideo();
    hp::sdl::MediaLibraries media;
    ASSERT_TRUE(media.ok()) << media.error();
    hp::Registry registry;
    game::registerAll(registry);
    hp::Diagnostics diagnostics;
    const char* dir = std::getenv("HP_CONTENT_DIR");
    ASSERT_TRUE(dir) << "HP_CONTENT_DIR is not set";
    const auto content = hp::Content::load(dir, registry, diagnostics);
    ASSERT_TRUE(content);
    registry.resetClassState();

    Rows rows;
    for (const auto& [name, t] : content->templates())
        collect(t->root, rows);
    for (int i = 0; i < content->sceneCount(); ++i)
        for (const auto& root : content->scene(i)->roots)
            collect(root, rows);
    // The shared rows and every level's own: a count that falls means the search broke.
    ASSERT_GT(rows.size(), 20u);

    for (const auto& [image, size] : rows) {
        SCOPED_TRACE(image);
        const auto svg = hp::readFile(content->dir() / "art" / (image + ".svg"));
        ASSERT_TRUE(svg) << "no art/" << image << ".svg";
        const int w = static_cast<int>(size.x * kPixelsPerUnit);
        const int h = static_cast<int>(size.y * kPixelsPerUnit);
        SDL_RWops* source = SDL_RWFromConstMem(svg->data(), static_cast<int>(svg->size()));
        Surface raw{IMG_LoadSizedSVG_RW(source, w, h)};
        SDL_RWclose(source);
        ASSERT_TRUE(raw.s) << IMG_GetError();
        Surface px{SDL_ConvertSurfaceFormat(raw.s, SDL_PIXELFORMAT_RGBA32, 0)};
        ASSERT_TRUE(px.s);
        ASSERT_EQ(px.s->w, w);

        int row = -1;
        const int edges = differingRows(px, 0, w - 1, row);
        EXPECT_LE(edges, kRowsAllowedToDiffer)
            << image << ": the left and right edges differ in " << edges << " of " << h
            << " rows (first at y " << row << " of " << h << ")";
        const int margin = std::max(2, static_cast<int>(w * kFlatMargin));
        // Where neighbours overlap, a see-through pixel is drawn twice and shows darker.
        for (const int x : {0, margin, w - 1 - margin, w - 1}) {
            int seeThrough = 0;
            for (int y = 0; y < h; ++y) {
                const Uint8 a = px.at(x, y).a;
                if (a > 5 && a < 250) ++seeThrough;
            }
            EXPECT_LE(seeThrough, kRowsAllowedToDiffer + 1)
                << image << ": " << seeThrough << " see-through pixels in column " << x;
        }
        for (const auto& [edge, inward, side] :
             {std::tuple{0, 1, "left"}, std::tuple{w - 1, -1, "right"}}) {
            for (int d = 1; d <= margin; ++d) {
                const int differ = differingRows(px, edge, edge + inward * d, row);
                if (differ > kRowsAllowedToDiffer) {
                    ADD_FAILURE() << image << ": not flat " << d << " px from the " << side
                                  << " edge (" << differ << " rows differ, first at y " << row
                                  << " of " << h << ")";
                    break;
                }
            }
        }
    }
}

// The looper moves a "Background", "Bush" or "Ground" piece on to 3 % of a width short of
// its row's end, so a row laid at that pitch overlaps at every join from the first frame
// and keeps its pitch for ever; laid a whole width apart, its first joins show a hairline
// until the row has looped once. "Tree" and "Water" pieces go exactly a width on.
TEST(SceneryRowSeams, EveryRowIsLaidAtThePitchTheLooperKeeps) {
    hp::Registry registry;
    game::registerAll(registry);
    hp::Diagnostics diagnostics;
    const char* dir = std::getenv("HP_CONTENT_DIR");
    ASSERT_TRUE(dir) << "HP_CONTENT_DIR is not set";
    const auto content = hp::Content::load(dir, registry, diagnostics);
    ASSERT_TRUE(content);
    registry.resetClassState();

    int rowsChecked = 0;
    for (int i = 0; i < content->sceneCount(); ++i) {
        const hp::SceneDesc& scene = *content->scene(i);
        // A row: the pieces of one tag at one height (their pictures may differ).
        std::map<std::pair<std::string, float>, std::vector<float>> rows;
        std::map<std::pair<std::string, float>, float> widths;
        for (const auto& o : scene.roots) {
            if (!kRowTags.count(o.tag) || !o.sprite) continue;
            const auto key = std::pair{o.tag, o.position.y};
            rows[key].push_back(o.position.x);
            widths[key] = o.sprite->size.x;
        }
        for (auto& [key, xs] : rows) {
            if (xs.size() < 2) continue;
            ++rowsChecked;
            std::sort(xs.begin(), xs.end());
            const auto& [tag, y] = key;
            const float w = widths[key];
            const bool overlapped = tag == "Background" || tag == "Bush" || tag == "Ground";
            const float pitch = overlapped ? w * (1 - 0.03f / static_cast<float>(xs.size())) : w;
            for (std::size_t k = 1; k < xs.size(); ++k)
                EXPECT_NEAR(xs[k] - xs[k - 1], pitch, 0.01f)
                    << scene.file << ": the " << tag << " row at y " << y << ", pieces " << k
                    << " and " << k + 1;
        }
    }
    EXPECT_GT(rowsChecked, 40);
}

} // namespace
