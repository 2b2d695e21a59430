// The reads that fill a hooking screen and the selections of expense invoices.
#include <gtest/gtest.h>

#include "HookTierFixture.h"
#include "ado/Recordset.h"

namespace {

using automation::Variant;

// Joins the column over all rows with commas, in the recordset's own order. moveFirst rewinds the
// cursor, so a recordset that was read before gives the same text again; afterwards the cursor
// stands at eof. A recordset without rows gives "", and rs must not be null.
std::string columnValues(const std::shared_ptr<ado::Recordset>& rs, const char* name) {
    std::string out;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) out += (out.empty() ? "" : ",") + rs->value(name).toString();
    return out;
}

// Null stands for two cases, a key that is absent and a held object that is not a Recordset. The
// lookup comes first so that an absent key is never read with item.
std::shared_ptr<ado::Recordset> recordset(const lumo::Dictionary& d, const char* key) {
    return d.lookup(key) ? std::dynamic_pointer_cast<ado::Recordset>(d.item(key).obj()) : nullptr;
}

// Expense invoices 32 and 33 both belong to purchase invoice 10 through FInvoiceInterID and differ
// in FHookInterID: 0 is not hooked yet, 4 is hooked in group 4. CheckExpense picks its refusal
// text by that difference.
TEST(HookBillGetData, ScreenHeadReads) {
    HookTier tier(
        "insert into t_SubMessage (FInterID, FTypeID, FID, FName) values (9251, 1, '91', '赊购');"
        "insert into ICExpenses (FInterID, FBillNo, FTranType, FDate, FSupplyID, FInvoiceInterID, FHookInterID) "
        "values (32, 'EX-32', 77, '2026-03-08', 100, 10, 0), (33, 'EX-33', 77, '2026-03-08', 100, 10, 4);");
    auto get = tier.get();
    // The dictionary works in both directions: the ids go in as OrgID and SaleStyle, and the names
    // come back in the same object as OrgName and SaleTypeName.
    auto info = lumo::Dictionary::create();
    info->setItem("OrgID", Variant(100));
    info->setItem("SaleStyle", Variant(9251));
    // The return value is false although both names get filled, so it does not tell whether
    // anything was found.
    EXPECT_FALSE(get->GetTitleInfo(tier.login(), 0, info));
    EXPECT_EQ(info->item("OrgName").toString(), "供应商甲");
    EXPECT_EQ(info->item("SaleTypeName").toString(), "赊购");
    auto other = lumo::Dictionary::create();
    // An OrgName already present must survive a call that brings no name for the id, rather than
    // be blanked. As no SaleStyle is given, the call must not add a SaleTypeName key either.
    other->setItem("OrgID", Variant(999));
    other->setItem("OrgName", Variant("kept"));
    get->GetTitleInfo(tier.login(), 5, other);
    EXPECT_EQ(other->item("OrgName").toString(), "kept");
    EXPECT_FALSE(other->lookup("SaleTypeName"));

    // Expense invoices made with a purchase invoice are hooked there.
    EXPECT_NO_THROW(get->CheckExpense(tier.login(), 30));
    // Not yet hooked, so the text sends the user to the purchase invoice to hook there; invoice 33
    // below is sent to the same place to unhook.
    EXPECT_NE(raisedBy([&] { get->CheckExpense(tier.login(), 32); }).description.find("请在采购发票处钩稽"),
              std::string::npos);
    auto raised = raisedBy([&] { get->CheckExpense(tier.login(), 33); });
    EXPECT_EQ(raised.source, "HookBillGetData::CheckExpense");
    EXPECT_NE(raised.description.find("请在采购发票处反钩稽"), std::string::npos);

    auto bill = get->GetThisBillInfo(tier.login(), 1, 40);
    // "86" without a comma also proves that exactly one row came back.
    EXPECT_EQ(columnValues(bill, "FTranType"), "86");
    // An unknown id is no error and gives an empty recordset, while a hook type such as 3 on the
    // next line raises one.
    EXPECT_EQ(get->GetThisBillInfo(tier.login(), 0, 999)->recordCount(), 0);
    EXPECT_EQ(raisedBy([&] { get->GetThisBillInfo(tier.login(), 3, 10); }).source, "HookBillGetData::GetThisBillInfo");
}

