/*
 * Finds member cards whose payment figures reach the entered minimums, lists them with a tick on
 * each, and moves the ticked ones to another card type. A search keeps its SQL text and its
 * recordset; the visible grid and the hidden ledger list are both filled from that one recordset,
 * the grid serving the ticks and the ledger serving sort, print and export. An upgrade takes the
 * ticked card numbers, gets the new type from a modal dialog through the shared upgradeTarget(),
 * tests each card against it, writes in one unit and then runs the kept SQL again. The type each
 * card had when listed is remembered, because the write depends on it. The card-type box has its
 * own handlers for typing, the name list and the picker.
 */
#include "frmCardTypeUp.h"

#include "FormValues.h"

#include "QelMCBaseData/GridProcedures.h"
#include "QelMCBaseData/ModuleProcedures.h"
#include "QelMCBaseData/TypedRecord.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/HeadOfficeReplay.h"
#include "QelMCardManage/SqlText.h"
#include "UpgradeTarget.h"
#include "WriteUnit.h"
#include "ZarGLNameListLib2/AttachNameList.h"
#include "ZarVBF/XWF.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "frmCardUpType.h"
#include "host/DataSourceGlobal.h"
#include "host/LookupSource.h"
#include "host/ProxyGlobal.h"
#include "host/RecordAsRead.h"
#include "host/TypedReferences.h"
#include "lumo/Vector.h"
#include "ui/Dialogs.h"
#include "ui/FormGeometry.h"
#include "ui/StdFont.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelMCBaseData {

namespace {

// Grid columns count from 1. ColCardId follows from fillGrid, which puts query field i in column i
// + 2: FCardId is field 1, so column 3. Reordering the fields there moves this number too.
constexpr int ColTick = 1, ColCardId = 3;
constexpr int KeyF7 = 118;
const char* const CrLf = "\r\n";
// The replay of the upgrade on head office is no card operation of its own:
// no head-office log row.
constexpr int16_t ReplayWithoutLog = -1;

// The connection string is set again on each call, so a caller works with the current properties.
// With no data source registered this raises instead of returning null, and callers use the result
// unchecked.
std::shared_ptr<host::IDataSource> dataSource() {
    auto source = host::DataSourceGlobal::instance()->dataSource();
    if (!source) automation::raise(automation::err::ObjectNotSet, "QelMCBaseData.frmCardTypeUp");
    source->setDsn(GetPropsString());
    return source;
}

// For reads only: setAbort comes before the statement and setComplete after it, so an execute that
// throws never reaches setComplete. Writes take the connection themselves, inside a WriteUnit.
std::shared_ptr<ado::Recordset> query(const std::string& sql) {
    auto source = dataSource();
    source->setAbort();
    auto rs = source->connection()->execute(sql);
    source->setComplete();
    return rs;
}

}  // namespace

// The order is the ledger's column order, counted from 0, and sortLedger uses the name found at a
// column's place as the sort field. From Type_Name on, the names therefore have to match the
// fields the search SQL returns; index and Sel are not among those.
std::vector<TypeFieldSpec> frmCardTypeUp::ledgerFields() {
    return {{"index", "序号", 400, 3},
            {"Sel", "选择", 400, 3},
            {"Type_Name", "卡类别", 800, 200},
            {"FCardId", "卡号", 1000, 200},
            {"FCardFlowno", "卡面卡号", 1000, 200},
            {"FVipName", "姓名", 800, 200},
            {"FCardStatus", "状态", 800, 200},
            {"FVipAccNum", "累计积分", 1000, 5},
            {"FConsumVipCount", "消费次数", 1000, 3},
            {"FConsumVipAmt", "消费总额", 1000, 5},
            {"amount", "单次最大消费金额", 1000, 5}};
}

