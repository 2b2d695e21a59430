/*
 * Drives invoice hooking from one window: an invoice is opened by number, its entries and the
 * candidate bills are listed, and entries typed as text are checked and hooked into a group, which
 * can be shown or undone. Every button but Close runs through attempt, which puts the returned
 * sentence or the failure on the message line. Reads go through reader() and changes through
 * writer(), with the login string as the first argument. openInvoice fills invoiceId_, billIds_
 * and expenseIds_, from which selection() turns typed numbers into ids, so an invoice has to be
 * opened before a check or a hook.
 */
#include "HookForm.h"

#include <set>
#include <sstream>

#include "FailureText.h"
#include "HostText.h"
#include "ado/Recordset.h"
#include "host/AccountSet.h"
#include "host/FailureCauses.h"
#include "host/ProxyGlobal.h"
#include "lumo/Dictionary.h"
#include "sqltext/SqlText.h"
#include "ui/Dialogs.h"
#include "ui/FormLayout.h"

namespace retailhost {

using automation::Variant;

namespace {

// The cast gives null when the variant's object is of another type, so a loop of the form `rs &&
// !rs->eof()` then lists nothing.
std::shared_ptr<ado::Recordset> recordsetIn(const Variant& v) {
    return std::dynamic_pointer_cast<ado::Recordset>(v.toObject());
}

std::shared_ptr<lumo::Dictionary> dictionaryOf(const Variant& v) {
    return std::dynamic_pointer_cast<lumo::Dictionary>(v.toObject());
}

// Cuts the text at the separator, trims spaces and drops blank parts, so a stray comma does no
// harm: "1:5, ,2:3," split at ',' gives "1:5" and "2:3".
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator)) {
        auto first = part.find_first_not_of(' ');
        // An all-blank part has to be skipped before the cut, since substr throws when its start
        // is npos.
        if (first == std::string::npos) continue;
        // For " 12 " the first non-blank is at 1 and the last at 2, so 2 - 1 + 1 = 2 characters
        // are kept.
        parts.push_back(part.substr(first, part.find_last_not_of(' ') - first + 1));
    }
    return parts;
}

// The kinds of invoice the screen opens, with their hook types.
constexpr std::pair<const char*, int> kHookTypes[] = {{"采购发票", 0}, {"销售发票", 1}, {"委外加工发票", 5}};

// An entry's hook status as the clerk reads it.
std::string hookStatusName(int32_t status) {
    // A status outside 0 to 2 is shown as its bare number, so an unexpected value stays visible to
    // the clerk.
    switch (status) {
        case 0: return "未钩稽";
        case 1: return "部分钩稽";
        case 2: return "完全钩稽";
        default: return std::to_string(status);
    }
}

// One row of the selection. The entry and the quantity stay text as the clerk typed them; this
// form does not convert them to numbers.
std::shared_ptr<lumo::Dictionary> entryRow(int32_t interId, const std::string& entry, const std::string& qty) {
    auto row = lumo::Dictionary::create();
    row->setItem("FInterID", Variant(interId));
    row->setItem("FEntryID", Variant(entry));
    row->setItem("FHookQty", Variant(qty));
    return row;
}

}  // namespace

