#include "platform/sdl/Renderer.h"

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/sdl/KeyCap.h"
#include "platform/sdl/TextFit.h"
#include "platform/world/Input.h"

#include <algorithm>
#include <cmath>

namespace hp::sdl {

namespace {
Uint8 byte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
SDL_Color sdlColor(Color c) {
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}
int pixels(float v) {
    return static_cast<int>(std::lround(v));
}
float frac(float v) {
    return v - std::floor(v);
}

// A pressed button darkens and sinks a little.
constexpr float kPressedShade = 0.7f;
constexpr float kPressedNudge = 2.0f; // reference pixels

// One run of tiles along an axis: [a, b) of the sprite holds texture coordinates [u, u + (b - a) /
// tile).
template <class F> void tiles(float length, float tile, float offset, F&& piece) {
    float a = 0;
    float u = frac(offset);
    // Enough for any sane tiling; a runaway value draws a bounded number of pieces.
    for (int guard = 0; a < length - 1e-4f && guard < 256; ++guard) {
        const float b = std::min(length, a + (1.0f - u) * tile);
        piece(a, b, u, u + (b - a) / tile);
        a = b;
        u = 0;
    }
}
} // namespace

Renderer::Renderer(SDL_Renderer* renderer, const Settings& settings, Fonts& fonts,
                   const std::filesystem::path& contentDir, DiskCache* disk)
    : renderer_(renderer), settings_(settings), art_(renderer, contentDir / "art", disk),
      text_(renderer, fonts), fonts_(fonts), contentDir_(contentDir) {
    sprites_.reserve(1024);
    roots_.reserve(64);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
                (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

Renderer::~Renderer() {
    sweepTurned(true);
}

// Pictures of turned sprites not drawn this frame go.
void Renderer::sweepTurned(bool all) {
    for (auto it = turned_.begin(); it != turned_.end();) {
        if (all || it->second.frame != frame_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = turned_.erase(it);
        } else {
            ++it;
        }
    }
}

Letterbox Renderer::letterbox() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Letterbox::fit(std::max(w, 1), std::max(h, 1), settings_.referenceWidth,
                          settings_.referenceHeight);
}

void Renderer::measureOutput() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    outputW_ = static_cast<float>(w);
    outputH_ = static_cast<float>(h);
}

void Renderer::draw(const Engine& engine, float seconds) {
    locale_ = &engine.services().locale();
    if (!languageFonts_ || languageCount_ != locale_->languages().size()) {
        text_.clear();
        languageFonts_ = std::make_unique<LanguageFonts>(fonts_, contentDir_, locale_->languages());
        languageCount_ = locale_->languages().size();
    }
    measureOutput();
    const Letterbox box = letterbox();
    if (box.scale != lastScale_) {
        // Pictures are rasterised for one scale; a new one draws them afresh, once.
        if (lastScale_ != 0) {
            art_.dropSizes();
            text_.clear();
            sweepTurned(true);
        }
        lastScale_ = box.scale;
    }
    // The whole output, whatever a size change left behind: a viewport or scale kept from
    // the old size would draw the old picture cropped into the new window.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    device_ = engine.input().lastDevice();
    // Caps only on the buttons the keys can press: a dialog's cover hides the others' keys.
    capped_.clear();
    if (device_ != Input::Device::Touch && engine.scene()) {
        for (const auto& o : engine.scene()->objects())
            if (o->alive() && o->ui() && o->ui()->kind == UiKind::Button && !o->ui()->keys.empty())
                capped_.push_back(o.get());
        engine.input().keepReachable(capped_);
    }
    if (engine.scene()) {
        drawWorld(engine, box);
        drawInterface(engine, box);
    }
    drawNote(box, seconds);
    particles_.update(seconds);
    text_.sweep();
    sweepTurned(false);
    ++frame_;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Whoever reads the pixels next (a screenshot, a test) sees the whole frame.
    SDL_RenderFlush(renderer_);
}

void Renderer::showNote(std::string text, float seconds) {
    note_ = std::move(text);
    noteLeft_ = seconds;
}

void Renderer::drawNote(const Letterbox& box, float seconds) {
    if (noteLeft_ <= 0) return;
    noteLeft_ -= seconds;
    if (noteLeft_ <= 0) {
        note_.clear();
        return;
    }
    // Bottom centre, over everything, fading in its last quarter second: the top is where
    // titles and a level's counters are, the bottom centre lies between the thumb controls.
    const float alpha = std::min(1.0f, noteLeft_ / 0.25f);
    const Rect r = box.toOutput({490, 656, 300, 56});
    const SDL_FRect at{r.x, r.y, r.w, r.h};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0x3b, 0x2a, 0x1a, byte(0.85f * alpha));
    SDL_RenderFillRectF(renderer_, &at);
    constexpr std::uint64_t kNoteKey = ~std::uint64_t{0};
    const std::string& said = words(note_, {});
    const auto& t = text_.get(kNoteKey, said, 32, 300, pixels(32 * box.scale), TextAlign::Center,
                              {0xff, 0xf4, 0xdc, byte(alpha)}, wordFonts(said, note_));
    if (!t.texture) return;
    const SDL_FRect dst{r.x + (r.w - static_cast<float>(t.w)) / 2,
                        r.y + (r.h - static_cast<float>(t.h)) / 2, static_cast<float>(t.w),
                        static_cast<float>(t.h)};
    SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
}

