// The seam in a browser: a 2D canvas drawn through seam/draw.js, Web Audio for the click,
// localStorage for the store. The page's events reach the engine through web_main.cpp.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/platform.h"

namespace pt {

// The whole store text under one localStorage key; a damaged value is copied to the first
// free "<key>.damaged.N" before anything overwrites it.
class LocalStorageBackend final : public StoreBackend {
public:
    explicit LocalStorageBackend(std::string key) : key_(std::move(key)) {}
    ReadResult Read(std::string& bytes, std::string& error) override;
    bool Write(const std::string& bytes, std::string& error) override;
    bool KeepAside(const std::string& bytes, std::string& where, std::string& error) override;
    std::string Describe() const override { return "localStorage[\"" + key_ + "\"]"; }
    // The page takes a Web Lock before the game starts; a second tab is refused it.
    LockResult Lock(std::string& error) override;

private:
    std::string key_;
};

class WebPlatform final : public Platform {
public:
    explicit WebPlatform(std::string storeKey) : store_(std::move(storeKey)) {}

    void BeginFrame(Color clear) override;
    void FillRoundRect(const Rect& r, float radius, Color c) override;
    void DrawTextLine(Vec2 centre, const std::string& utf8, float size, Color c, bool bold) override;
    float MeasureText(const std::string& utf8, float size, bool bold) override;
    void DrawPolyline(const Vec2* points, int count, float width, Color c) override;
    void Present() override;

    double Now() override;
    // The page's loop asks the engine for its next due time after every frame instead.
    void WakeAt(double) override {}
    void PlayClick() override;
    void PlayNo() override;
    void Vibrate(int milliseconds) override;
    void Announce(const std::string& text) override;
    unsigned long long ClicksPlayed() const override { return clicks_; }
    void OpenURL(const std::string& url) override;
    void ShareText(const std::string& text) override;
    bool ShareOpensSheet() override;
    LocalDate Today() override;
    bool PrefersReducedMotion() override;
    StoreBackend& Store() override { return store_; }
    void SetClipboardText(const std::string& text) override;
    // The page reads the clipboard and answers through pt_clipboard_text with this id.
    void GetClipboardText(ClipboardAnswer done) override;
    // The waiting reader of answer `id` (empty when there is none), no longer waiting.
    ClipboardAnswer TakeClipboardAnswer(int id);
    std::string PageAddress() override;
    // The page makes the code (seam/packs.js) and answers through pt_qr with this id.
    void MakeQr(const std::string& text, QrAnswer done) override;
    QrAnswer TakeQrAnswer(int id);

private:
    LocalStorageBackend store_;
    unsigned long long clicks_ = 0;
    // Readers waiting for the page's answer, by id (rarely more than one).
    std::vector<std::pair<int, ClipboardAnswer>> clipboardReads_;
    int nextClipboardRead_ = 1;
    std::vector<std::pair<int, QrAnswer>> qrAsks_;
    int nextQr_ = 1;
};

}  // namespace pt