HookForm::HookForm() : Form("frmHook") {
    setCaption("发票钩稽");
    cboHookType.setStyle(2);
    for (const auto& [name, type] : kHookTypes) {
        cboHookType.addItem(name);
        // The type travels as the item's data because it does not match the position in the list:
        // the third kind stands at position 2 but has type 5. hookType() reads it back.
        cboHookType.setItemData(cboHookType.newIndex(), type);
    }
    cboHookType.setListIndex(0);
    cmdOpen.setCaption("打开发票");
    lvInvoice.addColumn("分录", 600);
    // Quantities and amounts stand right in their columns.
    constexpr int Right = 1;
    lvInvoice.addColumn("数量", 1000, Right);
    lvInvoice.addColumn("已钩稽", 1000, Right);
    lvInvoice.addColumn("状态", 600);
    lvCandidates.addColumn("单据", 1600);
    lvCandidates.addColumn("分录", 600);
    lvCandidates.addColumn("数量", 1000, Right);
    lvCandidates.addColumn("已钩稽", 1000, Right);
    // The box is bounded by 0 and the largest int32_t, so the cast in group() cannot overflow.
    txtGroup.setMax(2147483647);
    txtGroup.setMin(0);
    cmdCheck.setCaption("钩稽检查");
    cmdHook.setCaption("钩稽");
    cmdShowGroup.setCaption("查看钩稽组");
    lvGroup.addColumn("类别", 600);
    lvGroup.addColumn("单据", 1600);
    lvGroup.addColumn("分录", 600);
    lvGroup.addColumn("数量", 1000, Right);
    lvGroup.addColumn("金额", 1200, Right);
    cmdUnhook.setCaption("反钩稽");
    cmdAddExpenses.setCaption("补充钩稽");
    cmdRemoveExpenses.setCaption("反补充钩稽");
    cmdClose.setCaption("关闭");
    cmdClose.setCancel(true);
    const std::pair<ui::Label*, const char*> captions[] = {
        {&lblHookType, "钩稽类型"},    {&lblInvoice, "发票号码"},  {&lblInvoiceEntries, "发票分录"},
        {&lblBillEntries, "单据分录"}, {&lblExpenses, "费用发票"}, {&lblGroup, "钩稽组"}};
    for (auto [label, caption] : captions) label->setCaption(caption);
    // The invoice to open, its entries and the candidate bills, what to hook
    // and the hooking buttons, a group and its rows, the outcome, Close.
    ui::FormLayout()
        .field(lblHookType, cboHookType, 1400)
        .beside(lblInvoice)
        .beside(txtInvoice, 2400)
        .beside(cmdOpen)
        .fill(lvInvoice, 1200)
        .fill(lvCandidates, 1200)
        .field(lblInvoiceEntries, txtInvoiceEntries, 6000)
        .field(lblBillEntries, txtBillEntries, 6000)
        .field(lblExpenses, txtExpenses, 6000)
        .field(cmdCheck, 1200)
        .beside(cmdHook, 1200)
        .beside(cmdUnhook, 1200)
        .beside(cmdAddExpenses, 1200)
        .beside(cmdRemoveExpenses, 1200)
        .field(lblGroup, txtGroup, 1200)
        .beside(cmdShowGroup)
        .fill(lvGroup, 1200)
        .field(lblMessage, 9000)
        .buttons({&cmdClose})
        .applyTo(*this);

    cmdOpen.onClick([this] {
        attempt([this] {
            // Number and type are remembered apart from the input controls, because readAgain()
            // opens the same invoice later, when the clerk may already have typed another number
            // or chosen another kind.
            openedNumber_ = txtInvoice.text();
            openedType_ = hookType();
            return openInvoice();
        });
    });
    cmdCheck.onClick([this] {
        attempt([this] {
            // The permission is dropped here: this button only reports, and hook() runs the check
            // again for itself.
            bool mayHook = false;
            return check(mayHook);
        });
    });
    cmdHook.onClick([this] { attempt([this] { return hook(); }); });
    cmdShowGroup.onClick([this] { attempt([this] { return showGroup(); }); });
    cmdUnhook.onClick([this] { attempt([this] { return unhook(); }); });
    cmdAddExpenses.onClick([this] { attempt([this] { return addExpenses(); }); });
    cmdRemoveExpenses.onClick([this] { attempt([this] { return removeExpenses(); }); });
    cmdClose.onClick([this] { unload(); });
}

// Runs one button's request and shows its outcome. An empty answer leaves the message line as it
// was, and only AutomationError is caught; any other exception passes on to the caller.
void HookForm::attempt(const std::function<std::string()>& request) {
    try {
        std::string done = request();
        if (!done.empty()) showOnMessageLine(lblMessage, done);
    } catch (const automation::AutomationError& e) {
        // The hooking tier's own refusals as they are; a read-only or full
        // shop by its cause, the engine's words only as the detail.
        showOnMessageLine(lblMessage, host::toldFailure({e.number(), e.source(), e.description(), {}, 0}));
    }
}