void Renderer::drawWorld(const Engine& engine, const Letterbox& box) {
    const Scene& scene = *engine.scene();
    const GameObject* camObject = scene.mainCamera();
    const Camera fallback;
    const Camera& cam = camObject ? *camObject->camera() : fallback;
    WorldView view;
    view.centre = camObject ? camObject->position().xy() : Vec2{};
    view.pixelsPerUnit = pixelsPerUnit(box, cam.halfHeight);
    view.originX = box.x + box.w / 2;
    view.originY = box.y + box.h / 2;

    const SDL_Rect clip{pixels(box.x), pixels(box.y), pixels(box.w), pixels(box.h)};
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetRenderDrawColor(renderer_, byte(cam.background.r), byte(cam.background.g),
                           byte(cam.background.b), 255);
    SDL_RenderFillRect(renderer_, &clip);

    sprites_.clear();
    const auto& objects = scene.objects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const GameObject& o = *objects[i];
        if (o.sprite() && o.sprite()->visible && o.alive())
            sprites_.push_back({o.sprite()->order, o.position().z, i, &o});
    }
    // Sorting order first; within one order the farther object (larger depth) goes behind.
    std::sort(sprites_.begin(), sprites_.end(), [](const Drawn& a, const Drawn& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.index < b.index;
    });
    for (const Drawn& d : sprites_)
        drawSprite(*d.object, view);

    particles_.notice(scene);
    particles_.draw(renderer_, view);
}

