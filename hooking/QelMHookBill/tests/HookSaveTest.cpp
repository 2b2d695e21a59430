// Hooking and unhooking: relation rows, hook fields, credit records, and
// calls that are refused or fail leaving nothing behind.
#include <gtest/gtest.h>

#include "HookTierFixture.h"

namespace {

using automation::Variant;

// Four query results kept as text, so one comparison catches added or removed rows as well as
// changed hook fields.
struct Counts {
    std::string relations, credits, entries, expense;
    bool operator==(const Counts&) const = default;
};

// Relations and credits are compared by row count, entries and expenses by their values. Sorting
// by FInterID keeps the text stable because the fixture gives each purchase and stock entry an id
// of its own. Invoice headers and sales entries are not covered.
Counts countsOf(HookTier& tier) {
    return {tier.rows("select count(*) from ICHookRelations"), tier.rows("select count(*) from t_SaleCreditAdjust"),
            tier.rows("select FInterID, FAllHookQTY, FHookStatus, FHookInterID from ICPurchaseEntry "
                      "union all select FInterID, FAllHookQTY, FHookStatus, FHookInterID from ICStockBillEntry "
                      "order by 1"),
            tier.rows("select FHookInterID from ICExpenses")};
}

TEST(HookBill, PurchaseInvoiceHookedInTwoGroupsAndTheLaterOneUnhooked) {
    HookTier tier;
    auto save = tier.save();
    Variant numbers;
    // Takes 4 of the invoice's 10 and the whole of receipt 20, so the invoice's share of the
    // amount is 100 * 4 / 10 = 40.
    ASSERT_TRUE(save->HookBill(tier.login(), HookTier::selection("10:1:4", "20:1:4"), 0, tier.profile(), numbers));
    // Tag 0 is the invoice and tag 1 the receipt. Both rows share the group number, but each
    // carries the purchase style of its own document: 251 from invoice 10, 252 from receipt 20.
    EXPECT_EQ(tier.rows("select FGroupNo, FIBTag, FIBInterID, FHookQty, FHookAmount, FSupplyID, FPOStyle, FYear, "
                        "FPeriod from ICHookRelations order by FIBTag"),
              "1|0|10|4|40|100|251|2026|3;1|1|20|4|40|100|252|2026|3");
    // 4 of 10 is partly hooked; the receipt of 4 is complete.
    EXPECT_EQ(tier.rows("select FAllHookQTY, FAllHookAmount, FStdAllHookAmount, FCurrentHookQTY, FHookStatus, "
                        "FHookInterID from ICPurchaseEntry"),
              "4|40|40|4|1|1");
    // Hooking writes the period with a two-digit month, 2026-03. The hooker is the user id of the
    // login, 16394 by default.
    EXPECT_EQ(tier.rows("select FHookStatus, FHookInterID, FHookerID, FYearPeriod from ICPurchase"),
              "1|1|16394|2026-03");
    EXPECT_EQ(tier.rows("select FAllHookQTY, FAllHookAmount, FHookStatus from ICStockBillEntry where FInterID=20"),
              "4|40|2");
    EXPECT_EQ(tier.rows("select FHookStatus, FHookInterID from ICStockBill where FInterID=20"), "2|1");
    // FDoSwitch is 1 for the record that hooking writes; unhooking adds one with 0.
    EXPECT_EQ(tier.rows("select FGroupNo, FDoSwitch, FActType from t_SaleCreditAdjust"), "1|1|6");
    auto billNos = std::dynamic_pointer_cast<lumo::Dictionary>(numbers.obj());
    ASSERT_TRUE(billNos);
    EXPECT_EQ(billNos->item("1").toString(), "PI-10");

    // The remaining 6 with the second receipt and the expense invoice: what is left of the amount.
    ASSERT_TRUE(
        save->HookBill(tier.login(), HookTier::selection("10:1:6", "21:1:6", "30"), 0, tier.profile(), numbers));
    // Invoice: 100 - 40 = 60 is left for the remaining 6. Receipt 21 brings its own 60, and the
    // expense invoice joins under tag 2 with its 15.
    EXPECT_EQ(tier.rows("select FIBTag, FHookAmount from ICHookRelations where FGroupNo=2 order by FIBTag"),
              "0|60;1|60;2|15");
    // The entry adds up its groups, 4 + 6 = 10 and 40 + 60 = 100. That completes it, so the status
    // goes from 1 to 2, and FHookInterID names the latest group.
    EXPECT_EQ(tier.rows("select FAllHookQTY, FStdAllHookAmount, FHookStatus, FHookInterID from ICPurchaseEntry"),
              "10|100|2|2");
    EXPECT_EQ(tier.rows("select FHookStatus, FHookInterID from ICPurchase"), "2|2");
    EXPECT_EQ(tier.rows("select FHookInterID, FHookerID, FYearPeriod from ICExpenses"), "2|16394|2026-03");

    // Unhooking group 2 gives the entry and the invoice back to group 1.
    ASSERT_TRUE(save->UnHookBill(tier.login(), 0, 2));
    EXPECT_EQ(tier.rows("select FAllHookQTY, FAllHookAmount, FStdAllHookAmount, FHookStatus, FHookInterID from "
                        "ICPurchaseEntry"),
              "4|40|40|1|1");
    // The period comes back as 2026-3, without the zero that hooking wrote, so code comparing this
    // field as text meets both forms.
    EXPECT_EQ(tier.rows("select FHookStatus, FHookInterID, FHookerID, FYearPeriod from ICPurchase"),
              "1|1|16394|2026-3");
    // Receipt 21 was in group 2 alone, so it has no earlier group to fall back to and its fields
    // return to zero.
    EXPECT_EQ(tier.rows("select FAllHookQTY, FHookStatus, FHookInterID from ICStockBillEntry where FInterID=21"),
              "0|0|0");
    EXPECT_EQ(tier.rows("select FHookStatus, FHookInterID from ICStockBill where FInterID=21"), "0|0");
    EXPECT_EQ(tier.rows("select FHookInterID, FHookerID, FYearPeriod from ICExpenses"), "0|0|");
    EXPECT_EQ(tier.rows("select count(*) from ICHookRelations where FGroupNo=2"), "0");
    // Relation rows are deleted, but credit records stay: group 2 keeps its 1 from hooking and
    // gains a 0 from unhooking. Ordering by FID shows them in the order written.
    EXPECT_EQ(tier.rows("select FGroupNo, FDoSwitch from t_SaleCreditAdjust order by FID"), "1|1;2|1;2|0");

    // Unhooking the last group clears everything.
    ASSERT_TRUE(save->UnHookBill(tier.login(), 0, 1));
    EXPECT_EQ(tier.rows("select FAllHookQTY, FAllHookAmount, FHookStatus, FHookInterID from ICPurchaseEntry"),
              "0|0|0|0");
    EXPECT_EQ(tier.rows("select FHookStatus, FHookInterID, FHookerID, FYearPeriod from ICPurchase"), "0|0|0|");
}

TEST(HookBill, SalesInvoiceOfType86LeavesOutTaxAndTakesTheCustomer) {
    HookTier tier;
    Variant numbers;
    ASSERT_TRUE(
        tier.save()->HookBill(tier.login(), HookTier::selection("40:1:5", "50:1:5"), 1, tier.profile(), numbers));
    // The invoice amount is 50 less the tax of 8.5, which gives 41.5. The sales-out bill has
    // amount 0 in the fixture and so hooks with 0. The customer goes to FCustID while FSupplyID
    // stays 0.
    EXPECT_EQ(
        tier.rows("select FIBTag, FHookAmount, FCustID, FSaleStyle, FSupplyID from ICHookRelations order by FIBTag"),
        "0|41.5|200|101|0;1|0|200|100|0");
    EXPECT_EQ(tier.rows("select FStdAllHookAmount, FHookStatus from ICSaleEntry"), "41.5|2");
}

// Every refusal and failure leaves the account set as it was, through the
// call monitor's unit of work and for a plainly created object alike.
TEST(HookBill, RefusedOrFailedHooksLeaveNothing) {
    // The setup is SQL run before the call and may be empty. The three lists use the format of
    // HookTier::selection, and expected is a piece of the error description, matched with letter
    // case.
    struct Case {
        const char* name;
        const char* setup;
        const char* invoices;
        const char* bills;
        const char* expenses;
        int hookType;
        const char* expected;
    };
    // Quantities are picked so that the named reason stands out: 2 + 2 for the doubled entry stays
    // within 10 and equals the receipt's 4, and in the case of 5 against 5 the invoice has room
    // while receipt 20 holds just 4.
    const Case cases[] = {
        {"credit refused",
         "insert into t_SystemProfile (FCategory,FKey,FValue) values ('SaleCredit','RefuseAdjust','1')", "10:1:4",
         "20:1:4", "", 0, "HookBillSaveData:UpdateCredit信用调整被拒绝。"},
        {"receipt deleted meanwhile", "delete from ICStockBill where FInterID=21", "10:1:4", "20:1:4,21:1:6", "", 0,
         "选定库存单据中有的已经被删除,不能钩稽!"},
        {"statement failing mid-way", "drop table t_Stock", "10:1:4", "20:1:4", "30", 0, "t_stock"},
        {"entry named twice", "", "10:1:2,10:1:2", "20:1:4", "", 0, "重复"},
        {"quantity 0", "", "10:1:0", "20:1:4", "", 0, "钩稽数量为零"},
        {"other sign", "", "10:1:-4", "20:1:4", "", 0, "钩稽数量为零"},
        {"beyond the quantity", "", "10:1:11", "20:1:4", "", 0, "超过"},
        {"bill beyond its quantity", "", "10:1:5", "20:1:5", "", 0, "超过"},
        {"not a number", "", "10:1:4) delete from ICPurchase --", "20:1:4", "", 0, "不是数字"},
        {"hook type 2", "", "10:1:4", "20:1:4", "", 2, "钩稽类型不正确"},
        {"expense already hooked", "update ICExpenses set FHookInterID=7", "10:1:4", "20:1:4", "30", 0, "EX-30"},
    };
    // The same cases run for both ways of creating the object, since the plain one has no unit of
    // work around it and must still undo what it wrote.
    for (bool plainly : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (plainly ? " (plain)" : " (unit)"));
            // A new shop for each case keeps a dropped table or changed setting from reaching the
            // next one.
            HookTier tier;
            // Read before the setup runs, so the profile passed in does not reflect what the setup
            // changes.
            auto profile = tier.profile();
            if (*c.setup) tier.run(c.setup);
            // Taken after the setup, because a setup may itself change compared fields, such as
            // the 7 it puts into ICExpenses.
            auto before = countsOf(tier);
            auto save = plainly ? tier.savePlainly() : tier.save();
            Variant numbers;
            // Had the call succeeded, raisedBy would return number 0 and empty texts, so the check
            // for -1 also proves that an error was raised.
            auto raised = raisedBy([&] {
                save->HookBill(tier.login(), HookTier::selection(c.invoices, c.bills, c.expenses), c.hookType, profile,
                               numbers);
            });
            EXPECT_EQ(raised.number, -1);
            EXPECT_EQ(raised.source, "HookBillSaveData::HookBill");
            EXPECT_NE(raised.description.find(c.expected), std::string::npos) << raised.description;
            EXPECT_EQ(countsOf(tier), before);
            // This table is not in the snapshot, so it is checked separately: its one row must
            // still hold 1.
            EXPECT_EQ(tier.rows("select FInterID from t_CheckLockTable"), "1");
        }
    }
}

