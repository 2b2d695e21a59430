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

TEST(Dictionary, RowsOnSharedKeysChangeAlone) {
    auto keys = std::make_shared<lumo::DictionaryKeys>();
    EXPECT_EQ(keys->add("FNumber"), 0u);
    EXPECT_EQ(keys->add("FName"), 1u);
    EXPECT_EQ(keys->add("FNUMBER"), 0u);  // a repeated name is the same key
    auto row = [&](const char* number, const char* name) {
        return std::make_shared<Dictionary>(keys, std::vector<Variant>{Variant(number), Variant(name)});
    };
    auto first = row("001", "甲");
    auto second = row("002", "乙");
    auto third = row("003", "丙");
    EXPECT_THROW(Dictionary(keys, {Variant(1)}), automation::AutomationError);

    // Each row reads its own values through the shared keys.
    EXPECT_EQ(second->item("fnumber").toString(), "002");
    EXPECT_EQ(third->key(2), "FName");

    // A value changed, a key added, a key removed, all emptied: the siblings
    // and the shared keys keep theirs.
    first->setItem("FNAME", "丁");
    first->setItem("FMemo", "new");
    second->remove("FNumber");
    third->removeAll();
    EXPECT_EQ(keys->size(), 2u);
    EXPECT_EQ(first->count(), 3);
    EXPECT_EQ(first->key(3), "FMemo");
    EXPECT_EQ(first->item("FName").toString(), "丁");
    EXPECT_EQ(second->count(), 1);
    EXPECT_EQ(second->key(1), "FName");
    EXPECT_EQ(second->item("FName").toString(), "乙");
    EXPECT_EQ(third->count(), 0);
    EXPECT_FALSE(third->lookup("FName"));
    auto fourth = row("004", "戊");
    EXPECT_EQ(fourth->count(), 2);
    EXPECT_FALSE(fourth->lookup("FMemo"));
    EXPECT_EQ(fourth->item("FName").toString(), "戊");

    // A copy shares the keys too, and changes alone as well.
    auto copy = fourth->copy();
    copy->remove("FName");
    copy->setItem("FNumber", "005");
    EXPECT_EQ(fourth->item("FNumber").toString(), "004");
    EXPECT_EQ(fourth->key(2), "FName");

    std::vector<std::string> seen;
    for (const auto& e : first->entries()) seen.push_back(e.key + "=" + e.value.toString());
    EXPECT_EQ(seen, (std::vector<std::string>{"FNumber=001", "FName=丁", "FMemo=new"}));
}

TEST(Dictionary, RowsReadFromTheirSourceUntilAValueIsKept) {
    // Row r's value at position p is r * 10 + p; every read is counted.
    struct Numbers : lumo::RowSource {
        mutable int reads = 0;
        Variant value(size_t row, size_t position) const override {
            ++reads;
            return Variant(static_cast<int32_t>(row * 10 + position));
        }
    };
    auto source = std::make_shared<Numbers>();
    auto keys = std::make_shared<lumo::DictionaryKeys>();
    for (const char* k : {"FA", "FB", "FC"}) keys->add(k);
    auto row = [&](size_t r) { return std::make_shared<Dictionary>(keys, source, r); };
    auto first = row(1);
    auto second = row(2);

    // Reading by value reads the one value asked for, every time.
    ObjectPtr late = first;
    EXPECT_EQ(first->count(), 3);
    EXPECT_EQ(first->key(3), "FC");
    EXPECT_TRUE(first->lookup("fc"));
    EXPECT_EQ(source->reads, 0);
    EXPECT_EQ(first->item("fb").toLong(), 11);
    EXPECT_EQ(late->get("Item", "FC").toLong(), 12);
    EXPECT_EQ(first->getValue("FA").toLong(), 10);
    EXPECT_EQ(late->call("GetValue", "nope", 7).toLong(), 7);
    Variant found;
    EXPECT_TRUE(late->call("Lookup", "FB", automation::byRef(found)).toBool());
    EXPECT_EQ(found.toLong(), 11);
    EXPECT_TRUE(first->item("nope").isEmpty());
    EXPECT_EQ(source->reads, 4);

    // A value wanted by reference keeps the row's values; changes stay in it.
    EXPECT_EQ(first->valueAt(2).toLong(), 11);
    EXPECT_EQ(source->reads, 7);
    first->setItem("FA", 99);
    first->setItem("FD", 1);
    EXPECT_EQ(first->item("FA").toLong(), 99);
    EXPECT_EQ(first->item("FC").toLong(), 12);
    EXPECT_EQ(source->reads, 7);
    EXPECT_EQ(second->item("FA").toLong(), 20);
    EXPECT_EQ(second->count(), 3);

    // Each way of changing a row that still reads from its source.
    second->remove("FB");
    EXPECT_EQ(second->count(), 2);
    EXPECT_EQ(second->item("FC").toLong(), 22);
    auto third = row(3);
    third->removeAll();
    EXPECT_EQ(third->count(), 0);
    EXPECT_TRUE(third->item("FA").isEmpty());
    auto fourth = row(4);
    (*fourth)["FB"] = Variant("x");
    EXPECT_EQ(fourth->item("FB").toString(), "x");
    EXPECT_EQ(fourth->item("FC").toLong(), 42);

    // A copy reads from the same source; a deep clone keeps its values.
    auto fifth = row(5);
    auto copy = fifth->copy();
    copy->setItem("FA", 0);
    EXPECT_EQ(fifth->item("FA").toLong(), 50);
    auto clone = fifth->cloneAll();
    EXPECT_EQ(clone->item("FC").toLong(), 52);
    std::vector<std::string> seen;
    for (const auto& e : fifth->entries()) seen.push_back(e.key + "=" + e.value.toString());
    EXPECT_EQ(seen, (std::vector<std::string>{"FA=50", "FB=51", "FC=52"}));
    EXPECT_EQ(row(6)->item("FC").toLong(), 62);
}
