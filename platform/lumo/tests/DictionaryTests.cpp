#include <gtest/gtest.h>

#include "automation/Error.h"
#include "automation/ErrorNumberOf.h"
#include "automation/Registry.h"
#include "lumo/Dictionary.h"
#include "lumo/Registration.h"
#include "lumo/Vector.h"

using automation::ObjectPtr;
using automation::Variant;
using lumo::Dictionary;

namespace {

// A dictionary created the way the components create it.
ObjectPtr newDictionary() {
    lumo::registerClasses();
    return automation::CreateObject("Lumo.Dictionary");
}

}  // namespace

TEST(Dictionary, KeysIgnoreCaseAndKeepTheirOrder) {
    ObjectPtr d = newDictionary();
    EXPECT_EQ(automation::errorNumberOf([&] { d->let("Item", Variant(1)); }), automation::err::ArgumentNotOptional);
    Variant args[] = {Variant("eStock"), Variant(12)};
    d->invokeByName("Item", automation::CallType::Let, args);  // d("eStock") = 12
    auto& dict = static_cast<Dictionary&>(*d);
    dict.setItem("FName", "会员");
    dict.setItem("FNumber", "001");
    dict.setItem("ESTOCK", 13);  // replaces, keeps the first spelling and place

    EXPECT_EQ(d->get("Item", "EStock").toLong(), 13);
    EXPECT_EQ(d->invoke(automation::DispIdValue, automation::CallType::Get,
                        std::span<Variant>(std::vector<Variant>{Variant("fname")}.data(), 1))
                  .toString(),
              "会员");
    EXPECT_EQ(d->get("Count").toLong(), 3);
    EXPECT_EQ(d->get("Key", 1).toString(), "eStock");
    EXPECT_EQ(d->get("Key", 2).toString(), "FName");
    EXPECT_EQ(d->get("Key", 3).toString(), "FNumber");
    EXPECT_EQ(automation::errorNumberOf([&] { d->get("Key", 4); }), automation::err::SubscriptOutOfRange);
    EXPECT_TRUE(d->get("Item", "missing").isEmpty());  // reading adds nothing
    EXPECT_EQ(dict.count(), 3);

    Variant found;
    EXPECT_TRUE(d->call("Lookup", "FNUMBER", automation::byRef(found)).toBool());
    EXPECT_EQ(found.toString(), "001");
    EXPECT_FALSE(d->call("Lookup", "Nope").toBool());
    EXPECT_EQ(d->call("GetValue", "nope", 7).toLong(), 7);
    EXPECT_TRUE(d->call("GetValue", "nope").isEmpty());
    EXPECT_EQ(d->call("GetValue", "fname", 7).toString(), "会员");

    d->call("Remove", "fname");
    d->call("Remove", "fname");  // an absent key is no error
    EXPECT_EQ(dict.key(2), "FNumber");
    EXPECT_TRUE(dict.lookup("fnumber"));
    EXPECT_FALSE(dict.lookup("fname"));
    d->call("RemoveAll");
    EXPECT_EQ(dict.count(), 0);
    dict.setItem("x", 1);
    EXPECT_EQ(dict.item("X").toLong(), 1);
}

TEST(Dictionary, ObjectsAreHeldByReference) {
    auto parent = Dictionary::create();
    auto child = Dictionary::create();
    child->setItem("FQty", 1);
    parent->setItem("_Setting", child);

    // Read out late-bound and changed: changed in the parent.
    Variant got = parent->get("Item", "_SETTING");
    Variant change[] = {Variant("FQty"), Variant(2)};
    automation::objectOf(got).invoke(automation::DispIdValue, automation::CallType::Let, change);
    EXPECT_EQ(child->item("FQty").toLong(), 2);
    EXPECT_EQ(std::static_pointer_cast<Dictionary>(parent->item("_Setting").toObject())->item("fqty").toLong(), 2);

    // Set and Let of an object both keep the object itself.
    auto rows = lumo::Vector::create();
    Variant setArgs[] = {Variant("Rows"), Variant(rows)};
    parent->invokeByName("Item", automation::CallType::Set, setArgs);
    Variant letArgs[] = {Variant("Other"), Variant(rows)};
    parent->invokeByName("Item", automation::CallType::Let, letArgs);
    rows->add(Variant("r1"));
    EXPECT_EQ(parent->item("rows").toObject(), rows);
    EXPECT_EQ(parent->item("other").toObject(), rows);
}

TEST(Dictionary, ClonesAreIndependent) {
    auto source = Dictionary::create();
    auto nested = Dictionary::create();
    auto list = lumo::Vector::create();
    nested->setItem("FVipNum", 10);
    list->add(nested);
    source->setItem("FName", "a");
    source->setItem("ExtendProperties", "x");
    source->setItem("_Setting", nested);
    source->setItem("_Point", list);

    ObjectPtr clone = source->call("CloneAll").toObject();
    auto& c = static_cast<Dictionary&>(*clone);
    ASSERT_EQ(c.count(), 4);
    clone->call("Remove", "ExtendProperties");
    EXPECT_TRUE(source->lookup("ExtendProperties"));
    EXPECT_EQ(c.key(3), "_Point");
    // Nested dictionaries and vectors are cloned too, and what the source
    // shared stays shared in the clone.
    auto clonedNested = std::static_pointer_cast<Dictionary>(c.item("_Setting").toObject());
    auto clonedList = std::static_pointer_cast<lumo::Vector>(c.item("_Point").toObject());
    EXPECT_NE(clonedNested, nested);
    EXPECT_EQ(clonedList->item(1).toObject(), clonedNested);
    clonedNested->setItem("FVipNum", 99);
    EXPECT_EQ(nested->item("FVipNum").toLong(), 10);

    // Copy: the same entries, nested objects shared.
    auto copy = std::static_pointer_cast<Dictionary>(source->call("Copy").toObject());
    copy->remove("FName");
    EXPECT_TRUE(source->lookup("FName"));
    EXPECT_EQ(copy->item("_Setting").toObject(), nested);

    // A dictionary that holds itself clones without looping.
    source->setItem("Self", source);
    auto self = source->cloneAll();
    EXPECT_EQ(self->item("self").toObject(), self);
    source->remove("Self");  // break both cycles so the test does not leak
    self->remove("Self");
}

TEST(Dictionary, ManyKeysStayFindable) {
    Dictionary d;
    for (int i = 0; i < 5000; ++i) d.setItem("Key" + std::to_string(i), i);
    for (int i = 0; i < 5000; i += 7) EXPECT_EQ(d.item("KEY" + std::to_string(i)).toLong(), i);
    for (int i = 0; i < 5000; i += 2) d.remove("key" + std::to_string(i));
    EXPECT_EQ(d.count(), 2500);
    EXPECT_EQ(d.key(1), "Key1");
    EXPECT_FALSE(d.lookup("Key4998"));
    EXPECT_EQ(d.item("Key4999").toLong(), 4999);
    d["Key0"] = 5;
    EXPECT_EQ(d.key(d.count()), "Key0");
}