automation::ObjectPtr HookForm::reader() {
    // Created at the first use and kept for the later ones. If creation throws, reader_ stays
    // empty and the next request tries again.
    if (!reader_) reader_ = host::ProxyGlobal::instance()->createInstance("QelMHookBill.HookBillGetData");
    return reader_;
}

automation::ObjectPtr HookForm::writer() {
    // Kept apart from the reader, so opening, checking and showing a group do not create the
    // object that writes.
    if (!writer_) writer_ = host::ProxyGlobal::instance()->createInstance("QelMHookBill.HookBillSaveData");
    return writer_;
}

std::string HookForm::login() const { return host::AccountSet::currentLoginProperties(); }

int32_t HookForm::group() const { return static_cast<int32_t>(txtGroup.value()); }

// With nothing chosen the index is negative and type 0 is assumed, the same as the first kind in
// the list.
int HookForm::hookType() const {
    const int chosen = cboHookType.listIndex();
    return chosen < 0 ? 0 : cboHookType.itemData(chosen);
}

// Reads the invoice that openedNumber_ and openedType_ name and answers a summary. Everything kept
// from the previous invoice is cleared first, so after a number that is not found invoiceId_ stays
// 0: check() then refuses and readAgain() does nothing.
std::string HookForm::openInvoice() {
    lvInvoice.clearItems();
    lvCandidates.clearItems();
    billIds_.clear();
    expenseIds_.clear();
    invoiceId_ = 0;
    const int type = openedType_;
    // Only type 1 reads the sales tables; types 0 and 5 both read the purchase ones.
    const bool sales = type == 1;
    // Kept in a member because hook() passes the same profile on to HookBill.
    profile_ = reader()->call("GetProfiles", login());
    auto profile = dictionaryOf(profile_);

    const std::string table = sales ? "ICSale" : "ICPurchase";
    // Customer and supplier stand in different columns, so both are read as FOrgID, and a purchase
    // invoice gets a constant 0 as its sale style. The code below can then treat both kinds alike.
    auto header =
        recordsetIn(reader()->call("GetListData", login(),
                                   "select FInterID," +
                                       std::string(sales ? "FCustID as FOrgID,isnull(FSaleStyle,0) as FSaleStyle"
                                                         : "FSupplyID as FOrgID,0 as FSaleStyle") +
                                       " from " + table + " where FBillNo=" + sqltext::SqlString(openedNumber_)));
    if (!header || header->eof()) return "没有发票 " + openedNumber_;
    invoiceId_ = header->value("FInterID").toLong();
    const int32_t org = header->value("FOrgID").toLong();

    auto entries =
        recordsetIn(reader()->call("GetListData", login(),
                                   "select FEntryID,FQty,FAllHookQTY,FHookStatus from " + table +
                                       "Entry where FInterID=" + std::to_string(invoiceId_) + " order by FEntryID"));
    for (; entries && !entries->eof(); entries->moveNext()) {
        auto& item = lvInvoice.addItem(entries->value("FEntryID").toString());
        item.setSubItem(1, entries->value("FQty").toString());
        item.setSubItem(2, entries->value("FAllHookQTY").toString());
        item.setSubItem(3, hookStatusName(entries->value("FHookStatus").toLong()));
    }

    // Candidates: the automatic selection, listed within the user's data rights.
    auto info = lumo::Dictionary::create();
    // The profile is copied into a new dictionary, so the invoice's own keys added below do not
    // get into profile_.
    for (const auto& e : profile->entries()) info->setItem(e.key, e.value);
    info->setItem("InterID", Variant(invoiceId_));
    info->setItem("OrgID", Variant(org));
    // A sales invoice is matched with sales-out bills of its own sale style.
    info->setItem("SaleStyle", Variant(static_cast<int16_t>(header->value("FSaleStyle").toLong())));
    auto found = dictionaryOf(reader()->call("AutoSelectBill", login(), type, invoiceId_, Variant(info)));
    auto ids = lumo::Dictionary::create();
    // Keeps a bill that comes up in several rows from being passed on twice. The new id is already
    // counted when its key is made, so keys start at 1: ids 7, 7, 9 become "1" for 7 and "2" for
    // 9.
    std::set<int32_t> seen;
    if (found && found->lookup("STBill"))
        for (auto rs = recordsetIn(found->item("STBill")); rs && !rs->eof(); rs->moveNext())
            if (seen.insert(rs->value("FInterID").toLong()).second)
                ids->setItem(std::to_string(seen.size()), rs->value("FInterID"));
    // Read only for the number of related rows in the closing sentence; nothing of it is listed.
    auto related = dictionaryOf(reader()->call("GetRelateBills", login(), type, invoiceId_, Variant(info)));
    int relatedCount = related ? recordsetIn(related->item("STBill"))->recordCount() : 0;

    // The query goes over in parts, next to the ids found above; "1=1" means that this form adds
    // no condition of its own.
    auto sql = lumo::Dictionary::create();
    sql->setItem("Select", Variant("v1.FInterID,v1.FBillNo,u1.FEntryID,u1.FQty,u1.FAllHookQTY"));
    sql->setItem("From", Variant("ICStockBill v1 inner join ICStockBillEntry u1 on u1.FInterID=v1.FInterID"));
    sql->setItem("Where", Variant("1=1"));
    sql->setItem("Order", Variant("v1.FBillNo,u1.FEntryID"));
    auto bills =
        recordsetIn(reader()->call("GetListDataExt", login(), Variant(sql), Variant(ids), type, Variant(info)));
    for (; bills && !bills->eof(); bills->moveNext()) {
        const std::string number = bills->value("FBillNo").toString();
        // There is a row for each bill entry, so a number can come up repeatedly but is kept once:
        // a bill with three entries fills three lines, yet counts as one in the summary.
        // selection() accepts only the numbers kept here.
        billIds_[number] = bills->value("FInterID").toLong();
        auto& item = lvCandidates.addItem(number);
        item.setSubItem(1, bills->value("FEntryID").toString());
        item.setSubItem(2, bills->value("FQty").toString());
        item.setSubItem(3, bills->value("FAllHookQTY").toString());
    }

    // Expense invoices: those made with the invoice, and the supplier's free ones.
    auto expenses = dictionaryOf(reader()->call("GetRelationExpense", login(), 0, invoiceId_, Variant(info)));
    int withInvoice =
        expenses && expenses->lookup("Expense") ? recordsetIn(expenses->item("Expense"))->recordCount() : 0;
    // Offers the supplier's expense invoices that have a checker and no hook group yet, null
    // counting as 0. For a sales invoice org is a customer, so the query is skipped, expenseIds_
    // stays empty and selection() refuses any expense number typed.
    if (!sales) {
        auto free = recordsetIn(reader()->call(
            "GetListData", login(),
            "select FInterID,FBillNo from ICExpenses where isnull(FHookInterID,0)=0 and isnull(FCheckerID,0)<>0 and "
            "FSupplyID=" +
                std::to_string(org) + " order by FBillNo"));
        for (; free && !free->eof(); free->moveNext()) {
            expenseIds_[free->value("FBillNo").toString()] = free->value("FInterID").toLong();
            // These share the list with the candidate bills, after them, and fill the first column
            // only.
            lvCandidates.addItem(free->value("FBillNo").toString());
        }
    }
    return "发票 " + openedNumber_ + "：候选单据 " + std::to_string(billIds_.size()) + " 张，关联单据分录 " +
           std::to_string(relatedCount) + " 条，连属费用发票 " + std::to_string(withInvoice) + " 张，可选费用发票 " +
           std::to_string(expenseIds_.size()) + " 张";
}