TEST(UnHookBill, FailuresLeaveTheGroupAsItWas) {
    for (const char* setup :
         {"insert into t_SystemProfile (FCategory,FKey,FValue) values ('SaleCredit','RefuseAdjust','1')",
          "drop table t_Stock"}) {
        SCOPED_TRACE(setup);
        HookTier tier;
        Variant numbers;
        // Hooking has to come before the setup, as both setups would make HookBill itself fail.
        ASSERT_TRUE(tier.save()->HookBill(tier.login(), HookTier::selection("10:1:4", "20:1:4", "30"), 0,
                                          tier.profile(), numbers));
        tier.run(setup);
        // The snapshot holds the hooked state, so a half-done unhook would show as missing
        // relations, an extra credit record or cleared fields.
        auto before = countsOf(tier);
        auto raised = raisedBy([&] { tier.save()->UnHookBill(tier.login(), 0, 1); });
        EXPECT_EQ(raised.source, "HookBillSaveData::UnHookBill");
        EXPECT_EQ(countsOf(tier), before);
    }
    // A group that is gone is not removed twice (credit would be reversed twice).
    HookTier tier;
    // Nothing was hooked in this new shop, so group 5 has no relation rows and the call must end
    // in an error.
    auto raised = raisedBy([&] { tier.save()->UnHookBill(tier.login(), 0, 5); });
    EXPECT_NE(raised.description.find("该组钩稽关系被别人反钩稽"), std::string::npos);
    EXPECT_EQ(tier.rows("select count(*) from t_SaleCreditAdjust"), "0");
}

}  // namespace

