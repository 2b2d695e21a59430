/*
 * Checks how shared values are named, shared and refused, through both the typed C++ methods and
 * the late-bound call, get, let and set that take member names as text. Groups come from a manager
 * and properties from a group, and in both cases a flag passed by reference reports whether the
 * name was already there. The last test works without a manager, on a bare group and on a handle
 * that belongs to no group.
 */
#include <gtest/gtest.h>

#include "ErrorNumber.h"
#include "ZarGlobal/SharedPropertyGroupManager.h"
#include "automation/DynamicObject.h"

using namespace ZarGlobal;
using automation::Variant;

TEST(SharedProperties, GroupsAreCreatedOnceAndFoundInAnyCase) {
    auto manager = std::make_shared<SharedPropertyGroupManager>();
    // Starts as true so that the false expected below proves the call wrote to it; a flag starting
    // as false would pass even if it were left alone.
    Variant exists(true);
    Variant first = manager->call("CreatePropertyGroup", "Login", LockSetGet, Standard, automation::byRef(exists));
    EXPECT_FALSE(exists.toBool());
    // Asks with another case and with other lock and release modes than the first call, and still
    // gets the same group object.
    Variant second = manager->call("CreatePropertyGroup", "LOGIN", LockMethod, Process, automation::byRef(exists));
    EXPECT_TRUE(exists.toBool());
    EXPECT_EQ(first.obj(), second.obj());
    EXPECT_EQ(manager->get("Group", "login").obj(), first.obj());
    // Group creates a group never asked for before.
    auto other = manager->group("Other");
    bool found = false;
    EXPECT_EQ(manager->createPropertyGroup("other", 0, 0, found), other);
    EXPECT_TRUE(found);
}

TEST(SharedProperties, HandlesShareOneValue) {
    SharedPropertyGroupManager manager;
    auto group = manager.group("G");
    // Preset to the opposite of the expected result, as is the Variant flag further down, so an
    // unwritten flag makes the test fail.
    bool exists = true;
    auto a = group->createProperty("Count", exists);
    EXPECT_FALSE(exists);
    EXPECT_TRUE(a->value().isEmpty());
    a->setValue(Variant(5));

    Variant again(false);
    Variant b = group->call("CreateProperty", "COUNT", automation::byRef(again));
    EXPECT_TRUE(again.toBool());
    EXPECT_EQ(automation::objectOf(b).get("Value").toLong(), 5);  // the second call keeps the value
    automation::objectOf(b).let("Value", Variant(6));
    EXPECT_EQ(a->value().toLong(), 6);
    EXPECT_EQ(Variant(a).toLong(), 6);  // Value is the default member

    // An object is held by reference, through Let and through Set.
    auto obj = std::make_shared<automation::DynamicObject>();
    // Set and Let must both store the object itself. The checks compare object identity, so a copy
    // or the object's default value would fail them.
    a->set("Value", Variant(obj));
    EXPECT_EQ(group->property("count")->value().obj(), obj);
    a->let("Value", Variant(obj));
    EXPECT_EQ(a->value().obj(), obj);

    // A handle keeps the group's values alive.
    auto handle = manager.group("Short")->createProperty("X", exists);
    handle->setValue(Variant("kept"));
    EXPECT_EQ(handle->value().toString(), "kept");
}

TEST(SharedProperties, ErrorsOfAbsentPropertyAndOrphanHandle) {
    SharedPropertyGroup group;
    EXPECT_FALSE(group.existProperty("Missing"));
    try {
        // FAIL() returns from the test function, so if no error is raised here the checks further
        // down do not run either.
        group.get("Property", "Missing");
        FAIL();
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), 100);
        EXPECT_EQ(e.source(), "SharePropertyGroup.Property");
        EXPECT_EQ(e.description(), "要获取的属性:Missing不存在。");
    }
    // The failed read must not have created the property as a side effect, unlike Group on the
    // manager, which creates what it does not find.
    EXPECT_FALSE(group.existProperty("Missing"));

    // A default-constructed handle has no group behind it, so reading and writing its value both
    // raise ObjectNotSet.
    SharedProperty orphan;
    EXPECT_EQ(errorNumberOf([&] { orphan.get("Value"); }), automation::err::ObjectNotSet);
    EXPECT_EQ(errorNumberOf([&] { orphan.setValue(Variant(1)); }), automation::err::ObjectNotSet);
}