void HookForm::readAgain() {
    // The summary is dropped so that the calling button's own sentence is shown. invoiceId_ is 0
    // when a group is handled by its number alone, without an opened invoice; there is then
    // nothing to refresh.
    if (invoiceId_ != 0) openInvoice();
}

// Turns the three text boxes into the dictionaries the hooking objects take, each keyed "1", "2"
// and so on in typed order. The first malformed part or unknown number ends it with null and the
// reason in `why`. An empty box is no error and gives an empty dictionary.
std::shared_ptr<lumo::Dictionary> HookForm::selection(std::string& why) {
    auto invoices = lumo::Dictionary::create();
    for (const auto& part : split(txtInvoiceEntries.text(), ',')) {
        auto fields = split(part, ':');
        // The comma operator stores the reason first and then returns null; the refusals below
        // work the same way.
        if (fields.size() != 2) return why = "发票分录要写成 分录:数量", nullptr;
        invoices->setItem(std::to_string(invoices->count() + 1), Variant(entryRow(invoiceId_, fields[0], fields[1])));
    }
    auto bills = lumo::Dictionary::create();
    for (const auto& part : split(txtBillEntries.text(), ',')) {
        auto fields = split(part, ':');
        if (fields.size() != 3) return why = "单据分录要写成 单号:分录:数量", nullptr;
        auto id = billIds_.find(fields[0]);
        if (id == billIds_.end()) return why = "不是候选单据: " + fields[0], nullptr;
        // The typed bill number is replaced by its id: for "B1:2:10" the row holds the id of B1,
        // entry 2 and quantity 10.
        bills->setItem(std::to_string(bills->count() + 1), Variant(entryRow(id->second, fields[1], fields[2])));
    }
    auto expenses = lumo::Dictionary::create();
    for (const auto& number : split(txtExpenses.text(), ',')) {
        auto id = expenseIds_.find(number);
        if (id == expenseIds_.end()) return why = "不是可选的费用发票: " + number, nullptr;
        // An expense invoice goes in as its bare id, without an entry or a quantity, unlike the
        // rows above.
        expenses->setItem(std::to_string(expenses->count() + 1), Variant(id->second));
    }
    auto chosen = lumo::Dictionary::create();
    chosen->setItem("dicInvoice", Variant(invoices));
    chosen->setItem("dicBill", Variant(bills));
    chosen->setItem("dicExpense", Variant(expenses));
    return chosen;
}

