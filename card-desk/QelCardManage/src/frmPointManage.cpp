/*
 * Runs the points window's three pages: awarding, deducting or clearing card points, setting up
 * gift offers, and redeeming gifts against a card. The constructor connects the controls' events;
 * loading then builds each grid from its column layout and records where each field landed, so
 * later code reaches cells by field name. A search or lookup fills a page through loadPage, edits
 * raise that page's changed flag, and confirm asks, takes a card lock where the page needs one,
 * saves, and clears the flag only on success. saveTypedPages goes through the same confirm when
 * typed work is about to be dropped.
 */
#include "frmPointManage.h"
#include "DeskFormValues.h"
#include "PickerFailure.h"

#include <utility>

#include "DeskGridLook.h"
#include "DeskNameList.h"
#include "PointGridLayouts.h"
#include "QelCardManage/CardFormProcedures.h"
#include "QelCardManage/MemberLists.h"
#include "QelCardManage/NetTask.h"
#include "QelMCBaseData/TypedRecord.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/GiftOfferBatch.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/Hundredths.h"
#include "QelMCardManage/MCMaintain.h"
#include "QelMCardManage/PointBatch.h"
#include "QelMCardManage/SqlText.h"
#include "SaveOutcome.h"
#include "WaitingChanges.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "host/LookupSource.h"
#include "host/NoticeGlobal.h"
#include "host/ProxyGlobal.h"
#include "host/TypedReferences.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Keyboard.h"
#include "ui/TextUnits.h"
#include "ui/Types.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Strings.h"

