// The read side: settings, the field update over hook and unhook sequences,
// the checks of getCanHook and CheckHookInfos, the automatic selections and
// the rights filter of the lists.
#include <gtest/gtest.h>

#include <sstream>
#include "HookTierFixture.h"
#include "LanguageTexts.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/Convert.h"

namespace {

using automation::Variant;
using QelMHookBill::DictionaryPtr;

// A null recordset gives "none", which keeps it apart from the "" of a recordset without rows. A
// selection that is missing altogether therefore fails an expectation with a readable value.
std::string column(const std::shared_ptr<ado::Recordset>& rs, const char* name) {
    std::string out;
    if (!rs) return "none";
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) out += (out.empty() ? "" : ",") + rs->value(name).toString();
    return out;
}

TEST(GetProfiles, ReadsTheSettingsAndFailsWithoutOne) {
    HookTier tier;
    auto p = tier.profile();
    EXPECT_EQ(p->item("CurYear").toLong(), 2026);
    EXPECT_EQ(p->item("CurPeriod").toLong(), 3);
    EXPECT_EQ(p->item("UserID").toLong(), 16394);
    EXPECT_EQ(p->item("AmountDecimal").toLong(), 2);
    // The two dates are the first and last day of period 3 of 2026. The selections take EndDate as
    // the last day that still counts.
    EXPECT_EQ(automation::formatGeneralDate(p->item("StartDate").toDate()), "2026-03-01");
    EXPECT_EQ(automation::formatGeneralDate(p->item("EndDate").toDate()), "2026-03-31");
    // One absent setting fails the whole read, and the error names its key; no default takes its
    // place.
    tier.run("delete from t_SystemProfile where FCategory='IC' and FKey='MakeZanGuVoucher'");
    auto raised = raisedBy([&] { tier.profile(); });
    EXPECT_EQ(raised.source, "HookBillGetData::GetProfiles");
    EXPECT_NE(raised.description.find("MakeZanGuVoucher"), std::string::npos);
}