void Renderer::drawSprite(const GameObject& o, const WorldView& view) {
    const Sprite& s = *o.sprite();
    const float w = std::abs(s.size.x) * view.pixelsPerUnit,
                h = std::abs(s.size.y) * view.pixelsPerUnit;
    if (w < 0.5f || h < 0.5f) return;
    const SDL_FPoint c = view.toOutput(o.position().xy());
    // Off the output altogether: nothing to rasterise or draw.
    const float reach = 0.5f * std::hypot(w, h);
    if (c.x + reach < 0 || c.y + reach < 0 || c.x - reach > outputW_ || c.y - reach > outputH_)
        return;

    const SDL_Color tint = sdlColor(s.tint);
    // Our degrees turn anticlockwise; on the screen, y down, that is a turn the other way.
    const float angle = -o.rotation();
    const SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};

    const std::string* animated = o.animator() ? o.animator()->currentImage() : nullptr;
    const std::string& image = animated && !animated->empty() ? *animated : s.image;
    if (image.empty()) {
        // A sprite without a picture is a block of its tint: handy while a level is sketched.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, tint.r, tint.g, tint.b, tint.a);
        if (angle == 0) {
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        SDL_Vertex v[4];
        const Vec2 corners[4] = {
            {-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
        for (int i = 0; i < 4; ++i) {
            const Vec2 r = rotate(corners[i], angle);
            v[i] = {{c.x + r.x, c.y + r.y}, tint, {0, 0}};
        }
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
        return;
    }

    const Vec2 repeats = tileCounts(s);
    // Turned sprites go through textured triangles: the software renderer's own rotation
    // builds and frees whole surfaces for every copy.
    const bool plain = repeats.x == 1 && repeats.y == 1 && s.textureOffset == Vec2{};
    if (plain && angle == 0) {
        // Edges on whole pixels, each rounded once: a row of tiles at fractional places
        // meets edge to edge, with neither a gap nor an overlap between two of them. The
        // picture is rasterised at the size it covers, a pixel either way of its own (at
        // most four sizes of it): a copy at its own size is a plain blit, where one
        // stretched by a pixel is the software renderer's slowest path.
        const float left = std::round(dst.x), right = std::round(dst.x + w);
        const float top = std::round(dst.y), bottom = std::round(dst.y + h);
        if (right <= left || bottom <= top) return;
        SDL_Texture* tex = art_.get(image, pixels(right - left), pixels(bottom - top));
        SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(tex, tint.a);
        const SDL_FRect at{left, top, right - left, bottom - top};
        SDL_RenderCopyExF(renderer_, tex, nullptr, &at, 0, nullptr,
                          s.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        return;
    }
    SDL_Texture* tex = art_.get(image, pixels(w / repeats.x), pixels(h / repeats.y));
    if (angle != 0 && software_ && drawTurned(o, tex, c, w, h, angle, tint)) return;
    drawPieces(s, tex, c, dst, w, h, angle, tint);
}

// A turned sprite on the software renderer: its triangles are filled pixel by pixel,
// several times slower than a blit. One that looks as it did last frame (a tilted sign,
// a leaning tree) is drawn once into a picture of its own, kept while it stays the same,
// and blitted; one that turns every frame is drawn as triangles.
bool Renderer::drawTurned(const GameObject& o, SDL_Texture* tex, SDL_FPoint c, float w, float h,
                          float angle, SDL_Color tint) {
    const Sprite& s = *o.sprite();
    const std::uint64_t key = (static_cast<std::uint64_t>(o.id().index) << 32) | o.id().generation;
    Turned& t = turned_[key];
    t.frame = frame_;
    // Where it sits within a pixel is part of its look: one that moves is drawn as
    // triangles, one that holds still is the very picture its first frame drew.
    Turned::Look look;
    look.picture = tex;
    look.w = w;
    look.h = h;
    look.angle = angle;
    look.tint = {tint.r, tint.g, tint.b, tint.a};
    look.flipX = s.flipX;
    look.tiling = s.tiling;
    look.offset = s.textureOffset;
    look.phase = {c.x - std::floor(c.x), c.y - std::floor(c.y)};
    if (!(look == t.look)) {
        t.look = look;
        t.composed = false;
        return false;
    }
    // Large enough for any turn: the diagonal, in whole pixels, and one spare each side.
    const int side = static_cast<int>(std::ceil(w + h)) + 2;
    const float left = std::floor(c.x) - static_cast<float>(side / 2),
                top = std::floor(c.y) - static_cast<float>(side / 2);
    if (!t.composed) {
        if (!t.texture || t.side != side) {
            if (t.texture) SDL_DestroyTexture(t.texture);
            t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, side, side);
            t.side = side;
            if (!t.texture) return false;
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        }
        if (SDL_SetRenderTarget(renderer_, t.texture) != 0) return false;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        // Copied as they are, alpha and all: blended once, when the picture is drawn.
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        drawPieces(s, tex, {c.x - left, c.y - top}, {}, w, h, angle, tint);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(renderer_, nullptr);
        t.composed = true;
    }
    const SDL_FRect at{left, top, static_cast<float>(side), static_cast<float>(side)};
    SDL_RenderCopyF(renderer_, t.texture, nullptr, &at);
    return true;
}

void Renderer::drawPieces(const Sprite& s, SDL_Texture* tex, SDL_FPoint c, const SDL_FRect& dst,
                          float w, float h, float angle, SDL_Color tint) {
    const Vec2 repeats = tileCounts(s);
    const float tileW = w / repeats.x, tileH = h / repeats.y;
    const SDL_RendererFlip flip = s.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(tex, tint.a);
    // A repeating texture: pieces of whole and cut tiles, shifted by the texture offset.
    // Texture coordinates run left to right and bottom to top, as the offset does.
    int texW = 0, texH = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH);
    tiles(w, tileW, s.textureOffset.x, [&](float x0, float x1, float u0, float u1) {
        tiles(h, tileH, s.textureOffset.y, [&](float yb0, float yb1, float v0, float v1) {
            // Local rectangle, y down from the sprite's top; mirrored when flipped.
            float lx0 = x0, lx1 = x1;
            if (s.flipX) {
                lx0 = w - x1;
                lx1 = w - x0;
            }
            const float ly0 = h - yb1, ly1 = h - yb0;
            if (angle == 0) {
                const SDL_Rect src{pixels(u0 * texW), pixels((1 - v1) * texH),
                                   std::max(1, pixels((u1 - u0) * texW)),
                                   std::max(1, pixels((v1 - v0) * texH))};
                const SDL_FRect piece{dst.x + lx0, dst.y + ly0, lx1 - lx0, ly1 - ly0};
                SDL_RenderCopyExF(renderer_, tex, &src, &piece, 0, nullptr, flip);
                return;
            }
            const float uu0 = s.flipX ? u1 : u0, uu1 = s.flipX ? u0 : u1;
            const Vec2 local[4] = {{lx0, ly0}, {lx1, ly0}, {lx1, ly1}, {lx0, ly1}};
            const SDL_FPoint uv[4] = {{uu0, 1 - v1}, {uu1, 1 - v1}, {uu1, 1 - v0}, {uu0, 1 - v0}};
            SDL_Vertex v[4];
            for (int i = 0; i < 4; ++i) {
                const Vec2 r = rotate({local[i].x - w / 2, local[i].y - h / 2}, angle);
                v[i] = {{c.x + r.x, c.y + r.y}, tint, uv[i]};
            }
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6);
        });
    });
}

