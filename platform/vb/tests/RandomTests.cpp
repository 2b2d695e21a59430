#include <gtest/gtest.h>

#include "vb/Random.h"

namespace {
// Keeps the process-wide generator as other tests found it.
struct SavedGenerator {
    uint32_t state = vb::rndState();
    ~SavedGenerator() { vb::setRndState(state); }
};
}  // namespace

TEST(Rnd, TheRuntimeSequence) {
    SavedGenerator saved;
    vb::setRndState(0x50000);  // a fresh process
    const float expected[] = {0.7055475f, 0.533424f, 0.5795186f, 0.2895625f, 0.301948f};
    for (float e : expected) EXPECT_FLOAT_EQ(vb::Rnd(), e);
    EXPECT_FLOAT_EQ(vb::Rnd(0), 0.301948f);  // 0 repeats the last number
}

TEST(Rnd, SameSeedSameSequence) {
    SavedGenerator saved;
    auto run = [] {
        vb::Rnd(-1);
        vb::Randomize(42);
        std::vector<float> v;
        for (int i = 0; i < 5; ++i) v.push_back(vb::Rnd());
        return v;
    };
    auto first = run();
    auto second = run();
    EXPECT_EQ(first, second);
    for (float f : first) {
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
    }
    vb::Rnd(-1);
    vb::Randomize(43);
    EXPECT_NE(vb::Rnd(), first[0]);
    // A negative argument always starts the same sequence.
    EXPECT_EQ(vb::Rnd(-5), vb::Rnd(-5));
}
