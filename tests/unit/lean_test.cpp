// The engine's small stand-ins for library parts, each held to what it replaces:
// Callback to std::function's ownership rules, InsertionSort to std::stable_sort's order,
// Wave to std::sin.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/callback.h"
#include "engine/insertion_sort.h"
#include "engine/tween.h"

namespace pt {
namespace {

// Counts its live copies, so a test sees every copy destroyed exactly once.
struct Tally {
    static inline int live = 0;
    int id = 0;
    explicit Tally(int i) : id(i) { ++live; }
    Tally(const Tally& o) : id(o.id) { ++live; }
    Tally(Tally&& o) noexcept : id(o.id) { ++live; }
    Tally& operator=(const Tally&) = default;
    Tally& operator=(Tally&&) noexcept = default;
    ~Tally() { --live; }
};

// One test body for the three ways a target is stored: in place as plain bytes, in place
// with its own copy and destroy, and on the heap.
template <class MakeTarget>
void CheckOwnership(MakeTarget make, const char* what) {
    SCOPED_TRACE(what);
    Tally::live = 0;
    {
        Callback<int(int)> a = make(7);
        EXPECT_TRUE(static_cast<bool>(a));
        EXPECT_EQ(a(1), 8);
        Callback<int(int)> b = a;  // a copy calls the same and leaves the original
        EXPECT_EQ(b(2), 9);
        EXPECT_EQ(a(3), 10);
        Callback<int(int)> c = std::move(a);  // a move empties the source
        EXPECT_FALSE(static_cast<bool>(a));  // NOLINT(bugprone-use-after-move): the point
        EXPECT_TRUE(a == nullptr);
        EXPECT_EQ(c(4), 11);
        c = make(100);  // assigning over a target destroys it
        EXPECT_EQ(c(1), 101);
        b = c;
        EXPECT_EQ(b(0), 100);
        Callback<int(int)>& self = b;
        b = self;  // assignment to itself keeps the target
        EXPECT_EQ(b(0), 100);
        c = nullptr;
        EXPECT_FALSE(static_cast<bool>(c));
        std::vector<Callback<int(int)>> grown;  // moved as the vector grows
        for (int i = 0; i < 20; ++i) grown.push_back(make(i));
        for (int i = 0; i < 20; ++i) EXPECT_EQ(grown[static_cast<size_t>(i)](0), i);
    }
    EXPECT_EQ(Tally::live, 0) << "a copy of the target was never destroyed, or destroyed twice";
}

TEST(Callback, OwnsItsTargetAsStdFunctionDoesWhereverItIsStored) {
    // Plain bytes in place: no Tally, so the count stays 0 throughout.
    CheckOwnership([](int k) { return Callback<int(int)>([k](int x) { return x + k; }); }, "in place, plain bytes");
    // In place, with a destructor to run.
    CheckOwnership([](int k) { return Callback<int(int)>([t = Tally(k)](int x) { return x + t.id; }); },
                   "in place, copied and destroyed");
    // Too big for the buffer: on the heap (ASan's leak check sees a lost one).
    CheckOwnership(
        [](int k) {
            std::array<int, 16> pad{};
            pad[3] = k;
            return Callback<int(int)>([pad, t = Tally(0)](int x) { return x + pad[3] + t.id; });
        },
        "on the heap");
}

TEST(Callback, PassesArgumentsThroughAndWrapsAStdFunction) {
    std::string seen;
    Callback<void(std::string)> take = [&seen](std::string s) { seen = std::move(s); };
    std::string word(40, 'x');  // past the small-string buffer: moved, not copied
    take(std::move(word));
    EXPECT_EQ(seen, std::string(40, 'x'));
    // Mutable targets keep their state between calls, as with std::function.
    Callback<int()> counter = [n = 0]() mutable { return ++n; };
    counter();
    EXPECT_EQ(counter(), 2);
    std::function<int(int)> f = [](int x) { return x * 3; };
    Callback<int(int)> wrapped = f;
    EXPECT_EQ(wrapped(5), 15);
    Callback<void()> none;
    EXPECT_FALSE(static_cast<bool>(none));
}

TEST(InsertionSort, KeepsTheOrderStdStableSortGives) {
    // Keys with many ties, already sorted, reversed, empty and single: the tie order is the
    // point (the draw order keeps tree order within a layer).
    const std::vector<std::vector<int>> cases = {
        {}, {5}, {3, 1, 2, 1, 3, 0, 2, 2, 1}, {0, 0, 0, 0}, {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {2, 0, 2, 0, 2, 0, 1}};
    for (const auto& keys : cases) {
        std::vector<std::pair<int, int>> mine;
        for (size_t i = 0; i < keys.size(); ++i) mine.emplace_back(keys[i], static_cast<int>(i));
        auto want = mine;
        const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
        std::stable_sort(want.begin(), want.end(), byKey);
        InsertionSort(mine.begin(), mine.end(), byKey);
        EXPECT_EQ(mine, want) << "for " << keys.size() << " keys";
    }
}

TEST(Wave, FollowsStdSinOverManyCycles) {
    for (int i = -4000; i <= 4000; ++i) {
        const float cycles = static_cast<float>(i) / 997.f;
        const double want = std::sin(2 * 3.14159265358979323846 * static_cast<double>(cycles));
        ASSERT_NEAR(Wave(cycles), want, 1e-6) << "at " << cycles << " cycles";
    }
    EXPECT_EQ(Wave(0), 0.f);
    EXPECT_FLOAT_EQ(Wave(0.25f), 1.f);
    EXPECT_FLOAT_EQ(Wave(-0.25f), -1.f);
}

}  // namespace
}  // namespace pt