frmCardTypeUp::frmCardTypeUp() : Form("frmCardTypeUp") {
    setCaption("会员卡升级");
    tblViewItem.addTool("iSelAll", "全选");
    tblViewItem.addTool("iClearAll", "全清");
    tblViewItem.addTool("iUpGrade", "升级");
    tblViewItem.addTool("iExport", "引出");
    tblViewItem.addTool("iPrint", "打印");
    tblViewItem.addTool("iPreview", "预览");
    tblViewItem.addTool("iExit", "关闭");
    itCardType.setCaption("卡类别");
    itCardType.setPopButton(true);
    itAmountSingle.setCaption("单次消费金额>=");
    itAmount.setCaption("消费总额>=");
    itIntegral.setCaption("累计积分>=");
    for (ui::InputTool* box : {&itAmountSingle, &itAmount, &itIntegral}) box->setInputKind(ui::InputTool::AmountKind);
    cmdSearch.setCaption("查询");
    designLayout();

    onLoad([this] { formLoad(); });
    onResize([this] { arrangeControls(); });
    cmdSearch.onClick([this] { search(); });
    tblViewItem.onToolClick([this](ui::Tool& tool) { toolClicked(tool.getName()); });
    itCardType.onGotFocus([this] { cardTypeEntered(); });
    itCardType.onKeyDown([this](int& keyCode, int) {
        if (keyCode == KeyF7) cardTypePicker();
    });
    itCardType.on("ButtonClick", [this](std::span<automation::Variant>) { cardTypePicker(); });
    // Focus is held in the box while the typed text is not accepted as a record of class 51, the
    // same class the picker and the name list use.
    itCardType.onValidate(
        [this](bool& cancel) { cancel = !TypedRecordTaken(itCardType, *host::LookupSources::itemClass(51)); });
    host::bindToRecords(itCardType, "会员卡类型");
    itCardType.onLostFocus([this] { cardTypeLeft(); });
    // ledgerRows_ is created in formLoad, and the ledger's texts are asked from it row by row: row
    // 1 from tRowData, the others from dRowData, which is also handed the colour.
    Ldg.onGetRowText([this](int row, std::string& text, int32_t& colour) {
        text = row == 1 ? ledgerRows_->tRowData(1) : ledgerRows_->dRowData(row, colour);
    });
    Ldg.onNotify(
        [this](int kind, const std::string& name, automation::Variant& v1, automation::Variant& v2, bool& handled) {
            // v1 carries the column and v2 whether the order is ascending. sortLedger sets handled
            // only once the sort is done, so otherwise the value stays as it came in.
            if (kind == 4 && name == "Sort") sortLedger(v1.toLong(), v2.toBool(), handled);
        });
}

// The search boxes in a row on the title strip over the card grid; the
// ledger list serves print, preview, export and the sort behind them.
void frmCardTypeUp::designLayout() {
    picItemTitle.setHeight(420);
    ui::placeIn(picItemTitle, {{itCardType, 60, 60, 2600, 300},
                               {itAmountSingle, 2780, 60, 2800, 300},
                               {itAmount, 5700, 60, 2500, 300},
                               {itIntegral, 8320, 60, 2500, 300},
                               {cmdSearch, 10940, 45, 900, 330}});
    picItemTitle.setContainer(&picCard);
    fpCard.setContainer(&picCard);
    Ldg.setVisible(false);
    setClientArea(12000, 7200);
}

// The card panel fills the window below the toolbar; the grid stands 250
// in from the left under the title strip, 500 narrower than the panel and
// 200 shorter than the room below the strip.
void frmCardTypeUp::arrangeControls() {
    const int top = tblViewItem.height();
    picCard.move(0, top, scaleWidth(), std::max(0, scaleHeight() - top));
    picItemTitle.move(0, 0, picCard.scaleWidth());
    const int below = picItemTitle.top() + picItemTitle.height();
    // The floor of 0 matters in a small window. With a 420 strip, a panel 7000 high gives a grid
    // of 7000 - 420 - 200 = 6380, while a panel 500 high would give -120 and gets 0.
    fpCard.move(250, below, std::max(0, picCard.scaleWidth() - 500), std::max(0, picCard.scaleHeight() - below - 200));
}