// Asks the reader whether the typed selection may be hooked. mayHook turns true only just before
// the last return, so each earlier return is a refusal that hook() recognises without looking at
// the text.
std::string HookForm::check(bool& mayHook) {
    mayHook = false;
    if (invoiceId_ == 0) return "请先打开发票";
    std::string why;
    auto chosen = selection(why);
    if (!chosen) return why;
    Variant answer;
    bool allowed =
        reader()->call("getCanHook", login(), Variant(chosen), hookType(), automation::byRef(answer)).toBool();
    // The call fills `answer` through the reference; its RetMsg serves both as the refusal and as
    // the question below.
    auto result = dictionaryOf(answer);
    const int code = result->item("RetCode").toLong();
    const std::string message = result->item("RetMsg").toString();
    if (!allowed) return message;
    // Code 2 on an allowed selection is a pass with a reservation: the quantities differ, and the
    // clerk has to say yes. Any other answer to the box ends the check with mayHook still false.
    if (code == 2 && ui::MsgBox(message, ui::vbYesNo + ui::vbQuestion, "发票钩稽") != ui::vbYes)
        return "未钩稽：数量不一致";
    mayHook = true;
    return "检查通过，可以钩稽";
}

// Checks, saves, then reads back. The check is repeated even if the clerk has just run it, since
// the text boxes may have changed in between.
std::string HookForm::hook() {
    bool mayHook = false;
    std::string checked = check(mayHook);
    if (!mayHook) return checked;
    std::string why;
    // check() does not hand out the selection it built, so it is built again from the boxes.
    auto chosen = selection(why);
    Variant numbers;
    writer()->call("HookBill", login(), Variant(chosen), hookType(), profile_, automation::byRef(numbers));
    // The group's number is looked up through the invoice after the save; `numbers` serves only
    // for the list in the closing sentence. If no row comes back, the group is given as "0".
    auto group = recordsetIn(reader()->call("GetThisBillInfo", login(), hookType(), invoiceId_));
    std::string groupNo = group && !group->eof() ? group->value("FHookInterID").toString() : "0";
    // Put into the group box so that the group buttons act on the new group straight away.
    txtGroup.setText(groupNo);
    readAgain();
    std::string list;
    if (auto n = dictionaryOf(numbers))
        for (const auto& e : n->entries()) list += (list.empty() ? "" : "、") + e.value.toString();
    return "已钩稽，钩稽组 " + groupNo + "：" + list;
}

