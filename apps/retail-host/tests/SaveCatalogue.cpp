/*
 * Builds the table of saves that a walk through the windows plays and that a Markdown page
 * documents. An entry carries script lines that open a window, type a value and save it, SQL whose
 * result the boxes are compared with, the refusal expected when another clerk was first, and prose
 * for the page. build() fills one Catalogue through the add functions, catalogue() keeps it for
 * the life of the process, and the accessors give views into it, so nothing may be added
 * afterwards. Windows and entries are joined by equal `run` texts. The helpers for records taken
 * away pair removing SQL with restoring SQL through one shared table, walk_gone, so one case must
 * be undone before the next begins.
 */
#include "SaveCatalogue.h"

#include <initializer_list>
#include <sstream>
#include <utility>

#include "columnrules/ColumnNotes.h"

namespace hosttest {

namespace {

// A save that leaves its window open says it stood, answered.
constexpr const char* kSaidSaved = "expect dialog 已保存\nanswer OK\n";

}  // namespace

namespace {

// The refusal of a save whose record was changed since the window read it. It must stay a single
// line, because addAccountControl also builds a one-line `expect lblMessage` command from it.
// Saves that can say more, such as the issue of a card, carry a refusal of their own.
constexpr const char* kStale = "记录已被其他用户修改，请重新读取！";
// Prose for the page, not something a window shows: in this file `compared` is read by
// renderSaveTable alone. Entries whose save compares something else, such as the card types with
// their grids, describe it in their own words.
constexpr const char* kStaleCompared = "the record as the window read it, inside the write";
// What the member settings, the function keys and the shifts show, as stored.
constexpr const char* kCardPrefix =
    "select FValue from t_SystemProfile where FCategory = 'VIP' and FKey = 'CardNumProfix'";
// Cells of the spread are named column first, so the look `fpSpread 4 1` is in the first row. The
// query takes the function with the lowest FFuncId for that row, which holds as long as the grid
// lists the functions in that order.
constexpr const char* kFirstKey = "select FPosKey from T_Pos_Function order by FFuncId limit 1";
// Eight characters are the length of a time as the entry types it, 21:00:00. Whatever the stored
// value holds after them takes no part in the comparison.
const Look shiftStart{"dtpTime(2)", "select substr(FValue, 1, 8) from t_SystemProfile where FKey = 'pos_n_starttime'"};
// The entry clicks this box once, which turns it over from whatever it was. The expected state is
// therefore read back from the store and not written into the entry.
const Look shiftsUsed{"chkManage(0)", "select FValue from t_SystemProfile where FKey = 'shift_ctrl'"};

// Owns both lists. saveWindows(), saveEntries() and windowRun() give out views and pointers into
// these vectors, and a later push_back could leave them dangling, so adding is done while build()
// still holds the object alone.
struct Catalogue {
    // Searched from the front by `run`, and the first match wins, so a run given twice would hide
    // its second window together with that window's preparation.
    std::vector<SaveWindow> windows;
    // Kept in the order they are added, which is also the order of the rows on the rendered page.
    std::vector<SaveEntry> entries;
};

// A retail base-data list window of the generic frame (新增, 修改, 删除, and
// 禁用 where it has one) with its edit window: `fields` types a new
// record's fields (its code first, "{v}" its name), `record` and `deleted`
// are keys of its list's rows.
struct StandardList {
    // `caption` is more than a title: addStandardList builds the delete question and its refusal
    // from it, so 柜台 gives 是否确认删除当前柜台? and 当前柜台已被删除！ It has to be the word the program uses in
    // those messages. `prepare` is a single SQL statement that inserts the rows the window's
    // entries work on.
    std::string run, caption, list, edit, table, prepare;
    std::string fields, record, deleted;
    std::string disabled;  // a row to disable ("" no 禁用)
    // What the two clerks type. The entry for a new record appends 一 to each, so 甲柜 and 乙柜 become
    // 甲柜一 and 乙柜一 there, and the name of the record added differs from the name the change gives.
    std::string values[2];
    std::string taken = "当前编码已经存在!";  // what a code already taken is refused with
    // The list's commands, where a toolbar stands for the buttons.
    std::string add = "click cmdAdd", modify = "click cmdModify", remove = "click cmdDelete",
                disable = "click cmdDisable", leave = "click cmdOK";
    // The members that serve a switched-off entry may be left out: 20080201, which offers the
    // delete alone, gives no `fields`, `record` or `values`.
    bool adds = true, modifies = true, deletes = true;  // 新增, 修改 and 删除 are offered
    // The box a change of a record types its value into, and how.
    std::string box = "txtName", edits = "set txtName {v}\n";
    // How the list and the edit window show a record: its code and name
    // columns in the table, the list's columns showing them, and the codes
    // of the records the walk saves (new, changed, deleted, disabled); the
    // flag 禁用 sets. `shownName`: SQL of what `box` shows of record '{c}',
    // where that is not its name.
    std::string codeField, nameField, statusField = "";
    // Column numbers of the list as a look names them. The defaults fit the lists that show code
    // and name first; the cashiers have them at 3 and 4, and the payment ways show the name of the
    // settlement at 5.
    int codeColumn = 1, nameColumn = 2;
    // Codes as stored in `codeField`, whereas `record`, `deleted` and `disabled` are what follows
    // K_ in a row's key. The two can differ: the counter picked as K_91 has the code 0991, while
    // the rows of base 622 are keyed by the code itself. If key and code named two different
    // records, one row would be saved and another one checked.
    std::string newCode, recordCode, deletedCode, disabledCode = "";
    std::string shownName = "";
    // What else the list window shows of the record changed.
    std::vector<Look> alsoShown = {};
    // The records a new record's and a changed one's write names, each gone
    // before the save is confirmed.
    std::vector<GoneReference> newReferences = {}, editReferences = {};
};

// SQL of the name of a card's status as the windows show it.
std::string statusNameOf(const std::string& card) {
    // A code other than 0, 1, 2, 3 and 9 gives an empty text, and a card that is not there gives
    // no row at all. For a card with status 0 the result is 正常. The number is put between single
    // quotes as it stands, so it must hold none itself.
    return "select case FCardStatus when '0' then '正常' when '1' then '失效' when '2' then '挂失' when '3' then "
           "'作废' when '9' then '未使用' else '' end from T_Pos_VipRecord where FCardId = '" +
           card + "'";
}

// SQL of a figure as the windows write whole hundredths: "200", "12.5", "0.3".
std::string hundredths(const std::string& figure) {
    // Whole figures need a branch of their own: 200 through printf would be 200.00, and cutting
    // the zeros would leave `200.` with its point. 12.5 becomes 12.50 and then 12.5; 0.3 becomes
    // 0.30 and then 0.3. A figure finer than hundredths, such as 12.004, would end as `12.`, so
    // callers pass whole hundredths. `figure` is pasted in four times without brackets; a
    // difference such as FAccNum - FDecNum is fine, because it binds tighter than the equals sign.
    return "case when " + figure + " = cast(" + figure + " as integer) then cast(cast(" + figure +
           " as integer) as text) else rtrim(printf('%.2f', " + figure + "), '0') end";
}

// SQL of a card's column.
std::string cardColumn(const std::string& column, const std::string& card) {
    // `column` may be any expression over the card's row, as the callers pass substr(...) and
    // printf(...). The where clause comes last and stays open, and the change of card relies on
    // that: it appends a further condition with `and` to the text returned.
    return "select " + column + " from T_Pos_VipRecord where FCardId = '" + card + "'";
}

// A text of SQL with the record's code for "{c}".
std::string forCode(std::string sql, const std::string& code) {
    // Replaces each {c}, since the delete query holds it twice, once as the value selected and
    // once in the condition. The search goes on behind the code just inserted, so the loop ends
    // even if a code contained {c} itself. A text without {c} comes back unchanged.
    for (size_t at = sql.find("{c}"); at != std::string::npos; at = sql.find("{c}", at + code.size()))
        sql.replace(at, 3, code);
    return sql;
}

// Adds the window first and then up to four entries in the order new, edit, delete, disable. The
// scripts are put together from the members of `s`, so their form matters: the four commands begin
// with `click ` and, like `leave`, carry no line end, which is added here, while `fields` and
// `edits` bring their own.
void addStandardList(Catalogue& c, const StandardList& s) {
    const std::string home = "expect form " + s.list + "\n";
    // The way out after a refused save. What was typed is still in the edit window, so cancelling
    // asks whether to keep it, and the answer No leads back to the list. A window that closed
    // without asking would not meet this script.
    const std::string asked = "click btnCancel\nexpect dialog 数据已经修改，是否保存？\nanswer No\n" + home;
    c.windows.push_back(
        {.run = s.run, .caption = s.caption, .home = "lvInfo", .leave = s.leave + "\n", .prepare = {s.prepare}});
    // The names are separated by a comma because referencesChecked splits the text there and looks
    // each name up among the column rules.
    const std::string writes = s.table + ", t_HostLog";
    const std::string told = "a message box with the cause; the edit window stays with what was typed";
    // SQL of the name with {c} still in it: the new entry fills in `newCode`, the change
    // `recordCode`. For a window that neither adds nor modifies, `nameField` may stay empty, as
    // the text is then built but not used.
    const std::string named = s.shownName.empty()
                                  ? "select " + s.nameField + " from " + s.table + " where " + s.codeField + " = '{c}'"
                                  : s.shownName;
    // The list's row of the record saved, which it selects again.
    const auto listed = [&](int column) { return "lvInfo * " + std::to_string(column); };
    // Both clerks type the same code out of `fields` and differ in the name alone, so the later
    // save finds the code taken and is refused with `taken`. The name goes into txtName here,
    // whatever `box` says. substr(6) cuts off `click `, which has six characters, so `click
    // tblItem iNew` is rendered as `tblItem iNew`.
    if (s.adds)
        c.entries.push_back({.key = s.run + " new",
                             .run = s.run,
                             .action = "新增 (" + s.add.substr(6) + "), 确定 (btnOk)",
                             .tables = writes,
                             .compared = "nothing was read: the code must still be free, checked inside the write",
                             .told = told,
                             .journal = "t_HostLog",
                             .writers = "BaseDataMaintain::create",
                             .open = s.add + "\nexpect form " + s.edit + "\n" + s.fields,
                             .control = "txtName",
                             .save = "click btnOk\n",
                             .saved = home,
                             .confirmed = {{"txtName", forCode(named, s.newCode)}},
                             .shown = {{listed(s.codeColumn), "select '" + s.newCode + "'"},
                                       {listed(s.nameColumn), forCode(named, s.newCode)}},
                             .refusal = s.taken,
                             .kept = "expect txtName {v}\n",
                             .close = asked,
                             .values = {s.values[0] + "一", s.values[1] + "一"},
                             .references = s.newReferences});
    // Built outside the entry because `alsoShown` may add to it. For the cashiers the list ends up
    // as the code, the name and the state of chkItem(0).
    std::vector<Look> shownOfTheRecord{{listed(s.codeColumn), "select '" + s.recordCode + "'"},
                                       {listed(s.nameColumn), forCode(named, s.recordCode)}};
    shownOfTheRecord.insert(shownOfTheRecord.end(), s.alsoShown.begin(), s.alsoShown.end());
    // Picks the row by its key, opens the edit window and types: for the counters `pick lvInfo
    // K_91`, `click cmdModify`, `expect form frmCounterEdit`, `set txtName` with the value.
    // Typing, confirming and the check of what was kept all go through `box`, so a window that
    // changes something other than the name has to set `box`, `edits` and `shownName` together.
    if (s.modifies)
        c.entries.push_back(
            {.key = s.run + " edit",
             .run = s.run,
             .action = "修改 (" + s.modify.substr(6) + "), 确定 (btnOk)",
             .tables = writes,
             .compared = kStaleCompared,
             .told = told,
             .journal = "t_HostLog",
             .writers = "BaseDataMaintain::update",
             .open = "pick lvInfo K_" + s.record + "\n" + s.modify + "\nexpect form " + s.edit + "\n" + s.edits,
             .control = s.box,
             .save = "click btnOk\n",
             .saved = home,
             .confirmed = {{s.box, forCode(named, s.recordCode)}},
             .shown = shownOfTheRecord,
             .refusal = kStale,
             .kept = "expect " + s.box + " {v}\n",
             .close = asked,
             .values = {s.values[0], s.values[1]},
             .references = s.editReferences});
    // The query answers with the code once the row is gone: for 0992 it selects '0992' where no
    // such counter exists, and gives no row while the counter still stands. Nothing is typed, so
    // the entry has no `kept`, `close` or `values`. The second clerk is refused over a record
    // already deleted, not over a changed one.
    if (s.deletes)
        c.entries.push_back(
            {.key = s.run + " delete",
             .run = s.run,
             .action = "删除 (" + s.remove.substr(6) + ")",
             .tables = writes,
             .compared = "that the record is still there, inside the write",
             .told = "a message box with the cause",
             .journal = "t_HostLog",
             .writers = "BaseDataMaintain::deleteItem",
             .open = "pick lvInfo K_" + s.deleted + "\n",
             .control = "lvInfo",
             .save = s.remove + "\nexpect dialog 是否确认删除当前" + s.caption + "?\nanswer Yes\n",
             // The record the list shows selected is the one gone.
             .confirmed = {{listed(s.codeColumn), forCode("select '{c}' where not exists (select 1 from " + s.table +
                                                              " where " + s.codeField + " = '{c}')",
                                                          s.deletedCode)}},
             .refusal = "当前" + s.caption + "已被删除！"});
    // A window without 禁用 ends here. One that names a row in `disabled` must also give
    // `statusField` and `disabledCode`, since both go into the query below.
    if (s.disabled.empty()) return;
    // There is no `refusal`: the flag is set whatever it was before, so a second clerk's save of
    // the same row goes through as well. The query gives the code if the flag stands at 1 and no
    // row otherwise.
    c.entries.push_back(
        {.key = s.run + " disable",
         .run = s.run,
         .action = "禁用 (" + s.disable.substr(6) + ")",
         .tables = writes,
         .compared = "nothing: the flag is set to what the clerk asked for, whatever it was",
         .told = "a message box with the cause",
         .journal = "t_HostLog",
         .writers = "BaseDataMaintain::setItemDeleted",
         .open = "pick lvInfo K_" + s.disabled + "\n",
         .control = "lvInfo",
         .save = s.disable + "\nexpect dialog-contains 您是否真的要禁用\nanswer Yes\n",
         // The record the list shows selected is the one disabled.
         .confirmed = {{listed(s.codeColumn), forCode("select " + s.codeField + " from " + s.table + " where " +
                                                          s.codeField + " = '{c}' and " + s.statusField + " = 1",
                                                      s.disabledCode)}}});
}

// The member cards (20100102): the list, its editor and its commands.
void addMemberCards(Catalogue& c) {
    const std::string run = "20100102", list = "expect form frmMemberCard\n";
    // The walk's cards are of a type of their own, which the list shows alone.
    const auto find = [](const std::string& card) {
        // The search starts with Enter in txtQuery, and then the first row is picked, so the
        // number has to bring the wanted card to the top of the list. The commands that follow
        // work on that selected row.
        return "pick tv K_09\nset txtQuery " + card + "\nfocus txtQuery\nkey {ENTER}\npick Ldg 1\n";
    };
    // The editor is left by closing it and not by a cancel button. After a refusal the typed text
    // is still unsaved, hence the question that has to be answered before the list is back.
    const std::string asked = "close\nexpect dialog 当前数据已修改，是否保存？\nanswer No\n" + list;
    // Gives the entries cards of their own in the state they start from, so that one save does not
    // disturb another: WK0001 unissued (status 9) for the issue, WK0002 unissued for the delete,
    // WK0003 in use for the disabling, WK0004 already disabled for the enabling, WK0005 in use for
    // the change, WKB01 and WKB02 for the batch. The type 09 is inserted before the cards that
    // name it.
    c.windows.push_back(
        {.run = run,
         .caption = "会员卡",
         .home = "Ldg",
         .leave = "click tblViewItem iExit\n",
         .prepare = {"insert into T_Pos_VipType (FTypeId, type_name, FAccFlag, FSavingFlag, fuserid, FOperDate) "
                     "values ('09', '走查卡', '1', '1', 16394, '2024-01-01')",
                     "insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FCardStatus, FDeleted) "
                     "values ('WK0001', 'WK0001', '09', '9', 0), ('WK0002', 'WK0002', '09', '9', 0), "
                     "('WK0003', 'WK0003', '09', '0', 0), ('WK0004', 'WK0004', '09', '0', 1), "
                     "('WK0005', 'WK0005', '09', '0', 0), ('WKB01', 'WKB01', '09', '0', 0), "
                     "('WKB02', 'WKB02', '09', '0', 0)"}});
    const std::string told = "a message box with the cause; the editor stays with what was typed";
    // A salesman the clerk types into the card, taken away before 确定.
    const auto salesman =
        goneRecords("业务员", "t_Emp", "FName = '李强'", "FDeleted", "set InputTool(8) 李强\nfocus InputTool(3)\n");
    // The editor stays open after 已保存, so `saved` closes it before it expects the list. The looks
    // read the name from the stored card, so they hold whichever clerk's name was written. The
    // salesman serves the references alone: goneRecords gives one case with the salesman disabled
    // and one with the row deleted, and the script types the name before either happens.
    c.entries.push_back(
        {.key = "20100102 edit",
         .run = run,
         .action = "修改 (iEdit), 确定 (cmdSave)",
         .tables = "T_Pos_VipRecord, t_HostLog; at a branch sharing cards T_Pos_HeadOfficeQueue (the member's "
                   "fields the clerk changed, for head office, each written there only where head office still "
                   "holds what the editor read)",
         .compared = kStaleCompared,
         .told = told,
         .journal = "t_HostLog",
         .writers = "frmMCEdit::saveCard, VIPMaintain::update",
         .open = find("WK0005") + "click tblViewItem iEdit\nexpect form frmMCEdit\nset InputTool(3) {v}\n",
         .control = "InputTool(3)",
         .save = "click cmdSave\n",
         .confirm = kSaidSaved,
         .saved = "close\n" + list,
         .confirmed = {{"InputTool(3)", cardColumn("FVipName", "WK0005")}},
         .shown = {{"InputTool(3)", cardColumn("FVipName", "WK0005")}},
         .refusal = kStale,
         .kept = "expect InputTool(3) {v}\n",
         .close = asked,
         .values = {"甲会员", "乙会员"},
         .references = salesman});
    // Starts from a card with status 9. The first clerk's issue changes that status, so the second
    // is refused by a text about the card's status and not by the general one about a changed
    // record. The status shown is worked out by statusNameOf from the stored code, so the entry
    // need not say which status an issued card gets.
    c.entries.push_back(
        {.key = "20100102 issue",
         .run = run,
         .action = "发卡 (iExtandCard), 确定 (cmdSave)",
         .tables = "T_Pos_VipRecord, t_HostLog",
         .compared = "the card as the editor read it, its status not yet issued among it, inside the write",
         .told = told,
         .journal = "t_HostLog",
         .writers = "frmMCEdit::saveIssue, VIPMaintain::update",
         .open = find("WK0001") + "click tblViewItem iExtandCard\nexpect form frmMCEdit\nset InputTool(3) {v}\n",
         .control = "InputTool(3)",
         .save = "click cmdSave\n",
         .confirm = kSaidSaved,
         .saved = "close\n" + list,
         .confirmed = {{"InputTool(3)", cardColumn("FVipName", "WK0001")}},
         .shown = {{"InputTool(3)", cardColumn("FVipName", "WK0001")}, {"InputTool(7)", statusNameOf("WK0001")}},
         .refusal = "会员卡[WK0001]的状态已被其他用户改变，请重新读取！",
         .kept = "expect InputTool(3) {v}\n",
         .close = asked,
         .values = {"甲发卡", "乙发卡"},
         .references = salesman});
    // chkContinue is switched off, and `saved` then simply expects the list, with no 已保存 to answer
    // and no editor to close, unlike the change and the issue. Both clerks type the same number,
    // so the later save finds it taken. The card gets its type from the tree (K_09), and it is
    // this type that the references take away, once deleted and once made again under the same
    // code.
    c.entries.push_back(
        {.key = "20100102 new",
         .run = run,
         .action = "新增 (iNew), 确定 (cmdSave)",
         .tables = "T_Pos_VipRecord, T_Pos_AddMoneyList, T_Pos_VipGiftList, t_HostLog",
         .compared = "nothing was read: the card number must still be free, checked inside the write",
         .told = told,
         .journal = "t_HostLog",
         .writers = "frmMCEdit::saveCard, VIPMaintain::create",
         .open = "pick tv K_09\nclick tblViewItem iNew\nexpect form frmMCEdit\nset InputTool(0) 9900000091\n"
                 "set InputTool(1) 9900000091\nset InputTool(3) {v}\nset chkContinue 0\n",
         .control = "InputTool(3)",
         .save = "click cmdSave\n",
         .saved = list,
         .confirmed = {{"InputTool(0)", cardColumn("FCardId", "9900000091")},
                       {"InputTool(3)", cardColumn("FVipName", "9900000091")}},
         .refusal = "会员卡号已存在，请重新输入！",
         .kept = "expect InputTool(3) {v}\n",
         .close = asked,
         .values = {"甲新卡", "乙新卡"},
         .references = goneCardType("FTypeId = '09'")});
    // The question contains quotation marks, so the script puts the whole text in quotes and
    // escapes the inner ones with a backslash, and the C++ literal has to escape both again.
    // `outcome` holds the message of a delete that went through; the clerk who comes second gets
    // `refusal` in its place.
    c.entries.push_back(
        {.key = "20100102 delete",
         .run = run,
         .action = "删除 (iDel)",
         .tables = "T_Pos_VipRecord, t_HostLog",
         .compared = "that the card is still there and in no use, inside the write",
         .told = "a message box with the cause",
         .journal = "t_HostLog",
         .writers = "VIPMaintain::remove",
         .open = find("WK0002"),
         .control = "Ldg",
         .save = "click tblViewItem iDel\nexpect dialog \"是否删除\\\"WK0002-WK0002\\\"?\"\nanswer Yes\n",
         .outcome = "expect dialog 会员卡【WK0002】已删除。\nanswer OK\n",
         .confirmed = {{"Ldg * 2",
                        "select 'WK0002' where not exists (select 1 from "
                        "T_Pos_VipRecord where FCardId = 'WK0002')"}},
         .refusal = "会员卡【WK0002】已被其他用户删除。"});
    // Two cards marked in the list and deleted together, each in a write of its own.
    const auto gone = [](const char* card) {
        // Gives the card's number once its row is gone and no row while it still stands, so that
        // each look proves the deletion of its own card and a batch that stopped after the first
        // would be noticed.
        return "select '" + std::string(card) + "' where not exists (select 1 from T_Pos_VipRecord where FCardId = '" +
               card + "')";
    };
    // With chkFuzzy set, WKB brings up both cards, and rows 1 and 2 are picked together. A look at
    // this list names the row first and then the column, as in `Ldg * 2`, and the picked rows
    // appear there as 2 and 3. The refusal begins with `contains` because the one message also
    // carries the count and the causes of other cards. On a read-only shop the question still
    // comes before the cause, so `readOnly` answers it first.
    c.entries.push_back(
        {.key = "20100102 batch delete",
         .run = run,
         .action = "删除 (iDel) of several cards marked",
         .tables = "T_Pos_VipRecord, t_HostLog",
         .compared = "that each card is still there and in no use, inside the card's own write: a card another clerk "
                     "deleted meanwhile, or one in use, is not deleted",
         .told = "one message box: how many cards were deleted and each one not deleted by its cause (in use, "
                 "marked red in the list; deleted by another clerk meanwhile; any other failure, a shop that takes "
                 "no write ending the batch there)",
         .journal = "t_HostLog",
         .writers = "VIPMaintain::remove",
         .open = "pick tv K_09\nset chkFuzzy 1\nset txtQuery WKB\nfocus txtQuery\nkey {ENTER}\npick Ldg 1 2\n",
         .control = "Ldg",
         .save = "click tblViewItem iDel\nexpect dialog 是否批量删除选定的2张会员卡【WKB01、WKB02】?\nanswer Yes\n",
         .outcome = "expect dialog \"批量删除：已删除 2 张会员卡。\"\nanswer OK\n",
         .confirmed = {{"Ldg 2 2", gone("WKB01")}, {"Ldg 3 2", gone("WKB02")}},
         .refusal = "contains 会员卡【WKB01】已被其他用户删除。",
         .readOnly =
             "click tblViewItem iDel\nexpect dialog 是否批量删除选定的2张会员卡【WKB01、WKB02】?\nanswer Yes\n" +
             std::string(kReadOnlyTold)});
    // Has no `refusal`, as disabling a card that is already disabled goes through as well. WK0003
    // stands in the search, the question, the message and the query, and has to be changed in all
    // four together.
    c.entries.push_back(
        {.key = "20100102 disable",
         .run = run,
         .action = "禁用 (iDisable)",
         .tables = "T_Pos_VipRecord, t_HostLog",
         .compared = "nothing: the flag is set to what the clerk asked for, whatever it was",
         .told = "a message box with the cause",
         .journal = "t_HostLog",
         .writers = "VIPMaintain::setItemDeleted",
         .open = find("WK0003"),
         .control = "Ldg",
         .save = "click tblViewItem iDisable\nexpect dialog 您是否确定禁用会员卡【WK0003】?\nanswer Yes\n",
         .outcome = "expect dialog 会员卡【WK0003】已禁用。\nanswer OK\n",
         .confirmed = {{"Ldg * 2", "select FCardId from T_Pos_VipRecord where FCardId = 'WK0003' and FDeleted = 1"}}});
    // Works in a form of its own, in which disabled cards are listed and ticked; WK0004 is
    // prepared as disabled for it. The form stays open after the save, so `saved` leaves it by
    // btnCancel. `close` is the same text: the script expects no question about unsaved data for a
    // row that was merely ticked.
    c.entries.push_back({.key = "20100102 enable",
                         .run = run,
                         .action = "反禁用 (iEnable), 确定 (btnOK)",
                         .tables = "T_Pos_VipRecord, t_HostLog",
                         .compared = "nothing: the flag is set to what the clerk asked for, whatever it was",
                         .told = "a message box with the cause; the list of disabled cards stays",
                         .journal = "t_HostLog",
                         .writers = "VIPMaintain::setItemDeleted",
                         .open = "click tblViewItem iEnable\nexpect form frmDelete\ncheck lv WK0004\n",
                         .control = "lv",
                         .save = "click btnOK\n",
                         .confirm = "expect dialog 会员卡【WK0004】已反禁用。\nanswer OK\n",
                         .saved = "click btnCancel\n" + list,
                         .confirmed = {{"lv WK0004 1",
                                        "select FCardId from T_Pos_VipRecord where FCardId = "
                                        "'WK0004' and FDeleted = 0"}},
                         .close = "click btnCancel\n" + list});
}

// A card type made as a copy of another with its rules.
std::vector<std::string> copiedCardType(const std::string& from, const std::string& to, const std::string& name) {
    // Serves five of the six copies. T_Pos_VipParam calls the type FCardType, so its statement
    // writes out a filter of its own.
    const std::string where = " where FTypeId = '" + from + "'";
    // The type goes in before the rules that name it. The inserts give no column names, so each
    // select has to list its values in the column order of its table, and a column added to one of
    // these tables has to be added here too. If `from` is no type, the selects find nothing and
    // nothing is copied, without an error.
    return {
        "insert into T_Pos_VipType select '" + to + "', '" + name +
            "', FLimiteCount, FSaleWay, FPriceType, discount, FAccFlag, FSavingFlag, FVipAccType, fuserid, "
            "FOperDate, FDeleted, FComFlag from T_Pos_VipType" +
            where,
        "insert into T_Pos_VipTypeDisc select '" + to + "', item_cls, discount, memo from T_Pos_VipTypeDisc" + where,
        "insert into T_Pos_VipDiscount select '" + to +
            "', FAccNumMin, FAccNum, FAccDisc, memo from "
            "T_Pos_VipDiscount" +
            where,
        "insert into T_Pos_VipSet select '" + to + "', item_cls, FVipAmt, FVipNum from T_Pos_VipSet" + where,
        "insert into T_Pos_VipPointToAmt select '" + to +
            "', FAccNum, FZhRate, saving_amt, memo from "
            "T_Pos_VipPointToAmt" +
            where,
        "insert into T_Pos_VipParam select '" + to + "', FKey, FValue from T_Pos_VipParam where FCardType = '" + from +
            "'"};
}

// The card types (20100101): the list and its editor with the rules' grids.
void addCardTypes(Catalogue& c) {
    const std::string run = "20100101", list = "expect form frmMCType\n";
    // The question after a refusal. The editor has a cancel button, unlike the card editor, and
    // comes back to the list once the changes are given up.
    const std::string asked = "click cmdCancel\nexpect dialog 当前数据已修改，是否保存？\nanswer No\n" + list;
    // Type 07 is there for the change and 08 for the delete. The entries pick them as rows 7 and 8
    // of the list, which fits while exactly six types are listed before them.
    c.windows.push_back({.run = run,
                         .caption = "会员卡类型",
                         .home = "Ldg",
                         .leave = "click tblViewItem iExit\n",
                         .prepare = copiedCardType("02", "07", "走查卡甲")});
    // Adds to windows.back(), so this has to follow the push of this window directly. The texts
    // can be moved because the list returned by copiedCardType lives until the loop ends and is
    // not used again.
    for (auto& sql : copiedCardType("02", "08", "走查卡乙")) c.windows.back().prepare.push_back(std::move(sql));
    const std::string told = "a message box with the cause; the editor stays with what was typed";
    const std::string tables =
        "T_Pos_VipType, T_Pos_VipDiscount, T_Pos_VipPoint, T_Pos_VipStoringVal, "
        "T_Pos_VipPointToAmt, t_HostLog";
    // Types the code 97, which neither the prepared types nor the other entries use. With
    // chkContinue off the editor closes by itself, so `saved` expects the list and nothing more.
    // Both clerks use the same code, and the second one meets it taken.
    c.entries.push_back({.key = "20100101 new",
                         .run = run,
                         .action = "新增 (iNew), 确定 (cmdSave)",
                         .tables = tables,
                         .compared = "nothing was read: the code must still be free, checked inside the write",
                         .told = told,
                         .journal = "t_HostLog",
                         .writers = "frmMCTypeEdit::saveRecord, VIPMaintain::create",
                         .open = "click tblViewItem iNew\nexpect form frmMCTypeEdit\nset iptNumber 97\nset iptName "
                                 "{v}\nset chkContinue 0\n",
                         .control = "iptName",
                         .save = "click cmdSave\n",
                         .saved = list,
                         .confirmed = {{"iptNumber", "select FTypeId from T_Pos_VipType where FTypeId = '97'"},
                                       {"iptName", "select type_name from T_Pos_VipType where FTypeId = '97'"}},
                         .refusal = "编码已存在，请重新输入！",
                         .kept = "expect iptName {v}\n",
                         .close = asked,
                         .values = {"甲卡类", "乙卡类"}});
    // This editor stays open after 已保存, as the card editor does. After a save nothing is unsaved,
    // so `saved` cancels without a question, whereas `close`, for a save that was refused, has to
    // answer one.
    c.entries.push_back({.key = "20100101 edit",
                         .run = run,
                         .action = "修改 (iEdit), 确定 (cmdSave)",
                         .tables = tables,
                         .compared = "the card type with its rules' grids as the editor read them, inside the write",
                         .told = told,
                         .journal = "t_HostLog",
                         .writers = "frmMCTypeEdit::saveRecord, VIPMaintain::update",
                         .open = "pick Ldg 7\nclick tblViewItem iEdit\nexpect form frmMCTypeEdit\nset iptName {v}\n",
                         .control = "iptName",
                         .save = "click cmdSave\n",
                         .confirm = kSaidSaved,
                         .saved = "click cmdCancel\n" + list,
                         .confirmed = {{"iptName", "select type_name from T_Pos_VipType where FTypeId = '07'"}},
                         .shown = {{"iptName", "select type_name from T_Pos_VipType where FTypeId = '07'"}},
                         .refusal = kStale,
                         .kept = "expect iptName {v}\n",
                         .close = asked,
                         .values = {"甲改卡类", "乙改卡类"}});
    // Deletes type 08, a copy made for this entry alone, because a type in use is not deleted. The
    // question is matched by one word through `dialog-contains`, so its exact wording does not
    // matter here.
    c.entries.push_back({.key = "20100101 delete",
                         .run = run,
                         .action = "删除 (iDel)",
                         .tables = tables,
                         .compared = "that the card type is still there and in no use, inside the write",
                         .told = "a message box with the cause",
                         .journal = "t_HostLog",
                         .writers = "VIPMaintain::remove",
                         .open = "pick Ldg 8\n",
                         .control = "Ldg",
                         .save = "click tblViewItem iDel\nexpect dialog-contains 删除\nanswer Yes\n",
                         .confirmed = {{"Ldg * 2",
                                        "select '08' where not exists (select 1 from T_Pos_VipType "
                                        "where FTypeId = '08')"}},
                         .refusal = "当前会员卡类别已被删除！"});
}

// Cards made as copies of a card of the demo, with numbers and statuses of their own.
std::vector<std::string> copiedCards(const std::string& from,
                                     std::initializer_list<std::pair<const char*, const char*>> cards) {
    // Works through a temporary table of one row: the source card is copied into it, then for each
    // new card the row is rewritten and inserted, and at the end the table is dropped. N cards
    // take 2N + 3 statements, so the seven cards of the desk take 17. The leading drop clears a
    // table left by a preparation that stopped halfway. If `from` is not there, the table stays
    // empty and no card is made, without an error.
    std::vector<std::string> sql{
        "drop table if exists temp.walk_card",
        "create temp table walk_card as select * from T_Pos_VipRecord where FCardId = '" + from + "'"};
    // The one row is overwritten on each turn, so an insert has to follow its own update. With all
    // the updates first and the inserts after them, the last card would be inserted several times.
    for (const auto& [card, status] : cards) {
        // FCardId and FCardFlowno take the same value. The phone is cleared so that the copies do
        // not share the source card's, and the password is set to one known here, which the desk's
        // password entry types as the old password.
        sql.push_back("update walk_card set FCardId = '" + std::string(card) + "', FCardFlowno = '" + card +
                      "', FCardStatus = '" + status + "', mobile = '', password = '123456'");
        // select * fits because the temporary table was itself made with select * from this table
        // and so has the same columns in the same order.
        sql.push_back("insert into T_Pos_VipRecord select * from walk_card");
    }
    sql.push_back("drop table temp.walk_card");
    return sql;
}

// The card desk (20100103): a card found by its number, then one of its operations.
void addCardDesk(Catalogue& c) {
    const std::string run = "20100103";
    // One card for each operation, in the status it starts from: CD0001 (0) is reported lost,
    // CD0002 (2) restored, CD0003 (0) extended, CD0004 (0) changed, CD0005 (0) made void and
    // CD0006 (0) given a new password. CD0009 (9) is the unused card that CD0004 is changed into.
    c.windows.push_back({.run = run,
                         .caption = "会员卡业务",
                         .home = "itNumber",
                         .leave = "click cmdCancel\n",
                         .prepare = copiedCards("8800000004", {{"CD0001", "0"},
                                                               {"CD0002", "2"},
                                                               {"CD0003", "0"},
                                                               {"CD0004", "0"},
                                                               {"CD0005", "0"},
                                                               {"CD0006", "0"},
                                                               {"CD0009", "9"}})});
    const auto find = [](const std::string& card) { return "set itNumber " + card + "\nclick cmdSearch\n"; };
    const std::string told = "a message box with the cause";
    // The desk holds the card's task lock from one operation to the next:
    // the first clerk leaves the desk and comes back, so that the second
    // clerk's operation meets the card as the first left it.
    const std::string again = "click cmdCancel\n" + run + "\n";
    // Goes into the entries made by the `operation` lambda; the password and the change of card
    // compare other things and say so themselves.
    const std::string compared =
        "the card as the desk found it, its status among it, inside the write; at a branch "
        "sharing cards where head office answers, inside head office's write first";
    // The card the desk shows, and its status and end, by the boxes that show them.
    const auto card = [](const std::string& number, const std::string& condition) {
        // The condition stands in the where clause, so the query gives the number only if the card
        // has the state asked for. In another state there is no row, and the number in the box has
        // nothing to match.
        return Look{"frmMemCardManage.itItem(0)",
                    "select FCardId from T_Pos_VipRecord where FCardId = '" + number + "' and " + condition};
    };
    // Compares the box with the name of whatever status is stored. That the stored status is the
    // right one is proved by `card`, so the two looks belong together.
    const auto status = [](const std::string& number) {
        return Look{"frmMemCardManage.itItem(6)", statusNameOf(number)};
    };
    // Ten characters keep the date, as in 2024-01-01, and drop a time of day stored after it.
    const auto end = [](const std::string& number) {
        return Look{"frmMemCardManage.itItem(7)", cardColumn("substr(FVipEndDate, 1, 10)", number)};
    };
    // The card taken out of use meanwhile: the desk names it in its refusal,
    // and then finds it no more (disabled, deleted) or shows it as it is now.
    const auto takenAway = [](const std::string& number, const std::string& status, const std::string& verb,
                              const std::string& lost) {
        const std::string notFound = "expect dialog 不存在会员卡【" + number + "】,或该卡已被禁用！\nanswer OK\n";
        // An empty `lost` makes cardTakenAway leave that case out: the restoring and the extension
        // pass none, so they get two cases where the loss and the voiding get three. `verb`
        // completes the sentence about a disabled card, as in 会员卡 CD0001 已被禁用，不能挂失.
        return cardTakenAway(number, status,
                             {.disabled = "会员卡 " + number + " 已被禁用，不能" + verb,
                              .lost = lost,
                              .deleted = "会员卡 " + number + " 不存在。",
                              .afterDisabled = notFound,
                              .afterLost = lost.empty() ? "" : "expect itItem(6) 挂失\n",
                              .afterDeleted = notFound});
    };
    // `kept`: what the desk shows after the refusal, answered.
    const auto operation = [&](const std::string& key, const std::string& action, const std::string& number,
                               const std::string& save, const std::string& outcome, const std::string& refusal,
                               std::vector<Look> confirmed, std::vector<Look> shown,
                               std::vector<GoneReference> references) {
        // Fills in what the four status operations have in common. For a read-only shop just the
        // first line of `save` is played, because the cause is told before any question: `click
        // cmdStatus(0)` and then the message. `save` therefore needs a line end after its first
        // command; without one, find gives npos, adding 1 wraps to 0 and the click would drop out
        // of the script.
        c.entries.push_back({.key = run + " " + key,
                             .run = run,
                             .action = action,
                             .tables = "T_Pos_VipRecord, T_Pos_HeadOfficeQueue, t_HostLog",
                             .compared = compared,
                             .told = told,
                             .journal = "t_HostLog",
                             .writers = "SaveCardStatusChange, MCMaintain::runCardUpdate",
                             .open = find(number),
                             .control = "itNumber",
                             .save = save,
                             .outcome = outcome,
                             .saved = again,
                             .confirmed = std::move(confirmed),
                             .shown = std::move(shown),
                             .refusal = refusal,
                             .readOnly = save.substr(0, save.find('\n') + 1) + kReadOnlyTold,
                             .references = std::move(references)});
    };
    // The first clerk takes the card from status 0 to 2. The second still sees it as normal on the
    // desk and is refused because the stored status no longer allows the operation. The 0 given to
    // `takenAway` is the status put back after the case of a lost card.
    operation("loss", "挂失 (cmdStatus(0))", "CD0001",
              "click cmdStatus(0)\nexpect dialog 挂失后会员卡【CD0001】将暂停使用，是否继续？\nanswer Yes\n",
              "expect dialog 会员卡(CD0001)挂失操作成功！\nanswer OK\n",
              "会员卡 CD0001 已不在正常或失效状态，不能挂失，请重新查询。", {card("CD0001", "FCardStatus = '2'")},
              {status("CD0001")}, takenAway("CD0001", "0", "挂失", "会员卡 CD0001 已不在正常或失效状态，不能挂失"));
    // Runs the other way, from status 2 to 0. A card reported lost is just what this operation
    // works on, hence the empty text for that case.
    operation("restore", "恢复 (cmdStatus(1))", "CD0002",
              "click cmdStatus(1)\nexpect dialog 确定恢复会员卡【CD0002】?\nanswer Yes\n",
              "expect dialog 会员卡(CD0002)恢复操作成功！\nanswer OK\n",
              "会员卡 CD0002 已不在失效、挂失或作废状态，不能恢复，请重新查询。", {card("CD0002", "FCardStatus = '0'")},
              {status("CD0002")}, takenAway("CD0002", "2", "恢复", ""));
    // An extension leaves the status as it is, so the second clerk fails on the changed record and
    // not on a status. `card` asks merely for an end after 2000-01-01, and `end` compares the date
    // shown with the stored one. Comparing dates as text works here because they are written year
    // first.
    operation("extend", "延期 (cmdStatus(2))", "CD0003", "click cmdStatus(2)\nanswer \"30\"\n",
              "expect dialog 会员卡(CD0003)延期操作成功！\nanswer OK\n", kStale,
              {card("CD0003", "FVipEndDate > '2000-01-01'")}, {end("CD0003"), status("CD0003")},
              takenAway("CD0003", "0", "延期", ""));
    // Two messages follow a success: the operation's own, and then the one the desk gives when it
    // shows a void card. The refusal holds two texts for the same reason, separated by a line end,
    // the card being void by the time the desk shows it again.
    operation(
        "void", "作废 (cmdStatus(5))", "CD0005", "click cmdStatus(5)\nanswer Yes\n",
        "expect dialog 会员卡(CD0005)作废操作成功！\nanswer OK\nexpect dialog 会员卡【CD0005】已经作废！\nanswer OK\n",
        "会员卡 CD0005 已不在正常状态，不能作废，请重新查询。\n会员卡【CD0005】已经作废！",
        {card("CD0005", "FCardStatus = '3'")}, {},
        takenAway("CD0005", "0", "作废", "会员卡 CD0005 已不在正常状态，不能作废"));

    // Goes through a form of its own and a confirmation, which `operation` has no place for. Both
    // clerks type the same old password, so once the first has changed it, the second is told that
    // it is wrong. The query asks just that the stored password is no longer the old one, whatever
    // form the new one is kept in. On a read-only shop the cause comes at the click that would
    // open the form.
    c.entries.push_back({.key = run + " password",
                         .run = run,
                         .action = "设置密码 (cmdStatus(6)), 确定 (cmdOK)",
                         .tables = "T_Pos_VipRecord, T_Pos_HeadOfficeQueue, t_HostLog",
                         .compared = "the old password typed, against the stored one, and the password as the desk "
                                     "found the card, inside the write",
                         .told = told,
                         .journal = "t_HostLog",
                         .writers = "SaveCardStatusChange, MCMaintain::runCardUpdate",
                         .open = find("CD0006"),
                         .control = "itNumber",
                         .save = "click cmdStatus(6)\nset txtPWD(0) 123456\nset txtPWD(1) 654321\nset txtPWD(2) "
                                 "654321\nclick cmdOK\n",
                         .confirm = "expect dialog 确定修改会员卡【CD0006】的密码？\nanswer Yes\n",
                         .outcome = "expect dialog 会员卡(CD0006)修改密码成功！\nanswer OK\n",
                         .saved = again,
                         .confirmed = {card("CD0006", "password <> '123456'")},
                         .shown = {status("CD0006")},
                         .refusal = "原密码错误！",
                         .close = "click cmdCancel\n",
                         .readOnly = "click cmdStatus(6)\n" + std::string(kReadOnlyTold)});
    // Two cards change in one save: the old one ends void (3), the new one in use (0), and each
    // has a look of its own. A second clerk is refused over the new card, which is no longer
    // unused. When the form is left, the desk shows the old card, now void, so `close` has that
    // message to answer. The references need their own `save`, since the new card's number is
    // typed after the old one was found.
    c.entries.push_back(
        {.key = run + " change",
         .run = run,
         .action = "换卡 (cmdStatus(3)), 确定 (cmdOK)",
         .tables = "T_Pos_VipRecord, T_Pos_AddMoneyList, T_Pos_VipGiftList, T_Pos_HeadOfficeQueue, t_HostLog",
         .compared = "both cards as read: the old one as the desk found it, the new one still unused, inside the write",
         .told = told,
         .journal = "t_HostLog T_Pos_AddMoneyList",
         .writers = "MCMaintain::changeMemberCard",
         .open = find("CD0004"),
         .control = "itNumber",
         .save = "click cmdStatus(3)\nset InputTool(0) CD0009\nclick cmdOK\n",
         .confirm = "expect dialog \"确定将会员卡【CD0004】 更换成【CD0009】?\"\nanswer Yes\n",
         .outcome =
             "expect dialog \"会员卡：CD0004 已更换成：CD0009\"\nanswer OK\nexpect dialog 会员卡【CD0004】已经作废！\n"
             "answer OK\n",
         .saved = again,
         .confirmed = {card("CD0004", "FCardStatus = '3'"),
                       {"dlgChangeCard.InputTool(0)", cardColumn("FCardId", "CD0009") + " and FCardStatus = '0'"}},
         .refusal = "新卡号【CD0009】不是未使用的卡!",
         .close = "click cmdCancel\nexpect dialog 会员卡【CD0004】已经作废！\nanswer OK\n",
         .readOnly = "click cmdStatus(3)\n" + std::string(kReadOnlyTold),
         // A lost card is changed as one in use is.
         .references = cardTakenAway(
             "CD0004", "0",
             {.disabled = "换卡失败：原会员卡 CD0004 已被禁用",
              .deleted = "换卡失败：原会员卡不存在",
              .afterDisabled = "expect dialog 不存在会员卡【CD0004】,或该卡已被禁用！\nanswer OK\n",
              .afterDeleted = "expect dialog 不存在会员卡【CD0004】,或该卡已被禁用！\nanswer OK\n"},
             "click cmdStatus(3)\nset InputTool(0) CD0009\nclick cmdOK\nexpect dialog \"确定将会员卡【CD0004】 "
             "更换成【CD0009】?\"\nanswer Yes\n")});
}

// The points window (20100107): points added, deducted and cleared, gifts
// offered and redeemed. The window is closed at the end of each entry.
void addPoints(Catalogue& c) {
    const std::string run = "20100107";
    // PT0001 is awarded points, PT0002 has points deducted, PT0003 is cleared and PT0004 redeems a
    // gift, so no entry changes the points another one counts on.
    auto prepare = copiedCards("8800000004", {{"PT0001", "0"}, {"PT0002", "0"}, {"PT0003", "0"}, {"PT0004", "0"}});
    // Exactly what one deduction takes: the first clerk's 300.00 leaves 0, so the second clerk's
    // 300.00 goes beyond the points left. With 600 points or more both would pass and the refusal
    // would not come.
    prepare.push_back("update T_Pos_VipRecord set FAccNum = 300, FDecNum = 0 where FCardId = 'PT0002'");
    // Has to be enough for one redemption of the first gift and too little for two, as the refusal
    // of the second clerk depends on it.
    prepare.push_back("update T_Pos_VipRecord set FAccNum = 700, FDecNum = 0 where FCardId = 'PT0004'");
    c.windows.push_back({.run = run,
                         .caption = "积分管理",
                         .home = "sstbPoint",
                         .leave = "close\n",
                         .prepare = prepare,
                         .reopens = true});
    const std::string outcome = "expect dialog 已保存\nanswer OK\n", saved = "close\n";
    // For a page that still holds unsaved data after a refusal. `saved` above is the plain close,
    // because after a save there is nothing left to ask about.
    const std::string asked = "close\nexpect dialog 数据已经改变，是否保存？\nanswer No\n";
    // The journal row a save of the page wrote last, and a card's points left.
    const auto journaled = [](const std::string& flag, const std::string& column) {
        // The flag tells the operations apart in the one journal table: the entries pass 3 for an
        // award, 1 for a deduction, 2 for a redemption and 5 for a clearing. The highest FFlowID
        // is taken as the latest row, so the query has to run before another save of the same
        // kind. `column` may be an expression.
        return "select " + column + " from T_Pos_VipGiftList where flag = '" + flag + "' order by FFlowID desc limit 1";
    };
    // As the grid shows them, and as the card's box: "0" for none left.
    const auto left = [](const std::string& card) { return cardColumn("printf('%.2f', FAccNum - FDecNum)", card); };
    const auto leftInTheBox = [](const std::string& card) {
        // The deduction from PT0002 shows the difference: 300 less 300 gives 0 in the box, where
        // printf alone would give 0.00.
        return cardColumn("case when FAccNum - FDecNum > 0 then printf('%.2f', FAccNum - FDecNum) else '0' end", card);
    };
    // The gift of the first row is the one whose offer holds the points typed.
    const Look giftOffer{"vsDetail(1) 1 1",
                         "select i.FNumber from T_Pos_VipGift g join t_ICItem i on i.FItemID = g.FItemID where "
                         "printf('%.2f', g.FVipNum) = '{v}'"};
    const std::string told = "a message box with the cause; the page keeps what was typed";
    const std::string journal = "T_Pos_VipGiftList t_HostLog";
    // The card of a row taken out of use meanwhile: the save names it and
    // why, says it saved nothing, and the page keeps what was typed.
    const auto takenAway = [&](const std::string& card, const std::string& kept = "") {
        // Two messages come in turn: the card's own, which the case carries, and then 保存数据失败！,
        // answered here. The page still has unsaved data after that, so `kept` checks it and
        // `asked` closes the window. The clearing and the redemption type no figure and leave
        // `kept` empty.
        const std::string after = "expect dialog 保存数据失败！\nanswer OK\n" + kept + asked;
        return cardTakenAway(card, "0",
                             {.disabled = "卡号【" + card + "】已被禁用，不能保存！",
                              .lost = "卡号【" + card + "】已不在正常使用状态，不能保存！",
                              .deleted = "卡号【" + card + "】不存在，不能保存！",
                              .afterDisabled = after,
                              .afterLost = after,
                              .afterDeleted = after});
    };
    // `option` is the index of the operation's button, 0 for an award and 1 for a deduction. The
    // points go into column 3 of row 1, the row the search fills for the card, so typedBox reads
    // `vsDetail(0) 3 1` out of this script.
    const auto adjust = [](int option, const std::string& card) {
        return "click optPoint(" + std::to_string(option) + ")\nset itNo(0) " + card +
               "\nclick cmdSearch(0)\nedit vsDetail(0) 3 1 {v}\n";
    };
    // Has no `refusal`, since both awards are meant to stand: 25.00 and 30.00 are each added to
    // what is stored at the time. The values are typed with two decimals because the journal's
    // figure is compared in the form printf('%.2f') gives.
    c.entries.push_back({.key = run + " award",
                         .run = run,
                         .action = "积分奖励 (optPoint(0)), 确定 (cmdOk)",
                         .tables = "T_Pos_VipRecord, T_Pos_VipGiftList, T_Pos_HeadOfficeQueue, t_HostLog",
                         .compared = "the card's points are changed from the stored ones inside the write, so that "
                                     "both awards stand; the card's status as listed, inside the write",
                         .told = told,
                         .journal = journal,
                         .writers = "MCMaintain::executeSQL",
                         .open = adjust(0, "PT0001"),
                         .control = "vsDetail(0)",
                         .save = "click cmdOk\nexpect dialog 是否确定对列表中会员进行积分奖励？（共1张卡）\nanswer Yes\n",
                         .outcome = outcome,
                         .saved = saved,
                         .confirmed = {{"vsDetail(0) 1 1", journaled("3", "FCardId")},
                                       {"vsDetail(0) 3 1", journaled("3", "printf('%.2f', FVipNum)")}},
                         .shown = {{"vsDetail(0) 6 1", left("PT0001")}, {"itLeavePoint(0)", leftInTheBox("PT0001")}},
                         .kept = "expect cell vsDetail(0) 3 1 {v}\n",
                         .close = asked,
                         .values = {"25.00", "30.00"},
                         .references = takenAway("PT0001", "expect cell vsDetail(0) 3 1 {v}\n")});
    // Both clerks type 300.00, all that PT0002 holds, so whoever comes second meets the guard on
    // the points left. `kept` then checks that the refused figure is still in its cell.
    c.entries.push_back({.key = run + " deduct",
                         .run = run,
                         .action = "积分冲减 (optPoint(1)), 确定 (cmdOk)",
                         .tables = "T_Pos_VipRecord, T_Pos_VipGiftList, T_Pos_HeadOfficeQueue, t_HostLog",
                         .compared = "the points left, guarded inside the write: a deduction beyond them is refused",
                         .told = told,
                         .journal = journal,
                         .writers = "MCMaintain::executeSQL",
                         .open = adjust(1, "PT0002"),
                         .control = "vsDetail(0)",
                         .save = "click cmdOk\nexpect dialog-contains 是否确定对列表中会员进行积分冲减\nanswer Yes\n",
                         .outcome = outcome,
                         .saved = saved,
                         .confirmed = {{"vsDetail(0) 1 1", journaled("1", "FCardId")},
                                       {"vsDetail(0) 3 1", journaled("1", "printf('%.2f', FVipNum)")}},
                         .shown = {{"itLeavePoint(0)", leftInTheBox("PT0002")}},
                         .refusal = "卡号【PT0002】冲减积分超过剩余积分，不能冲减！",
                         .kept = "expect cell vsDetail(0) 3 1 {v}\n",
                         .close = asked,
                         .values = {"300.00", "300.00"},
                         .references = takenAway("PT0002", "expect cell vsDetail(0) 3 1 {v}\n")});
    // Nothing is typed, so there are no `values` and no `kept`. abs() drops the sign of the
    // journal's figure, since the grid shows the points without one. A second clearing is not
    // refused; it takes whatever the card holds at that moment.
    c.entries.push_back({.key = run + " clear",
                         .run = run,
                         .action = "积分清零 (optPoint(2)), 确定 (cmdOk)",
                         .tables = "T_Pos_VipRecord, T_Pos_VipGiftList, T_Pos_VipPointClear, T_Pos_HeadOfficeQueue, "
                                   "t_HostLog",
                         .compared = "nothing lost: a clearing takes the points the card holds inside the write, "
                                     "so that both stand",
                         .told = told,
                         .journal = "T_Pos_VipGiftList T_Pos_VipPointClear t_HostLog",
                         .writers = "MCMaintain::executeSQL",
                         .open = "click optPoint(2)\nset itNo(0) PT0003\nclick cmdSearch(0)\n",
                         .control = "vsDetail(0)",
                         .save = "click cmdOk\nexpect dialog 你确认现在对列表中的会员进行积分清零操作？（共1张卡）\nanswer Yes\n",
                         .outcome = outcome,
                         .saved = saved,
                         .confirmed = {{"vsDetail(0) 1 1", journaled("5", "FCardId")},
                                       {"vsDetail(0) 3 1", journaled("5", "printf('%.2f', abs(FVipNum))")}},
                         .shown = {{"itLeavePoint(0)", leftInTheBox("PT0003")}},
                         .close = asked,
                         .references = takenAway("PT0003")});
    // The gift is ticked and not typed, so the points come from the offer. The refusal is made of
    // two messages, the card's and the general one. What is left on the card is compared through
    // `hundredths`, because this box writes 200 where the box of the first page writes 200.00.
    c.entries.push_back({.key = run + " redeem",
                         .run = run,
                         .action = "礼品兑换 (page 2), 确定 (cmdOk)",
                         .tables = "T_Pos_VipRecord, T_Pos_VipGiftList, T_Pos_VipConsume, T_Pos_HeadOfficeQueue, "
                                   "t_HostLog",
                         .compared = "the points left, guarded inside the write: a redemption beyond them is refused; "
                                     "each gift's offer as the page listed it (its points, gifts and period), inside "
                                     "the write",
                         .told = told,
                         .journal = journal,
                         .writers = "MCMaintain::executeSQL",
                         .open = "tab sstbPoint 2\nset itNo(2) PT0004\nclick cmdSearch(2)\ncheck vsDetail(2) 1 1\n",
                         .control = "vsDetail(2)",
                         .save = "click cmdOk\nexpect dialog-contains 的积分进行礼品兑换？\nanswer Yes\n",
                         .outcome = outcome,
                         .saved = saved,
                         .confirmed = {{"itCardID(2)", journaled("2", "FCardId")},
                                       {"vsDetail(2) 7 1", journaled("2", "printf('%.2f', FVipNum)")}},
                         .shown = {{"itLeavePoint(2)", cardColumn(hundredths("FAccNum - FDecNum"), "PT0004")}},
                         .refusal = "卡号【PT0004】积分不足，不能进行兑换！\n保存数据失败！",
                         .close = asked,
                         // The gifts offered are read inside the member tier's transaction.
                         .busy = "tab sstbPoint 2\nset itNo(2) PT0004\nclick cmdSearch(2)\n" + std::string(kBusyTold) +
                                 "expect itNo(2) PT0004\nclick cmdCancel\n",
                         .references = takenAway("PT0004")});
    // The look finds the gift by its points: it selects the number of the item whose offer,
    // printed with two decimals, equals the value typed, so no other gift may be offered for
    // 600.00 or 650.00. On a read-only shop the question comes first, then the cause, then
    // 保存数据失败！, and the typed figure must still be there before the window is left.
    c.entries.push_back({.key = run + " gifts",
                         .run = run,
                         .action = "礼品设置 (page 1), 确定 (cmdOk)",
                         .tables = "T_Pos_VipGift, t_HostLog",
                         .compared = "the offers as the page read them, each row compared inside the write; only "
                                     "the rows changed are written",
                         .told = told,
                         .journal = "t_HostLog",
                         .writers = "MCMaintain::executeSQL",
                         .open = "tab sstbPoint 1\nedit vsDetail(1) 7 1 {v}\n",
                         .control = "vsDetail(1)",
                         .save = "click cmdOk\nexpect dialog 确定保存礼品设置修改？\nanswer Yes\n",
                         .outcome = outcome,
                         .saved = saved,
                         .confirmed = {giftOffer},
                         .shown = {giftOffer},
                         .refusal = kStale,
                         .kept = "expect cell vsDetail(1) 7 1 {v}\n",
                         .close = asked,
                         .values = {"600.00", "650.00"},
                         .readOnly = "click cmdOk\nexpect dialog 确定保存礼品设置修改？\nanswer Yes\n" +
                                     std::string(kReadOnlyTold) + "expect dialog 保存数据失败！\nanswer OK\n" +
                                     "expect cell vsDetail(1) 7 1 {v}\n" + asked,
                         // The offers are read inside the member tier's transaction.
                         .busy = "tab sstbPoint 1\n" + std::string(kBusyTold) + "click cmdCancel\n"});
}

// The stored-value window (20100108): top-ups listed and points turned into
// stored value. The window is closed at the end of each entry.
void addStoredValue(Catalogue& c) {
    const std::string run = "20100108";
    auto prepare = copiedCards("8800000004", {{"SV0001", "0"}, {"SV0002", "0"}});
    // One conversion of 1000.00 uses up these points, so the second clerk's equal conversion is
    // refused. SV0001 needs no such figure, since both of its top-ups stand.
    prepare.push_back("update T_Pos_VipRecord set FAccNum = 1000, FDecNum = 0 where FCardId = 'SV0002'");
    c.windows.push_back({.run = run,
                         .caption = "储值管理",
                         .home = "sstbStoreCard",
                         .leave = "click cmdCancel\n",
                         .prepare = prepare,
                         .reopens = true});
    const std::string outcome = "expect dialog 已保存\nanswer OK\n", saved = "click cmdCancel\n";
    const std::string asked = "click cmdCancel\nexpect dialog 数据已经修改，是否保存？\nanswer No\n";
    // The journal row of stored value a save wrote last.
    const auto journaled = [](const std::string& column) {
        // There is no filter by kind, unlike the points journal above, so this is the latest row
        // whatever wrote it, and it has to be read before another save adds one.
        return "select " + column + " from T_Pos_AddMoneyList order by FFlowID desc limit 1";
    };
    const std::string told = "a message box with the cause; the page keeps what was typed";
    // The card of a row taken out of use meanwhile: the save names it and why.
    const auto takenAway = [](const std::string& card) {
        // Gives no texts for what follows the refusal, in contrast to the points window, so
        // `after` stays empty in these cases.
        return cardTakenAway(card, "0",
                             {.disabled = "会员卡【" + card + "】已被禁用，未保存！",
                              .lost = "会员卡【" + card + "】已不在正常使用状态，未保存！",
                              .deleted = "会员卡【" + card + "】不存在，未保存！"});
    };
    // After typing, the script moves to another cell of the row, so that the edit is finished
    // before the save is clicked. Both top-ups stand, hence no `refusal`. The box shows the
    // balance with its unit: for a stored 100, `hundredths` gives 100 and the query 100元.
    c.entries.push_back({.key = run + " top-up",
                         .run = run,
                         .action = "会员卡充值 (page 1), 确定 (cmdOk)",
                         .tables = "T_Pos_VipRecord, T_Pos_AddMoneyList, T_Pos_HeadOfficeQueue, t_HostLog",
                         .compared = "the balance is changed from the stored one inside the write, so that both "
                                     "top-ups stand; the card's status as listed, inside the write",
                         .told = told,
                         .journal = "T_Pos_AddMoneyList t_HostLog",
                         .writers = "MCMaintain::saveMoneyOperation",
                         .open = "tab sstbStoreCard 1\nset itNo(1) SV0001\nclick cmdSearch(1)\nedit vsDetail(1) 3 1 "
                                 "{v}\ncell vsDetail(1) 8 1\n",
                         .control = "vsDetail(1)",
                         .save = "click cmdOk\nexpect dialog 是否确认【会员卡充值】?（共1张卡）\nanswer Yes\n",
                         .outcome = outcome,
                         .saved = saved,
                         .confirmed = {{"vsDetail(1) 1 1", journaled("FCardId")},
                                       {"vsDetail(1) 3 1", journaled("printf('%.2f', FPlusAmt)")}},
                         .shown = {{"itLeaveAmt(1)", journaled(hundredths("FResidualAmt") + " || '元'")}},
                         .kept = "expect cell vsDetail(1) 3 1 {v}\n",
                         .close = asked,
                         .values = {"100.00", "50.00"},
                         .references = takenAway("SV0001")});
    // One save writes to two journals, the amount to T_Pos_AddMoneyList and the points, under flag
    // 4, to T_Pos_VipGiftList, and the looks read one column from each. abs() is needed because
    // the grid shows the points without a sign. Both clerks convert 1000.00, all that SV0002
    // holds.
    c.entries.push_back({.key = run + " points",
                         .run = run,
                         .action = "积分转储值 (page 2), 确定 (cmdOk)",
                         .tables = "T_Pos_VipRecord, T_Pos_AddMoneyList, T_Pos_VipGiftList, T_Pos_VipConsume, "
                                   "T_Pos_HeadOfficeQueue, t_HostLog",
                         .compared = "the points left, guarded inside the write: a conversion beyond them is refused",
                         .told = told,
                         .journal = "T_Pos_AddMoneyList T_Pos_VipGiftList t_HostLog",
                         .writers = "MCMaintain::saveMoneyOperation",
                         .open = "tab sstbStoreCard 2\nset itNo(2) SV0002\nclick cmdSearch(2)\nedit vsDetail(2) 3 1 "
                                 "{v}\ncell vsDetail(2) 1 1\n",
                         .control = "vsDetail(2)",
                         .save = "click cmdOk\nexpect dialog 是否确认【积分转储值】?（共1张卡）\nanswer Yes\n",
                         .outcome = outcome,
                         .saved = saved,
                         .confirmed = {{"vsDetail(2) 1 1", journaled("FCardId")},
                                       {"vsDetail(2) 3 1",
                                        "select printf('%.2f', abs(FVipNum)) from T_Pos_VipGiftList "
                                        "where flag = '4' order by FFlowID desc limit 1"}},
                         .shown = {{"itLeaveAmt(2)", journaled(hundredths("FResidualAmt") + " || '元'")}},
                         .refusal = "本次使用积分已经超过结余积分，不能转换!(SV0002)",
                         .kept = "expect cell vsDetail(2) 3 1 {v}\n",
                         .close = asked,
                         .values = {"1000.00", "1000.00"},
                         .references = takenAway("SV0002")});
}

// The account-control screen's server parameters (the catalogue is attached
// to the walk's connection as "acctctl").
void addAccountControl(Catalogue& c) {
    c.windows.push_back(
        {.run = "acctctl", .caption = "账套管理", .home = "txtProfileKey", .leave = "click cmdClose\n"});
    // The key is repeated in the script and, together with the category, in the message
    // Base/CheckAcct, so these have to be changed together.
    const Look stored{"txtProfileValue",
                      "select FValue from acctctl.t_ad_SystemProfile where FCategory = 'Base' and "
                      "FKey = 'CheckAcct'"};
    // This screen answers in a label and not in a message box, so `outcome`, `refusal` and
    // `readOnly` expect a text in lblMessage. `readOnly` uses `expect contains`, as the label may
    // say more than the cause quoted, and it checks that the typed value is still there before
    // reading the stored one back. The empty `journal` is rendered as none.
    c.entries.push_back(
        {.key = "acctctl profile",
         .run = "acctctl",
         .action = "保存参数 (cmdSetProfile)",
         .tables = "t_ad_SystemProfile (the parameter typed)",
         .compared = "the parameter as the screen read it (one never read: still unset), inside the "
                     "write",
         .told = "the cause under the boxes; what was typed stays",
         .journal = "",
         .writers = "LocalDBSvc::RunLocalTransaction",
         .open = "set txtProfileKey CheckAcct\nclick cmdGetProfile\nset txtProfileValue {v}\n",
         .control = "txtProfileValue",
         .save = "click cmdSetProfile\n",
         .outcome = "expect lblMessage \"已保存参数“Base/CheckAcct”\"\n",
         .confirmed = {stored},
         .shown = {stored},
         .refusal = std::string("expect lblMessage ") + kStale,
         .kept = "expect txtProfileValue {v}\n",
         // The screen is its own first form: the stored value read again in place of the one typed.
         .close = "click cmdGetProfile\n",
         .values = {"1", "2"},
         .readOnly = "click cmdSetProfile\nexpect contains lblMessage 数据库只能读、不能写\nexpect txtProfileValue "
                     "{v}\nclick cmdGetProfile\n"});
}

// What the windows remember for the next time, the tools screen's numbers
// and settings, and the user dictionary, each proved by tests of its own.
void addRememberedAndTools(Catalogue& c) {
    // Shared by the report filter and the tools setting, the two entries here whose writer is
    // UserProfile::save.
    const std::string profileCompared =
        "the values as the profile loaded them: only those changed since are written, so that another's change of "
        "another value stands; a value both change is the later one's (a user's own choice)";
    // An entry with `provedBy` carries no script, no looks and no refusal: saveWindowOf gives no
    // window for it, and the page names these tests where it would otherwise name the walk. The
    // same holds for the entries that follow in this function and the next.
    c.entries.push_back({.key = "report filter values",
                         .run = "rpt10801",
                         .action = "a report's filter: 确定 (cmdFilterOK) remembers the values for the next time",
                         .tables = "t_HostUserProfile (the login's profile QelRetailRpt, the filter's section)",
                         .compared = profileCompared,
                         .told = "not told: the filter is taken all the same, its values not remembered (a "
                                 "convenience)",
                         .journal = "",
                         .writers = "UserProfile::save",
                         .provedBy = "FilterControl.LooksUpAcceptsAndRemembersTheFilter, "
                                     "UserProfile.ASaveWritesOnlyTheValuesChangedSinceItsLoad"});
    // Covers two runs although `run` can name just one; the other, 20100109, stands in the action.
    // The commas inside the brackets split the table text as well, into pieces that begin with
    // `every` and `as`, which are no table names and so add nothing to the references.
    c.entries.push_back(
        {.key = "bill run choices",
         .run = "20080202",
         .action = "POS 销售生成销售单 and 礼品兑换生成其他出库单 (20100109): the department, customer and sale type "
                   "remembered as the window closes, in one write",
         .tables = "ICClassUserProfile (user 0, every user's, as the runs give them)",
         .compared = "nothing: the choices the window showed last stand for every user",
         .told = "not told: the run's own outcome was told; a choice not remembered is chosen again the next time",
         .journal = "",
         .writers = "SaveUserProfiles",
         .provedBy = "SaleBillForm.ChecksTheChoicesListsTheShortageAndWritesTheBills, "
                     "SaleBillForm.ATypedCustomerIsTheBillsCustomerAndANameOfNoneIsRefused"});
    // Writes a file and not a table: the text begins with `the`, no column rule matches it, and
    // the page says none for the references. The empty `writers` becomes a dash. As acctctl has a
    // window, the page puts this entry under that window's caption, although the walk does not
    // play it.
    c.entries.push_back({.key = "user dictionary",
                         .run = "acctctl",
                         .action = "保存词条 (cmdSetDictEntry) and 删除词条 (cmdRemoveDictEntry)",
                         .tables = "the user's dictionary file (its entry typed)",
                         .compared = "the file as it is, read again under its lock: only the entry typed changes, "
                                     "so that another's entries stand; an entry both change is the later one's",
                         .told = "under the boxes, by what the dictionary holds after the change (没有保存, 没有删除)",
                         .journal = "",
                         .writers = "",
                         .provedBy = "UserDictionary.TwoProcessesChangingDifferentKeysLoseNeither, "
                                     "AccountControlInTheHost.ADictionaryEntryThatCouldNotBeWrittenIsNotToldAsSaved"});
    // No window in the catalogue has the run `tools`, so the page names the place as `run tools`.
    // Two clerks are kept apart by the numbering itself, which takes the number in a write of its
    // own, and not by comparing something read before.
    c.entries.push_back({.key = "tools numbers",
                         .run = "tools",
                         .action = "内码 (cmdTableNo) and 单据号 (cmdBillNo)",
                         .tables = "ICMaxNum, t_BillNoRule (the next number)",
                         .compared = "nothing was read: the next number is taken inside the numbering procedure's own "
                                     "write, so that no two clerks get the same",
                         .told = "under the boxes: (无) for a number not taken",
                         .journal = "",
                         .writers = "",
                         .provedBy = "J8FunsDatabase.BillAndTableNumbersAreDistinctAcrossProcesses"});
    c.entries.push_back({.key = "tools setting",
                         .run = "tools",
                         .action = "写设置 (cmdSettingWrite)",
                         .tables = "t_HostUserProfile (the login's profile ZarFunction.IniFile)",
                         .compared = profileCompared,
                         .told = "under the boxes: 设置没有保存",
                         .journal = "",
                         .writers = "UserProfile::save",
                         .provedBy = "ToolsInTheHost.SettingsSurviveARestartAndItemsCopyUnderTheProgressWindow, "
                                     "UserProfile.ASaveWritesOnlyTheValuesChangedSinceItsLoad"});
}

// The saves of a run over many records, of the program's commands and of
// members no window reaches: each proved by tests of its own, which play
// two runs at once and a failure in the middle.
void addRunsAndCommands(Catalogue& c) {
    // Each bill is a write of its own, so a refusal concerns one bill and the bills made before it
    // stay. That is why `told` has to keep two kinds of cause apart: those of one bill, after
    // which the run goes on, and those that every later bill would meet, which end it.
    c.entries.push_back(
        {.key = "20080202 run",
         .run = "20080202",
         .action = "POS 销售生成销售单: 生成 (cmdRun)",
         .tables = "ICStockBill, ICStockBillEntry, ICSale, ICSaleEntry, T_Pos_Build_Bill, t_HostLog",
         .compared = "each bill's tickets are still unconverted, checked inside the bill's write: tickets another run "
                     "converted meanwhile refuse that bill alone; the customer is still one, checked again once the "
                     "run is confirmed",
         .told = "a bill refused or failed is told with its cause and the run goes on, but for a cause every later "
                 "bill would meet (a full disk, a shop another process holds, a salesman, department, customer or "
                 "biller chosen for the run deleted or disabled meanwhile), which stops it with one message saying "
                 "how many bills were made before it; at the end, or at a stop between two bills, how many bills "
                 "were made",
         .journal = "t_HostLog",
         .writers = "SaleBillWriter::write, SaleBillWriter::writeTogether",
         .provedBy = "SaleRun.ABillWhoseTicketsAnotherRunConvertedMeanwhileIsRefused, "
                     "SaleRunStop.AShopAnotherProcessHoldsStopsTheRunAtTheFirstBillWithOneMessage, "
                     "InterruptedWork.CtrlCInAPosBillRunEndsItBetweenTwoWholeBillsAndSaysHowManyWereMade, "
                     "SaleBillForm.ACustomerGoneWhileTheRunIsConfirmedMakesNoBill, "
                     "SaleBillForm.ASalesmanOrDepartmentGoneWhileTheRunIsConfirmedStopsItWithOneMessage"});
    // Follows the sales run, with redemptions in the place of tickets. The column in brackets
    // after T_Pos_VipGiftList is a remark for the reader; the lookup of the references takes the
    // first word of the piece and is not affected by it.
    c.entries.push_back(
        {.key = "20100109 run",
         .run = "20100109",
         .action = "礼品兑换生成其他出库单: 生成 (cmdRun)",
         .tables = "ICStockBill, ICStockBillEntry, T_Pos_VipGiftList (FFlag), t_HostLog",
         .compared =
             "each bill's redemptions are still unissued, checked inside the bill's write "
             "(单据中的礼品兑换记录已生成过出库单，本单不再生成); the customer is still one, checked again once "
             "the run is confirmed",
         .told = "a bill refused or failed is told with its cause, but for a cause every later bill would meet (a "
                 "full disk, a shop another process holds, a department or customer chosen for the run deleted or "
                 "disabled meanwhile), which stops the run with one message saying how many bills were made before "
                 "it; at the end, or at a stop between two bills, how many bills were made",
         .journal = "t_HostLog",
         .writers = "OtherOutBillWriter::write",
         .provedBy = "GiftBillForm.RedemptionsByDayBecomeOneBillPerDayAndAreIssuedOnce, "
                     "GiftBillForm.AShopAnotherProcessHoldsStopsTheRunAtTheFirstBillWithOneMessage, "
                     "BillExchangeInTheHost.TheGiftRunIssuesTheDemosRedemptionsOnce, "
                     "SaleBillForm.ACustomerGoneWhileTheRunIsConfirmedMakesNoBill, "
                     "GiftBillForm.ADepartmentGoneWhileTheRunIsConfirmedStopsItWithOneMessage"});
    // The accepted rows share one write, in contrast to the bill runs above, so a failure leaves
    // none of them saved. Since nothing is compared, two imports of the same item and unit end
    // with the prices of the later one.
    c.entries.push_back(
        {.key = "20080210 import",
         .run = "20080210",
         .action = "商品条码价格导入导出: 导入 (cmdOK)",
         .tables = "t_ItemPrice",
         .compared = "nothing was read: each accepted row replaces only its own item and unit's prices, so that "
                     "importing the corrected sheet again is harmless; the accepted rows are saved in one write",
         .told = "how many rows were imported and how many were not, the rejected rows handed over with their "
                 "reasons; a failed write is told by its cause and saves no row",
         .journal = "",
         .writers = "ItemPriceWorkTable::setAll",
         .provedBy = "ItemPriceWindow.TheGoodRowsAreImportedAndTheBadOnesHandedOverWithTheirReasons, "
                     "ItemPriceSaving.TheEndOfTheFileDecidesWhetherTheRowsBeforeItAreSaved, "
                     "ItemPriceSaving.AnItemRemovedAfterTheCatalogueWasReadIsRefusedAtTheWrite"});
    // ICHookRelations and t_CheckLockTable each begin a piece of the table text and can be matched
    // with column rules; what follows the word `and` is there for the reader.
    c.entries.push_back(
        {.key = "hook",
         .run = "hook",
         .action = "钩稽 and 反钩稽 (the hooking screen)",
         .tables = "ICHookRelations, t_CheckLockTable and the invoices' and bills' hook amounts (ICStockBill)",
         .compared = "what is still open to hook (or still hooked in the group), checked inside the write: a "
                     "second clerk's hook of the same entries is refused",
         .told = "a message with the cause; nothing of the group is written",
         .journal = "",
         .writers = "HookBillSaveData::writing",
         .provedBy = "HookConcurrency.ProcessesHookAndUnhookTheSameEntries, HookBill.RefusedOrFailedHooksLeaveNothing, "
                     "UnHookBill.FailuresLeaveTheGroupAsItWas"});
    // Shares its run with the parameter entry and the user dictionary; `key` tells the three
    // apart.
    c.entries.push_back(
        {.key = "acctctl",
         .run = "acctctl",
         .action = "帐套管理: a company or an account set added, changed or removed; the catalogue brought to its "
                   "version",
         .tables = "the account-set catalogue: t_ad_xwaccount_gl, t_ad_Company, t_ad_SystemProfile",
         .compared = "the company's password, and the account set not in use by a running login, inside the write",
         .told = "a message with the cause; the error log keeps the detail",
         .journal = "",
         .writers = "LocalDBSvc::RunLocalTransaction, LocalDBSvc::UpgradeDB",
         .provedBy = "AccountControlInTheHost.TheScreenAddsACompanyAndListsItsAccountSetsOnlyForItsPassword, "
                     "Catalogue.AnAccountSetIsInUseWhileALoginOfARunningProcessNamesIt"});
    // `run` begins with `sync`, which the page takes for a command of retail-host, so the place is
    // given as a command line and not as a window's run. One entry stands for several ways in: the
    // command, the start, and a card save at a branch sharing cards. Its prose runs over many
    // literals that are joined without line ends, which a table row needs.
    c.entries.push_back(
        {.key = "sync",
         .run = "sync",
         .action = "retail-host sync and the start, and every card save at a branch sharing cards",
         .tables = "head office's cards and their operation ids, and the branches it knows (T_Pos_BranchLink); the "
                   "branch's copies of the cards, whole, the card types and cards it lacked, the operations head "
                   "office holds for the branch's installations that the branch lacks, the branch's journal rows of "
                   "a change sent that head office put on another card (owed in T_Pos_HeadOfficeFollow until "
                   "they follow), those that landed on a card out of use (T_Pos_OutOfUseLanding), the fields of a "
                   "member's data head office kept over the branch's change (T_Pos_MemberDataConflict), the "
                   "branch's own data under a number head office holds otherwise (T_Pos_VipRecordAside, "
                   "T_Pos_OwnCard), the installation's key, where its alignment of every card got to in head office's "
                   "record of changed cards (VIP CardChangesRead), and where its take-in of the cards it lacked got to "
                   "(VIP CardsTakenInRead), and when each last compared every card (VIP CardChangesReadWhole, "
                   "CardsTakenInReadWhole); refused, the changes head office holds already "
                   "leave the queue",
         .compared = "each change is sent once, under its operation id, inside head office's write; a branch's copy "
                     "takes head office's card only where no change of its own waits and it is as it was read",
         .told = "how many changes went, how many head office held already and why the others wait (the "
                 "unreachable head office by its cause), how many journals still owe a follow; each card whose "
                 "data was set aside, each field of a member's data head office kept (both values), each change "
                 "kept waiting when head office refuses the installation",
         .journal = "",
         .writers = "HeadOfficeSender::send, HeadOfficeSender::leaveQueue, HeadOfficeAlignment::bringInLine, "
                    "HeadOfficeCopyIn::bringIn, HeadOfficeCopyIn::settle, HeadOfficeCopyIn::follow, "
                    "OperationId::onHeadOffice, takeInType, insertLacking, OutOfUseLandings::bringIn, "
                    "MemberDataConflicts::bringIn, BranchInstallation::key, BranchInstallation::confirm, "
                    "nameWhatWaits, CardChangeMark::keep",
         .provedBy = "HeadOfficeSendInTheHost.ATopUpLeftByAKilledBranchReachesHeadOfficeOnceWithSync, "
                     "HeadOfficeSendInTheHost.SyncSaysWhatWaitsAndAChangeHeadOfficeHoldsAlready, "
                     "HeadOfficeAlignment.EachBranchsCopyOfACardIsHeadOfficesAfterItsNextSaveAcrossAnOutage, "
                     "HeadOfficeAlignment.ANumberTheBranchHeldWithItsOwnDataIsSetAsideAndNamed, "
                     "HeadOfficeChangedCards.ASyncComparesOnlyTheCardsChangedAtHeadOfficeSinceTheLastOne, "
                     "HeadOfficeTakeInMark.ATakeInAsksOnlyForTheCardsHeadOfficeChangedSinceItsMark, "
                     "HeadOfficeQueue.AKeptTopUpOrAwardFollowsAChangedCardAndOneOnAVoidedCardIsNamed, "
                     "HeadOfficeQueue.AJournalRowThatCouldNotFollowHeadOfficeFollowsAtTheNextSend, "
                     "MemberCardsAtASharingBranch.AChangeKeptWhileHeadOfficeWasAwayReplacesOnlyWhatNobodyChangedSince, "
                     "MemberCardsAtASharingBranch.AChangeHeadOfficeRefusesWaitsNamed"});
    // Found by the same `sync` prefix, so the page shows the command together with its option. The
    // hand-over at the old place is described in this entry and has no row of its own.
    c.entries.push_back(
        {.key = "take-over",
         .run = "sync --take-over",
         .action = "retail-host sync --take-over, and --hand-over at the old place",
         .tables = "head office's T_Pos_BranchLink (the installation's key) and T_Pos_BranchTakeOver (the key "
                   "replaced, when, by whom); what the place kept waiting, sent as the branch's",
         .compared = "the installation head office held when the take-over read it, inside head office's write: "
                     "of two take-overs at once one stands; a hand-over only by an installation head office "
                     "recorded as taken over, each change once under its operation id",
         .told = "a line with the cause (the missing right by its rights object); each change handed over and "
                 "each operation copied in, named",
         .journal = "",
         .writers = "BranchInstallation::takeOver",
         .provedBy = "ServerShopInTheHost.ATakeOverNeedsAnAdministratorAndStrandsNoWaitingChangeOrJournalRow, "
                     "BranchInstallation.ATakeOverCopiesTheOldPlacesOperationsInAndOfTwoAtOnceOneStands"});
    // `run` is matched by its beginning here too, and the option stays visible on the page. The
    // arguments, the two cards, are given in the action.
    c.entries.push_back(
        {.key = "out-of-use move",
         .run = "out-of-use --move",
         .action = "retail-host out-of-use --move CARD --to CARD",
         .tables = "at head office (at a sharing branch) or the account set: both cards, their journals "
                   "(T_Pos_AddMoneyList, T_Pos_VipGiftList), T_Pos_VipOperation, t_Log and the landings moved "
                   "(T_Pos_OutOfUseLanding); the branch copies the operation in",
         .compared = "what landed on the card out of use and was not moved yet, both cards' status and balance, "
                     "inside the write, each card written under a guard on what was read",
         .told = "a line with the cause in the clerk's words first (a change of card that took the money names the "
                 "card it went to); nothing is moved; a move made names both cards' members",
         .journal = "T_Pos_AddMoneyList, T_Pos_VipGiftList, t_Log",
         .writers = "OutOfUseLandings::move",
         .provedBy = "OutOfUseCards.TheListShowsWhatStillStandsAtEveryBranchAndTheMoveTakesItToACardInUse, "
                     "OutOfUseCards.AMoveThatCannotBeMadeIsRefusedAndChangesNothing, "
                     "RetailHost.AnOutOfUseMoveSaysItsCauseFirstAndNamesBothMembers"});
    c.entries.push_back({.key = "password",
                         .run = "password",
                         .action = "retail-host password USER",
                         .tables = "t_User (FPasswordHash, FPasswordSalt)",
                         .compared = "nothing was read: the password is typed twice and set on the one user's row",
                         .told = "a line with the cause; the old password stands",
                         .journal = "",
                         .writers = "",
                         .provedBy = "RetailHost.TheDemoUserGivesTheAdministratorAPassword"});
    c.entries.push_back({.key = "init",
                         .run = "init",
                         .action = "retail-host init DIR",
                         .tables = "a new shop: its account set and settings",
                         .compared = "nothing was read: a folder that is not empty is refused before anything is made",
                         .told = "a line with the cause; nothing is left half made",
                         .journal = "",
                         .writers = "",
                         .provedBy = "RetailHost.InitChecksEverythingBeforeMakingAnything, "
                                     "InterruptedWork.ANewShopsFilesAreTheirUsersAlone"});
    // kUnreached marks a save that no window reaches. The page then says `no window`, and the
    // write still gets its row with the tests that prove it. The two entries that follow are of
    // the same kind.
    c.entries.push_back({.key = "item rights",
                         .run = kUnreached,
                         .action = "BaseDataMaintain.SaveItemRight (called by no window of this program)",
                         .tables = "the item rights of one user",
                         .compared = "nothing: a grant replaces the user's rights on the items as a whole",
                         .told = "the caller's error",
                         .journal = "",
                         .writers = "BaseDataMaintain::saveItemRight",
                         .provedBy = "DataRights.AFailedGrantLeavesTheRightsAsTheyWere"});
    c.entries.push_back({.key = "terminal unregister",
                         .run = kUnreached,
                         .action = "BaseDataMaintain.SetRegStatus (called by no window of this program)",
                         .tables = "T_Pos_RegPos",
                         .compared = "that the terminal is still there, inside the write",
                         .told = "the caller's error (所要反注册的记录不存在，可能已经被删除！)",
                         .journal = "",
                         .writers = "BaseDataMaintain::setRegStatus",
                         .provedBy = "BaseDataWrites.ATerminalIsUnregisteredAndTheWritesUseTheTypesOwnTable"});
    c.entries.push_back({.key = "older card model",
                         .run = kUnreached,
                         .action = "MCMaintain.MakeCard of the older card model (called by no window)",
                         .tables = "t_LS_MemberCard",
                         .compared = "nothing was read: the number must still be free, checked inside the write",
                         .told = "the caller's error",
                         .journal = "",
                         .writers = "MCMaintain::makeCard",
                         .provedBy = "OlderCardModelRights.RefusedRightsWriteNothing"});
}

// Puts the catalogue together in the order the page shows it. The order of the windows matters
// little, since they are found by `run`, but a window and its entries have to agree in that text
// exactly, or the entry is left without a window.
Catalogue build() {
    Catalogue c;
    // 91 and 92 are the keys of the rows, 0991 and 0992 their codes, so `record` and `recordCode`
    // name the same counter. The tenant is taken from a lookup by the answer 1. The reference
    // takes away all suppliers with Fsaleway D at once, so the one chosen goes with them if it is
    // such a supplier, whichever row it was.
    addStandardList(c, {.run = "base 621",
                        .caption = "柜台",
                        .list = "frmCounter",
                        .edit = "frmCounterEdit",
                        .table = "T_Pos_Counter",
                        .prepare = "insert into T_Pos_Counter (FItemID, FNumber, FName, FDeleted, FArea, FStation, "
                                   "FNote, FSupID) values (91, '0991', '鞋帽专柜', '0', 20, '二楼', '', 0), "
                                   "(92, '0992', '箱包专柜', '0', 20, '二楼', '', 0)",
                        .fields = "set txtID 0998\nset txtName {v}\nclick itSup button\nanswer 1\n",
                        .record = "91",
                        .deleted = "92",
                        .values = {"甲柜", "乙柜"},
                        .codeField = "FNumber",
                        .nameField = "FName",
                        .newCode = "0998",
                        .recordCode = "0991",
                        .deletedCode = "0992",
                        .newReferences = goneRecords("承租人", "t_Supplier", "Fsaleway = 'D'")});
    // FSaleId serves as key and code here, so `record` and `recordCode` are equal. Three rows are
    // prepared because the window changes one, deletes one and disables one, and each entry needs
    // a row the others leave alone.
    addStandardList(c, {.run = "base 622",
                        .caption = "营业员",
                        .list = "frmShopEmployeer",
                        .edit = "frmShopEmployeerEdit",
                        .table = "T_Pos_ShopMan",
                        .prepare = "insert into T_Pos_ShopMan (FSaleId, FSaleName, Status, Memo) values "
                                   "('0991', '王五', '0', ''), ('0992', '赵六', '0', ''), ('0993', '钱七', '0', '')",
                        .fields = "set txtID 0998\nset txtName {v}\n",
                        .record = "0991",
                        .deleted = "0992",
                        .disabled = "0993",
                        .values = {"甲营业员", "乙营业员"},
                        .codeField = "FSaleId",
                        .nameField = "FSaleName",
                        .statusField = "Status",
                        .newCode = "0998",
                        .recordCode = "0991",
                        .deletedCode = "0992",
                        .disabledCode = "0993"});
    // T_Pos_PaymentType also holds the payment ways of 20080209. The rows prepared here have
    // FPayFlag 1 and those there 0, and the codes, IN here and PW there, keep the two sets from
    // colliding.
    addStandardList(c, {.run = "base 625",
                        .caption = "前台非交易收入",
                        .list = "frmNonExchInCome",
                        .edit = "frmNonExchInComeEdit",
                        .table = "T_Pos_PaymentType",
                        .prepare = "insert into T_Pos_PaymentType (FPayWay, FPayFlag, FPayName, Rate, FDefaultAmt, "
                                   "FCurrencyID, Is_Usesr, FIncomAcctID, FCostAcctID, FPayMemo) values "
                                   "('IN1', '1', '场地收入', 1, 0, 1, '0', 4, 0, ''), "
                                   "('IN2', '1', '赔偿收入', 1, 0, 1, '0', 4, 0, '')",
                        .fields = "set txtID IN9\nset txtName {v}\n",
                        .record = "IN1",
                        .deleted = "IN2",
                        .values = {"甲收入", "乙收入"},
                        .taken = "当前非交易收入编码已经存在!",
                        .codeField = "FPayWay",
                        .nameField = "FPayName",
                        .newCode = "IN9",
                        .recordCode = "IN1",
                        .deletedCode = "IN2"});
    // An account is looked up with F7 and taken by the answer 1. The reference removes all
    // accounts with FDetail 1, so the one chosen is among them if it is such an account. The codes
    // have three digits in this window, 091 for the key 91.
    addStandardList(c, {.run = "base 626",
                        .caption = "专柜费用",
                        .list = "frmShoppeFee",
                        .edit = "frmShoppeFeeEdit",
                        .table = "T_Pos_CounterFeeInfo",
                        .prepare = "insert into T_Pos_CounterFeeInfo (FItemID, FNumber, FName, FDefaultAmt, "
                                   "FCurrencyID, FIncomAcctID, FCostAcctID, FNote) values "
                                   "(91, '091', '广告费', 100, 1, 4, 5, ''), (92, '092', '保洁费', 50, 1, 4, 5, '')",
                        .fields = "set txtID 098\nset txtName {v}\nfocus txtIItem\nkey {F7}\nanswer 1\n",
                        .record = "91",
                        .deleted = "92",
                        .values = {"甲费用", "乙费用"},
                        .taken = "当前专柜费用代码已经存在!",
                        .codeField = "FNumber",
                        .nameField = "FName",
                        .newCode = "098",
                        .recordCode = "091",
                        .deletedCode = "092",
                        .newReferences = goneRecords("会计科目", "t_Account", "FDetail = 1")});
    // Works by a toolbar, so each command is `click tblItem` followed by a button's key. The
    // grants differ in their first character, 0 for 0991 and 1 for the other two, so the look at
    // chkItem(0) can tell whether the box follows the cashier saved or another row.
    addStandardList(c, {.run = "20080203",
                        .caption = "收银员",
                        .list = "frmCashier",
                        .edit = "frmCashierEdit",
                        .table = "T_Pos_cashier",
                        .prepare = "insert into T_Pos_cashier (FCashierNo, FCashierName, FCashierPw, FBranchID, "
                                   "FBranchNo, FDiscountRate, Status, FCashierGrant) values "
                                   "('0991', '王收银', '111111', 11, '01', 1, '0', '0111111111111111111111111111111'), "
                                   "('0992', '赵收银', '111111', 11, '01', 1, '0', '1111111111111111111111111111111'), "
                                   "('0993', '钱收银', '111111', 11, '01', 1, '0', '1111111111111111111111111111111')",
                        .fields = "set txtNumber 0998\nset txtName {v}\nset txtPassWord 135790\nclick chkItem(0)\n",
                        .record = "0991",
                        .deleted = "0992",
                        .disabled = "0993",
                        .values = {"甲收银", "乙收银"},
                        .taken = "数据重复，不允许保存！",
                        .add = "click tblItem iNew",
                        .modify = "click tblItem iEdit",
                        .remove = "click tblItem iDel",
                        .disable = "click tblItem iUForbid",
                        .leave = "click tblItem iExit",
                        .codeField = "FCashierNo",
                        .nameField = "FCashierName",
                        .statusField = "Status",
                        .codeColumn = 3,
                        .nameColumn = 4,
                        .newCode = "0998",
                        .recordCode = "0991",
                        .deletedCode = "0992",
                        .disabledCode = "0993",
                        // The rights below the list are the saved cashier's, 退货 not among them.
                        .alsoShown = {{"chkItem(0)",
                                       "select substr(FCashierGrant, 1, 1) from T_Pos_cashier where "
                                       "FCashierNo = '0991'"}}});
    // Changes existing payment ways and neither adds nor deletes. What is typed is a settlement
    // chosen by name, so `box`, `edits`, `shownName` and `nameColumn` all point away from the
    // record's own name: for PW1 the query goes from FCostAcctID to the name in t_Settle. The
    // reference takes away 支票, the first of `values`, so that it is a settlement the script really
    // types.
    addStandardList(c, {.run = "20080209",
                        .caption = "前台付款方式",
                        .list = "frmPayMentType",
                        .edit = "frmPayMentTypeEdit",
                        .table = "T_Pos_PaymentType",
                        .prepare = "insert into T_Pos_PaymentType (FPayWay, FPayFlag, FPayName, Rate, FDefaultAmt, "
                                   "FCurrencyID, Is_Usesr, FIncomAcctID, FCostAcctID, FPayMemo) values "
                                   "('PW1', '0', '购物卡', 1, 0, 1, '0', 3, 1, ''), "
                                   "('PW2', '0', '代金券', 1, 0, 1, '0', 3, 1, '')",
                        .record = "PW1",
                        .values = {"支票", "刷卡"},
                        .adds = false,
                        .deletes = false,
                        .box = "xwSettle",
                        .edits = "set xwSettle {v}\nfocus btnOk\n",
                        .codeField = "FPayWay",
                        .nameField = "FPayName",
                        .nameColumn = 5,
                        .recordCode = "PW1",
                        .shownName = "select s.FName from T_Pos_PaymentType p join t_Settle s on s.FItemID = "
                                     "p.FCostAcctID where p.FPayWay = '{c}'",
                        .editReferences = goneRecords("结算方式", "t_Settle", "FName = '支票'")});
    // A new group gets a branch through cmdAdd and the answer 2. The reference takes away all rows
    // of t_Stock whose FNumber has two characters, so it need not know which of them the answer
    // stood for. As with the counters, the keys 91 to 93 are not the codes, which are 091 to 093.
    addStandardList(c, {.run = "base 623",
                        .caption = "店组",
                        .list = "frmShopCompose",
                        .edit = "frmShopComposeEdit",
                        .table = "T_Branch_Group_Info",
                        .prepare = "insert into T_Branch_Group_Info (FItemID, FGroupID, FBranchID, FBranchNo, "
                                   "FGroupName, FNote, FDeleted, FComFlag) values "
                                   "(91, '091', 11, '01', '江北片区', '', 0, '0'), "
                                   "(92, '092', 11, '01', '江南片区', '', 0, '0'), "
                                   "(93, '093', 11, '01', '城东片区', '', 0, '0')",
                        .fields = "set txtID 098\nset txtName {v}\nclick cmdAdd\nanswer 2\n",
                        .record = "91",
                        .deleted = "92",
                        .disabled = "93",
                        .values = {"甲片区", "乙片区"},
                        .taken = "店组号已经存在，不能重复添加！",
                        .codeField = "FGroupID",
                        .nameField = "FGroupName",
                        .statusField = "FDeleted",
                        .newCode = "098",
                        .recordCode = "091",
                        .deletedCode = "092",
                        .disabledCode = "093",
                        .newReferences = goneRecords("下辖分店", "t_Stock", "length(FNumber) = 2")});
    // Offers the delete alone, so one prepared row is enough and the members that serve the new
    // and the edit entry are left out.
    addStandardList(c, {.run = "20080201",
                        .caption = "POS机",
                        .list = "frmPos",
                        .edit = "frmPosEdit",
                        .table = "T_Pos_RegPos",
                        .prepare = "insert into T_Pos_RegPos (PosID, HostName, HostIP, POSDesc, Fbranchid, "
                                   "FRegeditFlag) values ('09', 'POS-09', '', '', 11, 0)",
                        .deleted = "09",
                        .leave = "click cmdOK",
                        .adds = false,
                        .modifies = false,
                        .codeField = "PosID",
                        .deletedCode = "09"});
    // Has no `prepare`: the entry works on the function keys the shop already has.
    c.windows.push_back({.run = "20080207",
                         .caption = "POS 功能键",
                         .home = "fpSpread",
                         .leave = "click cmdCancel\n",
                         .reopens = true});
    // The cell is clicked by one command and typed into by the next, so the value's box stands in
    // the line before `type`; typedBox has a case for this and gives `fpSpread 4 1`. The looks
    // read the stored key back and do not repeat the value typed.
    c.entries.push_back({.key = "20080207 save",
                         .run = "20080207",
                         .action = "保存 (cmdModify)",
                         .tables = "T_Pos_Function",
                         .compared = "each function key's row as the window read it, inside the write",
                         .told = "a message box with the cause; the grid keeps what was typed",
                         .journal = "",
                         .writers = "BaseDataMaintain::updatePOSFun",
                         .open = "click fpSpread 4 1\ntype {v}\n",
                         .control = "fpSpread",
                         .save = "click cmdModify\n",
                         .confirm = kSaidSaved,
                         .saved = "click cmdCancel\n",
                         .confirmed = {{"fpSpread 4 1", kFirstKey}},
                         .shown = {{"fpSpread 4 1", kFirstKey}},
                         .refusal = kStale,
                         .kept = "expect cell fpSpread 4 1 {v}\n",
                         .close = "click cmdCancel\nexpect dialog 当前数据已修改，是否保存？\nanswer No\n",
                         .values = {"n", "y"}});
    c.windows.push_back(
        {.run = "base 48", .caption = "班次", .home = "cmdCancel", .leave = "click cmdCancel\n", .reopens = true});
    // Two settings change in one save: the click turns chkManage(0) over, and the time is typed.
    // Both are looked at afterwards, so a save that wrote one and lost the other would be noticed.
    c.entries.push_back({.key = "base 48 save",
                         .run = "base 48",
                         .action = "确定 (cmdOK)",
                         .tables = "t_SystemProfile (category pos, the ten shift settings)",
                         .compared = "the ten settings as the window read them, inside the write",
                         .told = "a message box with the cause; the window keeps what was typed",
                         .journal = "",
                         .writers = "BaseDataMaintain::updateCompose",
                         .open = "click chkManage(0)\nset dtpTime(2) {v}\n",
                         .control = "dtpTime(2)",
                         .save = "click cmdOK\n",
                         .confirm = kSaidSaved,
                         .saved = "click cmdCancel\n",
                         .confirmed = {shiftStart, shiftsUsed},
                         .shown = {shiftStart, shiftsUsed},
                         .refusal = kStale,
                         .kept = "expect dtpTime(2) {v}\n",
                         .close = "click cmdCancel\nexpect dialog 数据已发生改变，是否保存？\nanswer No\n",
                         .values = {"21:00:00", "22:00:00"}});
    c.windows.push_back({.run = "20080110",
                         .caption = "零售参数设置",
                         .home = "grdConfig",
                         .leave = "click cmdCancel\n",
                         .reopens = true});
    // Two looks prove the row from both sides: the first finds the key by the value typed, the
    // second the value by the key. The value must therefore belong to no other setting of category
    // POS. `saved` is empty, so the script has nothing to answer or close after the save.
    c.entries.push_back({.key = "20080110 save",
                         .run = "20080110",
                         .action = "确定 (cmdOK)",
                         .tables = "t_SystemProfile (category POS, the values changed)",
                         .compared = "each changed value as the window read it, inside the write",
                         .told = "a message box with the cause; the grid keeps what was typed",
                         .journal = "",
                         .writers = "RetailConfigMaintain::saveConfigInfo",
                         .open = "edit grdConfig 2 1 {v}\n",
                         .control = "grdConfig",
                         .save = "click cmdOK\n",
                         .saved = "",
                         .confirmed = {{"grdConfig 1 1",
                                        "select FKey from t_SystemProfile where FCategory = 'POS' "
                                        "and FValue = '{v}'"},
                                       {"grdConfig 2 1",
                                        "select FValue from t_SystemProfile where FCategory = 'POS' "
                                        "and FKey = 'pos_a_endtime'"}},
                         .refusal = kStale,
                         .kept = "expect cell grdConfig 2 1 {v}\n",
                         .close = "click cmdCancel\nexpect dialog 数据已经修改，是否保存？\nanswer No\n",
                         .values = {"21:00:001", "22:00:001"}});
    c.windows.push_back({.run = "item 02.00007",
                         .caption = "物料的零售资料",
                         .home = "Spread",
                         .leave = "click cmdCancel\n",
                         .reopens = true});
    // The item's number stands in the window's `run` and again in the query, and the two have to
    // agree. The query filters by the bar code typed, so a code that was not stored, or was stored
    // for another item, gives no row.
    c.entries.push_back({.key = "item save",
                         .run = "item 02.00007",
                         .action = "确定 (cmdOK)",
                         .tables = "t_ItemPrice",
                         .compared = "the item's price rows as the window read them, inside the write",
                         .told = "a message box with the cause; the window comes back with what was typed",
                         .journal = "",
                         .writers = "ItemPrices::save",
                         .open = "edit Spread 3 1 {v}\n",
                         .control = "Spread",
                         .save = "click cmdOK\n",
                         .saved = "",
                         .confirmed = {{"Spread 3 1",
                                        "select FBarCode from t_ItemPrice where FBarCode = '{v}' and "
                                        "FItemID = (select FItemID from t_ICItem where FNumber = "
                                        "'02.00007')"}},
                         .refusal = kStale,
                         .kept = "expect cell Spread 3 1 {v}\n",
                         .close = "click cmdCancel\nexpect dialog 数据已经修改，是否保存？\nanswer No\n",
                         .values = {"6911111111111", "6922222222222"}});
    addMemberCards(c);
    addCardTypes(c);
    addCardDesk(c);
    addPoints(c);
    addStoredValue(c);
    {
        // The order counts: the type is copied first, then the cards, which arrive with the type
        // of their source, and after that the two cards are moved to type 09. The entry below
        // relies on these two being all that the search for type 09 finds.
        auto prepare = copiedCardType("02", "09", "走查升级卡");
        for (auto& sql : copiedCards("8800000004", {{"UP0001", "0"}, {"UP0002", "0"}})) prepare.push_back(sql);
        prepare.push_back("update T_Pos_VipRecord set FCardType = '09' where FCardId in ('UP0001', 'UP0002')");
        // The upgrade lists cards by what they spent.
        prepare.push_back(
            "insert into T_Pos_CardPaylist (FFlowNo, FCardId, fcardtype, AMOUNT, vip_acc) values "
            "('UP1', 'UP0001', '1', 10, 1), ('UP2', 'UP0002', '1', 10, 1)");
        c.windows.push_back({.run = "20110726",
                             .caption = "会员卡升级",
                             .home = "fpCard",
                             .leave = "click tblViewItem iExit\n",
                             .prepare = prepare});
    }
    // The value is picked inside `save`, because the form for the new type opens after 升级. The
    // reference therefore splits the script in its own way: the type is picked, then taken away,
    // then cmdOK is clicked. It takes away 银卡, the first of `values`. Both cards leave type 09 on
    // a save, so the list then has 0 rows, while after a refusal it still has 2.
    c.entries.push_back({.key = "20110726 upgrade",
                         .run = "20110726",
                         .action = "升级 (iUpGrade), 确定 (cmdOK)",
                         .tables = "T_Pos_VipRecord, T_Pos_HeadOfficeQueue, t_HostLog",
                         .compared = "each ticked card's type as the list showed it, inside the write",
                         .told = "a message box with the cause; the list keeps the cards ticked",
                         .journal = "t_HostLog",
                         .writers = "frmCardTypeUp::upgradeSelectedCards",
                         .open = "set itCardType 09\nfocus itAmount\nclick cmdSearch\n",
                         .control = "fpCard",
                         .save = "click tblViewItem iUpGrade\nexpect form frmCardUpType\npick cmbCardType {v}\n"
                                 "click cmdOK\n",
                         .confirm = kSaidSaved,
                         .confirmed = {{"cmbCardType",
                                        "select type_name from T_Pos_VipType t join T_Pos_VipRecord r "
                                        "on r.FCardType = t.FTypeId where r.FCardId = 'UP0001'"}},
                         .shown = {{"fpCard.MaxRows", "select '0'"}},
                         .refusal = kStale,
                         .kept = "expect fpCard.MaxRows 2\n",
                         .values = {"银卡", "金卡"},
                         .readOnly = "click tblViewItem iUpGrade\nexpect form frmCardUpType\npick cmbCardType {v}\n"
                                     "click cmdOK\n" +
                                     std::string(kReadOnlyTold) + "expect fpCard.MaxRows 2\n",
                         .references = goneCardType("type_name = '银卡'",
                                                    "click tblViewItem iUpGrade\nexpect form frmCardUpType\n"
                                                    "pick cmbCardType {v}\n",
                                                    "click cmdOK\n", "cmbCardType")});
    c.windows.push_back(
        {.run = "approval", .caption = "会员档案审核", .home = "fpCardList", .leave = "click cmdCancel\n"});
    // Works on the pending edits of the demo data, four of them, and marks the one in row 3.
    // group_concat over the approved edits, number 5 left out, then gives a single id, which is
    // compared with column 16 of that row; had a second edit been approved too, the text would be
    // a list and would not match. After a refusal the list still has its four rows.
    c.entries.push_back(
        {.key = "approval approve",
         .run = "approval",
         .action = "审核 (cmdCheck)",
         .tables = "T_Pos_VipRecordEdit, t_HostLog",
         .compared = "each edit marked is still pending, as the list showed it, inside the write",
         .told = "a message box with the cause; the marked rows stay",
         .journal = "t_HostLog",
         .writers = "CheckMaintain::updateMCApproveInfo",
         .open = "click cmdQuery\nclick fpCardList 1 3\n",
         .control = "fpCardList",
         .save = "click cmdCheck\n",
         // The demo's fifth edit was approved before.
         .confirm = kSaidSaved,
         .confirmed = {{"fpCardList 16 3",
                        "select group_concat(FEditID) from T_Pos_VipRecordEdit "
                        "where FApproveFlag <> '0' and FEditID <> 5"}},
         .shown = {{"fpCardList.MaxRows", "select count(*) from T_Pos_VipRecordEdit where FApproveFlag = '0'"}},
         .refusal = kStale,
         .kept = "expect fpCardList.MaxRows 4\n"});
    c.windows.push_back({.run = "20100105",
                         .caption = "批量制卡",
                         .home = "IntCardCount",
                         .leave = "click cmdCancel\n",
                         .reopens = true});
    // Makes W00001 and W00002 from a letter, a start number and a count of 2. The looks take the
    // lower number apart again: its first character is W and the rest 00001. The refusal reads as
    // a short exchange: the question, `=> No` for the answer, and on the next line the closing
    // message with 0 cards made. A number already taken is thus a question to the clerk and not an
    // error.
    c.entries.push_back({.key = "20100105 make",
                         .run = "20100105",
                         .action = "确定 (cmdOK)",
                         .tables = "T_Pos_VipRecord, t_HostLog",
                         .compared = "nothing was read: each card number must still be free, checked inside the card's "
                                     "own write; a number taken is asked about and skipped",
                         .told = "a message box with the cause and how many cards were made",
                         .journal = "t_HostLog",
                         .writers = "frmBatchMakeCard::makeCard",
                         .open = "click iptCard(1) button\nexpect form frmMCType\ndblclick Ldg 2\nexpect form "
                                 "frmBatchMakeCard\nset iptCard(5) W\nset iptCard(6) 00001\nset IntCardCount 2\n",
                         .control = "IntCardCount",
                         .save = "click cmdOK\n",
                         .outcome = "expect dialog 制卡成功,共生成了2张会员卡\nanswer OK\n",
                         .saved = "click cmdCancel\n",
                         .confirmed = {{"iptCard(5)",
                                        "select substr(min(FCardId), 1, 1) from T_Pos_VipRecord where "
                                        "FCardId in ('W00001', 'W00002')"},
                                       {"iptCard(6)",
                                        "select substr(min(FCardId), 2) from T_Pos_VipRecord where "
                                        "FCardId in ('W00001', 'W00002')"},
                                       {"IntCardCount",
                                        "select count(*) from T_Pos_VipRecord where FCardId in "
                                        "('W00001', 'W00002')"}},
                         .refusal = "会员卡号W00001已存在，是否继续! => No\n制卡中止,共生成了0张会员卡",
                         .close = "click cmdCancel\nexpect dialog 数据已经修改，是否保存？\nanswer No\n",
                         .references = goneCardType("type_name = '金卡'", "set iptCard(1) 金卡\nfocus iptCard(5)\n")});
    c.windows.push_back({.run = "20100104",
                         .caption = "会员参数设置",
                         .home = "txtCardNumProfix",
                         .leave = "click cmdExit\n",
                         .reopens = true});
    // One setting stands for the whole window: the save writes the settings that were changed, so
    // the entry changes the prefix alone and reads the same key back.
    c.entries.push_back({.key = "20100104 save",
                         .run = "20100104",
                         .action = "保存 (cmdSave)",
                         .tables = "t_SystemProfile (category VIP, the settings changed), t_HostLog",
                         .compared = "each changed setting as the window read it, inside the write",
                         .told = "a message box with the cause; the window keeps what was typed",
                         .journal = "t_HostLog",
                         .writers = "ConfigMaintain::saveConfigInfo",
                         .open = "set txtCardNumProfix {v}\n",
                         .control = "txtCardNumProfix",
                         .save = "click cmdSave\n",
                         .confirm = kSaidSaved,
                         .saved = "click cmdExit\n",
                         .confirmed = {{"txtCardNumProfix", kCardPrefix}},
                         .shown = {{"txtCardNumProfix", kCardPrefix}},
                         .refusal = kStale,
                         .kept = "expect txtCardNumProfix {v}\n",
                         .close = "click cmdExit\nexpect dialog 数据已经修改，是否保存？\nanswer No\n",
                         .values = {"JA", "YI"}});
    addAccountControl(c);
    addRememberedAndTools(c);
    addRunsAndCommands(c);
    return c;
}

// Built on the first call and then kept, with the language guaranteeing a single construction even
// if threads call it at once. build() uses shiftStart and shiftsUsed, which are set up when this
// file's statics are initialised, so a static initialiser of another file must not call in here.
const Catalogue& catalogue() {
    static const Catalogue c = build();
    return c;
}

}  // namespace

// This span and the next stay valid until the process ends, because the vectors behind them belong
// to the static catalogue and are not changed once built.
std::span<const SaveWindow> saveWindows() { return catalogue().windows; }
std::span<const SaveEntry> saveEntries() { return catalogue().entries; }

// Compares the whole text and gives null for a run without a window, such as `tools` or `sync`.
// The pointer leads into the catalogue, so the caller does not own it.
const SaveWindow* windowRun(const std::string& run) {
    for (const SaveWindow& w : catalogue().windows)
        if (w.run == run) return &w;
    return nullptr;
}

// Null can mean two things: the entry is proved by tests of its own, even where its run has a
// window, as with the user dictionary under acctctl, or no window has its run. A caller that needs
// the window's name in the first case has to ask windowRun, as renderSaveTable does.
const SaveWindow* saveWindowOf(const SaveEntry& entry) {
    return entry.provedBy.empty() ? windowRun(entry.run) : nullptr;
}

std::span<const JournalColumn> journalColumns() {
    // The array is static, so the span returned outlives the call. The two log tables name a
    // second column, FFunctionID; the others leave that member at its default, and a reader has to
    // allow for it.
    static constexpr JournalColumn columns[] = {
        {"t_HostLog", "FUserID", "FFunctionID"}, {"t_Log", "FUserID", "FFunctionID"},
        {"T_Pos_AddMoneyList", "fuserid"},       {"T_Pos_VipGiftList", "fuserid"},
        {"T_Pos_VipPointClear", "fuserid"},      {"T_Pos_VipRecordEdit", "fuserid"},
        {"t_LS_ChangePoint", "FOperater"},       {"t_LS_CardConsume", "FOperater"},
        {"t_SaleCreditAdjust", "FUserID"},
    };
    return columns;
}

// Looks at the beginning of the id alone, since rfind from position 0 can match nowhere else. RPT
// therefore covers a whole family, such as RPT10801, while an id with RPT further in does not
// count. An empty id gives false.
bool isOpeningLog(const std::string& functionId) {
    for (const char* id : {"SYS006", "SYS007", "SYS009", "LS0001", "RPT"})
        if (functionId.rfind(id, 0) == 0) return true;
    return false;
}

// Reads the control that receives the typed value out of the entry's own script, by the first line
// that holds {v} and has a verb known here. `save` is searched after `open` because the upgrade
// picks its value there. The result is empty if nothing is typed, as for a delete.
std::string typedBox(const SaveEntry& entry) {
    // The two texts are joined without a separator, so `open` has to finish with a line end;
    // otherwise its last line and the first line of `save` would be read as one.
    std::istringstream lines(entry.open + entry.save);
    std::string before;
    // `before` is set in the loop's step, which runs after `continue` as well, so it is the line
    // directly before the current one whether or not that line held {v}.
    for (std::string line; std::getline(lines, line); before = line) {
        if (line.find("{v}") == std::string::npos) continue;
        std::istringstream words(line);
        std::string verb, box, col, row;
        words >> verb >> box;
        // The name of a box is one word: `set InputTool(3) {v}` gives InputTool(3), and `pick
        // cmbCardType {v}` gives cmbCardType.
        if (verb == "set" || verb == "pick") return box;
        // A cell needs its column and row too: `edit vsDetail(0) 3 1 {v}` gives `vsDetail(0) 3 1`,
        // the form in which the looks name a cell.
        if (verb == "edit" && words >> col >> row) return box + " " + col + " " + row;
        // "type" types into the cell the line before clicked.
        if (verb == "type" && before.rfind("click ", 0) == 0) return before.substr(6);
    }
    return {};
}

// Gives the ways in which a record the clerk chose can go while the save is still unconfirmed:
// disabled, where the table has a flag for it, and deleted. Each case holds the other clerk's
// change in `gone` and its undoing in `back`. The condition may cover several rows, which then go
// and return together; `choose`, `save` and `control` are passed on as given.
std::vector<GoneReference> goneRecords(const std::string& what, const std::string& table, const std::string& condition,
                                       const std::string& flag, const std::string& choose, const std::string& save,
                                       const std::string& control) {
    std::vector<GoneReference> gone;
    // An empty `flag` leaves out the case of a disabled record. `back` sets the flag to 0 on all
    // rows of the condition, so the condition must not cover rows that were disabled before. It
    // must not test the flag itself either, or `back` would no longer find the rows.
    if (!flag.empty())
        gone.push_back({.what = what,
                        .how = "disabled",
                        .gone = {"update " + table + " set " + flag + " = 1 where " + condition},
                        .back = {"update " + table + " set " + flag + " = 0 where " + condition},
                        .choose = choose,
                        .save = save,
                        .control = control});
    // The rows are copied before they are deleted, and put back before the copy is dropped.
    // walk_gone is an ordinary table and not a temporary one, so it is not tied to the connection
    // that made it. Creating it while it exists fails, so `back` has to run before the next case
    // of this kind.
    gone.push_back({.what = what,
                    .how = "deleted",
                    .gone = {"create table walk_gone as select * from " + table + " where " + condition,
                             "delete from " + table + " where " + condition},
                    .back = {"insert into " + table + " select * from walk_gone", "drop table walk_gone"},
                    .choose = choose,
                    .save = save,
                    .control = control});
    return gone;
}

// Gives two cases, deleted and made again. The flag is passed as an empty text, so there is no
// case of a disabled card type.
std::vector<GoneReference> goneCardType(const std::string& condition, const std::string& choose,
                                        const std::string& save, const std::string& control) {
    auto gone = goneRecords("卡类别", "T_Pos_VipType", condition, "", choose, save, control);
    // The code comes back at once on another record, with the same FTypeId but the name 另造的卡, so a
    // save that merely asks whether the code exists would not notice that the type chosen is gone.
    // `back` deletes the substitute first, by the codes kept in walk_gone, and then inserts the
    // original; the other way round the delete would take the original too.
    gone.push_back({.what = "卡类别",
                    .how = "made again",
                    .gone = {"create table walk_gone as select * from T_Pos_VipType where " + condition,
                             "delete from T_Pos_VipType where " + condition,
                             "insert into T_Pos_VipType (FTypeId, type_name, FAccFlag, FSavingFlag) select FTypeId, "
                             "'另造的卡', FAccFlag, FSavingFlag from walk_gone"},
                    .back = {"delete from T_Pos_VipType where FTypeId in (select FTypeId from walk_gone)",
                             "insert into T_Pos_VipType select * from walk_gone", "drop table walk_gone"},
                    .choose = choose,
                    .save = save,
                    .control = control});
    return gone;
}

// Gives up to three cases for one card, in the order disabled, lost, deleted, each with the text
// the save is refused with and what follows it. `status` has to be the status the card had before,
// because the undoing of the lost case writes it back.
std::vector<GoneReference> cardTakenAway(const std::string& card, const std::string& status, const CardTakenAway& told,
                                         const std::string& save) {
    const std::string where = " where FCardId = '" + card + "'";
    std::vector<GoneReference> gone;
    // An empty text leaves its case out, so a caller drops a case by not giving its message, as
    // the change of card does with `lost`. The two lists are taken by value and moved, as they are
    // made for the one call.
    const auto add = [&](const char* how, const std::string& words, std::vector<std::string> away,
                         std::vector<std::string> back, const std::string& after) {
        if (!words.empty())
            gone.push_back({.what = "会员卡",
                            .how = how,
                            .gone = std::move(away),
                            .back = std::move(back),
                            .save = save,
                            .told = words,
                            .after = after});
    };
    // The undoing sets FDeleted to 0, so the card must not have been disabled to begin with.
    add("disabled", told.disabled, {"update T_Pos_VipRecord set FDeleted = 1" + where},
        {"update T_Pos_VipRecord set FDeleted = 0" + where}, told.afterDisabled);
    // Status 2 is the one statusNameOf calls 挂失. For CD0001, prepared with 0, the undoing writes 0
    // again.
    add("lost", told.lost, {"update T_Pos_VipRecord set FCardStatus = '2'" + where},
        {"update T_Pos_VipRecord set FCardStatus = '" + status + "'" + where}, told.afterLost);
    // Uses the same walk_gone as goneRecords, so a deleted card and another deleted record cannot
    // be in force at the same time.
    add("deleted", told.deleted,
        {"create table walk_gone as select * from T_Pos_VipRecord" + where, "delete from T_Pos_VipRecord" + where},
        {"insert into T_Pos_VipRecord select * from walk_gone", "drop table walk_gone"}, told.afterDeleted);
    return gone;
}

namespace {

// The references of the tables a save writes, as the one table of column
// rules holds them, and the columns whose value no two rows share.
std::string referencesChecked(const std::string& tables) {
    // Turns the table text of an entry into a cell of the page. The text is cut at its commas,
    // each piece is reduced to its first word, and that word is looked up among the column notes;
    // a word that is no table there adds nothing. The result reads `table: column (rule), column
    // (rule)`, with a semicolon between tables.
    std::string checked;
    std::istringstream names(tables);
    for (std::string table; std::getline(names, table, ',');) {
        // Removes the space after the comma. For a blank piece find_first_not_of gives npos, and
        // erase then empties the text altogether.
        table.erase(0, table.find_first_not_of(' '));
        // Cuts off a remark after the name: `T_Pos_VipGiftList (FFlag)` becomes
        // `T_Pos_VipGiftList`. Without a space find gives npos and the name is kept whole. A name
        // must be followed by a space or by the end of its piece, since any other sign would stay
        // part of it and the comparison below is exact.
        table = table.substr(0, table.find(' '));
        std::string columns;
        for (const auto& note : columnrules::columnNotes()) {
            // Passes over the notes of other tables, and those of this table that are neither a
            // reference nor a value no two rows share.
            if (table != note.table || !(note.reference || note.unique)) continue;
            // Uniqueness is asked first, so a note that is both is shown as `(no other row's)`. A
            // reference names its code table, then a second table where there is one, and adds `in
            // use` if its first `usable` item has a column, as in `caption (A or B, in use)`. A
            // reference note has to have a `codeTable`, because a string is made from it without
            // asking.
            columns += std::string(columns.empty() ? "" : ", ") + note.caption +
                       (note.unique ? std::string(" (no other row's)")
                                    : " (" + std::string(note.codeTable) +
                                          (note.alsoTable ? std::string(" or ") + note.alsoTable : "") +
                                          (note.usable[0].column ? ", in use" : "") + ")");
        }
        // Tables without a listed column leave no trace, so the semicolon goes between tables that
        // do have something to show.
        if (!columns.empty()) checked += (checked.empty() ? "" : "; ") + table + ": " + columns;
    }
    return checked.empty() ? "none" : checked;
}

}  // namespace

// The page depends on the catalogue and the column notes alone and holds no date or other changing
// part, so equal tables give equal text and a stored copy can be compared with it. The cells are
// written as they stand: a `|` or a line end in an entry's prose would break its table row.
std::string renderSaveTable() {
    std::ostringstream page;
    // The title row has nine columns, and the loop below writes nine cells in the same order; a
    // column added in one place has to be added in the other and in the row of dashes. The
    // introduction describes the walk in fixed words and does not follow a change of it by itself.
    page << "# Every save of the program\n\n"
            "Generated from `apps/retail-host/tests/SaveCatalogue.cpp` (the test "
            "`SaveTable.TheDocumentIsTheTableRendered`\n"
            "writes it with `RETAIL_WRITE_SAVE_TABLE=1`). The save walk (`retail-host.SaveWalk`) plays every entry "
            "of a window\n"
            "as two clerks at once, on a read-only shop, while another process holds the shop's database (each "
            "save told\n"
            "busy within the lock wait, what was typed kept, nothing written), and with each record it names that "
            "the clerk chose\n"
            "deleted or disabled by another clerk before the save is confirmed; the others name the tests that "
            "prove them.\n"
            "The references a write checks are the column rules of `platform/columnrules/src/ColumnNotes.cpp` of "
            "the tables it\nwrites: each record named must be there (and in use, where a disabled one may not be "
            "chosen), checked inside the\nwrite whatever the road; a reference a change leaves as the row holds it, "
            "and a copy taken as it stands, pass.\n\n"
            "| Window or command | Action | Tables written | References checked at the write | Compared as read | A "
            "failure is told | Journal and log rows | Written by | Proved by |\n"
            "|---|---|---|---|---|---|---|---|---|\n";
    for (const SaveEntry& e : catalogue().entries) {
        const SaveWindow* w = saveWindowOf(e);
        // `password` and `init` are matched whole, `sync` and `out-of-use` by their beginning, so
        // that options stay part of the command shown, as in `retail-host sync --take-over`. A new
        // command has to be added here, or the page would give it as a window's run.
        const bool command =
            e.run == "password" || e.run == "init" || e.run.rfind("sync", 0) == 0 || e.run.rfind("out-of-use", 0) == 0;
        // saveWindowOf gives none for an entry with tests of its own, but its run may still have a
        // window whose name belongs on the page. Asking again by `run` puts the user dictionary
        // under 账套管理, while the bill run, which has no window here, stays without one.
        if (!w) w = windowRun(e.run);
        // The first case that applies decides: a window, then a save no window reaches, then a
        // command, then a plain run such as `run tools`. The window comes first, so an entry with
        // one is shown by its caption whatever else would fit.
        const std::string where = w                     ? w->caption + " (`run " + w->run + "`)"
                                  : e.run == kUnreached ? std::string("no window")
                                  : command             ? "`retail-host " + e.run + "`"
                                                        : "`run " + e.run + "`";
        // Continues the words `the save walk`: the two cases of the award's card sort that
        // goneRecords gives, for example, read `, with 业务员 disabled meanwhile and 业务员 deleted
        // meanwhile`. It is left unused for an entry with `provedBy`.
        std::string walked;
        for (const auto& r : e.references)
            walked += (walked.empty() ? ", with " : " and ") + r.what + " " + r.how + " meanwhile";
        // Fields that may be empty get something to show, `none` for the journal and a dash for
        // the writers, so that an empty cell does not look like a forgotten one.
        page << "| " << where << " | " << e.action << " | " << e.tables << " | " << referencesChecked(e.tables) << " | "
             << e.compared << " | " << e.told << " | " << (e.journal.empty() ? "none" : e.journal) << " | "
             << (e.writers.empty() ? "-" : e.writers) << " | "
             << (e.provedBy.empty() ? "the save walk" + walked : e.provedBy) << " |\n";
    }
    return page.str();
}

}  // namespace hosttest
