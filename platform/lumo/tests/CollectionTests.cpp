/*
 * Checks Vector and LongDictionary both through their C++ methods and through late-bound calls by
 * name, which also exercises the member tables and argument conversion. Tests that create objects
 * by name call registerClasses first.
 */
#include <gtest/gtest.h>

#include "automation/Error.h"
#include "automation/ErrorNumberOf.h"
#include "automation/Registry.h"
#include "lumo/LongDictionary.h"
#include "lumo/Registration.h"
#include "lumo/Vector.h"

using automation::ObjectPtr;
using automation::Variant;

TEST(Vector, CountsFromOne) {
    lumo::registerClasses();
    ObjectPtr v = automation::CreateObject("lumo.vector");
    for (const char* s : {"a", "b", "c", "d"}) v->call("Add", s);
    EXPECT_EQ(v->get("Count").toLong(), 4);
    EXPECT_EQ(v->get("UpperBound").toLong(), 4);
    EXPECT_EQ(v->get("Size").toLong(), 4);
    EXPECT_EQ(v->get("Item", 1).toString(), "a");
    // The default member is Item, which needs an index, so turning the vector itself into text
    // fails.
    EXPECT_EQ(automation::errorNumberOf([&] { Variant(v).toString(); }), automation::err::ArgumentNotOptional);
}

TEST(Vector, RemoveAndBounds) {
    auto v = lumo::Vector::create();
    for (int i = 1; i <= 5; ++i) v->add(i);
    v->call("Remove", 2);  // count left out: one item
    EXPECT_EQ(v->count(), 4);
    EXPECT_EQ(v->item(2).toLong(), 3);
    // The items are now 1, 3, 4, 5; taking two from position 2 leaves 1 and 5.
    v->call("Remove", 2, 2);
    ASSERT_EQ(v->count(), 2);
    EXPECT_EQ(v->item(1).toLong(), 1);
    EXPECT_EQ(v->item(2).toLong(), 5);
    // For a Let call the index comes first and the new value last.
    Variant args[] = {Variant(1), Variant("first")};
    v->invokeByName("Item", automation::CallType::Let, args);
    EXPECT_EQ(v->item(1).toString(), "first");
    EXPECT_EQ(automation::errorNumberOf([&] { v->get("Item", 0); }), automation::err::SubscriptOutOfRange);
    EXPECT_EQ(automation::errorNumberOf([&] { v->get("Item", 3); }), automation::err::SubscriptOutOfRange);
    // Items 2 to 6 are asked for but only 2 exist. The check comes before the erase, so the count
    // below is still 2.
    EXPECT_EQ(automation::errorNumberOf([&] { v->call("Remove", 2, 5); }), automation::err::SubscriptOutOfRange);
    EXPECT_EQ(v->count(), 2);
}

TEST(LongDictionary, IntegerKeys) {
    lumo::registerClasses();
    ObjectPtr d = automation::CreateObject("Lumo.LongDictionary");
    auto& dict = static_cast<lumo::LongDictionary&>(*d);
    Variant a[] = {Variant(50), Variant("cards")};
    d->invokeByName("Item", automation::CallType::Let, a);
    dict.setItem(-7, "neg");
    dict.setItem(51, "types");
    // Key 50 is already there, so its value is replaced and the count stays 3.
    dict.setItem(50, "member cards");
    EXPECT_EQ(d->get("Count").toLong(), 3);
    EXPECT_EQ(d->get("Item", 50).toString(), "member cards");
    EXPECT_EQ(d->get("Item", "51").toString(), "types");  // a numeric text is the same key
    EXPECT_TRUE(d->get("Item", 52).isEmpty());
    Variant out;
    EXPECT_TRUE(d->call("Lookup", -7, automation::byRef(out)).toBool());
    EXPECT_EQ(out.toString(), "neg");
    // The by-reference argument may be left out when only the presence of the key matters.
    EXPECT_FALSE(d->call("Lookup", 1).toBool());
    EXPECT_EQ(dict.key(2), -7);
    // Removing the middle entry moves 51 up to place 2; reading it by key as well shows that its
    // stored index was renumbered.
    EXPECT_TRUE(dict.remove(-7));
    EXPECT_EQ(dict.key(2), 51);
    EXPECT_EQ(dict.item(51).toString(), "types");
}