namespace QelCardManage {

namespace {

using QelMCardManage::numberOf;
using QelMCardManage::SqlString;

// Used by the number boxes' name list and by the points page's card lookup. Status 0 is the code
// the status list shows as 正常, so a card of status 9 (未使用) is not offered through this filter.
constexpr const char* kPointCardFilter = " FAccFlag=1 and (FCardStatus=0 ) ";

void pointFormReportError() { host::NoticeGlobal::instance()->showError(automation::Variant(), automation::Variant()); }

// Backspace has to be let through by name, because it reaches the key press as a character and
// would otherwise be discarded with the punctuation. Letters of both cases pass, so card numbers
// need not be purely digits.
bool pointNumberKey(int ascii) {
    return ascii == ui::key::Back || (ascii >= '0' && ascii <= '9') || (ascii >= 'A' && ascii <= 'Z') ||
           (ascii >= 'a' && ascii <= 'z');
}

// A list entry: the label padded to a display width (a Chinese character
// counts two columns), "|" and the code.
std::string pointListEntry(const std::string& label, int blanks, const std::string& code) {
    // The blanks are chosen so that the bar lands in the same column for the entries of one list:
    // ">=" is 2 columns plus 37 blanks and "<" is 1 plus 38, both 39; "正常" is 4 plus 40 and "未使用"
    // is 6 plus 38, both 44. A new entry needs its blanks worked out the same way.
    return label + std::string(static_cast<size_t>(blanks), ' ') + "|" + code;
}

}  // namespace

// Sets captions and starting states first, then connects the events; data, grid columns and branch
// limits wait for formLoad. Controls that exist once per page are reached by page index, so a
// handler given an index can use it directly as the page number.
frmPointManage::frmPointManage() : Form("frmPointManage") {
    setCaption("积分管理");
    setKeyPreview(true);
    sstbPoint.setTabs(3);
    const char* tabs[] = {"积分增减", "礼品设置", "礼品兑换"};
    for (int p = 0; p < 3; ++p) {
        sstbPoint.setTabCaption(p, tabs[p]);
        cmdSearch[p].setCaption("查询(&S)");
        cmdAdd[p].setCaption(p == GiftSetupPage ? "新增" : "增加");
        cmdDel[p].setCaption("删除");
        cmdBatchAdd[p].setCaption("批量填充");
    }
    itNo[0].setCaption("会员卡号/手机号");
    itNo[1].setCaption("礼品编号");
    itNo[2].setCaption("会员卡号/手机号");
    itCondition0.setCaption("卡 状 态");
    itCondition1.setCaption("卡    类    别 ");
    itCondition2.setCaption("剩余积分");
    optAward.setCaption("积分奖励");
    optDeduct.setCaption("积分冲减");
    optClear.setCaption("积分清零");
    optAward.setValue(true);
    const char* boxCaptions[] = {"卡    号", "姓    名", "卡 类 别", "卡 状 态",
                                 "累计积分", "已用积分", "剩余积分", "有效日期"};
    // Only the points and redemption pages have a card panel; the gift setup page has no such
    // boxes. The order of the boxes must match boxCaptions, since the two are paired by position.
    for (int p : {0, 2}) {
        ui::InputTool* boxes[] = {&itCardID[p],   &itName[p],      &itMemType[p],    &itCardStatus[p],
                                  &itSumPoint[p], &itUsedPoint[p], &itLeavePoint[p], &itEnd[p]};
        for (int b = 0; b < 8; ++b) boxes[b]->setCaption(boxCaptions[b]);
    }
    cmdOk.setCaption("确定(&O)");
    cmdCancel.setCaption("取消(&C)");
    cmdPrint.setCaption("打印(&P)");
    cmdPrint.setVisible(false);
    // Rows on these two pages come from a search or a lookup, so their add buttons stay hidden;
    // the click handler below acts on the gift setup page alone.
    cmdAdd0.setVisible(false);
    cmdAdd2.setVisible(false);
    cmdDel0.setEnabled(false);
    cmdDel1.setEnabled(false);
    cmdBatchAdd0.setEnabled(false);
    cmdBatchAdd1.setEnabled(false);
    PrbVip.setVisible(false);
    layOut();

    onLoad([this] { formLoad(); });
    onActivate([this] {
        // Runs at each activation, so m_iStabindex brings the window back to that page whenever it
        // is activated. An index outside the tabs, such as -1, leaves the current page alone.
        if (m_iStabindex >= 0 && m_iStabindex < sstbPoint.tabs()) sstbPoint.setTab(m_iStabindex);
    });
    onKeyDown([this](int& keyCode, int shift) { formKeyDown(keyCode, shift); });
    // Enter moves on to the next box wherever it is pressed, on the tab
    // control too; the control still gets the key (a number box searches).
    onKeyPress([this](int& ascii) {
        if (ascii != ui::key::Return) return;
        // The flag is used up by the one Enter it was set for. numberBoxKeyDown sets it when the
        // focus has already been placed, and without it the Tab sent here would move the focus off
        // the rows found or off the refused number.
        if (std::exchange(m_bKeepNumberBox, false)) return;
        ui::SendKeys("{TAB}");
    });
    sstbPoint.onTabClick([this](int previous) { tabChosen(previous); });
    optPoint.onClick([this](int index) { chooseOperation(index); });
    cmdSearch.onClick([this](int page) {
        search(page);
        focusFoundRows(page);
    });
    cmdAdd.onClick([this](int page) {
        if (page == GiftSetupPage) addGiftRow();
    });
    cmdBatchAdd.onClick([this](int page) { copyDown(page); });
    cmdDel.onClick([this](int page) { deleteRow(page); });
    cmdOk.onClick([this] { confirm(); });
    // 取消 waits on no box's check of the search it holds: the question below decides.
    cmdCancel.setCausesValidation(false);
    cmdCancel.onClick([this] { unload(); });
    // Points, offers or redemptions typed and not saved are asked about
    // before a close, a new query of their page or another operation drops them.
    guardTypedWork({
        .holds =
            [this] {
                // The three pages are tested together because a close drops them all at once, even
                // though only one is on show.
                return pageHoldsTypedWork(PointsPage) || pageHoldsTypedWork(GiftSetupPage) ||
                       pageHoldsTypedWork(RedemptionPage);
            },
        .save = [this] { return saveTypedPages(); },
        .drop = [this] { m_bPointsChanged = m_bGiftSetupChanged = m_bExchangeChanged = false; },
        .question = "数据已经改变，是否保存？",
    });
    itNo.onKeyDown([this](int page, int& keyCode, int shift) { numberBoxKeyDown(page, keyCode, shift); });
    itNo.onKeyPress([](int page, int& ascii) {
        // Setting the character to 0 discards it before the box takes it. The gift page is left
        // out, so gift codes may contain characters such as "." or "-".
        if (page != GiftSetupPage && !pointNumberKey(ascii)) ascii = 0;
    });
    itNo.onGotFocus([this](int page) { attachNumberNameList(page); });
    itNo.on("ButtonClick", [this](int page, std::span<automation::Variant>) { showLookup(page, 0, false); });
    itNo.on("LookUp", [this](int page, std::span<automation::Variant>) { showLookup(page, 0, false); });
    itCondition1.onGotFocus([this] { cardTypeBoxEntered(); });
    itCondition1.onValidate([this](bool& cancel) {
        // Refusing the validation keeps the focus in the box until the text typed is taken as a
        // card type, so a query cannot start from a type that was not matched.
        cancel = !QelMCBaseData::TypedRecordTaken(itCondition1, *host::LookupSources::itemClass(51));
    });
    host::bindToRecords(itCondition1, "会员卡类型");
    itCondition1.onLostFocus([this] { cardTypeBoxCommitted(); });
    itCondition1.on("ButtonClick", [this](std::span<automation::Variant>) { showLookup(sstbPoint.tab(), 1, false); });
    itCondition1.onKeyDown([this](int& keyCode, int) {
        if (keyCode == ui::key::F7) showLookup(sstbPoint.tab(), 1, false);
    });
    for (int p = 0; p < 3; ++p) {
        ui::SpreadGrid& grid = vsDetail[p];
        // The page number is captured by value in each of these handlers, so the three grids share
        // one set of methods and each call still knows which grid it came from.
        grid.onCellClick([this, p](int col, int row) { gridCellClick(p, col, row); });
        grid.onCellChange([this, p](int col, int row) { gridCellChange(p, col, row); });
        grid.onButtonClicked([this, p](int col, int row, int down) { gridButtonClicked(p, col, row, down); });
        grid.onKeyDown([this, p](int& keyCode, int shift) { gridKeyDown(p, keyCode, shift); });
        grid.onKeyUp([this, p](int& keyCode, int shift) { gridKeyUp(p, keyCode, shift); });
        grid.onLeaveCell(
            [this, p](int col, int row, int newCol, int newRow, bool&) { gridLeaveCell(p, col, row, newCol, newRow); });
        grid.onGotFocus([this, p] { gridEntered(p); });
    }
    vsDetail1.onCellDblClick([this](int col, int row) { giftCodeDoubleClicked(col, row); });
    onUnload([this](bool&) {
        // Closing ends the net task whose handle is still held, so a card lock does not outlive
        // the window, and lets go of the name list, which may still be attached to one of its
        // controls.
        EndNetTask(m_lTaskHandle);
        m_oNameList = nullptr;
    });
}

// Reads the login and branch values before the controls are set up, and clears the changed flags
// so that closing an untouched window asks nothing. Branch limits come after initControls because
// that step resets visibility, enabling and the grids' column formats, and would undo limits
// applied earlier.
void frmPointManage::formLoad() {
    m_sUserID = std::to_string(QelMCardManage::GetLoginUserID());
    m_sBranchID = std::to_string(QelMCardManage::GetBranchID());
    m_sBranchNumber = QelMCardManage::GetBranchNum();
    m_bSetupEntryReady = true;
    m_bPointsChanged = m_bGiftSetupChanged = m_bExchangeChanged = false;
    initControls();
    ApplyBranchLimits();
    cmlISIC.apply(*this);
    showWaitingChanges();
}

void frmPointManage::initControls() {
    // Finds the input boxes by type instead of by name, so a box added to the form later gets the
    // same look and select-all behaviour without a change here.
    for (const auto& c : controls())
        if (auto* box = dynamic_cast<ui::InputTool*>(c.get())) {
            box->setInitSelectAll(true);
            box->setFrameStyle(2);
        }
    vsDetail1.setColsFrozen(3);
    itNo0.setToolTipText("可输入手机号码查询");
    itNo2.setToolTipText("可输入手机号码查询");
    itCondition2.setInputKind(ui::InputTool::ListKind);
    // The comparison list is filled only once, so running this again keeps the clerk's choice; the
    // status list below is cleared and rebuilt, which puts it back on 正常.
    if (itCondition2.listCount() == 0) {
        itCondition2.addItem(pointListEntry(">=", 37, "0"));
        itCondition2.addItem(pointListEntry("<", 38, "1"));
        itCondition2.setListIndex(0);
    }
    itCondition0.setInputKind(ui::InputTool::ListKind);
    itCondition0.clearList();
    itCondition0.addItem(pointListEntry("正常", 40, "0"));
    itCondition0.addItem(pointListEntry("未使用", 38, "9"));
    itCondition0.addItem("");
    itCondition0.setListIndex(0);
    itCondition0.setVisible(false);
    // The card panels only show what a search found. Disabling the containers keeps the clerk from
    // editing the figures in them.
    picDetail0.setEnabled(false);
    picDetail2.setEnabled(false);
    for (int p = 0; p < 3; ++p) layoutGrid(p);
}

// Builds one grid from its layout table and records each field's column number in that page's
// dictionary. cell, setCell and lockCell depend on that record, so columns can be reordered in the
// table without touching the code that reads them. Laying a grid out again empties it, since the
// row count is set to 0.
void frmPointManage::layoutGrid(int page) {
    try {
        if (!m_colPoint) m_colPoint = lumo::Dictionary::create();
        if (!m_colGift) m_colGift = lumo::Dictionary::create();
        if (!m_colExchange) m_colExchange = lumo::Dictionary::create();
        const auto layout = pointGridLayout(page);
        if (!layout.empty()) {
            ui::SpreadGrid& grid = vsDetail[page];
            lumo::Dictionary& columns = page == 0 ? *m_colPoint : page == 1 ? *m_colGift : *m_colExchange;
            grid.setMaxCols(static_cast<int>(layout.size()));
            grid.setMaxRows(0);
            grid.setText(0, 0, automation::Variant("序号"));
            applyDeskGridLook(grid);
            for (size_t i = 0; i < layout.size(); ++i) {
                const PointGridColumn& column = layout[i];
                // Grid columns count from 1 because column 0 holds the row headings: the first
                // layout entry, index 0, becomes column 1.
                const int c = static_cast<int>(i) + 1;
                grid.setText(c, 0, automation::Variant(column.caption));
                // The save rows read a column by its id and take the columns marked "S".
                grid.setColId(c, column.field);
                grid.setDataField(c, column.saved ? "S" : "N");
                columns.setItem(column.field, c);
                grid.setCol(c);
                // Row -1 addresses the whole column, so the formats set below also apply to rows
                // added later, when a search or 新增 raises the row count.
                grid.setRow(-1);
                grid.setAddressedFormat("CellType", column.cellType);
                // Number columns take two decimals, except the gift quantity FItemNum, which is
                // whole: 3 shows as 3, while a points figure shows as 3.00.
                if (column.cellType == ui::SpreadGrid::CellNumber)
                    grid.setAddressedFormat("TypeNumberDecPlaces", std::string(column.field) == "FItemNum" ? 0 : 2);
                grid.setAddressedFormat("Lock", column.locked);
                grid.setColHidden(c, !column.visible);
                // A width of 0 in the layout means the grid's default width is kept. Other widths
                // are given in twips and must be converted, since the grid measures columns in its
                // own unit.
                if (column.width != 0) grid.setColWidth(c, ui::SpreadGrid::twipsToColWidth(column.width));
            }
        }
    } catch (...) {
        automation::TrapError();
        pointFormReportError();
    }
    EnabelVsDetailCol(GiftSetupPage, !cmdAdd1.enabled());
}

// Answers 0 for a field the page does not have or before its grid was laid out. No data column is
// numbered 0, so cell and setCell take it as "no such column".
int frmPointManage::columnOf(int page, const std::string& field) const {
    const auto& columns = page == 0 ? m_colPoint : page == 1 ? m_colGift : m_colExchange;
    if (!columns) return 0;
    const automation::Variant* c = columns->find(field);
    return c ? c->toLong() : 0;
}

// A missing column and a row outside 1 to maxRows both read as empty text, so callers can ask for
// the active row of an empty grid without checking first. An empty answer therefore does not prove
// that the cell exists.
std::string frmPointManage::cell(int page, const std::string& field, int row) const {
    const int c = columnOf(page, field);
    if (c == 0 || row < 1 || row > vsDetail[page].maxRows()) return {};
    return vsDetail[page].getText(c, row);
}

// Unlike cell, this does not compare the row with maxRows. A caller that writes a new row has to
// raise the row count first, as addGiftRow does.
void frmPointManage::setCell(int page, const std::string& field, int row, const automation::Variant& value) {
    const int c = columnOf(page, field);
    if (c == 0 || row < 1) return;
    vsDetail[page].setText(c, row, value);
}

void frmPointManage::lockCell(int page, const std::string& field, int row, bool lock) {
    ui::SpreadGrid& grid = vsDetail[page];
    grid.setCol(columnOf(page, field));
    grid.setRow(row);
    grid.setAddressedFormat("Lock", lock);
}

// Clearing is the answer when neither of the other two options is set, so a fourth option would be
// treated as a clearing until it is tested for here.
int frmPointManage::currentOperation() const {
    if (optAward.value()) return Award;
    if (optDeduct.value()) return Deduction;
    return Clearing;
}

// Called around a save. With the tabs, the search, the options and both closing buttons disabled,
// the clerk cannot change the rows or the page while they are being written; the progress bar
// shows exactly while the controls are off.
void frmPointManage::SetControlEnable(bool enable) {
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &vsDetail0, &cmdAdd0, &cmdDel0, &cmdBatchAdd0, &cmdOk, &cmdCancel, &sstbPoint, &cmdSearch0, &optAward,
             &optDeduct, &optClear, &itNo0, &itCondition0, &itCondition1, &itCondition2, &txtLeavePoint})
        c->setEnabled(enable);
    PrbVip.setVisible(!enable);
}

