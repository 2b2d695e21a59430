/*
 * Holds a fixed table of the boxes that take a record by typing, and renders it as a Markdown
 * page. buildReferences fills the rows in page order, typedReferences builds them once and hands
 * out a view, and renderTypedReferences prints from that same view, so page and walk cannot
 * disagree. The walk joins each row's script fragments into one script per run of the window and
 * skips rows that give a reason in `unwalked`. Rows of one form are tied together only by their
 * `form` and `box` texts.
 */
#include "TypedReferenceCatalogue.h"

#include <sstream>

namespace hosttest {

namespace {

// Wording for the `how` column alone; nothing executes it. In a walked row the matching proof is
// in `refused` and `shared`, so a row whose box behaves otherwise needs its own sentence here as
// well as its own scripts.
constexpr const char* kTakenOrRefused =
    "its number or name is taken as the record; a text that names none, or a name several records share, is refused "
    "naming the box, which keeps the focus; the record held is found again by its id";
// The dialog has to be answered before the script can go on, so the answer is part of the
// fragment. Fragments are joined without separators, which is why each ends with a line break.
constexpr const char* kUnknownRecord = "expect dialog-contains 不是已有的记录\nanswer OK\n";
// Kept apart from kUnknownRecord so that a name borne by two records cannot pass the walk by being
// reported as a name of none.
constexpr const char* kSharedName = "expect dialog-contains 是多条记录共有的名称\nanswer OK\n";

// Designated initializers must follow the order of the fields in TypedReference, or the row does
// not compile; a field left out stays empty. An empty `unwalked` means the row is walked, and then
// `open`, `leave`, `held`, `named`, `heldSql`, `refused` and `close` have to work together: the
// walk stops the test if `heldSql` finds no record. An empty `namesake` ends the row after the
// first script.
std::vector<TypedReference> buildReferences() {
    std::vector<TypedReference> r;
    // std::tuple deduces const char* for each literal whatever its length, so both entries have
    // one type and can form the list looped over. These windows say nothing as the box is left:
    // the scripts first expect an empty Tag, then click cmdRun to bring up the message. Both rows
    // insert customer 9101, so the first row's `unshare` must have run before the second row's
    // `namesake`.
    for (const auto& [run, form, close] : {std::tuple{"20080202", "frmCreateSaleBill", "click cmdExit\n"},
                                           std::tuple{"20100109", "frmCreateOtherOutBill", "click cmdExit\n"}})
        r.push_back({.run = run,
                     .form = form,
                     .box = "txtCust",
                     .what = "客户",
                     .how = "its number or name is taken as the bills' customer; a text that names none leaves no "
                            "customer, and 生成 refuses it (请选择客户！) before anything is made, and again once the "
                            "run is confirmed; a name several customers share, and a customer gone since (found "
                            "again by its id), likewise, 生成 saying so",
                     .open = std::string("expect form ") + form + "\n",
                     .leave = "focus cmbDept\n",
                     .held = "txtCust.Tag",
                     .named = "阳光商贸有限公司",
                     .heldSql = "select FItemID from t_Organization where FName = '阳光商贸有限公司'",
                     .refused = "expect txtCust.Tag \"\"\nclick cmdRun\nexpect dialog 请选择客户！\nanswer OK\n",
                     .namesake = "insert into t_Organization (FItemID, FNumber, FName) values (9101, 'C91', "
                                 "'阳光商贸有限公司')",
                     .unshare = "delete from t_Organization where FItemID = 9101",
                     .shared = std::string("expect txtCust.Tag \"\"\nclick cmdRun\n") + kSharedName,
                     .close = close});
    // Starts from the window's first form: a card type is picked in the tree, then a new card is
    // opened. The rows for InputTool(8) and InputTool(23) share it, each in a run of its own.
    const std::string editor = "pick tv K_01\nclick tblViewItem iNew\nexpect form frmMCEdit\n";
    // Expects the save question even though the scripts before it end by emptying the box.
    // Answering No returns to frmMemberCard, which has to be left too before the run ends.
    const std::string leaveEditor =
        "close\nexpect dialog 当前数据已修改，是否保存？\nanswer No\nexpect form frmMemberCard\nclick tblViewItem "
        "iExit\n";
    // `what` is also script input: with `unknown` empty, the walk types 不存在的 plus `what`, here
    // 不存在的职员. `heldSql` is read before `namesake` adds a second 李强, so it finds the one employee
    // whose id the box must hold. `refused` and `shared` both empty the box at the end, so that
    // `close` does not start with the refused text still in it.
    r.push_back({.run = "20100102",
                 .form = "frmMCEdit",
                 .box = "InputTool(8)",
                 .what = "职员",
                 .how = kTakenOrRefused,
                 .open = editor,
                 .leave = "focus InputTool(3)\n",
                 .held = "InputTool(8).ItemID",
                 .named = "李强",
                 .heldSql = "select FItemID from t_Emp where FName = '李强'",
                 .refused = std::string(kUnknownRecord) + "expect focus InputTool(8)\nset InputTool(8) \"\"\n",
                 .namesake = "insert into t_Emp (FItemID, FNumber, FName) values (9101, '991', '李强')",
                 .unshare = "delete from t_Emp where FItemID = 9101",
                 .shared = std::string(kSharedName) + "expect focus InputTool(8)\nset InputTool(8) \"\"\n",
                 .close = leaveEditor});
    // `prepare` adds the record to be named, so the walk expects InputTool(23).ItemID to be 2391.
    // The walk never removes prepared records, while `unshare` removes 9101, so the two need
    // different ids. Both carry FTypeID 23, the type `heldSql` filters on.
    r.push_back({.run = "20100102",
                 .form = "frmMCEdit",
                 .box = "InputTool(23)",
                 .what = "文化程度",
                 .how = kTakenOrRefused,
                 .prepare = {"insert into t_SubMessage (FInterID, FTypeID, FID, FName) values (2391, 23, '91', "
                             "'大学本科')"},
                 .open = editor,
                 .leave = "focus InputTool(3)\n",
                 .held = "InputTool(23).ItemID",
                 .named = "大学本科",
                 .heldSql = "select FInterID from t_SubMessage where FTypeID = 23 and FName = '大学本科'",
                 .refused = std::string(kUnknownRecord) + "expect focus InputTool(23)\nset InputTool(23) \"\"\n",
                 .namesake = "insert into t_SubMessage (FInterID, FTypeID, FID, FName) values (9101, 23, '99', "
                             "'大学本科')",
                 .unshare = "delete from t_SubMessage where FInterID = 9101",
                 .shared = std::string(kSharedName) + "expect focus InputTool(23)\nset InputTool(23) \"\"\n",
                 .close = leaveEditor});
    // Rows for the page and for the check that each bound box is listed; without scripts they must
    // keep a reason in `unwalked`. The box is wrapped in std::string because comparing two const
    // char* would compare addresses, not text.
    for (const auto& [box, what] : {std::pair{"InputTool(2)", "会员卡类型"}, std::pair{"InputTool(22)", "收入范围"},
                                    std::pair{"InputTool(26)", "民族"}, std::pair{"InputTool(29)", "客户"}})
        r.push_back({.run = "20100102",
                     .form = "frmMCEdit",
                     .box = box,
                     .what = what,
                     .how = kTakenOrRefused,
                     .unwalked = std::string(box) == "InputTool(2)"
                                     ? "the new card's type is the one chosen in the list, which the box shows locked"
                                     : "the editor shows no such box"});
    // The card types typed where cards are made, upgraded or listed for their points.
    const std::string cardType = "select FTypeId from T_Pos_VipType where type_name = '金卡'";
    // Only the box, the way out of it and the way out of the window differ; the other scripts are
    // built from `box`. For itCardType, `held` becomes itCardType.ItemID and `refused` ends with
    // set itCardType "". All three rows add card type 98 as a second 金卡, so each must delete it
    // again: left behind, it would clash with the next insert and make `heldSql` match two types.
    // The walk's checks on these scripts do not stop the test, so the delete runs even after a
    // failed script.
    for (const auto& [run, form, box, leave, close] :
         // (The batch holds a count typed, whatever the box took: its 取消 asks about it.)
         {std::tuple{"20100105", "frmBatchMakeCard", "iptCard(1)", "focus iptCard(5)\n",
                     "set IntCardCount 2\nclick cmdCancel\nexpect dialog 数据已经修改，是否保存？\nanswer No\n"},
          std::tuple{"20110726", "frmCardTypeUp", "itCardType", "focus itAmount\n", "click tblViewItem iExit\n"},
          std::tuple{"20100107", "frmPointManage", "itCondition(1)", "focus itNo(0)\n", "close\n"}})
        r.push_back({.run = run,
                     .form = form,
                     .box = box,
                     .what = "会员卡类型",
                     .how = kTakenOrRefused,
                     .open = std::string("expect form ") + form + "\n",
                     .leave = leave,
                     .held = std::string(box) + ".ItemID",
                     .named = "金卡",
                     .heldSql = cardType,
                     .refused = std::string(kUnknownRecord) + "expect focus " + box + "\nset " + box + " \"\"\n",
                     .namesake = "insert into T_Pos_VipType (FTypeId, type_name) values ('98', '金卡')",
                     .unshare = "delete from T_Pos_VipType where FTypeId = '98'",
                     .shared = std::string(kSharedName) + "expect focus " + box + "\nset " + box + " \"\"\n",
                     .close = close});
    // The walk puts "run " before this value, giving run base 621. `close` expects no save
    // question: it moves to txtName, cancels, and lands on frmCounter, which is left by cmdOK.
    r.push_back({.run = "base 621",
                 .form = "frmCounterEdit",
                 .box = "itSup",
                 .what = "承租人",
                 .how = kTakenOrRefused,
                 .open = "click cmdAdd\nexpect form frmCounterEdit\n",
                 .leave = "focus txtName\n",
                 .held = "itSup.ItemID",
                 .named = "鲜果园(联营)",
                 .heldSql = "select FItemID from t_Supplier where FName = '鲜果园(联营)'",
                 .refused = std::string(kUnknownRecord) + "expect focus itSup\nset itSup \"\"\n",
                 .namesake = "insert into t_Supplier (FItemID, FNumber, FName, Fsaleway) values (9101, '991', "
                             "'鲜果园(联营)', 'D')",
                 .unshare = "delete from t_Supplier where FItemID = 9101",
                 .shared = std::string(kSharedName) + "expect focus itSup\nset itSup \"\"\n",
                 .close = "focus txtName\nclick btnCancel\nexpect form frmCounter\nclick cmdOK\n"});
    // `prepare` has to run before the window opens, because `open` picks the inserted payment type
    // in the list by its key: FPayWay TR1 is picked as K_TR1. After a refusal the scripts put a
    // known settlement, 现金, into the box instead of emptying it, and then move to btnOk so that it
    // is taken before `close` cancels.
    r.push_back(
        {.run = "20080209",
         .form = "frmPayMentTypeEdit",
         .box = "xwSettle",
         .what = "结算方式",
         .how = kTakenOrRefused,
         .prepare = {"insert into T_Pos_PaymentType (FPayWay, FPayFlag, FPayName, Rate, FDefaultAmt, FCurrencyID, "
                     "Is_Usesr, FIncomAcctID, FCostAcctID, FPayMemo) values ('TR1', '0', '购物卡', 1, 0, 1, '0', 3, "
                     "1, '')"},
         .open = "pick lvInfo K_TR1\nclick cmdModify\nexpect form frmPayMentTypeEdit\n",
         .leave = "focus btnOk\n",
         .held = "xwSettle.ItemID",
         .named = "支票",
         .heldSql = "select FItemID from t_Settle where FName = '支票'",
         .refused = std::string(kUnknownRecord) + "set xwSettle 现金\nfocus btnOk\n",
         .namesake = "insert into t_Settle (FItemID, FNumber, FName) values (9101, '91', '支票')",
         .unshare = "delete from t_Settle where FItemID = 9101",
         .shared = std::string(kSharedName) + "set xwSettle 现金\nfocus btnOk\n",
         .close = "click btnCancel\nexpect form frmPayMentType\nclick cmdOK\n"});
    // `named` is a currency number, so there is no `namesake` and the walk ends after one script.
    // That script types HKD, expects the Tag to be its FCurrencyID, then types USX in place of the
    // longer default text.
    r.push_back(
        {.run = "base 625",
         .form = "frmNonExchInComeEdit",
         .box = "txtCurrence",
         .what = "币别",
         .how = "a currency's number is taken, the box showing its name and the rate its rate; a text that "
                "names none is refused (输入的币别不存在！), the box keeping the focus and what was typed",
         .open = "click cmdAdd\nexpect form frmNonExchInComeEdit\n",
         .leave = "focus txtDesc\n",
         .held = "txtCurrence.Tag",
         .named = "HKD",
         .heldSql = "select FCurrencyID from t_Currency where FNumber = 'HKD'",
         .unknown = "USX",
         .refused = "expect dialog 输入的币别不存在！\nanswer OK\nexpect focus txtCurrence\nset txtCurrence \"\"\n",
         // The rate the currency typed brought stays in its box: leaving asks about it.
         .close =
             "click btnCancel\nexpect dialog 数据已经修改，是否保存？\nanswer No\nexpect form frmNonExchInCome\nclick "
             "cmdOK\n"});
    // The `how` text points to the row just above it, so the two must stay together for the page
    // to make sense.
    r.push_back({.run = "20080209",
                 .form = "frmPayMentTypeEdit",
                 .box = "txtCurrence",
                 .what = "币别",
                 .how = "as in 前台非交易收入's",
                 .unwalked = "the window keeps the box disabled: a payment type changes only its settlement"});
    // The row for txtCurrence opens this same form, so if the form binds txtItem, the closing
    // check of the walk looks for this row although it is not walked itself.
    r.push_back({.run = "base 625",
                 .form = "frmNonExchInComeEdit",
                 .box = "txtItem",
                 .what = "会计科目",
                 .how = "an account's number opens the list of accounts starting with it, and the account picked is "
                        "taken; none picked empties the box and gives it the focus back",
                 .unwalked = "what is taken is a pick of the account list, proved by QelLSBaseData's tests of the "
                             "payment windows"});
    // box[12] is the digit between the parentheses: itFCardType( takes positions 0 to 11. For
    // itFCardType(1) the scripts become tab sstbStoreCard 1 and focus itNo(1). A box name of
    // another length would need another index. The page must be shown first, since each box sits
    // on its own tab. No `namesake` is given, and the `how` text accordingly makes no claim about
    // shared names.
    for (const char* box : {"itFCardType(1)", "itFCardType(2)"})
        r.push_back({.run = "20100108",
                     .form = "frmStoreCardManage",
                     .box = box,
                     .what = "会员卡类型",
                     .how = "its number or name is taken as the card type whose cards the page lists; a text that "
                            "names none is refused naming the box, which keeps the focus",
                     .open = std::string("tab sstbStoreCard ") + box[12] + "\n",
                     .leave = std::string("focus itNo(") + box[12] + ")\n",
                     .held = std::string(box) + ".ItemID",
                     .named = "金卡",
                     .heldSql = "select FTypeId from T_Pos_VipType where type_name = '金卡'",
                     .refused = std::string(kUnknownRecord) + "expect focus " + box + "\nset " + box + " \"\"\n",
                     .close = "close\n"});
    // `heldSql` returns the number it searches for, so its real work is to stop the test if
    // cashier 0101 is not in the account set. An unknown number brings no dialog here: `refused`
    // checks that both the text and the ItemID are empty, since a text left standing with no
    // cashier behind it would mislead the clerk.
    r.push_back({.run = "20080203",
                 .form = "frmCashierEdit",
                 .box = "itSamePower",
                 .what = "收银员",
                 .how = "a cashier's number is taken as the cashier whose rights 同权限 copies, the box showing "
                        "the cashier's name; a text that names none empties the box",
                 .open = "click tblItem iNew\nexpect form frmCashierEdit\n",
                 .leave = "focus txtName\n",
                 .held = "itSamePower.ItemID",
                 .named = "0101",
                 .heldSql = "select FCashierNo from T_Pos_cashier where FCashierNo = '0101'",
                 .refused = "expect itSamePower \"\"\nexpect itSamePower.ItemID \"\"\n",
                 .close = "click btnCancel\nexpect form frmCashier\nclick tblItem iExit\n"});
    // Same form as the itFCardType rows, which are walked; a reason here applies to this box
    // alone.
    r.push_back({.run = "20100108",
                 .form = "frmStoreCardManage",
                 .box = "itBalanceStyle(0)",
                 .what = "结算方式",
                 .how = "a payment method's number is taken; a text that names none empties the box",
                 .unwalked = "on the page 单卡充值, which the window keeps disabled: no clerk reaches the box"});
    // Boxes whose text is a search, a code checked at the save, or a pick.
    r.push_back({.run = "base 626",
                 .form = "frmShoppeFeeEdit",
                 .box = "txtIItem",
                 .what = "科目",
                 .how = "an account's number opens the list of accounts starting with it, and the account picked is "
                        "taken; none picked empties the box and gives it the focus back",
                 .unwalked = "what is taken is a pick of the account list, proved by QelLSBaseData's tests of the "
                             "fee window"});
    // The typed text only narrows a list, so there is no held record for `held` and `heldSql` to
    // compare.
    r.push_back({.run = "base 623",
                 .form = "frmShopComposeEdit",
                 .box = "txtBranchShop",
                 .what = "分店",
                 .how = "a search: 添加 opens the list of branches it names, and the branches picked join the "
                        "group's list, which shows what the save writes",
                 .unwalked = "never taken as a branch itself"});
    // The number is judged at 确定 and not as the box is left, so the pattern of typing, leaving and
    // expecting a held record does not fit.
    r.push_back(
        {.run = "20100103",
         .form = "dlgChangeCard",
         .box = "InputTool(0)",
         .what = "会员卡",
         .how = "the new card's number: 确定 refuses a number that is no unused card (新卡号【…】不是未使用的卡!)",
         .unwalked = "a card number, checked inside the change's write: the save walk's 换卡 plays its "
                     "refusal"});
    // One row covers three grid columns, so its `box` is a description and not a name a script
    // could focus. The check of bound boxes compares `form` and `box` in full, so this text
    // matches no single cell.
    r.push_back({.run = "20100107",
                 .form = "frmPointManage",
                 .box = "vsDetail(1) 礼品编码, 会员类别, 对应仓库",
                 .what = "物料, 会员卡类型, 仓库",
                 .how = "cells of the gift set-up: a gift code typed is looked up as the cell is left; a card "
                        "type or warehouse is taken by its number or name as typed (while its name list is open, "
                        "as the cell is left for another column or row), a text that names none or a name "
                        "several records share is told naming the column and kept, and one taken that is "
                        "deleted or disabled since is told as such, never swapped for a namesake; the save "
                        "weighs each again and refuses a row whose gift or warehouse is none (礼品编码【…】不存在！, "
                        "对应仓库不能为空！)",
                 .unwalked = "cells of a grid, proved by QelCardManage's tests of the gift set-up"});
    // The … is plain text for the reader, not a wildcard: the check of bound boxes compares whole
    // names. A filter box that came to be bound to records would need a row with its exact form
    // and box.
    r.push_back({.run = "rpt10801",
                 .form = "frmFilter…",
                 .box = "txtItem(…)",
                 .what = "代码范围",
                 .how = "the bounds of a report's range of codes, used as typed: a bound need name no record",
                 .unwalked = "no record is taken: the report's filter shows the bounds it uses"});
    return r;
}

}  // namespace

// The view stays valid for the rest of the program's normal run, as the vector behind it is static
// and never changed. Callers may keep it or call again and get the same rows.
std::span<const TypedReference> typedReferences() {
    // Built on the first call and initialised once even if several threads arrive together.
    // Returning a span over a plain local vector would leave it dangling.
    static const std::vector<TypedReference> rows = buildReferences();
    return rows;
}

// The result depends on the table alone, with no time or environment in it, so the test can
// compare it with the stored page as a whole. Any change to a printed field or to the text below
// fails that test until the page is written again.
std::string renderTypedReferences() {
    std::ostringstream page;
    // The heading has six columns, and the loop below must print six cells in the same order.
    page << "# Every box that takes a record by typing\n\n"
            "Generated from `apps/retail-host/tests/TypedReferenceCatalogue.cpp` (the test\n"
            "`TypedReferenceTable.TheDocumentIsTheTableRendered` writes it with `RETAIL_WRITE_REFERENCE_TABLE=1`).\n"
            "The walk (`retail-host.TypedReferences`) types into each box a record's number or name, which the box\n"
            "must hold, and a text that names none, which must be refused naming the box or leave it empty: never\n"
            "shown and ignored. Every box the program binds to records (`host::bindToRecords`) has its row.\n\n"
            "| Window | Form | Box | Takes | A typed text | Walked |\n|---|---|---|---|---|---|\n";
    // Cells are written as they stand, so a printed field may hold neither a | nor a line break,
    // which would split the row. The last cell uses the same test as the walk: an empty `unwalked`
    // prints yes, otherwise no: and the reason. InputTool(8) gives | `run 20100102` | frmMCEdit |
    // InputTool(8) | 职员 |, then its `how` text and yes.
    for (const TypedReference& r : typedReferences())
        page << "| `run " << r.run << "` | " << r.form << " | " << r.box << " | " << r.what << " | " << r.how << " | "
             << (r.unwalked.empty() ? std::string("yes") : "no: " + r.unwalked) << " |\n";
    return page.str();
}

}  // namespace hosttest