TEST(HookBillGetData, ListSchemes) {
    struct Case {
        const char* schemes;
        int mask;
    };
    // The masks are sums of single bits: 65 is 64+1, and 127 has all seven bits from 1 to 64 set
    // for the seven schemes. The last case stores -91 twice and still expects one bit, 64, so
    // duplicate rows must not add up.
    const Case cases[] = {{"", 0}, {"-91,-84", 65}, {"-91,-89,-84,-76,-62,-58,-56", 127}, {"-91,-91,-89", 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.schemes);
        std::string rows;
        std::stringstream list{std::string(c.schemes)};
        std::string id;
        // For the empty list getline fails at once, so no insert is built and the expected mask is
        // 0.
        while (std::getline(list, id, ','))
            rows += "insert into ICSchemeProfileEntry (FSchemeID, FValue) values (" + id + ", 'cols" + id + "');";
        HookTier tier(rows);
        EXPECT_EQ(tier.get()->GetUsedListStatus(tier.login()), c.mask);
    }
    HookTier tier("insert into ICSchemeProfileEntry (FSchemeID, FValue) values (-84, 'FBillNo,FDate');");
    // The caller passes 84 while the row is stored under FSchemeID -84, so the method looks under
    // the negated number. Without a row, as for 85, the answer is empty text and not an error.
    EXPECT_EQ(tier.get()->GetColVisInfo(tier.login(), 84), "FBillNo,FDate");
    EXPECT_EQ(tier.get()->GetColVisInfo(tier.login(), 85), "");
}

TEST(HookBillGetData, CheckPurchaseBillRefusesAndLeavesNoTables) {
    HookTier tier;
    auto get = tier.get();
    auto info = lumo::Dictionary::create();
    // Both selections exist but are empty. The error names the purchase invoices, which shows that
    // they are checked before the receipts.
    info->setItem("Invoice", Variant(lumo::Dictionary::create()));
    info->setItem("Stock", Variant(lumo::Dictionary::create()));
    Variant ret;
    EXPECT_NE(
        raisedBy([&] { get->CheckPurchaseBill(tier.login(), info, ret); }).description.find("没有需要处理的采购发票。"),
        std::string::npos);
    auto invoices = lumo::Dictionary::create();
    invoices->setItem("ID1", Variant(10));
    info->setItem("Invoice", Variant(invoices));
    // With invoice 10 chosen the first check passes, and the refusal moves on to the still empty
    // receipts.
    EXPECT_NE(raisedBy([&] {
                  get->CheckPurchaseBill(tier.login(), info, ret);
              }).description.find("没有需要处理的外购入库单。"),
              std::string::npos);
    auto stock = lumo::Dictionary::create();
    stock->setItem("ID1", Variant(20));
    info->setItem("Stock", Variant(stock));
    // Two refused calls on the same object went before this one, so a temporary table left behind
    // by either would get in the way here.
    EXPECT_FALSE(get->CheckPurchaseBill(tier.login(), info, ret));
    // A second call on the connection makes its tables again.
    EXPECT_FALSE(get->CheckPurchaseBill(tier.login(), info, ret));
}

