// The functions the seam's JavaScript (seam/*.js, linked with --js-library) gives the program.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
// Drawing; coordinates in backing-store pixels with the origin bottom-left, colours 0xRRGGBBAA.
void ptjs_begin_frame(std::uint32_t rgba);
void ptjs_round_rect(float x, float y, float w, float h, float radius, std::uint32_t rgba);
void ptjs_text(float cx, float cy, const char* utf8, std::size_t len, float size, std::uint32_t rgba, int bold);
float ptjs_measure(const char* utf8, std::size_t len, float size, int bold);
void ptjs_polyline(const float* xy, int count, float width, std::uint32_t rgba);
void ptjs_present();

double ptjs_now();
double ptjs_seed();
// 0 for no ads (?ads=off), 2 for the test networks asked for (?ads=test), 1 when the page
// names none: the publisher's ads if configured, else the test networks.
int ptjs_ads_mode();
void ptjs_click();
// The short, low "no" of a key that could not be used.
void ptjs_no();
// navigator.vibrate, where the device has it.
void ptjs_vibrate(int ms);
// A polite live-region message for screen readers (dropped while the page is hidden).
void ptjs_announce(const char* utf8, std::size_t len);
// The page's accessible mirror, from the program's JSON (see web_main.cpp).
void ptjs_mirror(const char* json, std::size_t len);
void ptjs_open_url(const char* utf8, std::size_t len);
void ptjs_log(int level, const char* utf8, std::size_t len);
// The clipboard. A read answers later through pt_clipboard_text(id, text, len), len -1
// when there is no text to give.
void ptjs_clipboard_write(const char* utf8, std::size_t len);
void ptjs_clipboard_read(int id);
// Fetches a type's meanings file (beside the page) and hands its text to
// pt_meanings(type, text, len); nothing when it cannot be had (asked again next level).
void ptjs_fetch_meanings(int type, const char* name, std::size_t len);
// The share sheet where there is one; else the clipboard, as ptjs_clipboard_write.
void ptjs_share(const char* utf8, std::size_t len);
int ptjs_can_share();
// The pack screen's QR code: loads the QR library beside the page the first time, then
// answers through pt_qr(id, size, modules); size 0 when it cannot.
void ptjs_qr(int id, const char* utf8, std::size_t len);
// The game's page address (origin and path, no query or fragment), malloc'ed; empty off
// http(s).
char* ptjs_page_address();
// The pack code in the page's fragment ("#pack=CODE"), malloc'ed; null when there is none.
char* ptjs_pack_fragment();
// The page's local date, packed as year * 10000 + month * 100 + day.
int ptjs_today();
// 1 when the player asked for reduced motion (prefers-reduced-motion).
int ptjs_reduced_motion();

// The store. Get: 0 found (*out malloc'ed), 1 missing, 2 failed (*out the reason).
int ptjs_store_get(const char* key, char** out, std::size_t* outLen);
// Set: null when written, else a malloc'ed reason.
char* ptjs_store_set(const char* key, const char* bytes, std::size_t len);
// A key not used yet: key + ".damaged." + the number after the newest (malloc'ed); older
// copies past the newest few are removed.
char* ptjs_store_free_key(const char* key);
// 1 when another tab holds the store's lock, else 0.
int ptjs_store_lock();

// The page: canvas size and density, input listeners, the loop's wake-ups.
void ptjs_screen(int* width, int* height, float* dpi);
void ptjs_install_page();
void ptjs_request_frame();
// Wakes the loop after `ms` milliseconds; a negative value cancels the wake-up.
void ptjs_wake_after(double ms);
}