void frmCardTypeUp::formLoad() {
    cmlISIC.apply(*this);
    std::vector<TypeFieldSpec> fields = ledgerFields();
    columnMap_ = lumo::Dictionary::create();
    // Keys are the column numbers as text, "0" for index up to "10" for amount, which is how
    // sortLedger turns a clicked column into a field name.
    for (size_t i = 0; i < fields.size(); ++i) columnMap_->setItem(std::to_string(i), fields[i].name);
    Ldg.setRows(1);
    Ldg.setCols(static_cast<int>(fields.size()));
    ledgerRows_ = std::make_shared<BaseDetail>();
    ledgerRows_->setLdg(std::static_pointer_cast<ui::LedgerGrid>(Ldg.shared_from_this()));
    ledgerRows_->setFields(fieldList(fields));
    const char* headers[] = {"",     "选择",         "卡类别",   "卡号",       "卡面卡号",        "姓名",
                             "状态", "累计消费积分", "消费次数", "消费总金额", "单次最大消费金额"};
    fpCard.setMaxCols(10);
    fpCard.setMaxRows(0);
    // The grid has no column for the ledger's index field: its row numbers go in column 0.
    // headers[0] is an unused filler that lets the array index equal the column number.
    for (int c = 1; c <= 10; ++c) fpCard.setText(c, 0, automation::Variant(headers[c]));
    fpCard.setCol(ColTick);
    // Row -1 addresses the whole column, so the format does not depend on rows being there; the
    // grid has none yet.
    fpCard.setRow(-1);
    fpCard.setAddressedFormat("CellType", ui::SpreadGrid::CellCheck);
    // Columns 2 to 10 are locked and only the tick can be changed, so the card number read back by
    // selectedCards is the one the search put there.
    for (int c = 2; c <= 10; ++c) {
        fpCard.setCol(c);
        fpCard.setRow(-1);
        fpCard.setAddressedFormat("Lock", true);
    }
    fpCard.setRowHeight(0, 15);
    fpCard.setRowHeight(-1, 15);
}

// The figures come from the payment rows of types 1 and 3, grouped per card. Payments of 30, 50
// and 20 with points 3, 5 and 2 give a largest single amount of 50, a total of 100, 10 points and
// a count of 3. An empty box reads as 0 through Val. Even then a card without such payments is not
// listed: the left join leaves its figures null, and null passes no >= test.
std::string frmCardTypeUp::buildUpgradeSearchSql() {
    std::string conditions =
        " d.amount>=" + sqltext::SqlNumber(vb::Val(itAmountSingle.text()), 4) +
        "  And b.FCardStatus Not In(3,9) And d.FVipAccNum>=" + sqltext::SqlNumber(vb::Val(itIntegral.text()), 4) +
        " And d.FConsumVipAmt>=" + sqltext::SqlNumber(vb::Val(itAmount.text()), 4);
    // "0" is what cardTypeLeft stores for an emptied box, so both it and an empty id mean all
    // types. The id only decides whether to filter; the comparison uses the item number, which the
    // picker fills with the same type code.
    bool byType = !itCardType.itemId().empty() && itCardType.itemId() != "0";
    if (byType) conditions += " And B.FCardType=" + QelMCardManage::SqlString(itCardType.itemNumber());
    conditions += std::string(
                      " group by  a.Type_Name,B.FCardId,b.FCardFlowno,b.FVipName,b.FCardStatus,b.FCardType,"
                      "d.FVipAccNum,d.FConsumVipCount,d.FConsumVipAmt,d.amount ") +
                  CrLf;
    if (byType) conditions += ",b.FCardType";
    return std::string("SELECT a.Type_Name,B.FCardId,b.FCardFlowno,b.FVipName,") +
           "Case b.FCardStatus When '0' Then '正常' When '1' Then '失效' When '2' Then '挂失' When '4' Then '黑名单' "
           "End As FCardStatus," +
           "b.FCardType,d.FVipAccNum,d.FConsumVipCount,d.FConsumVipAmt,d.amount  " +
           "From T_Pos_VipType a Inner Join T_Pos_VipRecord b On a.FTypeId=b.FCardType " +
           "left Join (select FcardId,isnull(max(AMOUNT),0) As amount ,isnull(sum(AMOUNT),0) as FConsumVipAmt,"
           "isnull(sum(vip_acc),0) as FVipAccNum,isnull(count(fcardid),0) as FConsumVipCount  " +
           " from T_Pos_CardPaylist where (fcardtype='1' or fcardtype='3')  group by FcardId) d On "
           "b.FCardId=d.FCardId " +
           "where 1=1  and " + conditions;
}

void frmCardTypeUp::search() {
    // The text is kept because upgrade() lists again with it. Edits made in the boxes after a
    // search have no effect until the next search.
    searchSql_ = buildUpgradeSearchSql();
    searchResult_ = query(searchSql_);
    fillGrid();
    fillLedger();
}

