// The per-connection caches of parsed texts are bounded by the length of
// what they keep as well as by count: long texts that never come back in
// the same shape do not pile up.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Session.h"

namespace {

TEST(SessionCaches, LongTextsAreEvictedByLengthAndTheNewestStays) {
    tsql::ProgramCache programs(256, 10000);
    tsql::TextCache texts(64, 10000);
    for (int n = 0; n < 20; ++n) {
        std::string text(3000 + n, 'x');
        auto program = std::make_shared<tsql::Program>();
        programs.put(text, program);
        texts.put(text, tsql::TextCache::Entry{program, {}});
        EXPECT_LE(programs.bytes(), 10000u);
        EXPECT_LE(texts.bytes(), 10000u);
    }
    EXPECT_EQ(programs.size(), 3u);
    EXPECT_EQ(texts.size(), 3u);
    EXPECT_NE(programs.find(std::string(3019, 'x'), {}), nullptr);
    EXPECT_EQ(programs.find(std::string(3000, 'x'), {}), nullptr);
    EXPECT_NE(texts.find(std::string(3019, 'x')), nullptr);

    // One text longer than the whole budget is still kept, alone.
    std::string huge(20000, 'y');
    programs.put(huge, std::make_shared<tsql::Program>());
    EXPECT_EQ(programs.size(), 1u);
    EXPECT_NE(programs.find(huge, {}), nullptr);

    // Short texts keep the count bound.
    tsql::TextCache few(4);
    for (int n = 0; n < 10; ++n) few.put("select " + std::to_string(n), {});
    EXPECT_EQ(few.size(), 4u);
    few.clear();
    EXPECT_EQ(few.bytes(), 0u);
}

}  // namespace