// ---- keys, pages and the search boxes ---------------------------------------

void frmPointManage::formKeyDown(int& keyCode, int shift) {
    if (keyCode == ui::key::Tab && shift == ui::vbCtrlMask) {
        keyCode = 0;
        // Ctrl+Tab goes round: with three tabs, page 2 leads to (2 + 1) % 3 = 0. The key is zeroed
        // first so that the focused control does not act on it too.
        sstbPoint.setTab((sstbPoint.tab() + 1) % sstbPoint.tabs());
    }
}

void frmPointManage::tabChosen(int) {
    const int page = sstbPoint.tab();
    try {
        if (itNo[page].canReceiveFocus()) itNo[page].setFocus();
        // The offers are queried when the page is opened with no data rows. Once it lists any,
        // coming back to it leaves them alone, so offers being typed are not replaced by a fresh
        // query.
        if (page == GiftSetupPage && vsDetail1.dataRowCnt() == 0) search(page);
    } catch (...) {
        automation::TrapError();
        pointFormReportError();
    }
}

// Enter and Ctrl+S both search, but only Enter is followed by the form's move to the next box, so
// m_bKeepNumberBox is set for Enter alone. Set for Ctrl+S, it would stay up and swallow the next
// Enter pressed elsewhere.
void frmPointManage::numberBoxKeyDown(int page, int& keyCode, int shift) {
    if (keyCode == ui::key::Return || (keyCode == 'S' && shift == ui::vbCtrlMask)) {
        const bool enter = keyCode == ui::key::Return;
        keyCode = 0;
        search(page);
        // Rows found: the focus goes to them, and Enter moves it no further.
        if (m_bSearchFound && vsDetail[page].dataRowCnt() > 0 && vsDetail[page].canReceiveFocus()) {
            focusFoundRows(page);
            m_bKeepNumberBox = enter;
        }
        // A search that was refused (a card missing, out of use) leaves the
        // number in the box, selected, and the focus with it: Enter does
        // not move on past it, and the next number typed replaces it.
        if (!m_bSearchFound && itNo[page].canReceiveFocus()) {
            if (!itNo[page].hasFocus()) itNo[page].setFocus();
            m_bKeepNumberBox = enter && itNo[page].hasFocus();
            // Selected once the key is done with (its release goes by the
            // box's name list, which puts the caret back at the end).
            ui::app().post([box = itNo[page].weak_from_this()] {
                // The posted call runs later, when the window may already be closed, so it holds
                // the box weakly and does nothing if the box is gone or has lost the focus in the
                // meantime.
                auto keep = box.lock();
                if (auto* b = dynamic_cast<ui::InputTool*>(keep.get()); b && b->hasFocus()) {
                    b->setSelStart(0);
                    b->setSelLength(static_cast<int>(ui::charCount(b->text())));
                }
            });
        }
    } else if (keyCode == ui::key::F7) {
        keyCode = 0;
        showLookup(page, 0, false);
    }
}