void Renderer::drawInterface(const Engine& engine, const Letterbox& box) {
    const SDL_Rect clip{pixels(box.x), pixels(box.y), pixels(box.w), pixels(box.h)};
    SDL_RenderSetClipRect(renderer_, &clip);
    canvasesInDrawingOrder(*engine.scene(), roots_);
    for (const Canvas& root : roots_) {
        capsToDraw_.clear();
        drawElement(*root.object, box);
        // Over the canvas's every element, the focus ring included: a cap pinned over a
        // corner is seen whole.
        for (const GameObject* o : capsToDraw_)
            drawKeyCap(*o, box);
    }
}

void Renderer::drawElement(const GameObject& o, const Letterbox& box) {
    if (!o.alive()) return;
    if (const UiElement* ui = o.ui(); ui && ui->kind != UiKind::Canvas) {
        const Rect r = box.toOutput(uiRect(o));
        const bool pressed = ui->kind == UiKind::Button && ui->pressed;
        const float nudge = pressed ? kPressedNudge * box.scale : 0;
        const float shade = pressed ? kPressedShade : 1;
        const bool shown = ui->visible || (ui->kind != UiKind::Image && ui->kind != UiKind::Text);
        // Images fill from the left.
        const float fill =
            ui->kind == UiKind::Image ? std::clamp(ui->fillAmount, 0.0f, 1.0f) : 1.0f;
        const SDL_FRect full{r.x, r.y + nudge, r.w, r.h};
        const SDL_FRect part{r.x, r.y + nudge, r.w * fill, r.h};
        if (shown && fill > 0) {
            if (ui->color.a > 0) {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, byte(ui->color.r * shade),
                                       byte(ui->color.g * shade), byte(ui->color.b * shade),
                                       byte(ui->color.a));
                SDL_RenderFillRectF(renderer_, &part);
            }
            if (!ui->image.empty()) {
                if (ui->slice > 0)
                    drawSliced(*ui, full, fill, shade, box.scale);
                else
                    drawPicture(*ui, full, fill, shade);
            }
        }
        if (ui->visible && !ui->text.empty()) drawText(o, full, box.scale);
        if (ui->kind == UiKind::Button && !ui->keys.empty()) capsToDraw_.push_back(&o);
    }
    for (const GameObject* child : o.children())
        drawElement(*child, box);
}

float Renderer::pixelsPerUnit(const Letterbox& box, float halfHeight) {
    return box.h / (2.0f * std::max(halfHeight, 0.01f));
}

Vec2 Renderer::tileCounts(const Sprite& s) {
    return {std::max(std::abs(s.tiling.x), 0.01f), std::max(std::abs(s.tiling.y), 0.01f)};
}

SDL_FRect Renderer::pictureRect(ArtCache& art, const UiElement& ui, const SDL_FRect& rect) {
    SDL_FRect full = rect;
    // An image keeps its picture's shape, centred; panels and buttons fill their rect.
    if (ui.kind == UiKind::Image && !ui.stretch && !art.stretchable(ui.image)) {
        const SDL_Point n = art.naturalSize(ui.image);
        const float k =
            std::min(rect.w / static_cast<float>(n.x), rect.h / static_cast<float>(n.y));
        full.w = static_cast<float>(n.x) * k;
        full.h = static_cast<float>(n.y) * k;
        full.x = rect.x + (rect.w - full.w) / 2;
        full.y = rect.y + (rect.h - full.h) / 2;
    }
    return full;
}

