// The open table under the item price checks: every entry found again as
// the table grows from nothing, entries whose hashes collide kept apart by
// what their places hold, and the first entry of a key kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HashedPlaces.h"

namespace {

using QelBusinessExchange::HashedPlaces;

TEST(HashedPlaces, FindsEveryEntryAsItGrowsAndKeepsCollidingOnesApart) {
    // Keys whose hashes are all alike (a tenth of them the very same hash),
    // or alike in the low bits that pick the slot.
    std::vector<std::string> keys;
    std::vector<std::uint32_t> hashes;
    for (int i = 0; i < 1000; ++i) {
        keys.push_back("K" + std::to_string(i));
        hashes.push_back(i % 10 == 0 ? 7u : static_cast<std::uint32_t>(i) << 20);
    }
    HashedPlaces table;
    auto sameKey = [&](const std::string& key) { return [&](std::uint32_t place) { return keys[place] == key; }; };
    for (std::uint32_t place = 0; place < keys.size(); ++place)
        EXPECT_EQ(table.findOrAdd(hashes[place], place, sameKey(keys[place])), place);
    EXPECT_EQ(table.size(), keys.size());
    for (std::uint32_t place = 0; place < keys.size(); ++place)
        ASSERT_EQ(table.find(hashes[place], sameKey(keys[place])), place) << keys[place];
    EXPECT_EQ(table.find(7u, sameKey("K5")), HashedPlaces::kNone);
    EXPECT_EQ(table.find(12345u, sameKey("K1")), HashedPlaces::kNone);
    // The first entry of a key stays; its place can be changed through the reference.
    keys.push_back("K3");
    EXPECT_EQ(table.findOrAdd(hashes[3], 1000, sameKey("K3")), 3u);
    EXPECT_EQ(table.size(), 1000u);
    table.findOrAdd(hashes[3], 1000, sameKey("K3")) = 1000;
    EXPECT_EQ(table.find(hashes[3], sameKey("K3")), 1000u);

    HashedPlaces empty;
    EXPECT_EQ(empty.find(0, [](std::uint32_t) { return true; }), HashedPlaces::kNone);
}

}  // namespace