// One name list serves whichever box has the focus, so it is attached again at each entry with
// that page's class, filter and list type. The gift page looks among gifts, the other two among
// cards.
void frmPointManage::attachNumberNameList(int page) {
    if (page == GiftSetupPage) {
        m_lLookupClassID = 4;
        m_lNameListType = 1;
        attachInputNameList(itNo1, " X2.FSaleFlag<>'3'", 4, true, 1);
    } else {
        m_lLookupClassID = 50;
        m_lNameListType = 18;
        attachInputNameList(itNo[page], kPointCardFilter, 50, true, 18);
    }
}

void frmPointManage::attachInputNameList(ui::InputTool& box, const std::string& filter, int32_t classId, bool show,
                                         int32_t listType) {
    attachNameList(m_oNameList, box, {classId, filter, true, listType, show});
}

// Gives a grid cell the same name list the boxes use. The cell is made active and the list's
// options are set before Attach, and F8 is sent last, once the cell is being edited. A failure is
// dropped because the list is only a help: the clerk can still type the code.
void frmPointManage::attachGridNameList(ui::SpreadGrid& grid, int row, int32_t classId, int col, int32_t listType,
                                        const std::string& filter) {
    try {
        grid.setActiveCell(col, row);
        grid.setRow(row);
        if (!m_oNameList) m_oNameList = automation::CreateObject("QelGLNameListLib2.GLNameList");
        m_oNameList->let("HotTrace", true);
        m_oNameList->let("NoKeyDownKeyUp", false);
        m_oNameList->let("Filter", filter);
        m_oNameList->let("LookUpClassID", classId);
        m_oNameList->call("Attach", automation::Variant(grid.shared_from_this()), listType);
        // The list hears the keys of the cell's editor: the cell is being
        // changed from here on, so F8 opens the list on it and what the
        // clerk picks goes into it.
        grid.setEditMode(true);
        ui::SendKeys("{F8}");
    } catch (...) {
        automation::DropError(automation::Dropped::Convenience);
    }
}