void frmCardTypeUp::fillGrid() {
    ado::Recordset& rs = *searchResult_;
    int32_t count = rs.recordCount();
    fpCard.setMaxRows(count < 0 ? 0 : count);
    const char* fields[] = {"Type_Name",  "FCardId",         "FCardFlowno",   "FVipName", "FCardStatus",
                            "FVipAccNum", "FConsumVipCount", "FConsumVipAmt", "amount"};
    int row = 1;
    if (count > 0) rs.moveFirst();
    if (rs.eof()) return;
    // The fields' places once: the rows are many.
    size_t at[9];
    for (int i = 0; i < 9; ++i) at[i] = rs.fieldIndex(automation::Variant(fields[i]));
    const size_t typeAt = rs.fieldIndex(automation::Variant("FCardType"));
    // Rebuilt with each filled list, so it describes the rows now on screen.
    listedTypes_.clear();
    for (; !rs.eof(); rs.moveNext(), ++row) {
        // The key is trimmed just as selectedCards trims the card number, otherwise the lookup
        // during the write would miss. The value is the type code as read, which the write demands
        // to find unchanged.
        listedTypes_[vb::Trim(rs.value(at[1]).textOrEmpty())] = rs.value(typeAt).textOrEmpty();
        fpCard.setText(0, row, automation::Variant(row));
        // Each listed card starts ticked, also after the list is queried again following an
        // upgrade, so a clerk unticks the cards to leave out.
        fpCard.setText(ColTick, row, automation::Variant(1));
        for (int i = 0; i < 9; ++i) {
            automation::Variant v = rs.value(at[i]);
            // A figure that is a number already is shown as it is; any
            // other (empty, or a text) as the number it reads as.
            if (i >= 5) fpCard.setText(i + 2, row, v.isNumber() ? v : automation::Variant(vb::Val(v.textOrEmpty())));
            else fpCard.setText(i + 2, row, automation::Variant(v.textOrEmpty()));
        }
    }
    // Back to the first record, since fillLedger reads the same recordset next.
    if (count > 0) rs.moveFirst();
}

void frmCardTypeUp::fillLedger() {
    if (!searchResult_) return;
    ledgerRows_->setLdg(std::static_pointer_cast<ui::LedgerGrid>(Ldg.shared_from_this()));
    ledgerRows_->setInfo(RecordsetToCollection(*searchResult_));
    ledgerRows_->takeJournalData();
}

void frmCardTypeUp::toolClicked(const std::string& tool) {
    if (tool == "iSelAll") tickAll(true);
    else if (tool == "iClearAll") tickAll(false);
    else if (tool == "iUpGrade") upgrade();
    else if (tool == "iExport") exportLedger();
    else if (tool == "iPrint") printLedger(false);
    else if (tool == "iPreview") printLedger(true);
    else if (tool == "iExit") unload();
}

void frmCardTypeUp::tickAll(bool on) {
    // 1 and 0 are the values of the check cell; selectedCards compares with "1".
    for (int r = 1; r <= fpCard.maxRows(); ++r) fpCard.setText(ColTick, r, automation::Variant(on ? 1 : 0));
}

// Returns the card numbers already as SQL literals, quotes included, ready to be joined into a
// statement. upgradeSelectedCards relies on those quotes, both to spot a rejected entry and to cut
// the bare number out.
std::vector<std::string> frmCardTypeUp::selectedCards() {
    std::vector<std::string> cards;
    for (int r = 1; r <= fpCard.maxRows(); ++r)
        if (fpCard.cellValue(ColTick, r) == "1")
            cards.push_back(QelMCardManage::SqlString(vb::Trim(fpCard.getText(ColCardId, r))));
    return cards;
}

