// The string builder: capacity in whole chunks, positions, search, trimming.
#include <gtest/gtest.h>

#include "ZarVBF/CStringBuilder.h"
#include "automation/ErrorNumberOf.h"

using ZarVBF::CStringBuilder;

// Tests a text buffer that grows by whole chunks and keeps its spare room apart from its content.
// Lengths and positions count characters; insert and remove count from 0, while find answers from
// 1 and uses 0 for no match. Calls that are out of range must raise an error and leave the text as
// it was.
TEST(CStringBuilder, GrowsInWholeChunks) {
    // Capacity is the length rounded up to whole chunks: 20000 needs three chunks of 8192, so
    // 24576, and 5 with a chunk of 4 gives 8. The four Chinese characters fill one chunk of 4, as
    // characters and not UTF-8 bytes are counted.
    struct Case {
        int32_t chunk;
        std::vector<std::string> pieces;
        int32_t length, capacity;
    } cases[] = {{8192, {}, 0, 0},
                 {8192, {"ab"}, 2, 8192},
                 {8192, {std::string(20000, 'x')}, 20000, 24576},
                 {4, {"abc", "de"}, 5, 8},
                 {4, {"会员卡号"}, 4, 4}};
    for (auto& c : cases) {
        CStringBuilder sb;
        sb.setChunkSize(c.chunk);
        for (auto& p : c.pieces) sb.append(p);
        EXPECT_EQ(sb.length(), c.length);
        EXPECT_EQ(sb.capacity(), c.capacity);
    }
    CStringBuilder fresh;
    EXPECT_EQ(fresh.chunkSize(), 8192);
    EXPECT_EQ(fresh.toString(), "");
}

TEST(CStringBuilder, InsertRemoveAndTheirBounds) {
    CStringBuilder sb;
    sb.setChunkSize(4);
    sb.append("abc");
    sb.append("de");
    EXPECT_EQ(sb.toString(), "abcde");
    sb.insert(0, "x");
    EXPECT_EQ(sb.toString(), "xabcde");
    sb.remove(1, 2);
    EXPECT_EQ(sb.toString(), "xcde");
    // A position equal to the length, here 4, is allowed and appends.
    sb.insert(4, "!");
    EXPECT_EQ(sb.toString(), "xcde!");
    // The text has 5 characters at this point, so remove(3, 3) would reach 6 and insert(6) lies
    // one past the last allowed position.
    struct Bad {
        const char* what;
        std::function<void()> call;
    } bad[] = {{"remove past the end", [&] { sb.remove(3, 3); }},
               {"remove before 0", [&] { sb.remove(-1, 1); }},
               {"negative length", [&] { sb.remove(0, -1); }},
               {"insert past the end", [&] { sb.insert(6, "y"); }},
               {"insert before 0", [&] { sb.insert(-1, "y"); }}};
    for (auto& b : bad) {
        EXPECT_EQ(automation::errorNumberOf(b.call), 9) << b.what;
        EXPECT_EQ(sb.toString(), "xcde!") << b.what;
    }
    EXPECT_EQ(sb.capacity(), 8);
}

TEST(CStringBuilder, FindsOnlyInTheContent) {
    CStringBuilder sb;
    sb.append("abc");
    EXPECT_EQ(sb.find("c"), 3);
    EXPECT_EQ(sb.find("C"), 3);
    // The last argument switches to an exact comparison; by default case is ignored.
    EXPECT_EQ(sb.find("C", 1, 0), 0);
    EXPECT_EQ(sb.find("c "), 0) << "the spare room is no content";
    EXPECT_EQ(sb.find("b", 0), 2);
    EXPECT_EQ(sb.find("a", 2), 0);
    sb.remove(1, 2);
    EXPECT_EQ(sb.find("b"), 0) << "removed text is gone";
    EXPECT_EQ(sb.toString(), "a");
}

TEST(CStringBuilder, TheStringHeapMinimizeAndChunkSize) {
    CStringBuilder sb;
    sb.setChunkSize(4);
    sb.setTheString(std::string(10, 'q'));
    // The 10 characters took a capacity of 12; 14 more make exactly 24, which is full and needs no
    // further chunk.
    sb.append(std::string(14, 'r'));
    EXPECT_EQ(sb.capacity(), 24);
    sb.remove(10, 14);
    // Removing leaves the capacity at 24; only this call gives room back, down to 12 for 10
    // characters.
    sb.heapMinimize();
    EXPECT_EQ(sb.capacity(), 12);
    EXPECT_EQ(sb.toString(), std::string(10, 'q'));

    CStringBuilder seven;
    seven.setChunkSize(7);
    seven.append(std::string(10, 'q'));
    seven.setChunkSize(4);
    // The 10 characters sit in 14, so the spare room is 4, exactly the new chunk size. Only more
    // than one chunk of spare room is given up.
    seven.heapMinimize();
    EXPECT_EQ(seven.capacity(), 14) << "spare room of one chunk stays";

    seven.setTheString("ab");
    EXPECT_EQ(seven.capacity(), 14) << "a shorter text keeps the buffer";
    EXPECT_EQ(seven.toString(), "ab");
    // Unlike a shorter text, an empty one releases the buffer altogether.
    seven.setTheString("");
    EXPECT_EQ(seven.capacity(), 0);
    EXPECT_EQ(seven.length(), 0);

    for (int32_t bad : {0, -1}) {
        EXPECT_EQ(automation::errorNumberOf([&] { seven.setChunkSize(bad); }), 5);
        EXPECT_EQ(seven.chunkSize(), 4);
    }
}
