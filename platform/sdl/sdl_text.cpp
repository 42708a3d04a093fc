// The window's text: the DejaVu faces read from their files, each text rendered once by
// FreeType into a texture and kept while it is used.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/read_file.h"
#include "platform/sdl/sdl_platform.h"

namespace pt {

namespace {

// Debian's fonts-dejavu-core puts them here; other layouts are tried too.
const char* const kFontDirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
                                 "/usr/local/share/fonts"};
const char* const kFontFiles[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};

// Read whole, not mapped: a file cut short while the window runs would fault (SIGBUS) in
// a mapping. Only a regular file is read, and a FIFO in its place is not waited on.
constexpr long kMaxFontBytes = 64L << 20;

bool ReadFont(const std::string& path, std::string& out) {
    std::string why;
    return ReadBoundedFile(path, kMaxFontBytes, out, why) == ReadStatus::Ok && !out.empty();
}

bool LoadFonts(std::string (&fonts)[2], std::string& error) {
    std::vector<std::string> dirs;
    if (const char* d = std::getenv("PAIRTRACE_FONT_DIR"); d && *d) dirs.emplace_back(d);
    for (const char* d : kFontDirs) dirs.emplace_back(d);
    for (int i = 0; i < 2; ++i) {
        bool found = false;
        for (const auto& d : dirs)
            if (ReadFont(d + "/" + kFontFiles[i], fonts[i])) {
                found = true;
                break;
            }
        if (!found) {
            std::string where;
            for (const auto& d : dirs) where += (where.empty() ? "" : ", ") + d;
            error = std::string("cannot find the font ") + kFontFiles[i] + " (looked in " + where +
                    "); install the package fonts-dejavu-core or set PAIRTRACE_FONT_DIR";
            return false;
        }
    }
    return true;
}

}  // namespace

bool SdlPlatform::OpenFonts(std::string& error) {
    if (!LoadFonts(fontFiles_, error)) return false;
    for (int i = 0; i < 2; ++i) {
        std::string why;
        faces_[i] = TextFace::Open(fontFiles_[i].data(), fontFiles_[i].size(), why);
        if (!faces_[i]) {
            error = std::string("cannot use the font ") + kFontFiles[i] + ": " + why +
                    "; reinstall the package fonts-dejavu-core or set PAIRTRACE_FONT_DIR";
            return false;
        }
    }
    return true;
}

TextFace* SdlPlatform::FaceFor(float size, bool bold) {
    TextFace* face = faces_[bold ? 1 : 0].get();
    return face->SetSize(std::clamp(static_cast<int>(std::lround(size)), 1, 1000)) ? face : nullptr;
}

namespace {
// The longest start of s no longer than `limit` bytes that ends between two characters.
size_t CutAtCharacter(const std::string& s, size_t limit) {
    if (s.size() <= limit) return s.size();
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return n;
}
}  // namespace

std::string SdlPlatform::FitToScreen(TextFace& face, const std::string& utf8, bool& cut) {
    const int room = std::max(1, pixelW_);
    auto width = [&face](const std::string& s) { return face.Width(s); };
    const size_t first = CutAtCharacter(utf8, kMaxTextBytes);
    cut = first < utf8.size() || width(utf8.substr(0, first)) > room;
    if (!cut) return utf8;
    // Character boundaries of the part considered; the longest start that fits with "…".
    std::vector<size_t> ends;
    for (size_t i = 1; i <= first; ++i)
        if (i == first || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ends.push_back(i);
    const std::string ellipsis = "\xE2\x80\xA6";
    size_t lo = 0, hi = ends.size();  // ends[lo - 1] fits (lo = 0: nothing does)
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (width(utf8.substr(0, ends[mid - 1]) + ellipsis) <= room)
            lo = mid;
        else
            hi = mid - 1;
    }
    return (lo ? utf8.substr(0, ends[lo - 1]) : std::string()) + ellipsis;
}

