/*
 * Carries out the engine's drawing, sound, sharing and storage calls by passing each to a ptjs_
 * function in the page. Text goes out as a pointer and byte count, store keys as null-terminated
 * strings, and colours as one packed number. Text that comes back is a malloc'ed buffer, copied
 * and freed here. Clipboard reads and QR codes are answered later: the callback waits in a list
 * under a fresh id, the page gets the id, and the matching Take method gives the callback up once.
 */
#include "platform/web/web_platform.h"

#include <cstdlib>
#include <string>

#include "platform/web/canvas_js.h"

namespace pt {

namespace {

// Red ends up in the top byte and alpha in the lowest: 0x12, 0x34, 0x56, 0x78 give 0x12345678.
// Widening to unsigned before the shift keeps red's top bit out of an int's sign bit.
std::uint32_t Pack(Color c) {
    return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
}

// Takes a string malloc'ed by the seam's JavaScript.
std::string Adopt(char* p, std::size_t len) {
    if (!p) return {};
    std::string s(p, len);
    std::free(p);
    return s;
}

// For null-terminated text. The null test has to come first because length() reads through the
// pointer.
std::string Adopt(char* p) { return p ? Adopt(p, std::char_traits<char>::length(p)) : std::string(); }

}  // namespace

StoreBackend::ReadResult LocalStorageBackend::Read(std::string& bytes, std::string& error) {
    char* out = nullptr;
    std::size_t len = 0;
    // 0 means found, 1 means no value, anything else a failure whose message is in `out`. `out`
    // starts null, so a failure without a message gives an empty error.
    const int r = ptjs_store_get(key_.c_str(), &out, &len);
    if (r == 0) {
        bytes = Adopt(out, len);
        return ReadResult::Ok;
    }
    if (r == 1) return ReadResult::Missing;
    error = Adopt(out);
    return ReadResult::Error;
}

bool LocalStorageBackend::Write(const std::string& bytes, std::string& error) {
    // One setItem replaces the value whole: the old text or the new, never a mix.
    if (char* why = ptjs_store_set(key_.c_str(), bytes.data(), bytes.size())) {
        // A non-null result is the failure message, now owned here; null means the value was
        // stored.
        error = Adopt(why);
        return false;
    }
    return true;
}

bool LocalStorageBackend::KeepAside(const std::string& bytes, std::string& where, std::string& error) {
    const std::string aside = Adopt(ptjs_store_free_key(key_.c_str()));
    if (char* why = ptjs_store_set(aside.c_str(), bytes.data(), bytes.size())) {
        error = Adopt(why);
        return false;
    }
    where = "localStorage[\"" + aside + "\"]";
    return true;
}

StoreBackend::LockResult LocalStorageBackend::Lock(std::string&) {
    return ptjs_store_lock() ? LockResult::Elsewhere : LockResult::Held;
}

void WebPlatform::BeginFrame(Color clear) { ptjs_begin_frame(Pack(clear)); }

void WebPlatform::FillRoundRect(const Rect& r, float radius, Color c) {
    ptjs_round_rect(r.x, r.y, r.w, r.h, radius, Pack(c));
}

void WebPlatform::DrawTextLine(Vec2 centre, const std::string& utf8, float size, Color c, bool bold) {
    ptjs_text(centre.x, centre.y, utf8.data(), utf8.size(), size, Pack(c), bold ? 1 : 0);
}

float WebPlatform::MeasureText(const std::string& utf8, float size, bool bold) {
    return ptjs_measure(utf8.data(), utf8.size(), size, bold ? 1 : 0);
}

void WebPlatform::DrawPolyline(const Vec2* points, int count, float width, Color c) {
    // The page reads x, y, x, y from the first x on, so 3 points are 6 floats in a row. Padding in
    // Vec2 would shift every point after the first. `count` stays the number of points.
    static_assert(sizeof(Vec2) == 2 * sizeof(float), "points are passed as a float array");
    ptjs_polyline(&points->x, count, width, Pack(c));
}

void WebPlatform::Present() { ptjs_present(); }

double WebPlatform::Now() { return ptjs_now(); }

void WebPlatform::PlayClick() {
    ++clicks_;
    ptjs_click();
}

void WebPlatform::PlayNo() { ptjs_no(); }

void WebPlatform::Vibrate(int milliseconds) { ptjs_vibrate(milliseconds); }

void WebPlatform::Announce(const std::string& text) { ptjs_announce(text.data(), text.size()); }

void WebPlatform::OpenURL(const std::string& url) { ptjs_open_url(url.data(), url.size()); }

void WebPlatform::ShareText(const std::string& text) { ptjs_share(text.data(), text.size()); }
bool WebPlatform::ShareOpensSheet() { return ptjs_can_share() != 0; }

LocalDate WebPlatform::Today() {
    const int packed = ptjs_today();
    // Splits a decimal yyyymmdd: 20310704 gives 2031, then 203107 % 100 = 7, then 4.
    return {packed / 10000, packed / 100 % 100, packed % 100};
}

bool WebPlatform::PrefersReducedMotion() { return ptjs_reduced_motion() != 0; }

void WebPlatform::SetClipboardText(const std::string& text) { ptjs_clipboard_write(text.data(), text.size()); }

void WebPlatform::GetClipboardText(ClipboardAnswer done) {
    const int id = nextClipboardRead_++;
    // Stored before the page is asked, so that an answer given during the call already finds its
    // reader.
    clipboardReads_.emplace_back(id, std::move(done));
    ptjs_clipboard_read(id);
}

std::string WebPlatform::PageAddress() {
    char* p = ptjs_page_address();
    std::string out = p ? p : "";
    std::free(p);
    return out;
}

void WebPlatform::MakeQr(const std::string& text, QrAnswer done) {
    // QR requests have their own counter and list, so a clipboard read and a QR request may both
    // wait under id 1.
    const int id = nextQr_++;
    qrAsks_.emplace_back(id, std::move(done));
    ptjs_qr(id, text.data(), text.size());
}

Platform::QrAnswer WebPlatform::TakeQrAnswer(int id) {
    for (auto it = qrAsks_.begin(); it != qrAsks_.end(); ++it)
        if (it->first == id) {
            // Moved out before erase() destroys the entry. A second answer with the same id finds
            // nothing and gets the empty callback, so callers must test for that.
            QrAnswer done = std::move(it->second);
            qrAsks_.erase(it);
            return done;
        }
    return {};
}

Platform::ClipboardAnswer WebPlatform::TakeClipboardAnswer(int id) {
    for (auto it = clipboardReads_.begin(); it != clipboardReads_.end(); ++it)
        if (it->first == id) {
            ClipboardAnswer done = std::move(it->second);
            clipboardReads_.erase(it);
            return done;
        }
    return {};
}

}  // namespace pt
