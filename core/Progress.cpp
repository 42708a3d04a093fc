/*
 * Reads and writes the player's progress as named 32-bit integers in the engine's store. The
 * setters and counters all end in SetInt, which stores the value, saves, and then tells the
 * listeners. Values kept per game type get the type's index added to their key by TypeKey. Sums go
 * through SaturatingAdd, so a full counter stays full instead of turning negative.
 */
#include "core/Progress.h"

#include <algorithm>
#include <vector>
#include <limits>

#include "engine/engine.h"

namespace pt {

const std::string Progress::KEY_CURRENT_LEVEL = "CURRENT_LEVEL";
const std::string Progress::KEY_TOTAL_COIN = "TOTAL_COIN";
const std::string Progress::KEY_REQUEST = "REQUESTS";
const std::string Progress::KEY_COUNT_DONE = "COUNT_DONE";
const std::string Progress::KEY_G_TYPE = "GAME_TYPE";
const std::string Progress::KEY_DONE_ALL = "DONE_ALL";
const std::string Progress::KEY_SOLVED = "SOLVED";
const std::string Progress::KEY_HINTS_BOUGHT = "HINTS_BOUGHT";
const std::string Progress::KEY_VIDEOS_WATCHED = "VIDEOS_WATCHED";
const std::string Progress::KEY_DAILY_STREAK = "DAILY_STREAK";
const std::string Progress::KEY_DAILY_BEST = "DAILY_BEST";
const std::string Progress::KEY_DAILY_LAST = "DAILY_LAST";
const std::string Progress::KEY_REDUCED_MOTION = "REDUCED_MOTION";
const std::string Progress::KEY_LESSON_DONE = "LESSON_DONE";

namespace {
// A static inside the function is built at first use, so a listener may be added even while other
// statics are still being set up.
std::vector<std::pair<int, Progress::Listener>>& Listeners() {
    static std::vector<std::pair<int, Progress::Listener>> list;
    return list;
}
}  // namespace
const std::string Progress::KEY_SOUND_OFF = "SOUND_OFF";
const std::string Progress::KEY_VIBRATION_OFF = "VIBRATION_OFF";

std::int32_t Progress::GetInt(const std::string& key) { return Engine::Get().store().GetInt(key); }

// Listeners come last, so one that reads the key back gets the new value. They are told even when
// the value has not changed.
void Progress::SetInt(const std::string& key, std::int32_t value) {
    Store& s = Engine::Get().store();
    s.SetInt(key, value);
    s.Save();
    Notify(key);
}

// Since the round runs over a copy, a listener removed during it may still be called once more,
// and one added during it waits for the next write.
void Progress::Notify(const std::string& key) {
    // A copy: a listener may remove itself.
    const auto list = Listeners();
    for (const auto& [id, l] : list) l(key);
}

int Progress::AddListener(Listener l) {
    // Ids start at 1 and are not handed out again after a removal, so an old id cannot remove a
    // newer listener.
    static int next = 0;
    Listeners().emplace_back(++next, std::move(l));
    return next;
}

void Progress::RemoveListener(int id) {
    auto& list = Listeners();
    list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& p) { return p.first == id; }), list.end());
}

void Progress::Count(const std::string& key) { SetInt(key, SaturatingAdd(GetInt(key), 1)); }
std::int32_t Progress::Solved(std::int32_t type) { return GetInt(TypeKey(KEY_SOLVED, type)); }
void Progress::CountSolved(std::int32_t type) { Count(TypeKey(KEY_SOLVED, type)); }
// Either source is enough: switching the setting off does not override the platform's own
// preference.
bool Progress::ReducedMotion() {
    return GetInt(KEY_REDUCED_MOTION) != 0 || Engine::Get().platform().PrefersReducedMotion();
}
void Progress::SetReducedMotion(bool on) { SetInt(KEY_REDUCED_MOTION, on ? 1 : 0); }
float Progress::MotionLength(float seconds) { return ReducedMotion() ? 0 : seconds; }

bool Progress::StoredGameTypeValid(size_t typeCount) {
    const std::int32_t t = GetInt(KEY_G_TYPE);
    return t >= 0 && static_cast<size_t>(t) < typeCount;
}

// With a typeCount of 0 this still returns 0, so a caller needs at least one row before indexing
// with it.
std::int32_t Progress::GameTypeIndex(size_t typeCount) {
    return StoredGameTypeValid(typeCount) ? GetInt(KEY_G_TYPE) : 0;
}

void Progress::SetGameType(std::int32_t type) { SetInt(KEY_G_TYPE, type); }

// TypeKey("SOLVED", 2) gives "SOLVED_2". ProgressCodeKeys builds the same form by hand, so the two
// must change together.
std::string Progress::TypeKey(const std::string& base, std::int32_t type) { return base + "_" + std::to_string(type); }

std::int32_t Progress::GetCurrLevel(std::int32_t type) { return GetInt(TypeKey(KEY_CURRENT_LEVEL, type)); }
void Progress::SetCurrLevel(std::int32_t type, std::int32_t level) { SetInt(TypeKey(KEY_CURRENT_LEVEL, type), level); }
bool Progress::GetDoneAll(std::int32_t type) { return GetInt(TypeKey(KEY_DONE_ALL, type)) != 0; }
void Progress::SetDoneAll(std::int32_t type) { SetInt(TypeKey(KEY_DONE_ALL, type), 1); }

std::int32_t Progress::Coins() { return GetInt(KEY_TOTAL_COIN); }
void Progress::SetCoins(std::int32_t coins) { SetInt(KEY_TOTAL_COIN, coins); }
void Progress::AddCoins(std::int32_t delta) { SetCoins(SaturatingAdd(Coins(), delta)); }
std::int32_t Progress::CountDone() { return GetInt(KEY_COUNT_DONE); }

std::int32_t Progress::AddCountDone() {
    const std::int32_t done = SaturatingAdd(CountDone(), 1);
    SetInt(KEY_COUNT_DONE, done);
    return done;
}

// The sum is made in 64 bits, where two 32-bit numbers always fit: 2147483647 + 1 is 2147483648
// there and comes back as 2147483647.
std::int32_t Progress::SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}
// A stored number outside the named kinds comes back unchanged, so a switch on the result needs a
// fallback.
RequestKind Progress::Request() { return static_cast<RequestKind>(GetInt(KEY_REQUEST)); }
void Progress::SetRequest(RequestKind kind) { SetInt(KEY_REQUEST, kind); }

}  // namespace pt
