// The front-end with no window: a manual clock, counted clicks, approximate text widths.
#pragma once

#include <cmath>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform.h"

namespace pt {

class ScriptPlatform : public Platform {
public:
    explicit ScriptPlatform(std::unique_ptr<StoreBackend> store) : store_(std::move(store)) {}

    void BeginFrame(Color) override {}
    void FillRoundRect(const Rect&, float, Color) override {}
    void DrawTextLine(Vec2, const std::string&, float, Color, bool) override {}
    float MeasureText(const std::string& utf8, float size, bool bold) override;
    void DrawPolyline(const Vec2*, int, float, Color) override {}
    void Present() override { ++frames; }

    double Now() override { return now; }
    void WakeAt(double) override {}
    void PlayClick() override { ++clicks; }
    void PlayNo() override { ++noCues; }
    void Vibrate(int milliseconds) override { buzzes.push_back(milliseconds); }
    void Announce(const std::string& text) override { said.push_back(text); }
    unsigned long long ClicksPlayed() const override { return clicks; }
    void OpenURL(const std::string& url) override { openedUrls.push_back(url); }
    LocalDate Today() override { return today; }
    // A scripted day starts at its midnight and moves with the script's clock.
    double SecondsIntoDay() override { return std::fmod(now, 86400.0); }
    StoreBackend& Store() override { return *store_; }
    // An in-memory clipboard, shown by the driver's dump once something is put on it.
    void SetClipboardText(const std::string& text) override { clipboard = text; }
    void GetClipboardText(ClipboardAnswer done) override { done(clipboard); }

    double now = 0;
    std::optional<std::string> clipboard;
    unsigned long long clicks = 0;
    unsigned long long frames = 0;
    std::vector<std::string> openedUrls;
    LocalDate today;  // 2027-01-01 unless set
    unsigned long long noCues = 0;
    std::vector<int> buzzes;  // since the last dump
    std::vector<std::string> said;  // since the last dump

private:
    std::unique_ptr<StoreBackend> store_;
};

}  // namespace pt