void frmCardTypeUp::upgrade() {
    std::vector<std::string> selected = selectedCards();
    if (selected.empty()) {
        ui::MsgBox("请先选择需要升级的会员卡！", ui::vbInformation, "信息提示");
        return;
    }
    // No target until this dialog gives one: one that never opened (the
    // program refused it) leaves none, not the target of an earlier upgrade.
    upgradeTarget() = {};
    auto dialog = std::make_shared<frmCardUpType>();
    dialog->show(ui::vbModal);
    // The choice is read from upgradeTarget() and not from the dialog, so the dialog can be
    // unloaded first. An empty type id afterwards means none was chosen, and the list and its
    // ticks stay as they are.
    if (dialog->isLoaded()) dialog->unload();
    if (upgradeTarget().typeId.empty()) return;
    // When every ticked card is kept there is nothing to change and nothing to log.
    if (checkUpgradeCompatibility(selected)) {
        bool headOfficeHasIt = true;
        try {
            headOfficeHasIt = upgradeSelectedCards(selected);
        } catch (...) {
            // Nothing of the upgrade stays; the list keeps the cards as listed and ticked.
            const automation::ErrorState error = automation::TrapError();
            if (error.number == host::RecordChangedError) ZarVBF::XWF::global().alert(host::RecordChangedText);
            else ZarVBF::XWF::global().handleError(error);
            // The remembered types are not refreshed on this path. After a changed-record refusal,
            // another try with the same card is refused again until a new search reads its present
            // type.
            return;
        }
        // Told first and on its own; then the list is queried again.
        if (headOfficeHasIt) tellSaved();
    }
    // Also reached when no card passed the test or when the write gave up before starting, so the
    // list shows the present state in those cases too. searchSql_ is filled by then, as a ticked
    // row can only come from a search.
    searchResult_ = query(searchSql_);
    fillGrid();
    fillLedger();
}

// A card fits when its present type has the same FSavingFlag and FAccFlag as the target type.
// Cards that do not fit are reported one by one and blanked in the caller's list; the result tells
// whether at least one is left. This runs before the write unit opens, so the clerk answers the
// messages with no write pending.
bool frmCardTypeUp::checkUpgradeCompatibility(std::vector<std::string>& selected) {
    const std::string target = upgradeTarget().typeId;
    auto flags =
        query("select FSavingFlag,FAccFlag from T_Pos_VipType where FTypeId=" + QelMCardManage::SqlString(target));
    // The type chosen, deleted by another clerk since: no card can go to it
    // (the write checks it as well).
    if (flags->eof()) {
        ZarVBF::XWF::global().alert(host::goneRecordText("升级后卡类别", upgradeTarget().typeName));
        return false;
    }
    std::string saving = flags->eof() ? std::string() : flags->value("FSavingFlag").textOrEmpty();
    std::string points = flags->eof() ? std::string() : flags->value("FAccFlag").textOrEmpty();
    bool any = false;
    for (std::string& entry : selected) {
        auto match =
            query("select * from T_Pos_VipRecord i inner join T_Pos_VipType t on i.FCardType=t.FTypeId " +
                  std::string("where i.FCardId=") + entry + " and t.FSavingFlag=" + QelMCardManage::SqlString(saving) +
                  " and t.FAccFlag=" + QelMCardManage::SqlString(points));
        if (match->eof()) {
            ZarVBF::XWF::global().alert("会员卡" + entry + "不能升级到" + target + "！");
            // The entry is blanked, not erased, which keeps the loop simple and the list free of
            // gaps: with A2 refused, 'A1','A2' becomes 'A1',''. The write skips the '' entry.
            entry = "''";
        } else {
            any = true;
        }
    }
    return any;
}

