/*
 * Checks the path a For Each style loop takes through a late-bound collection: Bag exposes a
 * NewEnum member, the test invokes it by DispIdNewEnum rather than by name, and the returned
 * Variant is cast back to an Enumerator. The walker is then stepped, cloned, reset and overrun to
 * pin down where its position stands after each move.
 */
#include <gtest/gtest.h>

#include "automation/ClassInfo.h"
#include "automation/Enumerator.h"

using namespace automation;

namespace {

class Bag : public Object {
public:
    const ClassInfo& classInfo() const override {
        static const ClassInfo info = ClassInfo::build<Bag>("Bag", [](auto& c) {
            c.property("Count", &Bag::count);
            c.property("NewEnum", &Bag::newEnum);
        });
        return info;
    }
    int32_t count() const { return 2; }
    std::shared_ptr<Enumerator> newEnum() const { return Enumerator::create({Variant("a"), Variant(2)}); }
};

}  // namespace

TEST(Enumerator, MemberMinusFourReachesTheEnumeratorWhichWalksInOrder) {
    Bag bag;
    Variant e = bag.invoke(DispIdNewEnum, CallType::Get, {});
    auto walker = std::dynamic_pointer_cast<Enumerator>(e.toObject());
    ASSERT_TRUE(walker);
    Variant item;
    ASSERT_TRUE(walker->next(item));
    EXPECT_EQ(item.toString(), "a");
    // Taken after "a" was read, so the copy's first item must be 2, however far the original walks
    // on.
    auto copy = walker->clone();
    ASSERT_TRUE(walker->next(item));
    EXPECT_EQ(item.toLong(), 2);
    EXPECT_FALSE(walker->next(item));
    EXPECT_EQ(item.toLong(), 2);  // untouched after the last
    ASSERT_TRUE(copy->next(item));
    EXPECT_EQ(item.toLong(), 2);  // the clone kept its own place
    walker->reset();
    // Back at the start there are two items, so skipping three overruns: skip reports false and
    // leaves the walker at its end.
    EXPECT_FALSE(walker->skip(3));
    EXPECT_TRUE(walker->eof());
    EXPECT_TRUE(walker->get("EOF").toBool());

    {  // a class without an enumerator member refuses -4
        class Plain : public Object {
        public:
            const ClassInfo& classInfo() const override {
                static const ClassInfo info("Plain");
                return info;
            }
        } plain;
        EXPECT_THROW(plain.invoke(DispIdNewEnum, CallType::Get, {}), AutomationError);
    }
}