void frmPointManage::cardTypeBoxEntered() {
    // On entry the box swaps the type's name for its id, and cardTypeBoxCommitted swaps the name
    // back on leaving. Between the two, the validation works on the id or on whatever the clerk
    // typed over it.
    if (!itCondition1.text().empty()) itCondition1.setText(itCondition1.itemId());
    attachInputNameList(itCondition1, "", 51, true, 18);
}

void frmPointManage::cardTypeBoxCommitted() {
    // The box shows the name of the type it holds (its validation took the type typed).
    if (!vb::Trim(itCondition1.text()).empty() && !itCondition1.itemName().empty())
        itCondition1.setText(vb::RTrim(itCondition1.itemName()));
}

// ---- lookups ------------------------------------------------------------------

void frmPointManage::showLookup(int page, int mode, bool multi) {
    std::string extraFilter;
    try {
        automation::ObjectPtr result;
        if (page == PointsPage && mode == 1) {
            result = ShowMCPicker(51, itCondition1.text(), true, "1=1 ");
        } else if (page == PointsPage) {
            m_sCardFilter = kPointCardFilter;
            result = ShowMCPicker(50, itNo0.text(), true, m_sCardFilter);
        } else if (page == RedemptionPage && mode == 10) {
            auto view = automation::CreateObject("QelCorvGLView.GLView");
            result = view->call("ItemLookup", 10, "", "").toObject();
        } else if (page == RedemptionPage) {
            // Wider than the points page's filter: a card of status 9, 未使用, can be picked for a
            // redemption as well as one of status 0.
            m_sCardFilter = " FAccFlag=1 and (FCardStatus=0 or FCardStatus=9 )";
            result = ShowMCPicker(50, itNo2.text(), false, m_sCardFilter);
        } else {
            auto view = automation::CreateObject("QelCorvGLView.GLView");
            auto options = lumo::Dictionary::create();
            options->setItem("ShowMode", 0);
            options->setItem("MultiSlt", multi ? 1 : 0);
            options->setItem("AdminFace", 0);
            result = view->call("ItemLookup", 4, "", " Fdetail=1 ", automation::Variant(options)).toObject();
        }
        if (!result) return;
        ui::DoEvents();
        // A picker closed without a choice ends here, leaving the boxes and the rows as they were.
        if (!result->get("ReturnOK").toBool()) return;
        automation::Variant picked = result->get("ReturnObject");
        if (!picked.isObject() || !picked.obj()) return;
        if (page == GiftSetupPage && multi) {
            takeGiftPicks(picked, false);
            return;
        }
        if (page == GiftSetupPage) {
            itNo1.setText(picked.obj()->get("Number").textOrEmpty());
        } else if (page == RedemptionPage && mode == 10) {
            // The pick goes to the row that is active now, so the lookup has to be opened from the
            // row it is meant for.
            const int row = vsDetail2.activeRow();
            setCell(2, "FAuxPropID", row, picked.obj()->get("ItemID"));
            setCell(2, "FAuxPropName", row, picked.obj()->get("Name"));
            setCell(2, "FAuxPropNum", row, picked.obj()->get("Number"));
            return;
        } else if (page == RedemptionPage) {
            auto first = picked.obj()->get("Item", 1).toObject();
            if (!first) return;
            itNo2.setText(first->get("Item", "FCardId").textOrEmpty());
        } else if (mode == 1) {
            auto first = picked.obj()->get("Item", 1).toObject();
            if (!first) return;
            itCondition1.setText(vb::RTrim(first->get("Item", "type_name").textOrEmpty()));
            itCondition1.setItemId(vb::RTrim(first->get("Item", "FTypeId").textOrEmpty()));
            itCondition1.setItemNumber(itCondition1.itemId());
            itCondition1.setItemName(itCondition1.text());
        } else {
            auto cards = std::dynamic_pointer_cast<lumo::Vector>(picked.obj());
            if (!cards || cards->count() == 0) return;
            if (cards->count() == 1) {
                auto first = cards->item(1).toObject();
                itNo0.setText(first->get("Item", "FCardId").textOrEmpty());
            } else {
                // Several cards do not fit into one number box, so they travel as a filter: two
                // picks give FCardId in (first,second). The number, type and points boxes are
                // emptied so that old conditions neither narrow the cards picked nor misdescribe
                // the list.
                itNo0.setText("");
                std::string list;
                for (int32_t i = 1; i <= cards->count(); ++i)
                    list +=
                        (i > 1 ? "," : "") + SqlString(cards->item(i).toObject()->get("Item", "FCardId").textOrEmpty());
                extraFilter = " FCardId in (" + list + ")";
                itCondition1.setItemId("");
                itCondition1.setText("");
                itCondition1.setItemName("");
                itCondition1.setItemNumber("");
                txtLeavePoint.setText("");
            }
        }
        loadPage(page, extraFilter, true);
    } catch (...) {
        if (!PickerMissing()) pointFormReportError();
    }
}