SDL_Point Renderer::slicedSize(ArtCache& art, const UiElement& ui, float scale) {
    const SDL_Point n = art.naturalSize(ui.image);
    return {pixels(static_cast<float>(n.x) * scale), pixels(static_cast<float>(n.y) * scale)};
}

void Renderer::drawPicture(const UiElement& ui, const SDL_FRect& rect, float fill, float shade) {
    const SDL_FRect full = pictureRect(art_, ui, rect);
    const SDL_FRect part{full.x, full.y, full.w * fill, full.h};
    SDL_Texture* tex = art_.get(ui.image, pixels(full.w), pixels(full.h));
    int texW = 0, texH = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH);
    const SDL_Rect src{0, 0, std::max(1, pixels(static_cast<float>(texW) * fill)), texH};
    SDL_SetTextureColorMod(tex, byte(shade), byte(shade), byte(shade));
    SDL_SetTextureAlphaMod(tex, 255);
    // Rasterised at the rect's size: copied on whole pixels, not stretched.
    SDL_FRect at = part;
    if (texW == pixels(full.w) && texH == pixels(full.h))
        at = {std::round(part.x), std::round(part.y), static_cast<float>(src.w),
              static_cast<float>(texH)};
    SDL_RenderCopyF(renderer_, tex, &src, &at);
}

// Corners at their own size, edges stretched one way, the centre both ways: a wide card's
// border stays as thick at the sides as at the top, and its round corners stay round.
void Renderer::drawSliced(const UiElement& ui, const SDL_FRect& rect, float fill, float shade,
                          float scale) {
    const SDL_Point n = art_.naturalSize(ui.image);
    const SDL_Point size = slicedSize(art_, ui, scale);
    SDL_Texture* tex = art_.get(ui.image, size.x, size.y);
    int texW = 0, texH = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH);
    const float sx = std::min(ui.slice * static_cast<float>(texW) / static_cast<float>(n.x),
                              static_cast<float>(texW) / 2);
    const float sy = std::min(ui.slice * static_cast<float>(texH) / static_cast<float>(n.y),
                              static_cast<float>(texH) / 2);
    const float mx = std::min(ui.slice * scale, rect.w / 2),
                my = std::min(ui.slice * scale, rect.h / 2);
    // Whole-pixel boundaries, shared by neighbouring pieces: no seam between them.
    float srcX[4] = {0, std::round(sx), std::round(static_cast<float>(texW) - sx),
                     static_cast<float>(texW)};
    float srcY[4] = {0, std::round(sy), std::round(static_cast<float>(texH) - sy),
                     static_cast<float>(texH)};
    // Corners of half the picture (a round-ended bar) leave no middle to stretch: the
    // middle pixel row or column stretches instead, so the rect has no hole.
    for (float* src : {srcX, srcY})
        if (src[2] - src[1] < 1 && src[3] >= 2) {
            src[1] = std::floor(src[3] / 2);
            src[2] = src[1] + 1;
        }
    const float dstX[4] = {std::round(rect.x), std::round(rect.x + mx),
                           std::round(rect.x + rect.w - mx), std::round(rect.x + rect.w)};
    const float dstY[4] = {std::round(rect.y), std::round(rect.y + my),
                           std::round(rect.y + rect.h - my), std::round(rect.y + rect.h)};
    SDL_SetTextureColorMod(tex, byte(shade), byte(shade), byte(shade));
    SDL_SetTextureAlphaMod(tex, 255);
    // A part-filled bar shows its left part, round end and all only when full.
    SDL_Rect clip{}, kept{};
    SDL_RenderGetClipRect(renderer_, &kept);
    const bool clipped = fill < 1;
    if (clipped) {
        const SDL_Rect part{pixels(rect.x), pixels(rect.y), pixels(rect.w * fill),
                            pixels(rect.h) + 1};
        if (!SDL_IntersectRect(&part, &kept, &clip)) return;
        SDL_RenderSetClipRect(renderer_, &clip);
    }
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect src{pixels(srcX[col]), pixels(srcY[row]),
                               pixels(srcX[col + 1] - srcX[col]),
                               pixels(srcY[row + 1] - srcY[row])};
            const SDL_FRect dst{dstX[col], dstY[row], dstX[col + 1] - dstX[col],
                                dstY[row + 1] - dstY[row]};
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            SDL_RenderCopyF(renderer_, tex, &src, &dst);
        }
    if (clipped) SDL_RenderSetClipRect(renderer_, &kept);
}

