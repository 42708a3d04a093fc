// The window's drawing: frames kept in a texture (or the software renderer's own surface)
// so a change redraws only its area; filled shapes with soft edges; the present, and the
// screenshot read back from the frame.
#include <cstddef>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sdl/png_write.h"
#include "platform/sdl/sdl_platform.h"

namespace pt {

namespace {

constexpr float kPi = 3.14159265f;

SDL_Color ToSdl(Color c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

}  // namespace

bool SdlPlatform::KeepsFrame() const {
    if (oversize_ || !keepFrames_ || !frameValid_ || !(frame_ || direct_)) return false;
    // A resized window needs a new frame texture (or window surface), and that starts blank.
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
    return w == frameW_ && h == frameH_;
}

void SdlPlatform::SetClip(const Rect* r) {
    hasClip_ = r != nullptr;
    if (!r) return;
    // Screen pixels (origin bottom-left) to the window's (top-left).
    const int x0 = static_cast<int>(std::floor(r->x)), x1 = static_cast<int>(std::ceil(r->x + r->w));
    const int top = static_cast<int>(std::floor(static_cast<float>(pixelH_) - (r->y + r->h)));
    const int bottom = static_cast<int>(std::ceil(static_cast<float>(pixelH_) - r->y));
    clip_ = {x0, top, x1 - x0, bottom - top};
}

void SdlPlatform::BeginFrame(Color clear) {
    UpdateSize();
    if (oversize_) return;
    if (direct_) {
        if (frameW_ != pixelW_ || frameH_ != pixelH_) frameValid_ = false;
        frameW_ = pixelW_;
        frameH_ = pixelH_;
    } else if (!frame_ || frameW_ != pixelW_ || frameH_ != pixelH_) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, std::max(1, pixelW_),
                                   std::max(1, pixelH_));
        frameW_ = pixelW_;
        frameH_ = pixelH_;
        frameValid_ = false;
        if (frame_) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    }
    // Without a frame texture (a renderer without targets) frames go straight to the window.
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    if (hasClip_ && frameValid_ && (frame_ || direct_)) {
        SDL_RenderSetClipRect(renderer_, &clip_);
        // SDL_RenderClear ignores the clip; a fill without blending does not.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &clip_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderClear(renderer_);
    }
}