// Takes one gift or a list of them and adds a row for each one CheckData accepts; a refused gift
// is skipped and the rest go on. The next row is worked out afresh for each gift, so a skipped one
// leaves no gap.
void frmPointManage::takeGiftPicks(const automation::Variant& picked, bool) {
    std::vector<automation::ObjectPtr> items;
    if (auto list = std::dynamic_pointer_cast<lumo::Vector>(picked.obj())) {
        for (int32_t i = 1; i <= list->count(); ++i) items.push_back(list->item(i).toObject());
    } else {
        items.push_back(picked.obj());
    }
    const int numberCol = columnOf(1, "FNumber");
    for (const auto& item : items) {
        if (!item) continue;
        if (!CheckData(1, item->get("ItemID").toLong(), 0, "", 0)) continue;
        const int row = vsDetail1.dataRowCnt() + 1;
        if (row > vsDetail1.maxRows()) vsDetail1.setMaxRows(row);
        vsDetail1.setText(numberCol, row, item->get("Number"));
        // Treats the code just written as if the clerk had typed it and left the cell, so picked
        // and typed gifts have their rows completed by the same method.
        giftSetupLeaveCell(numberCol, row, 0, 1);
        m_bGiftSetupChanged = true;
    }
    // confirm reads this flag to decide whether to show its own failure message, so it is lowered
    // once the picks have been dealt with.
    m_bMsgShown = false;
}

// ---- buttons -------------------------------------------------------------------

void frmPointManage::chooseOperation(int index) {
    if (index == m_iOperationShown || m_bChoosingOperation) return;
    // Another operation puts its own points in the rows: the points typed for
    // this one are asked about first, under the operation they were typed for.
    m_bChoosingOperation = true;
    // The click has already moved the option, so it is put back before the question: a save made
    // from there runs confirm, which asks currentOperation what the points are. With 50 typed as
    // an award and 积分冲减 clicked, the 50 are saved as an award. These assignments can raise the
    // click again, which m_bChoosingOperation stops at the top.
    optPoint[m_iOperationShown].setValue(true);
    const bool mayGoOn = mayDropTypedWork();
    if (mayGoOn) optPoint[index].setValue(true);
    m_bChoosingOperation = false;
    if (!mayGoOn) return;
    m_iOperationShown = index;
    try {
        vsDetail0.setText(columnOf(0, "FVipNum"), 0, automation::Variant(optPoint[index].caption()));
        if (index == Award || index == Deduction) {
            vsDetail[sstbPoint.tab()].setEnabled(true);
            // Points entered for one operation must not pass into another, so the rows restart at
            // 0. They are unlocked as well, because a clearing leaves them locked.
            for (int r = 1; r <= vsDetail0.maxRows(); ++r) {
                setCell(0, "FVipNum", r, 0.0);
                lockCell(0, "FVipNum", r, false);
            }
            cmdBatchAdd0.setEnabled(true);
            return;
        }
        fillClearingPoints();
        // A clearing needs no typing, so choosing it counts as a change at once; otherwise confirm
        // would answer that there is nothing to save.
        m_bPointsChanged = true;
        cmdBatchAdd0.setEnabled(false);
    } catch (...) {
        automation::TrapError();
        pointFormReportError();
    }
}

// Reads the balance cur_num of each listed card again and puts it in the points column: a card
// with 120.5 left gets 120.5 to clear. A card whose record is not found gets 0. The cells are
// locked because a clearing takes the whole balance and leaves no figure for the clerk to choose.
void frmPointManage::fillClearingPoints() {
    std::string filter;
    for (int r = 1; r <= vsDetail0.maxRows(); ++r) {
        const std::string card = cell(0, "FCardId", r);
        if (!card.empty()) filter = "FCardId=" + SqlString(card);
        automation::Variant points(0.0);
        if (!filter.empty()) {
            auto rs = GetVipRecordset(50, filter, "", false);
            if (rs && !rs->eof()) points = automation::Variant(numberOf(rs->value("cur_num").textOrEmpty()));
        }
        setCell(0, "FVipNum", r, points);
        lockCell(0, "FVipNum", r, true);
    }
}

void frmPointManage::search(int page) {
    // When the load is refused, the operation id is kept along with the page, so a save tried
    // again still belongs to the same operation.
    if (!loadPage(page, "", false)) return;
    // The cards queried afresh: the next save is a new operation.
    m_sOperationId.clear();
    // The rows just loaded carry no clearing figures yet. While 积分清零 is chosen they are filled
    // here, since chooseOperation does nothing when the same option is clicked again.
    if (page == PointsPage && optClear.value()) {
        try {
            fillClearingPoints();
        } catch (...) {
            automation::TrapError();
            pointFormReportError();
        }
    }
}

void frmPointManage::focusFoundRows(int page) {
    ui::SpreadGrid& grid = vsDetail[page];
    if (!m_bSearchFound || grid.dataRowCnt() < 1 || !grid.canReceiveFocus()) return;
    if (page == PointsPage) {
        const int points = columnOf(0, "FVipNum");
        // After a search the clerk can type points at once in the first row. During a clearing
        // that cell is locked, so the active cell is left where it is.
        if (!grid.locked(points, 1)) grid.setActiveCell(points, 1);
    }
    grid.setFocus();
}

void frmPointManage::addGiftRow() {
    try {
        const int last = vsDetail1.dataRowCnt();
        // The "-" stands for a filled row when the grid is empty, so that the first row can be
        // added. If the last row still has no gift code, no second blank row is added and the
        // clerk is sent back to the grid.
        const std::string number = last == 0 ? std::string("-") : cell(1, "FNumber", last);
        if (!number.empty()) {
            const int row = last + 1;
            if (row > vsDetail1.maxRows()) vsDetail1.setMaxRows(row);
            // A new offer runs from today to the same day next month, so one begun on the 10th
            // ends on the 10th, with a quantity of 1. These are only starting values in the cells.
            const automation::Date today = vb::Today();
            setCell(1, "FBeginDate", row, vb::Format(automation::Variant(today), "yyyy-mm-dd"));
            setCell(1, "FEndDate", row, vb::Format(automation::Variant(vb::DateAdd("m", 1, today)), "yyyy-mm-dd"));
            setCell(1, "FItemNum", row, 1);
            fillDefaultWarehouse(row);
            vsDetail1.setActiveCell(columnOf(1, "FNumber"), row);
        }
        // What the clerk types next is the new row's gift code.
        if (vsDetail1.canReceiveFocus()) vsDetail1.setFocus();
        gridCellClick(1, columnOf(1, "FNumber"), vsDetail1.activeRow());
        m_bGiftSetupChanged = true;
    } catch (...) {
        automation::TrapError();
        pointFormReportError();
    }
}

