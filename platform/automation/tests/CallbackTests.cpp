/*
 * Checks that copies of a Callback share one heap-held callable, by counting the owners of a
 * captured shared_ptr, and that small callables, void signatures and empty callbacks work too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "automation/Callback.h"

using automation::Callback;

TEST(Callback, ACallableKeptOnTheHeapIsSharedByCopiesAndFreedWithTheLast) {
    auto alive = std::make_shared<int>(0);
    std::string word = "a text too long for the small buffer of a std::string";
    {
        Callback<size_t(int)> f = [alive, word](int n) {
            *alive += n;
            return word.size();
        };
        // The two owners are alive itself and the capture in the stored callable.
        EXPECT_EQ(alive.use_count(), 2);
        Callback<size_t(int)> copy = f;
        EXPECT_EQ(alive.use_count(), 2);  // one callable, not a copy of it
        EXPECT_EQ(copy(3), word.size());
        EXPECT_EQ(f(4), word.size());
        EXPECT_EQ(*alive, 7);
        // copy still holds the callable, so the count stays at 2 until the block ends.
        f = nullptr;
        EXPECT_FALSE(f);
        EXPECT_EQ(alive.use_count(), 2);
    }
    EXPECT_EQ(alive.use_count(), 1);
}

TEST(Callback, SmallCallablesAreHeldInPlaceAndAVoidSignatureDropsTheirResult) {
    int calls = 0;
    Callback<void(int&)> twice = [&calls](int& v) {
        ++calls;
        return v *= 2;  // the result is dropped, as std::function drops it
    };
    int value = 5;
    Callback<void(int&)> copy = twice;
    copy(value);
    twice(value);
    // Two calls through the reference double 5 to 10 and then to 20.
    EXPECT_EQ(value, 20);
    EXPECT_EQ(calls, 2);

    int (*none)() = nullptr;
    EXPECT_FALSE(Callback<int()>(none));
    EXPECT_FALSE(Callback<void()>());
    EXPECT_TRUE(Callback<int()>([] { return 1; }));
}
