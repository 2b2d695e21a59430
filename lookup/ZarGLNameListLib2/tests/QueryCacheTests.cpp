// When a stored set may stand in for the query of a new text.
#include <gtest/gtest.h>

#include "QueryCache.h"

using ZarGLNameListLib2::QueryCache;

TEST(QueryCache, AStoredSetServesOnlyTextsWhoseEveryMatchItHolds) {
    struct Case {
        std::optional<std::string> fetchedFor;
        const char* narrowField;
        int32_t records;
        const char* text;
        bool serves;
    };
    const Case cases[] = {
        {std::nullopt, "FNumber", 100000, "88", true},  // a whole list, whatever its size
        {"88", "FNumber", 40, "8801", true},            // cards fetched for a text the new one contains
        {"88", "FNumber", 40, "AB88", true},
        {"ab", "FNumber", 40, "xAB", true},  // letter case as the database compares
        {"88", "FNumber", 40, "8", false},   // a shorter text matches cards never fetched
        {"88", "FNumber", 40, "79", false},
        {"88", "FNumber", 80000, "8801", false},  // too many to narrow: the database is asked again
        {"A1", "", 50, "A1", true},               // an item set cut at TopN: its own text only
        {"A1", "", 50, "A12", false},
    };
    for (const auto& c : cases) {
        QueryCache::Entry e{nullptr, c.fetchedFor, c.narrowField, c.records};
        EXPECT_EQ(QueryCache::holdsEveryMatch(e, c.text), c.serves)
            << c.fetchedFor.value_or("<whole>") << " -> " << c.text << " (" << c.records << ")";
    }
}