// A convex polygon (window pixels, either winding) with a one-pixel soft edge, so curves
// and slanted sides look smooth without multisampling.
void SdlPlatform::FillConvex(const std::vector<SDL_FPoint>& in, Color c) {
    std::vector<SDL_FPoint> poly;
    poly.reserve(in.size());
    for (const auto& q : in)
        if (poly.empty() || std::fabs(q.x - poly.back().x) + std::fabs(q.y - poly.back().y) > 1e-3f) poly.push_back(q);
    while (poly.size() > 1 &&
           std::fabs(poly.front().x - poly.back().x) + std::fabs(poly.front().y - poly.back().y) <= 1e-3f)
        poly.pop_back();
    const int n = static_cast<int>(poly.size());
    if (n < 3) return;
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const SDL_FPoint& a = poly[i];
        const SDL_FPoint& b = poly[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    const float side = area > 0 ? 1.f : -1.f;

    verts_.clear();
    indices_.clear();
    const SDL_Color solid = ToSdl(c);
    SDL_Color clear = solid;
    clear.a = 0;
    SDL_FPoint mid{0, 0};
    for (const auto& q : poly) {
        mid.x += q.x / n;
        mid.y += q.y / n;
    }
    verts_.push_back({mid, solid, {0, 0}});
    for (int i = 0; i < n; ++i) {
        const SDL_FPoint& prev = poly[(i + n - 1) % n];
        const SDL_FPoint& cur = poly[i];
        const SDL_FPoint& next = poly[(i + 1) % n];
        auto normal = [side](SDL_FPoint a, SDL_FPoint b) {
            float dx = b.x - a.x, dy = b.y - a.y;
            const float len = std::sqrt(dx * dx + dy * dy);
            dx /= len;
            dy /= len;
            return SDL_FPoint{dy * side, -dx * side};  // outward
        };
        const SDL_FPoint n1 = normal(prev, cur), n2 = normal(cur, next);
        // Miter: keeps the soft edge half a pixel either side of each side.
        const float d = std::max(0.25f, 1.f + n1.x * n2.x + n1.y * n2.y);
        const SDL_FPoint m{(n1.x + n2.x) / d, (n1.y + n2.y) / d};
        verts_.push_back({{cur.x - 0.5f * m.x, cur.y - 0.5f * m.y}, solid, {0, 0}});
        verts_.push_back({{cur.x + 0.5f * m.x, cur.y + 0.5f * m.y}, clear, {0, 0}});
    }
    for (int i = 0; i < n; ++i) {
        const int in0 = 1 + 2 * i, out0 = in0 + 1;
        const int in1 = 1 + 2 * ((i + 1) % n), out1 = in1 + 1;
        indices_.insert(indices_.end(), {0, in0, in1, in0, out0, out1, in0, out1, in1});
    }
    SDL_RenderGeometry(renderer_, nullptr, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

// A quarter disc of radius r, white with its coverage as alpha (a one-pixel soft edge),
// one texture per corner so that none needs flipping when drawn.
SdlPlatform::Corners* SdlPlatform::CornersFor(int r) {
    if (auto it = corners_.find(r); it != corners_.end()) return &it->second;
    if (corners_.size() >= kMaxCorners) {
        for (auto& [k, cs] : corners_)
            for (SDL_Texture* t : cs.tex) SDL_DestroyTexture(t);
        corners_.clear();
    }
    Corners cs;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, r, r, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    // Disc centres in each texture: top-left, top-right, bottom-right, bottom-left corner.
    const float cx[4] = {static_cast<float>(r), 0, 0, static_cast<float>(r)};
    const float cy[4] = {static_cast<float>(r), static_cast<float>(r), 0, 0};
    bool ok = true;
    for (int k = 0; k < 4 && ok; ++k) {
        SDL_LockSurface(s);
        for (int y = 0; y < r; ++y) {
            auto* row =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
            for (int x = 0; x < r; ++x) {
                const float dx = x + 0.5f - cx[k], dy = y + 0.5f - cy[k];
                const float cover = std::clamp(r + 0.5f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
                row[x] = (static_cast<Uint32>(std::lround(cover * 255)) << 24) | 0xFFFFFFu;
            }
        }
        SDL_UnlockSurface(s);
        cs.tex[k] = SDL_CreateTextureFromSurface(renderer_, s);
        ok = cs.tex[k] != nullptr;
        if (ok) SDL_SetTextureBlendMode(cs.tex[k], SDL_BLENDMODE_BLEND);
    }
    SDL_FreeSurface(s);
    if (!ok) {
        for (SDL_Texture* t : cs.tex)
            if (t) SDL_DestroyTexture(t);
        return nullptr;
    }
    return &corners_.emplace(r, cs).first->second;
}

// Whole pixels: three plain fills and four corner textures. Software renderers fill and
// blit these quickly, where a polygon with soft edges costs them a hundred blended
// triangles, each through a scratch surface.
void SdlPlatform::FillRoundRect(const Rect& r, float radius, Color c) {
    if (oversize_ || r.w <= 0 || r.h <= 0 || c.a == 0) return;
    const int x0 = static_cast<int>(std::lround(r.x)), x1 = static_cast<int>(std::lround(r.x + r.w));
    const int top = static_cast<int>(std::lround(static_cast<float>(pixelH_) - (r.y + r.h)));
    const int bottom = static_cast<int>(std::lround(static_cast<float>(pixelH_) - r.y));
    const int w = x1 - x0, h = bottom - top;
    if (w <= 0 || h <= 0) return;
    const int rad = std::clamp(static_cast<int>(std::lround(radius)), 0, std::min(w, h) / 2);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    Corners* cs = rad > 0 ? CornersFor(rad) : nullptr;
    if (!cs) {
        const SDL_Rect all{x0, top, w, h};
        SDL_RenderFillRect(renderer_, &all);
        return;
    }
    const SDL_Rect body[3] = {
        {x0 + rad, top, w - 2 * rad, h}, {x0, top + rad, rad, h - 2 * rad}, {x1 - rad, top + rad, rad, h - 2 * rad}};
    for (const SDL_Rect& b : body)
        if (b.w > 0 && b.h > 0) SDL_RenderFillRect(renderer_, &b);
    const SDL_Rect at[4] = {{x0, top, rad, rad},
                            {x1 - rad, top, rad, rad},
                            {x1 - rad, bottom - rad, rad, rad},
                            {x0, bottom - rad, rad, rad}};
    for (int k = 0; k < 4; ++k) {
        SDL_SetTextureColorMod(cs->tex[k], c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(cs->tex[k], c.a);
        SDL_RenderCopy(renderer_, cs->tex[k], nullptr, &at[k]);
    }
}

void SdlPlatform::DrawPolyline(const Vec2* points, int count, float width, Color c) {
    if (oversize_ || count < 1 || width <= 0 || c.a == 0) return;
    const float rad = width * 0.5f;
    const int steps = std::clamp(static_cast<int>(rad / 1.5f), 6, 24);
    const float H = static_cast<float>(pixelH_);
    // Each piece is a capsule: its round ends make the caps and fill the joins.
    for (int i = 0; i + 1 < count || (count == 1 && i == 0); ++i) {
        const SDL_FPoint a{points[i].x, H - points[i].y};
        const SDL_FPoint b = count == 1 ? a : SDL_FPoint{points[i + 1].x, H - points[i + 1].y};
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        float base = 0;
        if (len > 1e-4f) base = std::atan2(dy, dx);
        std::vector<SDL_FPoint> poly;
        for (int s = 0; s <= steps; ++s) {  // around b, from one side to the other
            const float ang = base - kPi / 2 + kPi * static_cast<float>(s) / steps;
            poly.push_back({b.x + rad * std::cos(ang), b.y + rad * std::sin(ang)});
        }
        for (int s = 0; s <= steps; ++s) {  // and back around a
            const float ang = base + kPi / 2 + kPi * static_cast<float>(s) / steps;
            poly.push_back({a.x + rad * std::cos(ang), a.y + rad * std::sin(ang)});
        }
        FillConvex(poly, c);
    }
}

void SdlPlatform::Present() {
    if (oversize_) return;
    if (frame_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        frameValid_ = true;
        if (!capturePath_.empty()) WritePendingCapture();
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
        frameValid_ = direct_;
        if (!capturePath_.empty()) WritePendingCapture();
    }
    SDL_RenderPresent(renderer_);
    ++frames;
    if (frameStats_) {
        if (hasClip_)
            std::fprintf(stderr, "frame %llu at %.3f, area %dx%d\n", frames, RealNow(), clip_.w, clip_.h);
        else
            std::fprintf(stderr, "frame %llu at %.3f\n", frames, RealNow());
    }
    if (!audioStarted_) StartAudio();
}

void SdlPlatform::WritePendingCapture() {
    const std::string path = std::move(capturePath_);
    capturePath_.clear();
    WriteCapture(path);
}

bool SdlPlatform::CaptureFrame(const std::string& path) {
    if (oversize_) {
        captureError_ = "the window is too large to capture";
        return false;
    }
    if (direct_ && frameValid_) return WriteCapture(path);
    if (!frame_ || !frameValid_) {
        captureError_ = "no frame to capture";
        return false;
    }
    SDL_SetRenderTarget(renderer_, frame_);
    const bool ok = WriteCapture(path);
    SDL_SetRenderTarget(renderer_, nullptr);
    return ok;
}

// Reads the current render target.
bool SdlPlatform::WriteCapture(const std::string& path) {
    std::vector<std::uint8_t> rgb(static_cast<size_t>(pixelW_) * static_cast<size_t>(pixelH_) * 3);
    if (rgb.empty() || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), pixelW_ * 3) != 0) {
        captureError_ = std::string("cannot read the window's pixels: ") + SDL_GetError();
        return false;
    }
    std::string err;
    if (!WritePng(path, pixelW_, pixelH_, rgb, err)) {
        captureError_ = "cannot write the screenshot " + err;
        return false;
    }
    return true;
}

}  // namespace pt