// Returns whether the saved message may follow. False has two meanings: the sharing setting could
// not be read and nothing was written, or the shop's cards are upgraded but the replay to head
// office did not report success. A refused or failed write does not return; it throws to
// upgrade().
bool frmCardTypeUp::upgradeSelectedCards(const std::vector<std::string>& selected) {
    const std::string target = QelMCardManage::SqlString(upgradeTarget().typeId);
    std::string list;
    for (const auto& card : selected) list += (list.empty() ? "" : ",") + card;
    // One statement for all cards, used only for the head-office queue. The shop's own cards are
    // updated one at a time below, because each has its own former type to check.
    std::string sql = "Update T_Pos_VipRecord Set FCardType=" + target + " Where FCardId In(" + list + ")";
    // At a branch sharing cards head office keeps its own copy of the cards:
    // the same change waits for it, queued with the shop's own.
    // Not knowing is no "no": the change would then skip head office.
    bool sharedBranch = false;
    try {
        sharedBranch = QelMCardManage::SharesCardsWithHeadOffice();
    } catch (...) {
        const auto error = automation::TrapError();
        ZarVBF::XWF::global().alert("读不出本店是否与总部共享会员卡，没有升级会员卡：" + error.description);
        return false;  // nothing was saved: no 已保存 follows
    }
    auto source = dataSource();
    source->setAbort();
    {
        WriteUnit unit;
        auto connection = source->connection();
        // The type chosen, still the one the clerk chose: neither deleted nor
        // made again under its code with other rules since.
        const std::string gone = ChosenRecordRefusal(*host::LookupSources::itemClass(51), upgradeTarget().typeId,
                                                     upgradeTarget().typeName, "升级后卡类别");
        if (!gone.empty()) automation::raise(automation::err::InvalidCall, "QelMCBaseData.frmCardTypeUp", gone);
        // Each card is upgraded only from the type the list showed: another
        // clerk's change of it since refuses the whole upgrade.
        for (const auto& card : selected) {
            if (card == "''") continue;
            // Cuts the surrounding quotes, 'A1' to A1, to get the key under which fillGrid stored
            // the card's type.
            const std::string id = card.substr(1, card.size() - 2);
            const auto listed = listedTypes_.find(id);
            int64_t changed = 0;
            connection->execute(
                "Update T_Pos_VipRecord Set FCardType=" + target + " Where FCardId=" + card +
                    " And FCardType=" + QelMCardManage::SqlString(listed == listedTypes_.end() ? "" : listed->second),
                &changed);
            // The affected count is the test. If the list showed type 01 and the card is now 02,
            // or is gone, the update matches no row and changed is 0. The raise leaves the block
            // before commit, so cards updated earlier in the loop are not kept either.
            if (changed != 1)
                automation::raise(host::RecordChangedError, "QelMCBaseData.frmCardTypeUp", host::RecordChangedText);
        }
        // Queued on the same connection and before the commit, so the waiting change stands or
        // falls with the shop's own update.
        if (sharedBranch) QelMCardManage::HeadOfficeQueue::add(*connection, sql, ReplayWithoutLog);
        WriteOperationLog("MCM0004", 5, "将会员卡升级到" + upgradeTarget().typeName);
        // Everything above, the log entry included, counts only from here; leaving the block
        // earlier by an exception gives up the whole unit.
        unit.commit();
    }
    source->setComplete();
    // The replay comes after the commit, so its failure to report success does not undo the
    // upgrade in the shop. Without a shared branch nothing was queued and the result is true at
    // once.
    return !sharedBranch || QelMCardManage::ReplayWaitingChanges();
}

// Sorts the kept recordset and refills the ledger from it; the visible card grid is not refilled
// and keeps its order and ticks. Column 7 descending, for example, looks up key "7" and sorts by
// "FVipAccNum Desc".
void frmCardTypeUp::sortLedger(int col, bool ascending, bool& handled) {
    try {
        if (Ldg.rows() <= Ldg.fixedRows() || col <= 0 || !searchResult_) return;
        std::string field = vb::Trim(columnMap_->item(std::to_string(col)).textOrEmpty());
        if (field.empty()) return;
        // Filter 0 is ADO's "no filter", so the sort covers all found cards.
        searchResult_->setFilter(automation::Variant(0));
        searchResult_->setSort(field + (ascending ? " ASC" : " Desc"));
        if (searchResult_->recordCount() > 0) searchResult_->moveFirst();
        fillLedger();
        Ldg.forceRefresh();
        handled = true;
    } catch (const automation::AutomationError&) {
        automation::DropError(automation::Dropped::Look);  // a list that cannot be sorted keeps its order
    }
}

void frmCardTypeUp::printLedger(bool preview) {
    // No rows beyond the fixed heading rows means there is nothing to print, and the call ends
    // without a message.
    if (Ldg.rows() <= Ldg.fixedRows()) return;
    Ldg.setPrintSetting("Zoom", automation::Variant(0));
    Ldg.print(preview);
}

