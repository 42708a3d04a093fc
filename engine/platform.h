// The one seam between the engine and a front-end (script, desktop window, browser).
// Everything a front-end must provide is here; input goes the other way, through Engine.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/callback.h"
#include "engine/types.h"

namespace pt {

// Where the key-value store's bytes live. Writes must be atomic: after a crash the old
// or the new bytes are there, never a mix.
class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    enum class ReadResult { Ok, Missing, Error };
    virtual ReadResult Read(std::string& bytes, std::string& error) = 0;
    virtual bool Write(const std::string& bytes, std::string& error) = 0;
    // Keeps an unreadable file's bytes somewhere safe; `where` names the place.
    virtual bool KeepAside(const std::string& bytes, std::string& where, std::string& error) = 0;
    virtual std::string Describe() const = 0;

    // Claims the store for this copy of the game until the backend is gone, so that a
    // second copy playing at the same time cannot write over the first one's progress.
    // Elsewhere: another copy holds it. Unavailable with no `error`: not yet (a folder
    // that does not exist yet), a later call may succeed; with one: the lock is there but
    // cannot be had, and this copy must not save.
    enum class LockResult { Held, Elsewhere, Unavailable };
    virtual LockResult Lock(std::string& error) {
        (void)error;
        return LockResult::Held;
    }
};

// A store that lives only in memory (scripted runs without --store).
class MemoryStoreBackend final : public StoreBackend {
public:
    ReadResult Read(std::string& bytes, std::string&) override {
        if (!has_) return ReadResult::Missing;
        bytes = bytes_;
        return ReadResult::Ok;
    }
    bool Write(const std::string& bytes, std::string&) override {
        bytes_ = bytes;
        has_ = true;
        return true;
    }
    bool KeepAside(const std::string&, std::string& where, std::string&) override {
        where = "memory";
        return true;
    }
    std::string Describe() const override { return "memory"; }

private:
    std::string bytes_;
    bool has_ = false;
};

// A calendar date in the player's time zone.
struct LocalDate {
    int year = 2027, month = 1, day = 1;
    friend bool operator==(const LocalDate&, const LocalDate&) = default;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Drawing, in screen pixels (origin bottom-left, y up). A frame is Begin .. Present.
    virtual void BeginFrame(Color clear) = 0;
    virtual void FillRoundRect(const Rect& r, float radius, Color c) = 0;
    // One line of text centred on `centre`.
    virtual void DrawTextLine(Vec2 centre, const std::string& utf8, float size, Color c, bool bold) = 0;
    virtual float MeasureText(const std::string& utf8, float size, bool bold) = 0;
    // A thick polyline with round caps and joins.
    virtual void DrawPolyline(const Vec2* points, int count, float width, Color c) = 0;
    virtual void Present() = 0;

    // A front-end that keeps its last presented frame can have parts of it redrawn: for
    // each part the engine sets a clip and calls BeginFrame, which then clears only the
    // clip's area, and draws what meets it; one Present ends them all. Front-ends that do
    // not keep frames get whole frames, as always.
    virtual bool KeepsFrame() const { return false; }
    // Limits drawing, and BeginFrame's clear, to r (screen pixels); null lifts the limit.
    virtual void SetClip(const Rect* r) { (void)r; }

    // Seconds on the front-end's clock.
    virtual double Now() = 0;
    // Ask to be woken at clock time t; t < 0 means no wake-up is needed.
    virtual void WakeAt(double t) = 0;
    // Called from any thread after something was posted to the main loop.
    virtual void WakeFromOtherThread() {}

    virtual void PlayClick() = 0;
    // A short, low "no": a key that could not be used.
    virtual void PlayNo() {}
    // A short buzz of the device, where it has a vibration motor.
    virtual void Vibrate(int milliseconds) { (void)milliseconds; }
    // A text for screen readers: what a sighted player sees change, said once.
    virtual void Announce(const std::string& text) { (void)text; }
    // Clicks played so far (the scripted driver's dump shows the count).
    virtual unsigned long long ClicksPlayed() const { return 0; }
    virtual void OpenURL(const std::string& url) = 0;
    // Offers text to the system's share sheet where there is one, else the clipboard.
    virtual void ShareText(const std::string& text) { SetClipboardText(text); }
    // Whether ShareText opens the system's share sheet (which confirms by itself) rather
    // than copying the text.
    virtual bool ShareOpensSheet() { return false; }
    // Today's date on the player's clock.
    virtual LocalDate Today() = 0;
    // Seconds since the player's local midnight, on the system's clock.
    virtual double SecondsIntoDay();
    // The player asked the system for less motion (the browser's prefers-reduced-motion).
    virtual bool PrefersReducedMotion() { return false; }
    virtual StoreBackend& Store() = 0;

    // The system clipboard's text. A browser answers a read later, so the answer goes to
    // `done` on the main thread, during the call or after it: the text, or nothing when
    // the clipboard holds no text or may not be read.
    using ClipboardAnswer = Callback<void(std::optional<std::string> text)>;
    virtual void SetClipboardText(const std::string& text) = 0;
    virtual void GetClipboardText(ClipboardAnswer done) = 0;

    // The game's own page ("https://host/path/") where it is one; empty elsewhere. A
    // pack's link starts with it.
    virtual std::string PageAddress() { return ""; }
    // A QR code of `text`, to `done` on the main thread, during the call or after: its
    // modules, `size` a side, row by row from the top; nothing where none can be made.
    struct QrModules {
        int size = 0;
        std::vector<unsigned char> dark;
    };
    using QrAnswer = Callback<void(std::optional<QrModules> code)>;
    virtual void MakeQr(const std::string& text, QrAnswer done) {
        (void)text;
        done(std::nullopt);
    }

    // Where the packs opened on this device are listed: a store of its own beside the
    // progress store, set by the front-end (none: the list is not kept).
    StoreBackend* ShelfStore() { return shelf_.get(); }
    void SetShelfStore(std::unique_ptr<StoreBackend> s) { shelf_ = std::move(s); }

private:
    std::unique_ptr<StoreBackend> shelf_;
};

}  // namespace pt