// Lists the group whose number stands in the group box; it needs no opened invoice.
std::string HookForm::showGroup() {
    lvGroup.clearItems();
    auto rows = recordsetIn(reader()->call("GetHookInfos", login(), hookType(), group()));
    static const char* tags[] = {"发票", "单据", "费用", "调整", "其他"};
    int count = 0;
    for (; rows && !rows->eof(); rows->moveNext(), ++count) {
        int tag = rows->value("FIBTag").toLong();
        // The range test keeps the index within the five names; a tag outside 0 to 4 shows as "?"
        // and its row is still listed and counted.
        auto& item = lvGroup.addItem(tag >= 0 && tag <= 4 ? tags[tag] : "?");
        item.setSubItem(1, rows->value("FIBNo").toString());
        item.setSubItem(2, rows->value("FEntryID").toString());
        item.setSubItem(3, rows->value("FHookQty").toString());
        item.setSubItem(4, rows->value("FHookAmount").toString());
    }
    return "钩稽组 " + txtGroup.text() + "：" + std::to_string(count) + " 行";
}

// Undoes the whole group named in the group box. CheckHookInfos is asked before each change to a
// group, with 1 here, 2 in addExpenses and 3 in removeExpenses; when it refuses, its RetMsg is the
// answer and nothing is written.
std::string HookForm::unhook() {
    Variant info;
    if (!reader()->call("CheckHookInfos", login(), hookType(), 1, group(), automation::byRef(info)).toBool())
        return dictionaryOf(info)->item("RetMsg").toString();
    writer()->call("UnHookBill", login(), hookType(), group());
    // The rows listed may be those of the group just undone, so they are not left standing.
    lvGroup.clearItems();
    readAgain();
    return "已反钩稽，钩稽组 " + txtGroup.text();
}

// Adds the typed expense invoices to an existing group. Their ids come from expenseIds_, so the
// numbers are known only after openInvoice has listed them.
std::string HookForm::addExpenses() {
    Variant info;
    if (!reader()->call("CheckHookInfos", login(), hookType(), 2, group(), automation::byRef(info)).toBool())
        return dictionaryOf(info)->item("RetMsg").toString();
    std::string why;
    // Only the expense part is used, but selection() reads all three boxes, so a malformed entry
    // in either of the others also stops the request here.
    auto chosen = selection(why);
    if (!chosen) return why;
    Variant numbers;
    writer()->call("ReHookBill", login(), group(), chosen->item("dicExpense"), automation::byRef(numbers));
    readAgain();
    // The count comes from what the writer handed back, not from what was typed.
    return "已补充钩稽 " + std::to_string(dictionaryOf(numbers)->count()) + " 张费用发票";
}

std::string HookForm::removeExpenses() {
    Variant info;
    if (!reader()->call("CheckHookInfos", login(), hookType(), 3, group(), automation::byRef(info)).toBool())
        return dictionaryOf(info)->item("RetMsg").toString();
    // Only the group is passed, so the clerk cannot pick single expense invoices; what is typed in
    // the expense box plays no part.
    writer()->call("UnReHookBill", login(), group());
    readAgain();
    return "已反补充钩稽，钩稽组 " + txtGroup.text();
}

}  // namespace retailhost
