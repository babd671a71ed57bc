// The address map of the scheduler's targets, against a standard map.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/PointerMap.h"

namespace {

using engine::PointerMap;

// Inserts and erases in a fixed random order, over addresses that sit side by
// side (as nodes do) so that probe runs form, wrap and are cut by erases;
// every step is checked against a standard map, every held key looked up.
TEST(PointerMapTest, KeepsWhatAStandardMapKeepsThroughGrowingErasingAndShrinking) {
    std::vector<char> block(4096);
    std::vector<const void*> keys;
    for (std::size_t i = 0; i < block.size(); i += 8) keys.push_back(&block[i]);
    PointerMap<int> map;
    std::unordered_map<const void*, int> expected;
    std::mt19937 random(7);
    auto checkAll = [&] {
        ASSERT_EQ(map.size(), expected.size());
        for (const void* key : keys) {
            const int* value = map.find(key);
            auto held = expected.find(key);
            if (held == expected.end()) {
                ASSERT_EQ(value, nullptr);
            } else {
                ASSERT_NE(value, nullptr);
                ASSERT_EQ(*value, held->second);
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        // Up to all keys held, then down to none: the array grows and shrinks again.
        for (int step = 0; step < 3000; ++step) {
            const void* key = keys[random() % keys.size()];
            const bool add = round == 2 ? step < 1500 : (random() % 3 != 0);
            if (add) {
                map[key] = step;
                expected[key] = step;
            } else {
                ASSERT_EQ(map.erase(key), expected.erase(key) == 1);
            }
            if (step % 97 == 0) checkAll();
        }
        checkAll();
        for (const void* key : keys) {
            ASSERT_EQ(map.erase(key), expected.erase(key) == 1);
            if (expected.size() % 61 == 0) checkAll();
        }
        checkAll();
    }
    EXPECT_EQ(map.find(nullptr), nullptr);
    EXPECT_FALSE(map.erase(nullptr));
}

TEST(PointerMapTest, ANewKeyStartsFromAFreshValueAndVisitsReachEveryHeldOne) {
    int a = 0;
    int b = 0;
    PointerMap<int> map;
    map[&a] = 5;
    EXPECT_EQ(map[&b], 0);
    map.erase(&a);
    EXPECT_EQ(map[&a], 0);
    map[&a] = 2;
    map[&b] = 3;
    int sum = 0;
    map.forEachValue([&sum](int& value) { sum += value; });
    EXPECT_EQ(sum, 5);
}

}  // namespace
