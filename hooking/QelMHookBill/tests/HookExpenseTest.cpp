// Supplementary hooking: expense invoices added to a group later and
// removed again in the same period.
#include <gtest/gtest.h>

#include "HookTierFixture.h"

namespace {

using automation::Variant;

// Numbers the keys from "1" in list order, so ids({30, 31}) holds "1" as 30 and "2" as 31. An
// empty list gives an empty dictionary, never null.
std::shared_ptr<lumo::Dictionary> ids(std::initializer_list<int> values) {
    auto d = lumo::Dictionary::create();
    int i = 0;
    for (int v : values) d->setItem(std::to_string(++i), Variant(v));
    return d;
}

// Invoice 31 has FShareCost=0, which keeps it out of cost, and a single entry of 5, the amount
// expected in its relation row later.
constexpr const char* kNotInCost =
    "insert into ICExpenses (FInterID, FBillNo, FTranType, FDate, FSupplyID, FShareCost, FCheckerID) values "
    "(31, 'EX-31', 77, '2026-03-08', 100, 0, 16394);"
    "insert into ICExpensesEntry (FInterID, FEntryID, FAmount) values (31, 1, 5);";

TEST(ReHookBill, WhichExpenseInvoicesAGroupTakes) {
    struct Case {
        const char* name;
        const char* setup;  // after the hook of group 1
        int hookType;
        int expense;
        const char* refusal;  // empty: accepted
    };
    // Invoices 30 and 31 are run against the same conditions: a voucher or an earlier period shuts
    // out only the one not in cost. For a sales group the cost flag does not matter, while an
    // invoice already hooked or a group without rows is refused whatever the flag says.
    const Case cases[] = {
        {"purchase group, counted into cost", "", 0, 30, ""},
        {"purchase group, not in cost, no voucher", "", 0, 31, ""},
        {"purchase group with a voucher, in cost", "update ICPurchase set FVchInterID=9", 0, 30, ""},
        {"purchase group with a voucher, not in cost", "update ICPurchase set FVchInterID=9", 0, 31,
         "不允许补充钩稽不计入成本的费用发票"},
        {"purchase group of an earlier period, not in cost", "update ICHookRelations set FPeriod=2", 0, 31,
         "不允许补充钩稽不计入成本的费用发票"},
        {"sales group takes any expense invoice", "", 1, 31, ""},
        {"expense invoice already hooked", "update ICExpenses set FHookInterID=8 where FInterID=30", 0, 30, "EX-30"},
        {"group without rows", "delete from ICHookRelations", 0, 30, "该组钩稽关系不存在"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HookTier tier(kNotInCost);
        Variant numbers;
        auto selection =
            c.hookType == 1 ? HookTier::selection("40:1:5", "50:1:5") : HookTier::selection("10:1:4", "20:1:4");
        // The first hook in a new fixture makes group 1, the number ReHookBill is given below.
        ASSERT_TRUE(tier.save()->HookBill(tier.login(), selection, c.hookType, tier.profile(), numbers));
        // The setup has to run after the hook, because several cases change or delete the relation
        // rows that the hook has just written.
        if (*c.setup) tier.run(c.setup);
        // Counted after the setup, so that the comparison in the refused branch sees only what
        // ReHookBill itself did.
        const std::string before = tier.rows("select count(*) from ICHookRelations where FIBTag=2");
        auto raised = raisedBy([&] { tier.save()->ReHookBill(tier.login(), 1, ids({c.expense}), numbers); });
        if (!*c.refusal) {
            EXPECT_EQ(raised.number, 0) << raised.description;
            // The new row takes the group's number and hook type, the current year and period, and
            // the invoice's amount. For invoice 30 in a purchase group this gives
            // "1|0|30|2026|3|15".
            EXPECT_EQ(
                tier.rows("select FGroupNo, FHookType, FIBInterID, FYear, FPeriod, FHookAmount from ICHookRelations "
                          "where FIBTag=2"),
                "1|" + std::to_string(c.hookType) + "|" + std::to_string(c.expense) + "|2026|3|" +
                    (c.expense == 30 ? "15" : "5"));
            // The invoice itself is marked with the group number and the period as text, "2026-03"
            // with a padded month, whereas the relation row holds year and period as separate
            // numbers.
            EXPECT_EQ(tier.rows("select FHookInterID, FYearPeriod from ICExpenses where FInterID=" +
                                std::to_string(c.expense)),
                      "1|2026-03");
            // The accepted invoice's bill number comes back through the out parameter under key
            // "1", the key ids gave it.
            auto billNos = std::dynamic_pointer_cast<lumo::Dictionary>(numbers.obj());
            EXPECT_EQ(billNos->item("1").toString(), c.expense == 30 ? "EX-30" : "EX-31");
        } else {
            EXPECT_EQ(raised.source, "HookBillSaveData::ReHookBill");
            EXPECT_NE(raised.description.find(c.refusal), std::string::npos) << raised.description;
            // A refusal must leave no expense row behind, so the count is the same as before the
            // call.
            EXPECT_EQ(tier.rows("select count(*) from ICHookRelations where FIBTag=2"), before);
        }
    }
}

TEST(ReHookBill, NothingChosenWritesNothing) {
    HookTier tier;
    Variant numbers;
    ASSERT_TRUE(
        tier.save()->HookBill(tier.login(), HookTier::selection("10:1:4", "20:1:4"), 0, tier.profile(), numbers));
    // An empty choice succeeds: the call returns true and still sets numbers to a dictionary, only
    // without entries.
    ASSERT_TRUE(tier.save()->ReHookBill(tier.login(), 1, ids({}), numbers));
    EXPECT_EQ(std::dynamic_pointer_cast<lumo::Dictionary>(numbers.obj())->count(), 0);
    EXPECT_EQ(tier.rows("select count(*) from ICHookRelations where FIBTag=2"), "0");
}

// Removal goes by the current period: the same call is made once with the period moved on to 4 and
// once with it set back to 3, where the rows were written.
TEST(UnReHookBill, RemovesThePeriodsExpenseRowsAndMadeBills) {
    HookTier tier(kNotInCost);
    Variant numbers;
    ASSERT_TRUE(
        tier.save()->HookBill(tier.login(), HookTier::selection("10:1:4", "20:1:4"), 0, tier.profile(), numbers));
    ASSERT_TRUE(tier.save()->ReHookBill(tier.login(), 1, ids({30, 31}), numbers));
    // A bill the host made for the supplementary hooking (tag 3, type 100).
    tier.run(
        "insert into ICStockBill (FInterID, FTranType, FBillNo, FDate, FCheckerID, FHookInterID) values (60, 100, "
        "'ADJ-60', '2026-03-20', 16394, 1);"
        "insert into ICHookRelations (FGroupNo, FHookType, FIBTag, FIBInterID, FYear, FPeriod) values (1, 0, 3, 60, "
        "2026, 3)");

    // Rows of another period stay.
    tier.run("update t_SystemProfile set FValue='4' where FCategory='IC' and FKey='CurrentPeriod'");
    // Returns true although it removes nothing. The 3 rows that stay are those of expense invoices
    // 30 and 31 and the tag 3 row of bill 60.
    ASSERT_TRUE(tier.save()->UnReHookBill(tier.login(), 1));
    EXPECT_EQ(tier.rows("select count(*) from ICHookRelations where FIBTag in (2,3)"), "3");

    tier.run("update t_SystemProfile set FValue='3' where FCategory='IC' and FKey='CurrentPeriod'");
    ASSERT_TRUE(tier.save()->UnReHookBill(tier.login(), 1));
    EXPECT_EQ(tier.rows("select count(*) from ICHookRelations where FIBTag in (2,3)"), "0");
    // Both expense invoices are free to be hooked again: group and hooker are back to 0 and the
    // period text is empty.
    EXPECT_EQ(tier.rows("select FHookInterID, FHookerID, FYearPeriod from ICExpenses order by FInterID"), "0|0|;0|0|");
    // The made bill itself goes along with its relation row.
    EXPECT_EQ(tier.rows("select count(*) from ICStockBill where FInterID=60"), "0");
    // The group's own rows are untouched.
    EXPECT_EQ(tier.rows("select count(*) from ICHookRelations where FGroupNo=1"), "2");
}

}  // namespace