// A small key tag pinned over the button's upper left corner, when the player is at the
// keys or a pad: the panels' letter keys are seen where they are used.
void Renderer::drawKeyCap(const GameObject& o, const Letterbox& box) {
    // A button the size of the screen ("press to start") says its key in its own words.
    const Rect& r = o.ui()->rect;
    if (r.coversMostOf(static_cast<float>(settings_.referenceWidth),
                       static_cast<float>(settings_.referenceHeight)))
        return;
    const std::string cap = keyCap(o.ui()->keys, device_);
    if (cap.empty() || std::find(capped_.begin(), capped_.end(), &o) == capped_.end()) return;
    const float scale = box.scale;
    const std::uint64_t key =
        ((static_cast<std::uint64_t>(o.id().index) << 32) | o.id().generation) ^ (1ull << 63);
    const auto& t = text_.get(key, cap, pixels(kKeyCapFont), 0, pixels(kKeyCapFont * scale),
                              TextAlign::Center, {0x3b, 0x2a, 0x1a, 255});
    const float textW = static_cast<float>(t.w);
    const Rect at = keyCapRect(uiRect(o), keyCapWidth(textW / scale),
                               {0, 0, static_cast<float>(settings_.referenceWidth),
                                static_cast<float>(settings_.referenceHeight)});
    const Rect out = box.toOutput(at);
    const SDL_FRect outer{std::round(out.x), std::round(out.y), std::round(out.w),
                          std::round(out.h)};
    const float edge = std::max(1.0f, std::round(2 * scale));
    const SDL_FRect inner{outer.x + edge, outer.y + edge, outer.w - 2 * edge, outer.h - 2 * edge};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0x3b, 0x2a, 0x1a, 255);
    SDL_RenderFillRectF(renderer_, &outer);
    SDL_SetRenderDrawColor(renderer_, 0xff, 0xf4, 0xdc, 255);
    SDL_RenderFillRectF(renderer_, &inner);
    if (!t.texture) return;
    const SDL_FRect dst{outer.x + (outer.w - textW) / 2,
                        outer.y + (outer.h - static_cast<float>(t.h)) / 2, textW,
                        static_cast<float>(t.h)};
    SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
}

void Renderer::drawText(const GameObject& o, const SDL_FRect& rect, float scale) {
    const UiElement& ui = *o.ui();
    const std::uint64_t key = (static_cast<std::uint64_t>(o.id().index) << 32) | o.id().generation;
    const std::string& said = words(ui);
    const auto& t = text_.get(key, said, pixels(ui.fontSize), std::max(0, pixels(rect.w / scale)),
                              pixels(ui.fontSize * scale), ui.align, sdlColor(ui.textColor),
                              wordFonts(said, ui.text));
    if (!t.texture) return;
    const Rect at = placeText(ui.align, {rect.x, rect.y, rect.w, rect.h}, static_cast<float>(t.w),
                              static_cast<float>(t.h));
    const SDL_FRect dst{at.x, at.y, at.w, at.h};
    SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
}

// The scene keeps its English; only what is drawn changes with the language, so a change
// redraws every label at once and the game's state never depends on it.
const std::string& Renderer::words(const std::string& english, const std::string& context) const {
    return locale_ ? locale_->translate(english, context) : english;
}

// A label the game put together is said from its pieces, each in the chosen language.
const std::string& Renderer::words(const UiElement& ui) {
    if (!locale_ || ui.phrase.empty()) return words(ui.text, ui.context);
    phrase_ = locale_->words().say(ui);
    return phrase_;
}

// Numbers, key names and anything else the catalogue leaves as it is stay in the game's
// font, so they look the same in every language.
Fonts* Renderer::wordFonts(const std::string& said, const std::string& english) {
    if (!locale_ || !languageFonts_ || &said == &english) return nullptr;
    return &languageFonts_->of(locale_->language());
}

} // namespace hp::sdl
