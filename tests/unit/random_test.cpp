/*
 * Checks the seeded generator: equal seeds repeat a sequence, Range takes in its lower bound but
 * not its upper one, and queued results are used before real draws.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/random.h"

namespace pt {

TEST(Random, SameSeedSameSequenceAndReseedRestarts) {
    Random a(42), b(42);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        first.push_back(x);
    }
    a.Seed(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(first[static_cast<size_t>(i)], a.Range(0, 1000));
    Random c(43);
    int same = 0;
    for (int i = 0; i < 100; ++i) same += c.Range(0, 1000) == first[static_cast<size_t>(i)];
    // Different seeds may still agree by chance, about once in 1000 draws, so fewer than 10
    // matches in 100 leaves ample room.
    EXPECT_LT(same, 10);
}

TEST(Random, RangeStaysInBoundsAndCoversEveryValueEvenly) {
    Random r(7);
    std::map<int, int> counts;
    const int n = 50000;
    for (int i = 0; i < n; ++i) {
        const int x = r.Range(-3, 5);
        ASSERT_GE(x, -3);
        ASSERT_LT(x, 5);
        ++counts[x];
    }
    // The values -3 to 4 make eight. Each should come up about 6250 times, give or take 625.
    ASSERT_EQ(counts.size(), 8u);
    for (const auto& [v, c] : counts) EXPECT_NEAR(c, n / 8.0, n / 8.0 * 0.1) << v;
}

TEST(Random, EmptyRangeGivesMinAndQueuedResultsComeFirst) {
    Random r(1);
    EXPECT_EQ(r.Range(4, 4), 4);
    EXPECT_EQ(r.Range(9, 2), 9);
    r.QueueResults({2, 0, 7});
    EXPECT_EQ(r.Range(0, 3), 2);
    EXPECT_EQ(r.Range(0, 3), 0);
    // Out of range for this call: ignored, a real draw is made instead.
    const int x = r.Range(0, 3);
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 3);
}

}  // namespace pt
