#include <gtest/gtest.h>

#include "shell/random.h"

TEST(GameRandom, SeedZeroSequence) {
    set_random_seed(0);
    EXPECT_EQ(get_random(), 38);
    EXPECT_EQ(get_random_seed(), 2531011u);
    EXPECT_EQ(get_random(), 7719);
    EXPECT_EQ(get_random(), 21238);
}

TEST(RuntimeRandom, SeedOneSequence) {
    rt_srand(1);
    EXPECT_EQ(rt_rand(), 41);
    EXPECT_EQ(rt_rand(), 18467);
}

// Drawing from one generator never moves the other.
TEST(Random, GeneratorsKeepSeparateState) {
    set_random_seed(0);
    rt_srand(1);
    for (int i = 0; i < 5; i++)
        rt_rand();
    EXPECT_EQ(get_random(), 38);
    rt_srand(1);
    for (int i = 0; i < 5; i++)
        get_random();
    EXPECT_EQ(rt_rand(), 41);
}

// The value is bits 16-30 of the seed, so it stays within 0..32767 even
// where the seed's top bit is set.
TEST(Random, ValueIsBits16To30) {
    set_random_seed(0xFFFFFFFFu);
    uint32_t next = 0xFFFFFFFFu * 214013u + 2531011u;
    EXPECT_EQ(get_random(), static_cast<int>((next >> 16) & 0x7FFF));
    for (int i = 0; i < 1000; i++) {
        int v = rt_rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, RT_RAND_MAX);
    }
}