// Proposes the first warehouse, by number, that lies below the branch. In the pattern "_" demands
// one more character, so branch 01 finds 01.01 but not a warehouse numbered just 01. With none
// found, the three cells stay as they are.
void frmPointManage::fillDefaultWarehouse(int row) {
    auto tier = host::ProxyGlobal::instance()->create<QelMCardManage::MCMaintain>("QelMCardManage.MCMaintain");
    auto rs = tier->execQuery("select * from t_stock where FNumber like " +
                              SqlString(sqltext::likeLiteral(m_sBranchNumber) + "_%") + " order by FNumber ");
    if (!rs || rs->eof()) return;
    setCell(1, "FStockName", row, rs->value("FName"));
    setCell(1, "FBranchID", row, rs->value("FItemID"));
    setCell(1, "FBranchNo", row, rs->value("FNumber"));
}

// Copies the active cell's figure into the rows below it: with 10 in row 2 of 5, rows 2 to 5 hold
// 10. It works only in the columns named here, and not from the last row, which has nothing below
// it. A clearing's points are balances and are never overwritten. The redemption page is not
// handled.
void frmPointManage::copyDown(int page) {
    try {
        ui::SpreadGrid& grid = vsDetail[page];
        const int start = grid.activeRow();
        if (page == PointsPage) {
            if (grid.activeCol() != columnOf(0, "FVipNum") || start >= grid.maxRows() || optClear.value()) return;
            const std::string value = cell(0, "FVipNum", start);
            for (int r = start; r <= grid.maxRows(); ++r) setCell(0, "FVipNum", r, numberOf(value));
        } else if (page == GiftSetupPage) {
            const int col = grid.activeCol();
            if (col != columnOf(1, "FItemNum") && col != columnOf(1, "FVipNum")) return;
            if (start >= grid.dataRowCnt()) return;
            const std::string value = grid.getText(col, start);
            // Stops at the last row with data, not at maxRows, so blank rows at the end do not
            // receive a figure without a gift.
            for (int r = start; r <= grid.dataRowCnt(); ++r) grid.setText(col, r, numberOf(value));
        }
    } catch (...) {
        automation::TrapError();
        pointFormReportError();
    }
}

// On the points page a row is taken off the list without a question. On the gift page a row with
// no code goes the same way, while one with a code is asked about, naming the gift and the card
// type. Deleting rows moves the later ones up without shortening the grid, so maxRows is lowered
// as well.
void frmPointManage::deleteRow(int page) {
    try {
        ui::SpreadGrid& grid = vsDetail[page];
        if (grid.maxRows() < 1) return;
        if (page == PointsPage) {
            grid.deleteRows(grid.activeRow(), 1);
            grid.setMaxRows(grid.maxRows() - 1);
            // The card panel must not go on showing the card just removed, so it moves to the
            // first row left, or is emptied when none is.
            if (grid.maxRows() > 0) gridCellClick(0, 1, 1);
            else showCardInfo(0, nullptr, true);
        } else if (page == GiftSetupPage) {
            const int row = grid.activeRow();
            const std::string number = cell(1, "FNumber", row);
            if (number.empty()) {
                grid.deleteRows(row, 1);
                grid.setMaxRows(grid.maxRows() - 1);
                if (row - 1 > 0) {
                    grid.setActiveCell(1, row - 1);
                    if (grid.canReceiveFocus()) grid.setFocus();
                }
            } else {
                const std::string typeName = cell(1, "type_name", row);
                // An empty type name means the offer holds for all member types, and the question
                // says so in words.
                const std::string typeText = typeName.empty() ? std::string("所有会员类别") : typeName + "类别";
                m_sConfirmText = "确定删除礼品：" + number + "+" + typeText + "?";
                m_bLastAnswer =
                    host::NoticeGlobal::instance()->showQuestion(m_sConfirmText, automation::Variant()) != 0;
                if (m_bLastAnswer) DeleteGridRow(grid, 1, 1, true);
            }
        }
        RefreshEditButtons(grid.activeRow());
    } catch (...) {
        automation::TrapError();
        pointFormReportError();
    }
}

