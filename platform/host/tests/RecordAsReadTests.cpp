// The refusal of a save over a record changed since it was read: which
// differences between the record as read and as stored now refuse it.
#include <gtest/gtest.h>

#include <functional>

#include "automation/Error.h"
#include "host/RecordAsRead.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"

namespace {

using automation::Variant;

// Builds one row of the rule vector. Each call gives a new dictionary, so two rules with the same
// values are equal in content but never the same object.
std::shared_ptr<lumo::Dictionary> rule(double points, const char* memo) {
    auto row = lumo::Dictionary::create();
    row->setItem("FAccNum", points);
    row->setItem("memo", memo);
    return row;
}

// A card type as read: its columns and a rule vector.
std::shared_ptr<lumo::Dictionary> typeAsRead() {
    // Built anew on each call, so the record as read and the stored one share no rows or vectors,
    // and a change made to one can't reach the other.
    auto record = lumo::Dictionary::create();
    record->setItem("type_name", "普通卡");
    record->setItem("FLimiteCount", int32_t{5});
    record->setItem("FStation", Variant::null());
    record->setItem("FCardStatus", "0");
    auto rules = lumo::Vector::create();
    rules->add(Variant(rule(1000, "千分")));
    rules->add(Variant(rule(2000, "两千")));
    record->setItem("_StoringVal", Variant(rules));
    return record;
}

// Gives the vector held by the record and not a copy, so what a case does to it changes the record
// itself.
std::shared_ptr<lumo::Vector> rulesOf(lumo::Dictionary& record) {
    return std::dynamic_pointer_cast<lumo::Vector>(record.item("_StoringVal").toObject());
}

// Each case changes a fresh stored record in one way and compares it with the record as read,
// limited to the columns the save writes.
TEST(RecordAsRead, OnlyAChangeOfWhatTheSaveWritesRefusesIt) {
    // "FNew" is in neither record: a column missing on both sides counts as unchanged, or the
    // first case would be refused. "FCardStatus" is left out on purpose for the case of a column
    // the save leaves alone.
    const std::vector<std::string> written = {"type_name", "FLimiteCount", "FStation", "_StoringVal", "FNew"};
    // Values are compared by meaning and not by type: 5 as an integer equals 5.0, and Null equals
    // Empty, but Null and the empty text differ. Rule vectors are compared by content. Their
    // positions start at 1, so setItem(2, ...) replaces the rule with 2000 points: the same values
    // again pass, 2500 is refused.
    const struct {
        const char* what;
        std::function<void(lumo::Dictionary&)> change;
        bool refused;
    } cases[] = {
        {"nothing changed", [](lumo::Dictionary&) {}, false},
        {"a text changed", [](lumo::Dictionary& r) { r.setItem("type_name", "金卡"); }, true},
        {"a number stored again as another type", [](lumo::Dictionary& r) { r.setItem("FLimiteCount", 5.0); }, false},
        {"a number changed", [](lumo::Dictionary& r) { r.setItem("FLimiteCount", int32_t{6}); }, true},
        {"nothing read as Empty", [](lumo::Dictionary& r) { r.setItem("FStation", Variant()); }, false},
        {"nothing became a text", [](lumo::Dictionary& r) { r.setItem("FStation", ""); }, true},
        {"a column the save leaves alone", [](lumo::Dictionary& r) { r.setItem("FCardStatus", "2"); }, false},
        {"a rule read again, equal", [](lumo::Dictionary& r) { rulesOf(r)->setItem(2, Variant(rule(2000, "两千"))); },
         false},
        {"a rule's value changed", [](lumo::Dictionary& r) { rulesOf(r)->setItem(2, Variant(rule(2500, "两千"))); },
         true},
        {"a rule added", [](lumo::Dictionary& r) { rulesOf(r)->add(Variant(rule(3000, ""))); }, true},
        {"a column gone", [](lumo::Dictionary& r) { r.remove("type_name"); }, true},
    };
    const auto asRead = typeAsRead();
    for (const auto& c : cases) {
        auto stored = typeAsRead();
        c.change(*stored);
        // The accepted cases matter as much as the refused ones: a comparison that is too strict
        // would block saves nobody has interfered with.
        if (!c.refused) {
            EXPECT_NO_THROW(host::refuseChangedRecord(*asRead, stored.get(), written, "Test")) << c.what;
            continue;
        }
        // Caught by hand and not with EXPECT_THROW, since the number and the text of the error are
        // checked as well.
        try {
            host::refuseChangedRecord(*asRead, stored.get(), written, "Test");
            ADD_FAILURE() << c.what << ": not refused";
        } catch (const automation::AutomationError& e) {
            EXPECT_EQ(e.number(), host::RecordChangedError) << c.what;
            EXPECT_EQ(e.description(), "记录已被其他用户修改，请重新读取！") << c.what;
        }
    }
}

TEST(RecordAsRead, ARecordGoneSinceItWasReadIsAChange) {
    // A null stored record stands for a row that no longer exists; it is refused even though there
    // is no column left to compare.
    EXPECT_THROW(host::refuseChangedRecord(*typeAsRead(), nullptr, {"type_name"}, "Test"), automation::AutomationError);
    // A record that carries no record as read is saved as before.
    auto record = typeAsRead();
    EXPECT_EQ(host::recordAsReadOf(*record), nullptr);
    // The record as read travels inside the record under its own key, and recordAsReadOf finds it
    // there.
    record->setItem(host::RecordAsReadKey, Variant(typeAsRead()));
    EXPECT_NE(host::recordAsReadOf(*record), nullptr);
}

}  // namespace