// The seeded invoices each differ in what the selections look at: 32 and 33 in the date, 34 in its
// type 78, and 35 in being tied to receipt 23 through FInStockInterID instead of to an invoice.
TEST(HookBillGetData, ExpenseSelectionsAndGroupReads) {
    HookTier tier(
        "insert into ICExpenses (FInterID, FBillNo, FTranType, FDate, FSupplyID, FInvoiceInterID, FInStockInterID, "
        "FCheckerID) values "
        "(32, 'EX-32', 77, '2026-03-31', 100, 10, 0, 1), (33, 'EX-33', 77, '2026-04-01', 100, 10, 0, 1),"
        "(34, 'EX-34', 78, '2026-03-08', 100, 10, 0, 1), (35, 'EX-35', 78, '2026-03-08', 100, 0, 23, 1);"
        "insert into ICStockBill (FInterID, FTranType, FBillNo, FDate, FSupplyID, FCheckerID) values (23, 5, 'WW-23', "
        "'2026-03-03', 100, 1);"
        "insert into ICSale (FInterID, FBillNo, FTranType, FDate, FCustID, FFromPos) values (41, 'SI-41', 80, "
        "'2026-03-12', 200, 1);"
        "insert into ICSaleEntry (FInterID, FEntryID, FItemID, FQty, FAmount, FStdAmount) values (41, 1, 2, 5, 50, "
        "50);");
    auto get = tier.get();
    auto info = tier.profile();
    auto related = get->GetRelationExpense(tier.login(), 0, 10, info);
    EXPECT_EQ(columnValues(recordset(*related, "Expense"), "FInterID"), "32");  // on EndDate, not the day after
    // Argument 49 turns to invoices of type 78. Invoice 35 has that type too but its
    // FInvoiceInterID is 0, so only 34 belongs to invoice 10.
    EXPECT_EQ(columnValues(recordset(*get->GetRelationExpense(tier.login(), 49, 10, info), "Expense"), "FInterID"),
              "34");
    // This follows the link from expense invoice 35 to receipt 23; GetWWRelateExpense below walks
    // it back from the receipt to the invoice.
    EXPECT_EQ(columnValues(recordset(*get->GetRelWWInStockBill(tier.login(), 0, 35, info), "STBill"), "FInterID"),
              "23");
    auto receipts = lumo::Dictionary::create();
    receipts->setItem("a", Variant(23));
    EXPECT_EQ(columnValues(recordset(*get->GetWWRelateExpense(tier.login(), receipts, info), "Expense"), "FInterID"),
              "35");
    // An empty choice of receipts raises an error here instead of giving an empty list.
    auto raised = raisedBy([&] { get->GetWWRelateExpense(tier.login(), lumo::Dictionary::create(), info); });
    EXPECT_EQ(raised.source, "HookBillGetData::GetWWRelateExpense");

    Variant numbers;
    ASSERT_TRUE(tier.save()->HookBill(tier.login(), HookTier::selection("10:1:4", "20:1:4", "30"), 0, info, numbers));
    // Group 1 has one row each for the invoice entry, the receipt entry and expense invoice 30.
    // Asked for as hook type 1, the same number gives nothing, so the group number alone is not
    // enough to find the rows.
    EXPECT_EQ(get->GetHookInfos(tier.login(), 0, 1)->recordCount(), 3);
    EXPECT_EQ(get->GetHookInfos(tier.login(), 1, 1)->recordCount(), 0);
    EXPECT_EQ(columnValues(get->GetHookExpInfos(tier.login(), 0, 10), "FIBInterID"), "30");
    EXPECT_EQ(raisedBy([&] { get->GetHookExpInfos(tier.login(), 2, 10); }).source, "HookBillGetData::GetHookExpInfos");
    EXPECT_FALSE(get->CheckPosHookInfo(tier.login(), 1));
    // Invoice 41 carries FFromPos=1, which group 1 has nowhere. The sales group is expected as
    // number 2, so purchase and sales groups share one run of numbers.
    ASSERT_TRUE(tier.save()->HookBill(tier.login(), HookTier::selection("41:1:5", "50:1:5"), 1, info, numbers));
    EXPECT_TRUE(get->CheckPosHookInfo(tier.login(), 2));
}

}  // namespace