// Exports through an automation object that asks for its data by event: the sizes, captions, types
// and widths are set first, then Export is called, and the LoadData handler supplies the cells of
// each row asked for.
void frmCardTypeUp::exportLedger() {
    if (Ldg.rows() <= Ldg.fixedRows()) {
        ui::MsgBox("没有需要引出的数据!", ui::vbInformation, "信息提示");
        return;
    }
    automation::ObjectPtr manager = automation::CreateObject("ZarExpImp80.ExpImpMan");
    int32_t exported = 0;
    // Counts the columns whose switch 16 is off; this count is both the width told to the exporter
    // and the limit of the loops below.
    for (int c = 1; c <= Ldg.cols(); ++c)
        if (!Ldg.colSwitch(c, 16)) ++exported;
    int cookie = manager->events().connect("LoadData", [this, exported](std::span<automation::Variant> args) {
        int32_t row = args[0].toLong();
        automation::Object& rowData = automation::objectOf(args[1]);
        for (int32_t c = 1; c <= exported; ++c) {
            automation::Variant put[] = {automation::Variant(c),
                                         automation::Variant(Ldg.cellText(Ldg.fixedRows() + row, c))};
            rowData.invokeByName("Item", automation::CallType::Let, put);
        }
    });
    manager->let("Cols", exported);
    manager->let("Rows", Ldg.rows() - Ldg.fixedRows());
    for (int32_t c = 1; c <= exported; ++c) {
        automation::Variant caption[] = {automation::Variant(c), automation::Variant(Ldg.cellText(Ldg.fixedRows(), c))};
        manager->invokeByName("ColCaption", automation::CallType::Let, caption);
        automation::Variant kind[] = {automation::Variant(c), automation::Variant(Ldg.colAlign(c) == 1 ? 7 : 10)};
        manager->invokeByName("ColType", automation::CallType::Let, kind);
        automation::Variant width[] = {automation::Variant(c), automation::Variant(255)};
        manager->invokeByName("ColWidth", automation::CallType::Let, width);
    }
    automation::Variant first(0), second(0);
    try {
        manager->call("Export", "升级的会员卡", automation::byRef(first), automation::byRef(second));
    } catch (...) {
        // The handler holds this form's pointer, so it is disconnected on the failing path as well
        // before the error goes on to the caller.
        manager->events().disconnect(cookie);
        throw;
    }
    manager->events().disconnect(cookie);
}

void frmCardTypeUp::cardTypeEntered() {
    // Without the name list the box still takes F7 and its button.
    if (ZarGLNameListLib2::attachNameList(
            nameList_, itCardType, {51, "", true, 18, true}, [this](automation::Object& list) {
                list.events().connect("ReturnName", [this](std::span<automation::Variant> a) {
                    // The name list hands over id, number and name in that order; an event with
                    // fewer values is ignored.
                    if (a.size() >= 3) namePicked(a[0].textOrEmpty(), a[1].textOrEmpty(), a[2].textOrEmpty());
                });
            }))
        itCardType.setText(itCardType.itemNumber());
}

void frmCardTypeUp::namePicked(const std::string& id, const std::string& number, const std::string& name) {
    // The pick goes to the input box that has the focus, and is dropped when the active control is
    // of another kind.
    auto* box = dynamic_cast<ui::InputTool*>(activeControl());
    if (!box) return;
    box->setItemId(id);
    box->setItemNumber(number);
    box->setItemName(name);
    box->setText(name);
}

void frmCardTypeUp::cardTypePicker() {
    automation::ObjectPtr picked = ShowItemLookup(51, itCardType.text(), "");
    // A lookup that was cancelled or returned no rows leaves the box with its former type.
    if (!picked || !picked->get("ReturnOK").toBool()) return;
    automation::ObjectPtr rows = picked->get("ReturnObject").toObject();
    if (!rows) return;
    // Only the first returned row is used, and its type code becomes both id and number: the
    // search tests the id and filters by the number, so the two have to be set together.
    automation::Object& first = automation::objectOf(rows->get("Item", 1));
    std::string name = vb::Trim(first.get("Item", "type_name").textOrEmpty());
    std::string code = vb::Trim(first.get("Item", "FTypeId").textOrEmpty());
    itCardType.setText(name);
    itCardType.setItemName(name);
    itCardType.setItemId(code);
    itCardType.setItemNumber(code);
}

void frmCardTypeUp::cardTypeLeft() {
    if (vb::Trim(itCardType.text()).empty()) {
        // An emptied box must also lose its stored type, or the search would go on filtering by a
        // type no longer shown.
        itCardType.setItemId("0");
        itCardType.setItemNumber("");
        itCardType.setItemName("");
    }
    // The name is shown again in place of the number that cardTypeEntered may have put there;
    // after an emptied box it is the empty name just set.
    itCardType.setText(itCardType.itemName());
}

}  // namespace QelMCBaseData