namespace {
// A text's key in the caches: its start (a text past kMaxTextBytes is drawn and measured
// from its start only), whether it goes on, its pixel size and weight.
std::string TextKey(const std::string& utf8, size_t maxBytes, float size, bool bold) {
    std::string key = utf8.substr(0, CutAtCharacter(utf8, maxBytes));
    key += utf8.size() > key.size() ? '\1' : '\0';
    key += std::to_string(std::lround(size));
    key += bold ? 'b' : 'r';
    return key;
}
}  // namespace

SdlPlatform::TextEntry* SdlPlatform::TextFor(const std::string& utf8, float size, bool bold) {
    std::string key = TextKey(utf8, kMaxTextBytes, size, bold);
    if (auto it = texts_.find(key); it != texts_.end()) {
        if (it->second.cutFor == 0 || it->second.cutFor == pixelW_) {
            textLru_.splice(textLru_.begin(), textLru_, it->second.lru);
            return &it->second;
        }
        // Cut for another width: made again for this one.
        SDL_DestroyTexture(it->second.texture);
        textLru_.erase(it->second.lru);
        texts_.erase(it);
    }
    TextFace* face = FaceFor(size, bold);
    if (!face) return nullptr;
    // Never wider than the screen: the surface's memory follows the text's width.
    bool cut = false;
    const std::string shown = FitToScreen(*face, utf8, cut);
    // White glyphs, tinted when drawn: one texture serves every colour.
    const TextCoverage ink = face->Render(shown);
    if (ink.w <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, ink.w, ink.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < ink.h; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
        const uint8_t* a = ink.alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(ink.w);
        for (int x = 0; x < ink.w; ++x) row[x] = (static_cast<uint32_t>(a[x]) << 24) | 0x00FFFFFFu;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
    TextEntry e;
    e.w = s->w;
    e.h = s->h;
    e.cutFor = cut ? pixelW_ : 0;
    SDL_FreeSurface(s);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    e.texture = tex;
    e.top = static_cast<float>(face->ascent()) - static_cast<float>(face->capHeight()) * 0.5f;
    while (texts_.size() >= kMaxTexts && !textLru_.empty()) {
        auto old = texts_.find(textLru_.back());
        if (old != texts_.end()) {
            SDL_DestroyTexture(old->second.texture);
            texts_.erase(old);
        }
        textLru_.pop_back();
    }
    textLru_.push_front(key);
    e.lru = textLru_.begin();
    return &texts_.emplace(std::move(key), e).first->second;
}

void SdlPlatform::DrawTextLine(Vec2 centre, const std::string& utf8, float size, Color c, bool bold) {
    if (oversize_ || utf8.empty() || c.a == 0 || size <= 0) return;
    TextEntry* t = TextFor(utf8, size, bold);
    if (!t) return;
    SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t->texture, c.a);
    // Whole pixels keep the glyphs as crisp as FreeType drew them; the capitals sit centred.
    const float sy = static_cast<float>(pixelH_) - centre.y;
    const SDL_Rect dst{static_cast<int>(std::lround(centre.x - t->w * 0.5f)),
                       static_cast<int>(std::lround(sy - t->top)), t->w, t->h};
    SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
}

float SdlPlatform::MeasureText(const std::string& utf8, float size, bool bold) {
    if (utf8.empty()) return 0;
    std::string key = TextKey(utf8, kMaxTextBytes, size, bold);
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    TextFace* face = FaceFor(size, bold);
    // A text past kMaxTextBytes is far wider than any screen: its start, scaled up, says so.
    const size_t first = CutAtCharacter(utf8, kMaxTextBytes);
    if (!face || first == 0) return 0;
    const int w = face->Width(first < utf8.size() ? utf8.substr(0, first) : utf8);
    const float width = static_cast<float>(w) * (static_cast<float>(utf8.size()) / static_cast<float>(first));
    if (widths_.size() >= kMaxWidths) widths_.clear();
    widths_.emplace(std::move(key), width);
    return width;
}

}  // namespace pt