// Saves the page on show. The checks come first and each can end it without a change; then comes
// the question, then the controls are disabled, the card lock is taken and Save runs. A "no" to
// the question saves nothing and keeps the changed flag, which is how saveTypedPages learns that
// the work is still there.
void frmPointManage::confirm() {
    const int page = sstbPoint.tab();
    std::shared_ptr<lumo::Vector> rows;
    try {
        m_sConfirmText.clear();
        if (!pageChanged(page)) {
            TellNothingToSave();
            return;
        }
        GetGiftSaveInfo(1, vsDetail[page], 1, rows);
        if (vsDetail[page].maxRows() < 1) return;
        std::string lockCode;
        if (page == GiftSetupPage) {
            m_sConfirmText = "确定保存礼品设置修改？";
        } else if (page == RedemptionPage) {
            // The gifts go on the card the page shows, which the question
            // names: a number typed over it and not searched yet is neither.
            if (vb::RTrim(itNo2.text()) != m_sRedemptionFoundBy) {
                ui::MsgBox(unsearchedNumberText(vb::RTrim(itNo2.text()), itCardID2.text(), m_sRedemptionFoundBy),
                           ui::vbInformation, "提示");
                if (itNo2.canReceiveFocus()) itNo2.setFocus();
                return;
            }
            if (!QelMCardManage::CheckHeadOfficeOnline(QelMCardManage::GiftRedemption)) return;
            // Only a negative remainder refuses the redemption; gifts that use up the points
            // exactly, leaving 0, go through.
            if (redemptionLeave() < 0) {
                ui::MsgBox("会员积分不足，不能进行兑换！", ui::vbInformation, "提示");
                if (itNo2.canReceiveFocus()) itNo2.setFocus();
                return;
            }
            m_sConfirmText = "确定对会员[" + itCardID2.text() + "]的积分进行礼品兑换？";
            lockCode = "hy0007";
        } else {
            const int operation = currentOperation();
            if (operation == Award) {
                m_sConfirmText = "是否确定对列表中会员进行积分奖励？";
            } else if (operation == Deduction) {
                if (!QelMCardManage::CheckHeadOfficeOnline(QelMCardManage::PointsDeduction)) return;
                m_sConfirmText = "是否确定对列表中会员进行积分冲减";
            } else {
                m_sConfirmText = "你确认现在对列表中的会员进行积分清零操作？";
            }
            lockCode = "hy0008";
        }
        m_bLastAnswer = host::NoticeGlobal::instance()->showQuestion(m_sConfirmText, automation::Variant()) != 0;
        if (m_bLastAnswer) {
            SetControlEnable(false);
            // Starts as true because the gift setup page takes no card lock, so its save must not
            // be held back for want of one.
            bool locked = true;
            if (page != GiftSetupPage) {
                // There is one member for the handle, so a task still open is ended before the new
                // one overwrites it; its handle would otherwise be lost and could not be ended on
                // unload.
                if (m_lTaskHandle > 0) EndNetTask(m_lTaskHandle);
                // A refused lock was shown to the clerk; nothing is saved.
                // The card's own lock, as the desk takes it: the redemption's
                // card is the one shown, whatever number found it.
                const std::string key = page == RedemptionPage ? itCardID2.text() : itNo[page].text();
                m_lTaskHandle = BeginNetTask(CardTask, automation::Variant(key), lockCode);
                locked = m_lTaskHandle > 0;
            }
            const bool saved = locked && Save(rows, static_cast<int16_t>(page));
            SetControlEnable(true);
            if (!saved) {
                // The general message appears only when the save itself failed and no more exact
                // message was shown. A refused lock has already been told, so it gets no second
                // box.
                if (locked && !m_bMsgShown) ui::MsgBox("保存数据失败！", ui::vbInformation, "提示");
                if (locked) showFiguresRefusedAgainst(page);
                // What was typed stays marked unsaved, so closing the window asks again.
                if (itNo[page].canReceiveFocus()) itNo[page].setFocus();
                return;
            }
            // The page saved holds nothing typed any more; the others keep theirs.
            pageChanged(page) = false;
            if (page == PointsPage && vsDetail0.maxRows() > 0) gridCellClick(0, 1, 1);
        }
        if (itNo[page].canReceiveFocus()) itNo[page].setFocus();
    } catch (...) {
        automation::TrapError();
        // An error may come while the controls are disabled and the lock is held. Both are undone
        // here before the report, or the window would stay unusable, 取消 included, and the card
        // locked.
        SetControlEnable(true);
        EndNetTask(m_lTaskHandle);
        pointFormReportError();
    }
}

// Decides whether dropping a page would lose anything; the changed flag alone does not settle it.
// An offer page counts with any row listed, a redemption with a ticked row, and points with a
// figure other than 0, so a column of 0.00 is not asked about.
bool frmPointManage::pageHoldsTypedWork(int page) const {
    const bool changed = page == PointsPage      ? m_bPointsChanged
                         : page == GiftSetupPage ? m_bGiftSetupChanged
                                                 : m_bExchangeChanged;
    // A change of a page that lists no row leaves nothing to save; nor do
    // points all 0, or no gift ticked. A clearing chosen for the cards listed
    // is the work itself.
    if (!changed) return false;
    for (int r = 1; r <= vsDetail[page].maxRows(); ++r) {
        if (page == GiftSetupPage || (page == PointsPage && currentOperation() == Clearing)) return true;
        if (page == RedemptionPage && vsDetail2.cellValue(columnOf(2, "Sel"), r) == "1") return true;
        if (page == PointsPage) {
            const std::string points = vb::Trim(cell(0, "FVipNum", r));
            const auto hundredths = QelMCardManage::countableHundredths(points);
            // Text that cannot be read as a figure counts as typed work too, so a mistyped entry
            // is asked about instead of vanishing.
            if (!points.empty() && (!hundredths || *hundredths != 0)) return true;
        }
    }
    return false;
}

// Hands out the flag itself by reference, so confirm can both test it and clear it for whichever
// page it is saving.
bool& frmPointManage::pageChanged(int page) {
    return page == PointsPage ? m_bPointsChanged : page == GiftSetupPage ? m_bGiftSetupChanged : m_bExchangeChanged;
}

bool frmPointManage::saveTypedPages() {
    // Each page holding typed work is saved as its 确定 saves it, shown while it is.
    for (int page : {PointsPage, GiftSetupPage, RedemptionPage}) {
        if (!pageHoldsTypedWork(page)) continue;
        // confirm works on the page that is on show, so the tab has to be changed before it is
        // called.
        if (sstbPoint.tab() != page) sstbPoint.setTab(page);
        confirm();
        // confirm returns nothing, so its success is judged by whether the page still holds typed
        // work. A "no", a refused lock or a failed save stops the round here, and the pages after
        // it are not tried.
        if (pageHoldsTypedWork(page)) return false;
    }
    return true;
}

}  // namespace QelCardManage