// The hook fields over sequences of hooks and unhooks, by the public
// UpdateHookBill on temporary tables the test fills, as the host may.
TEST(UpdateHookBill, HookAndUnhookSequences) {
    // The extra rows are in place before the first step and the query runs after the last one. In
    // the expected text, columns are parted by | and rows by a semicolon.
    struct Case {
        const char* name;
        const char* rows;      // extra bills
        const char* sequence;  // steps "h:<invoice entries>/<bill entries>" or "u:<group>"
        const char* query;
        const char* expected;
    };
    // In the first case groups 1 and 2 hook 4 and 6 of the entry. Removing group 1 leaves quantity
    // 6 and amount 60, with group 2 as the entry's group and status 1 for partly hooked; status 2
    // means complete. The date cases show that FAllHookQTY counts each hook, while the
    // FCurrentHook fields stay 0 for a bill dated after the period.
    const Case cases[] = {
        {"two groups on one entry, the earlier one removed", "", "h:10:1:4/20:1:4 h:10:1:6/21:1:6 u:1",
         "select FAllHookQTY, FHookStatus, FHookInterID, FStdAllHookAmount from ICPurchaseEntry", "6|1|2|60"},
        {"only stocks of type 502: complete bill", "update ICStockBillEntry set FDCStockID=902 where FInterID=20",
         "h:10:1:4/20:1:4", "select FHookStatus from ICStockBill where FInterID=20", "2"},
        {"a partly hooked receipt", "", "h:10:1:2/20:1:2", "select FHookStatus from ICStockBill where FInterID=20",
         "1"},
        {"each receipt from its own entries", "", "h:10:1:7/20:1:4,21:1:3",
         "select FInterID, FHookStatus from ICStockBill where FInterID in (20,21) order by 1", "20|2;21|1"},
        {"invoice dated on the period's last day is in it", "update ICPurchase set FDate='2026-03-31'",
         "h:10:1:4/20:1:4", "select FCurrentHookQTY, FAllHookQTY from ICPurchaseEntry", "4|4"},
        {"invoice dated the day after is not", "update ICPurchase set FDate='2026-04-01'", "h:10:1:4/20:1:4",
         "select FCurrentHookQTY, FAllHookQTY from ICPurchaseEntry", "0|4"},
        {"receipt dated the day after", "update ICStockBill set FDate='2026-04-01' where FInterID=20",
         "h:10:1:4/20:1:4", "select FCurrentHookQTY, FCurrentHookAmount from ICStockBillEntry where FInterID=20",
         "0|0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HookTier tier(c.rows);
        auto profile = tier.profile();
        std::stringstream steps{c.sequence};
        std::string step;
        // Steps are split at blanks, so the entries inside a step are parted by commas. Any step
        // not starting with h is taken as an unhook.
        while (steps >> step) {
            Variant numbers;
            if (step[0] == 'h') {
                auto slash = step.find('/');
                // For "h:10:1:4/20:1:4" the slash is at 8: the six characters from 2 on give the
                // invoice entry "10:1:4", and the rest after the slash gives "20:1:4". Each must
                // succeed, since a later "u:1" relies on groups being numbered in the order of the
                // hooks.
                ASSERT_TRUE(tier.save()->HookBill(
                    tier.login(), HookTier::selection(step.substr(2, slash - 2), step.substr(slash + 1)), 0, profile,
                    numbers));
            } else {
                ASSERT_TRUE(tier.save()->UnHookBill(tier.login(), 0, std::stoi(step.substr(2))));
            }
        }
        EXPECT_EQ(tier.rows(c.query), c.expected);
    }
}

TEST(UpdateHookBill, RefusesANegativeGroupNumber) {
    HookTier tier;
    // The connection is never opened, yet the error is about the group number, so that check has
    // to come before any use of the connection.
    auto raised = raisedBy(
        [&] { tier.save()->UpdateHookBill(std::make_shared<ado::Connection>(), "ICPurchase", tier.profile(), -1); });
    EXPECT_EQ(raised.source, "HookBillSaveData::UpdateHookBill");
    EXPECT_NE(raised.description.find("钩稽组号不正确"), std::string::npos);
}

// Three codes come back: 0 lets the hook go ahead, 1 refuses it, and 2 leaves the decision to the
// user. Most cases spoil one condition of the matching selection, so the text tells which check
// answered.
TEST(GetCanHook, ChecksInOrderWithTheirCodesAndTexts) {
    struct Case {
        const char* name;
        const char* rows;
        const char* invoices;
        const char* bills;
        int hookType;
        int code;
        // An empty text is found in any message, so the accepted cases check only the code.
        const char* text;  // a part of RetMsg
    };
    // The difference is bills minus invoices: 4 received against 10 invoiced gives -6. That
    // normally asks with code 2, but setting NoHookPIWhenDiffQty to 1 turns the same selection
    // into a refusal. Purchase styles 251 and 253 may not be mixed, while sales styles 101 and 100
    // go together.
    const Case cases[] = {
        {"matching selection", "", "10:1:10", "20:1:4,21:1:6", 0, 0, ""},
        {"invoice on the period's last day", "update ICPurchase set FDate='2026-03-31'", "10:1:10", "20:1:4,21:1:6", 0,
         0, ""},
        {"invoice after the period", "update ICPurchase set FDate='2026-04-01'", "10:1:10", "20:1:4,21:1:6", 0, 1,
         "不能钩稽当前期间以后的发票。"},
        {"hooked by another user", "update ICPurchase set FHookerID=20", "10:1:10", "20:1:4,21:1:6", 0, 1,
         "该张发票已经被 [clerk]钩稽过。"},
        {"unaudited receipt", "update ICStockBill set FCheckerID=0 where FInterID=21", "10:1:10", "20:1:4,21:1:6", 0, 1,
         "单号如下：IN-21"},
        {"purchase styles 251 and 253", "update ICStockBill set FPOStyle=253 where FInterID=20", "10:1:10",
         "20:1:4,21:1:6", 0, 1, "采购方式不一致"},
        {"zero invoice amount", "update ICPurchaseEntry set FStdAmount=0", "10:1:10", "20:1:4,21:1:6", 0, 1,
         "金额合计为零"},
        {"quantities differ: ask", "", "10:1:10", "20:1:4", 0, 2, "差异数量: -6"},
        {"quantities differ, must match", "update t_SystemProfile set FValue='1' where FKey='NoHookPIWhenDiffQty'",
         "10:1:10", "20:1:4", 0, 1, "无法钩稽！"},
        {"invoice item missing in the bills", "update ICStockBillEntry set FItemID=2 where FInterID in (20,21)",
         "10:1:10", "20:1:4,21:1:6", 0, 1, "产品代码：A001 产品名称：螺丝"},
        {"sales styles 101 and 100", "", "40:1:5", "50:1:5", 1, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HookTier tier(c.rows);
        Variant answer;
        auto selection = HookTier::selection(c.invoices, c.bills);
        bool ok = tier.get()->getCanHook(tier.login(), selection, c.hookType, answer);
        auto d = std::dynamic_pointer_cast<lumo::Dictionary>(answer.obj());
        // The checks below dereference the answer, so the case stops here if no dictionary came
        // back.
        ASSERT_TRUE(d);
        EXPECT_EQ(d->item("RetCode").toLong(), c.code);
        // The return value is false for code 1 only; code 2 counts as true, so a caller must read
        // RetCode to know that it has to ask.
        EXPECT_EQ(ok, c.code != 1);
        EXPECT_NE(d->item("RetMsg").toString().find(c.text), std::string::npos) << d->item("RetMsg").toString();
        // Its temporary tables are gone: the next call can make them again.
        EXPECT_NO_THROW(tier.get()->getCanHook(tier.login(), selection, c.hookType, answer));
    }
    HookTier tier;
    Variant answer;
    // A quantity that is not a plain number raises an error, while a selection that breaks a
    // hooking rule gets an answer with RetCode 1.
    auto raised = raisedBy(
        [&] { tier.get()->getCanHook(tier.login(), HookTier::selection("10:1:1 or 1=1", "20:1:4"), 0, answer); });
    EXPECT_EQ(raised.source, "HookBillGetData::getCanHook");
    EXPECT_NE(raised.description.find("不是数字"), std::string::npos);
}

TEST(CheckHookInfos, UnhookChecks) {
    // hookSwitch tells which action is checked: 1 for unhooking, 2 for supplementary hooking and 3
    // for removing supplementary hooking.
    struct Case {
        const char* name;
        const char* rows;
        int user;
        int hookSwitch;
        int group;
        bool allowed;
        const char* text;
    };
    // Each case starts from group 1, hooked by user 16394 without an expense invoice, which is why
    // switch 3 finds nothing to remove. Group 9 was never made and stands for one removed
    // meanwhile. The row of group 5 puts invoice 10 into period 4, so the earlier group can no
    // longer be taken apart.
    const Case cases[] = {
        {"own group of this period", "", 16394, 1, 1, true, ""},
        {"group removed meanwhile", "", 16394, 1, 9, false, "该组钩稽关系被别人反钩稽，不能进行[反钩稽]"},
        {"another user's group", "", 20, 1, 1, false, "[采购发票]钩稽与反钩稽不是同一人"},
        {"earlier period", "update ICHookRelations set FPeriod=2", 16394, 1, 1, false,
         "不能反钩稽不是当前钩稽期间的发票。"},
        {"invoice hooked again later",
         "insert into ICHookRelations (FGroupNo,FHookType,FIBTag,FIBInterID,FIBNo,FYear,FPeriod) "
         "values (5,0,0,10,'PI-10',2026,4)",
         16394, 1, 1, false, "后期钩稽发票号为PI-10"},
        {"no expense to remove", "", 16394, 3, 1, false, "该组钩稽关系未进行补充钩稽，不能进行[反补充钩稽]"},
        {"supplementary hooking", "", 16394, 2, 1, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the inner block so that the answer is read after the fixture is gone;
        // it must not depend on the fixture's connection.
        Variant info;
        {
            HookTier hooker;
            Variant numbers;
            ASSERT_TRUE(hooker.save()->HookBill(hooker.login(), HookTier::selection("10:1:4", "20:1:4"), 0,
                                                hooker.profile(), numbers));
            // Run after the hook, because the update needs the relation rows of group 1 to exist.
            if (*c.rows) hooker.run(c.rows);
            if (c.user == 16394) {
                EXPECT_EQ(hooker.get()->CheckHookInfos(hooker.login(), 0, c.hookSwitch, c.group, info), c.allowed);
            } else {
                // Another login on the same shop.
                std::string other = hooker.login();
                // 12 is the length of "UserID=16394". Everything else in the login stays as it is,
                // so user 20 sees the group that 16394 hooked. If the login text did not hold this
                // user, replace would throw.
                other.replace(other.find("UserID=16394"), 12, "UserID=20");
                EXPECT_EQ(hooker.get()->CheckHookInfos(other, 0, c.hookSwitch, c.group, info), c.allowed);
            }
        }
        auto d = std::dynamic_pointer_cast<lumo::Dictionary>(info.obj());
        ASSERT_TRUE(d);
        // An answer without RetCode or RetMsg reads as 0 and "", which fits an allowed case; a
        // refusal has to set the code to 1 itself.
        EXPECT_EQ(d->getValue("RetCode", Variant(0)).toLong(), c.allowed ? 0 : 1);
        EXPECT_NE(d->getValue("RetMsg", Variant("")).toString().find(c.text), std::string::npos);
    }
    HookTier tier;
    Variant info;
    // A switch outside 1 to 3 is a wrong call and raises an error instead of filling info with a
    // refusal.
    auto raised = raisedBy([&] { tier.get()->CheckHookInfos(tier.login(), 0, 4, 1, info); });
    EXPECT_EQ(raised.source, "HookBillGetData::CheckHookInfos");
}

// Three receipts probe the limits: 22 is dated on the period's last day and is taken, 23 is a day
// late, and 24 lies within the period but belongs to supplier 101.
TEST(AutoSelectBill, ReceiptsOfTheSupplierWithinThePeriod) {
    HookTier tier(
        "insert into ICStockBill (FInterID, FTranType, FBillNo, FDate, FSupplyID, FCheckerID) values (22, 1, 'IN-22', "
        "'2026-03-31', 100, 16394);"
        "insert into ICStockBillEntry (FInterID, FEntryID, FItemID, FQty, FAmount) values (22, 1, 1, 1, 10);"
        "insert into ICStockBill (FInterID, FTranType, FBillNo, FDate, FSupplyID, FCheckerID) values (23, 1, 'IN-23', "
        "'2026-04-01', 100, 16394);"
        "insert into ICStockBillEntry (FInterID, FEntryID, FItemID, FQty, FAmount) values (23, 1, 1, 1, 10);"
        "insert into ICStockBill (FInterID, FTranType, FBillNo, FDate, FSupplyID, FCheckerID) values (24, 1, 'IN-24', "
        "'2026-03-02', 101, 16394);"
        "insert into ICStockBillEntry (FInterID, FEntryID, FItemID, FQty, FAmount) values (24, 1, 1, 1, 10);");
    auto get = tier.get();
    auto info = tier.profile();
    // The selection needs the profile's period and the supplier together, so OrgID is added to the
    // same dictionary.
    info->setItem("OrgID", Variant(100));
    auto found = get->AutoSelectBill(tier.login(), 0, 10, info);
    ASSERT_TRUE(found);
    EXPECT_EQ(column(std::dynamic_pointer_cast<ado::Recordset>(found->item("STBill").obj()), "FInterID"), "20,21,22");
    // For hook type 2 the result is null and no error is raised, so callers must test it before
    // use.
    EXPECT_FALSE(get->AutoSelectBill(tier.login(), 2, 10, info));
    // The sales-out bill of style 100 answers a sales invoice of style 101.
    info->setItem("OrgID", Variant(200));
    // The same dictionary now serves a sales invoice, with the customer in OrgID and the sale
    // style added.
    info->setItem("SaleStyle", Variant(101));
    found = get->AutoSelectBill(tier.login(), 1, 40, info);
    EXPECT_EQ(column(std::dynamic_pointer_cast<ado::Recordset>(found->item("STBill").obj()), "FInterID"), "50");
    info->setItem("OrgID", Variant("100 or 1=1"));
    auto raised = raisedBy([&] { get->AutoSelectBill(tier.login(), 0, 10, info); });
    EXPECT_EQ(raised.source, "HookBillGetData::AutoSelectBill");
    // 0 counts as no supplier or customer and has its own message, apart from the error for text
    // that is not a number.
    info->setItem("OrgID", Variant(0));
    raised = raisedBy([&] { get->AutoSelectBill(tier.login(), 0, 10, info); });
    EXPECT_NE(raised.description.find("参数传递错误，缺少供应商/客户信息。"), std::string::npos);
}

TEST(GetRelateBills, BillsMadeFromTheInvoiceAndAllEntries) {
    // Receipt 21 is marked as made from entry 1 of invoice 10; receipt 20 has no such source and
    // must stay out, though it is from the same supplier.
    HookTier tier(
        "update ICStockBillEntry set FSourceTranType=75, FSourceInterId=10, FSourceEntryID=1 where FInterID=21");
    auto info = tier.profile();
    info->setItem("OrgID", Variant(100));
    auto found = tier.get()->GetRelateBills(tier.login(), 0, 10, info);
    auto bills = std::dynamic_pointer_cast<ado::Recordset>(found->item("STBill").obj());
    EXPECT_EQ(column(bills, "FInterID"), "21");
    // The proposed quantity is the receipt's 6, while AllSourceBill below gives the invoice's 10.
    // The read does not require both sides to be equal; that comparison belongs to getCanHook.
    EXPECT_EQ(column(bills, "FHookQty"), "6");
    EXPECT_EQ(column(std::dynamic_pointer_cast<ado::Recordset>(found->item("AllTargetBill").obj()), "FInterID"), "21");
    EXPECT_EQ(column(std::dynamic_pointer_cast<ado::Recordset>(found->item("AllSourceBill").obj()), "FQty"), "10");
}

// The rights filter: the user's mode, and fail closed.
TEST(GetListDataExt, RightsFilterPerMode) {
    struct Case {
        int mode;
        const char* where;
        const char* expected;  // bills listed, or the error
    };
    // Bill 20 was made by user 20 and bill 21 by 16394, who is asking. Mode 0 lists both, mode 2
    // only the user's own, and mode 1 also those of the group they share. A where text without
    // "1=1" under mode 2, or the unknown mode 5, must end in an error and not in an unfiltered
    // list.
    const Case cases[] = {
        {0, "1=1", "20,21"}, {2, "1=1", "21"}, {1, "1=1", "20,21"}, {2, "v1.FTranType=1", "error"}, {5, "1=1", "error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        HookTier tier(
            "update ICStockBill set FBillerID=20 where FInterID=20; update ICStockBill set FBillerID=16394 where "
            "FInterID=21;");
        // User 16394 leaves group 1 and shares group 5 with user 20; under mode 1 this is what
        // brings bill 20 into the list.
        tier.run(
            "delete from t_Group where FUserID=16394 and FGroupID=1; insert into t_Group (FGroupID, FUserID) values "
            "(5, 16394); "
            "insert into t_Group (FGroupID, FUserID) values (5, 20);"
            "insert into t_HostUserBillView (FUserID, FViewMode) values (16394, " +
            std::to_string(c.mode) + ")");
        auto sql = lumo::Dictionary::create();
        sql->setItem("Select", Variant("v1.FInterID"));
        sql->setItem("From", Variant("ICStockBill v1"));
        sql->setItem("Where", Variant(c.where));
        // A fixed order keeps the expected "20,21" from depending on how the rows happen to be
        // read.
        sql->setItem("Order", Variant("v1.FInterID"));
        auto ids = lumo::Dictionary::create();
        ids->setItem("a", Variant(20));
        ids->setItem("b", Variant(21));
        auto info = lumo::Dictionary::create();
        info->setItem("InterID", Variant(10));
        std::string listed;
        // listed is set only if the call returns, so after an error it is still empty and the
        // error fields are checked instead.
        auto raised =
            raisedBy([&] { listed = column(tier.get()->GetListDataExt(tier.login(), sql, ids, 0, info), "FInterID"); });
        if (std::string(c.expected) == "error") {
            EXPECT_EQ(raised.source, "HookBillGetData::GetListDataExt");
            EXPECT_NE(raised.description.find("分组授权对strSQL加入用户条件"), std::string::npos);
        } else {
            EXPECT_EQ(listed, c.expected);
            // Only InterID was put in; the call adds the supplier of invoice 10 to the same
            // dictionary.
            EXPECT_EQ(info->item("OrgID").toLong(), 100);
        }
    }
}

TEST(LoadResString, PiecesTrimmingAndTheLoaderPerLanguage) {
    HookTier tier;
    using QelMHookBill::LoadResString;
    // Blanks around the key are dropped before the lookup and do not come back in the text.
    EXPECT_EQ(LoadResString("  不能钩稽当前期间以后的发票。 ", "en"),
              "Invoices after the current period cannot be hooked.");
    // "^|^" parts the pieces and "~$~" marks the one to be looked up. The pieces A and C pass
    // unchanged, and the result is joined without either mark.
    EXPECT_EQ(LoadResString("A^|^~$~钩稽与反钩稽不是同一人，不能进行反钩稽!^|^C", "chs"),
              "A钩稽与反钩稽不是同一人，不能进行反钩稽!C");
    // A text without an entry comes back as it was given, so a missing translation still leaves
    // something to show.
    EXPECT_EQ(LoadResString("no such key", "en"), "no such key");
    // Counted from here because the calls above already made loaders. "chs" was used before "en",
    // yet the next two calls expect one new loader: coming back to a language makes it again, and
    // the case of the name does not matter.
    const int before = QelMHookBill::loaderCreationsOnThisThread();
    LoadResString("x", "CHS");
    LoadResString("x", "chs");
    EXPECT_EQ(QelMHookBill::loaderCreationsOnThisThread(), before + 1);
    LoadResString("x", "cht");
    EXPECT_EQ(QelMHookBill::loaderCreationsOnThisThread(), before + 2);
    // Texts may be loaded while an error is pending, so the call must leave the error state as it
    // was.
    automation::Err().set(automation::ErrorState{7, "src", "pending"});
    LoadResString("x", "en");
    EXPECT_EQ(automation::Err().description(), "pending");
    // Clears the error set above so that it does not reach tests that run later.
    automation::Err().clear();
}

}  // namespace