namespace {

// A group as the POS bill exchange writes it (sales invoice from POS sales,
// everything fully hooked, the bill's month as period) is unhooked like any other.
TEST(UnHookBill, RemovesAGroupWrittenByThePosExchange) {
    // These rows run after the base rows and so can update them. They stand in for a HookBill
    // call: both documents are marked as fully hooked by group 3, with 41.5 as the amount without
    // tax and the month written without a zero.
    HookTier tier(
        "update ICSale set FFromPos=1, FHookInterID=3, FHookerID=16394, FYearPeriod='2026-3', FHookStatus=2 where "
        "FInterID=40;"
        "update ICSaleEntry set FAllHookQTY=5, FAllHookAmount=41.5, FStdAllHookAmount=41.5, FHookInterID=3, "
        "FHookStatus=2;"
        "update ICStockBill set FHookInterID=3, FHookStatus=2 where FInterID=50;"
        "update ICStockBillEntry set FAllHookQTY=5, FHookInterID=3, FHookStatus=2 where FInterID=50;"
        "insert into ICHookRelations "
        "(FGroupNo,FHookType,FBrNo,FIBTag,FIBInterID,FIBNo,FYear,FPeriod,FTranType,FEntryID,"
        "FHookQty,FItemID,FDate,FHookerID,FHookAmount,FCustID,FSaleStyle) values "
        "(3,1,'0',0,40,'SI-40',2026,3,86,1,5,2,'2026-03-12',16394,41.5,200,101),"
        "(3,1,'0',1,50,'OUT-50',2026,3,21,1,5,2,'2026-03-11',16394,0,200,100);");
    auto get = tier.get();
    EXPECT_TRUE(get->CheckPosHookInfo(tier.login(), 3));
    Variant info;
    // True means the group may be unhooked; a refusal returns false and puts its message into
    // info.
    EXPECT_TRUE(get->CheckHookInfos(tier.login(), 1, 1, 3, info));
    ASSERT_TRUE(tier.save()->UnHookBill(tier.login(), 1, 3));
    EXPECT_EQ(tier.rows("select FAllHookQTY, FStdAllHookAmount, FHookStatus, FHookInterID from ICSaleEntry"),
              "0|0|0|0");
    EXPECT_EQ(tier.rows("select FHookStatus, FHookInterID, FHookerID, FYearPeriod from ICSale"), "0|0|0|");
    EXPECT_EQ(tier.rows("select FHookStatus, FHookInterID from ICStockBill where FInterID=50"), "0|0");
    EXPECT_EQ(tier.rows("select count(*) from ICHookRelations"), "0");
    // A single record with 0: the group did not pass through HookBill, so there is no earlier
    // record with 1.
    EXPECT_EQ(tier.rows("select FGroupNo, FDoSwitch from t_SaleCreditAdjust"), "3|0");
}

}  // namespace
