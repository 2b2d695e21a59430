// The points window's page loading, card boxes and grid events.
#include "PickerFailure.h"
#include "QelCardManage/CardFormProcedures.h"
#include "QelCardManage/MemberLists.h"
#include "QelMCardManage/CardStatus.h"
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
#include "automation/CaseInsensitive.h"
#include "automation/ErrorTrap.h"
#include "frmPointManage.h"
#include "host/DataSourceGlobal.h"
#include "host/FailureCauses.h"
#include "host/IDataSource.h"
#include "host/LookupSource.h"
#include "host/NoticeGlobal.h"
#include "host/ProxyGlobal.h"
#include "host/TypedReferences.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/Dialogs.h"
#include "ui/Keyboard.h"
#include "ui/PopupWindow.h"
#include "ui/Types.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/ScaledDecimal.h"
#include "vb/Strings.h"

namespace QelCardManage {

namespace {

using QelMCardManage::GiftOfferBatch;
using QelMCardManage::hundredthsOfText;
using QelMCardManage::numberOf;
using QelMCardManage::SqlHundredths;
using QelMCardManage::SqlNumber;
using QelMCardManage::SqlString;

// Both arguments are empty variants, so the caller supplies no details of the failure. The catch
// blocks here use it where they have no message of their own.
void pointPagesReportError() {
    host::NoticeGlobal::instance()->showError(automation::Variant(), automation::Variant());
}

// Choices in the condition boxes may carry a code behind a bar: "name|1" gives "1". Text without a
// bar comes back whole, and with several bars the cut is at the first.
std::string pointAfterBar(const std::string& text) {
    const size_t bar = text.find('|');
    return bar == std::string::npos ? text : text.substr(bar + 1);
}

std::shared_ptr<QelMCardManage::MCMaintain> pointPagesTier() {
    return host::ProxyGlobal::instance()->create<QelMCardManage::MCMaintain>("QelMCardManage.MCMaintain");
}

// Null covers three cases alike: no list, an empty list, and a first entry that is not a
// dictionary. A caller that must tell a missing list from an empty one has to test the list
// itself, as redemptionCellChange does. The vector counts from 1.
std::shared_ptr<lumo::Dictionary> pointFirstRecord(const automation::ObjectPtr& list) {
    auto rows = std::dynamic_pointer_cast<lumo::Vector>(list);
    if (!rows || rows->count() == 0) return nullptr;
    return std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(1).toObject());
}

// The cards a page's query lists; the recordset is left at its first row.
std::vector<std::string> pointCardsOf(ado::Recordset& rows) {
    std::vector<std::string> cards;
    // A closed recordset (state 0) cannot be moved, and ADO gives a negative count when it does
    // not know the number of rows. Both yield an empty card list instead of a failed moveFirst.
    if (rows.state() == 0 || rows.recordCount() <= 0) return cards;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) cards.push_back(rows.value("FCardId").textOrEmpty());
    rows.moveFirst();
    return cards;
}

// The rows that the fill writes come from a recordset held by the load.
thread_local std::shared_ptr<ado::Recordset> tPointPageRows;

}  // namespace

// ---- LoadPage -------------------------------------------------------------------

bool frmPointManage::loadPage(int page, const std::string& extraFilter, bool checkOnline) {
    // The rows listed afresh take the place of what was typed on the page. A
    // clearing goes on over the cards listed next, with their own points.
    const bool clearing = page == PointsPage && currentOperation() == Clearing;
    // The question is put only when a load started by hand would overwrite typed work. Declining
    // it is the one way this method returns false. Finding no rows, or failing inside the try
    // block, still returns true, so whether rows were listed has to be read from m_bSearchFound.
    if (!m_bRequeryAfterSave && !clearing && pageHoldsTypedWork(page) && !mayDropTypedWork()) {
        m_bSearchFound = false;
        return false;
    }
    try {
        tPointPageRows = nullptr;
        // The head-office test of a pick: page 0 may deduct, page 2 redeems.
        if (checkOnline && page == PointsPage &&
            !QelMCardManage::CheckHeadOfficeOnline(QelMCardManage::PointsDeduction))
            return true;
        if (checkOnline && page == RedemptionPage &&
            !QelMCardManage::CheckHeadOfficeOnline(QelMCardManage::GiftRedemption))
            return true;
        bool fill = false;
        m_bSearchFound = false;
        // Each query puts its rows in tPointPageRows and returns true when the grid is to be
        // filled. On false the query has already done what it wants with the card boxes and the
        // grid, and fillGrid is not run.
        if (page == PointsPage) fill = queryPointsPage(extraFilter);
        else if (page == GiftSetupPage) fill = queryGiftSetupPage();
        else fill = queryRedemptionPage();
        if (fill) fillGrid(page);
        // Set after the fill, not before it, so an exception halfway through the rows leaves it
        // false.
        m_bSearchFound = fill;
        tPointPageRows = nullptr;
        // Runs even when the query refused the card, since its boxes may be showing. With rows
        // freshly filled no gift is ticked, so the box shows the full balance.
        if (page == RedemptionPage) showRedemptionLeave();
    } catch (...) {
        auto error = automation::TrapError();
        tPointPageRows = nullptr;
        // After a save the failure concerns just the listing that follows it, so it goes to a
        // separate message and is not reported like an ordinary failed load.
        if (m_bRequeryAfterSave) TellRequeryFailure(error);
        else pointPagesReportError();
    }
    return true;
}

// Builds the condition in m_sCardFilter, a member that outlives the query: pointsCellClick later
// reads it and narrows it to one card. Each box that is filled in adds a further "and" term.
bool frmPointManage::queryPointsPage(const std::string& extraFilter) {
    m_sCardFilter = " FAccFlag=1 and (FCardStatus=0 )  ";
    // The extra filter is joined as it stands, so the caller must pass a complete SQL condition
    // with its values already quoted. One that contains "or" needs its own parentheses, because
    // "and" binds tighter and would otherwise split it.
    if (!extraFilter.empty()) m_sCardFilter += " and  " + extraFilter + "\r\n";
    const std::string typed = itNo0.text();
    TakeInTypedCard(typed);
    if (!typed.empty()) m_sCardFilter += " and ( Mobile=" + SqlString(typed) + " or FCardId=" + SqlString(typed) + ")";
    if (!vb::RTrim(itCondition1.text()).empty()) m_sCardFilter += " and FCardType=" + SqlString(itCondition1.itemId());
    if (!itCondition0.text().empty())
        m_sCardFilter += " and FCardStatus=" + SqlString(vb::Trim(pointAfterBar(itCondition0.text())));
    // The number box always shows a number: 0 stands for "no bound", as an empty box would.
    if (!txtLeavePoint.text().empty() && txtLeavePoint.value() != 0) {
        const std::string bound = SqlNumber(txtLeavePoint.value());
        // Code 0 keeps cards with at least the bound, code 1 those below it. With a bound of 100,
        // a card holding exactly 100 is listed under code 0 and left out under code 1. Any other
        // code adds no term, so the number in the box then has no effect.
        const std::string code = vb::Trim(pointAfterBar(itCondition2.text()));
        if (code == "0") m_sCardFilter += " and cur_num>=" + bound;
        else if (code == "1") m_sCardFilter += " and cur_num<" + bound;
    }
    // The card numbers are taken from this first result. When BringCardsInLine returns true the
    // same condition is run again, since the rows already read hold the earlier points and a card
    // may now fall on the other side of the bound.
    tPointPageRows = GetVipRecordset(50, m_sCardFilter, "FCardId", false);
    // Where head office answers the page shows the cards' points as head office holds them.
    if (tPointPageRows && BringCardsInLine(pointCardsOf(*tPointPageRows)))
        tPointPageRows = GetVipRecordset(50, m_sCardFilter, "FCardId", false);
    if (!tPointPageRows) return false;
    if (tPointPageRows->recordCount() == 0) {
        ui::MsgBox("没有符合条件的记录存在!", ui::vbOKOnly, "");
        showCardInfo(0, nullptr, true);
        return false;
    }
    // The boxes show the first card listed, which relies on pointCardsOf having moved the
    // recordset back to its first row. A negative count skips the boxes but still returns true,
    // and fillGrid then reads until the end of the recordset.
    if (tPointPageRows->recordCount() > 0)
        showCardInfo(0, QelMCardManage::RecordsetToDictionary(*tPointPageRows), false);
    return true;
}

bool frmPointManage::queryGiftSetupPage() {
    const std::string typed = itNo1.text();
    const std::string filter = typed.empty() ? std::string() : "FNumber=" + SqlString(typed);
    tPointPageRows =
        std::dynamic_pointer_cast<ado::Recordset>(pointPagesTier()->getTableInfo(kGiftOffers, filter, false));
    // A search for a code that finds nothing is told, while an empty table listed without a code
    // is not. In both cases the result is false, so the grid keeps the rows it had.
    if (!tPointPageRows || tPointPageRows->eof()) {
        tPointPageRows = nullptr;
        if (!typed.empty()) {
            ui::MsgBox("礼品兑换库中不存在该商品编号！", ui::vbInformation, "提示");
            if (itNo1.canReceiveFocus()) itNo1.setFocus();
        }
        return false;
    }
    return true;
}

// For a card that was found but may not redeem. The card boxes stay filled so the clerk can see
// which card it is, unlike showCardInfo with clear set, which empties them. The gift rows go and
// the focus returns to the number box.
void frmPointManage::refuseRedemptionCard(const std::string& text, const char* title) {
    ui::MsgBox(text, ui::vbInformation, title);
    vsDetail2.setMaxRows(0);
    if (itNo2.canReceiveFocus()) itNo2.setFocus();
}

// Needs exactly one card, shows it, then tests end date, status and points flag before listing the
// gifts it can afford. The order matters: the later steps read the end date, status and remaining
// points back from the boxes that showCardInfo has just filled.
bool frmPointManage::queryRedemptionPage() {
    const std::string typed = itNo2.text();
    if (typed.empty()) {
        ui::MsgBox("请输入会员卡号！", ui::vbInformation, "");
        showCardInfo(2, nullptr, true);
        return false;
    }
    TakeInTypedCard(typed);
    const std::string typedCard = "(Mobile=" + SqlString(typed) + " or FCardId=" + SqlString(typed) + ")";
    auto cards = GetVipRecordset(50, typedCard, "", false);
    if (cards && BringCardsInLine(pointCardsOf(*cards))) cards = GetVipRecordset(50, typedCard, "", false);
    if (!cards) return false;
    const int32_t count = cards->recordCount();
    // A negative count means the number of rows is not known, so it can neither be called missing
    // nor taken as one card. The search ends here without a message.
    if (count < 0) return false;
    if (count == 0) {
        ui::MsgBox("会员卡号不存在", ui::vbInformation, "提示");
        showCardInfo(2, nullptr, true);
        return false;
    }
    if (count > 1) {
        ui::MsgBox("找到多条会员卡或手机号为[" + typed + "]的记录！", ui::vbInformation, "提示");
        showCardInfo(2, nullptr, true);
        vsDetail2.setMaxRows(0);
        if (itNo2.canReceiveFocus()) itNo2.setFocus();
        return false;
    }
    auto card = QelMCardManage::RecordsetToDictionary(*cards);
    showCardInfo(2, card, false);
    // Noted as soon as the card is shown, before the tests below, so it is also set for a card
    // that those tests then refuse.
    m_sRedemptionFoundBy = vb::RTrim(typed);
    // The box holds text, so it is checked before conversion. Text that is no date becomes an
    // empty value and raises a type mismatch, which loadPage catches and reports, and no gifts are
    // listed.
    const automation::Variant end = vb::IsDate(automation::Variant(itEnd2.text()))
                                        ? automation::Variant(automation::Variant(itEnd2.text()).toDate())
                                        : automation::Variant();
    if (end.isEmptyOrNull()) automation::raise(automation::err::TypeMismatch, "frmPointManage.LoadPage");
    // Counts whole days from today to the end date. A card ending today gives 0 and may still
    // redeem; one that ended yesterday gives -1 and is refused.
    if (vb::DateDiff("d", vb::Today(), end.toDate()) < 0) {
        refuseRedemptionCard("该卡号已不在有效使用期内，无法进行礼品兑换操作！");
        return false;
    }
    // Compares the status name shown in the box, not the stored number. If GetCardStatusName words
    // the normal status differently, this text has to change with it, or normal cards would be
    // refused.
    if (itCardStatus2.text() != "正常") {
        refuseRedemptionCard("该卡号不在正常使用中，无法进行礼品兑换操作！");
        return false;
    }
    if (numberOf(card->item("FAccFlag").textOrEmpty()) == 0) {
        refuseRedemptionCard("该卡不是积分卡，不能进行兑换礼品！");
        return false;
    }
    const std::string cardType = card->item("FCardType").textOrEmpty();
    // Style 120 cut to ten characters gives today as yyyy-mm-dd without the time, so an offer
    // whose last day is today still qualifies in the afternoon. Offers costing more than the
    // remaining points are left out here, and those marked 'All' apply to any card type.
    const std::string filter =
        "FEndDate>=convert(varchar(10),getdate(),120) And FBeginDate<=convert(varchar(10),getdate(),120) and "
        "FVipNum<=" +
        SqlHundredths(hundredthsOfText(itLeavePoint2.text(), "剩余积分")) +
        " and (FCardType='All' or FCardType=" + SqlString(cardType) + ")";
    tPointPageRows =
        std::dynamic_pointer_cast<ado::Recordset>(pointPagesTier()->getTableInfo(kGiftOffers, filter, false));
    if (!tPointPageRows) {
        vsDetail2.setMaxRows(0);
        return false;
    }
    return true;
}

// Grid columns find their field by column id. The recordset is read to its end first, because the
// number of rows must be known before the grid is sized. From then on grid row r belongs to rows[r
// - 1].
void frmPointManage::fillGrid(int page) {
    ado::Recordset* rs = tPointPageRows.get();
    ui::SpreadGrid& grid = vsDetail[page];
    if (!rs) {
        if (page != GiftSetupPage) grid.setMaxRows(0);
        return;
    }
    std::vector<std::shared_ptr<lumo::Dictionary>> rows;
    for (; !rs->eof(); rs->moveNext()) rows.push_back(QelMCardManage::RecordsetToDictionary(*rs));
    if (rows.empty()) return;
    const int count = static_cast<int>(rows.size());
    if (page == GiftSetupPage) {
        grid.clearRange(1, 1, grid.maxCols(), grid.maxRows(), true);
        // Every stored offer gets a row; the rows beyond the offers are emptied.
        if (grid.maxRows() < count) grid.setMaxRows(count);
        const int numberCol = columnOf(1, "FNumber");
        for (int r = 1; r <= grid.maxRows(); ++r) {
            // Stored keys are wiped from every row, including those beyond the offers. A tag left
            // over from an earlier listing would make an emptied row look like a stored offer to
            // loadedGiftKey.
            grid.setCol(numberCol);
            grid.setRow(r);
            grid.setAddressedFormat("CellTag", "");
        }
    } else {
        // The points and redemption grids get exactly as many rows as were found. The setup grid,
        // by contrast, only grows, so its blank rows stay available for new offers.
        grid.setMaxRows(count);
    }
    const bool clearing = optClear.value();
    for (int r = 1; r <= count; ++r) {
        const lumo::Dictionary& row = *rows[static_cast<size_t>(r - 1)];
        for (int c = 1; c <= grid.maxCols(); ++c) {
            grid.setCol(c);
            grid.setRow(r);
            const std::string field = grid.colId(c);
            const automation::Variant value = row.item(field);
            // The branches are tried in order, and those for named columns come before those for
            // cell types. Columns the clerk works in, such as Sel, Point and FAuxPropID, start
            // from a fixed value whatever the record holds.
            if (field == "Sel") {
                grid.setAddressedFormat("CellType", ui::SpreadGrid::CellCheck);
                grid.setText(c, r, automation::Variant("0"));
            } else if (field == "Point" || field == "FAuxPropID") {
                grid.setText(c, r, automation::Variant("0"));
            } else if (field == "FAuxPropNum" || field == "FAuxPropName") {
                grid.setText(c, r, automation::Variant(""));
            } else if (field == "FIsAuxi") {
                grid.setAddressedFormat("CellType", ui::SpreadGrid::CellCheck);
                // Any number other than 0 becomes "1". gridButtonClicked compares this cell with
                // exactly "1" to decide whether the FAuxPropName cell may be edited.
                grid.setText(c, r, automation::Variant(numberOf(value.textOrEmpty()) != 0 ? "1" : "0"));
            } else if (field == "FCardStatus") {
                grid.setText(c, r,
                             QelMCardManage::GetCardStatusName(static_cast<int32_t>(numberOf(value.textOrEmpty()))));
            } else if (field == "FVipNum" && page == PointsPage) {
                // In a clearing the cell takes the card's whole cur_num and is locked, so a card
                // with 120 points shows 120 and the figure cannot be retyped. Otherwise it starts
                // at 0 and waits for the clerk's entry.
                if (clearing) {
                    grid.setText(c, r, numberOf(row.item("cur_num").textOrEmpty()));
                    grid.setAddressedFormat("Lock", true);
                } else {
                    grid.setText(c, r, 0.0);
                }
            } else if (field == "FCardType") {
                // "All" in any letter case is shown as a blank cell. The setup page keeps the code
                // itself, since the name has its own column there. The other pages show the type's
                // name and fall back on the code when the record has no name.
                const std::string type = value.textOrEmpty();
                if (automation::CaseInsensitiveEqual{}(vb::Trim(type), "All"))
                    grid.setText(c, r, automation::Variant(""));
                else if (page == GiftSetupPage) grid.setText(c, r, automation::Variant(type));
                else {
                    const automation::Variant name = row.item("FCardTypeName");
                    grid.setText(c, r, automation::Variant(name.isEmptyOrNull() ? type : name.toString()));
                }
            } else if (grid.cellType(c, r) == ui::SpreadGrid::CellNumber ||
                       grid.cellType(c, r) == ui::SpreadGrid::CellInteger) {
                grid.setText(c, r, numberOf(value.textOrEmpty()));
            } else if (grid.cellType(c, r) == ui::SpreadGrid::CellDate) {
                grid.setText(
                    c, r, automation::Variant(value.isEmptyOrNull() ? std::string() : vb::Format(value, "yyyy-mm-dd")));
            } else {
                grid.setText(c, r, automation::Variant(value.textOrEmpty()));
            }
        }
        if (page == GiftSetupPage) {
            // The key the offer is stored under, so that a save can remove
            // it when the row is moved to another card type or warehouse.
            grid.setCol(columnOf(1, "FNumber"));
            // The column loop has left the grid addressed at its last column, so the code cell
            // must be addressed again before its tag is set.
            grid.setRow(r);
            grid.setAddressedFormat(
                "CellTag", GiftOfferBatch::key(row.item("FItemID").textOrEmpty(), row.item("FCardType").textOrEmpty(),
                                               row.item("FBranchID").textOrEmpty()));
        }
    }
    // Has to follow the fill: it reads the rows back from the grid through GetGiftSaveInfo and
    // files them under the cell tags written just above.
    if (page == GiftSetupPage) keepGiftRowsRead(rows);
    if (page == RedemptionPage) keepRedemptionOffersRead(rows);
}

// Keeps one entry per listed gift, in grid order, so grid row r matches entry r - 1. An entry
// holds the table, the condition that finds the offer again, and the figures as they were when
// listed.
void frmPointManage::keepRedemptionOffersRead(const std::vector<std::shared_ptr<lumo::Dictionary>>& rows) {
    m_redemptionOffersRead.clear();
    for (const auto& row : rows) {
        // What the gift costs and gives, and while: the figures the
        // redemption takes from the row.
        auto offer = lumo::Dictionary::create();
        for (const char* column : {"FItemNum", "FVipNum", "FBeginDate", "FEndDate"})
            offer->setItem(column, row->item(column));
        m_redemptionOffersRead.push_back(
            {kGiftOffers,
             GiftOfferBatch::keyCondition(row->item("FItemID").textOrEmpty(), row->item("FCardType").textOrEmpty(),
                                          row->item("FBranchID").textOrEmpty()),
             offer});
    }
}

// Keeps two pictures of a loaded offer under its stored key: the values the database gave, and the
// same row as gathered back from the grid. They can differ in form, since the grid shows "All" as
// blank and formats dates. Calling it before the tags are set would file the rows under empty
// keys.
void frmPointManage::keepGiftRowsRead(const std::vector<std::shared_ptr<lumo::Dictionary>>& rows) {
    m_giftRowsRead.clear();
    std::shared_ptr<lumo::Vector> shown;
    GetGiftSaveInfo(1, vsDetail1, 1, shown);
    auto group =
        shown && shown->count() > 0 ? std::dynamic_pointer_cast<lumo::Vector>(shown->item(1).toObject()) : nullptr;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        // The columns a save writes, as the database gave them.
        auto stored = lumo::Dictionary::create();
        for (int c = 1; c <= vsDetail1.maxCols(); ++c)
            if (vsDetail1.dataField(c) == "S") stored->setItem(vsDetail1.colId(c), rows[i]->item(vsDetail1.colId(c)));
        auto asShown = group && r < group->count()
                           ? std::dynamic_pointer_cast<lumo::Dictionary>(group->item(r).toObject())
                           : nullptr;
        m_giftRowsRead[loadedGiftKey(r)] = {stored, asShown};
    }
}

// Gives the key an offer was loaded under, even after the clerk has changed its card type or
// warehouse. It is empty for a row that was not loaded, and when the grid has no such column.
std::string frmPointManage::loadedGiftKey(int row) const {
    const int c = columnOf(1, "FNumber");
    return c == 0 ? std::string() : vsDetail1.cellTag(c, row);
}

// With clear set the card is ignored and may be null. Errors are caught and reported here and do
// not reach the caller, so a caller cannot learn from this method that the card was shown
// incompletely.
void frmPointManage::showCardInfo(int page, const std::shared_ptr<lumo::Dictionary>& card, bool clear) {
    try {
        if (clear) {
            for (auto* box : {&itCardID[page], &itCardStatus[page], &itName[page], &itMemType[page], &itEnd[page]})
                box->setText("");
            for (auto* box : {&itSumPoint[page], &itUsedPoint[page], &itLeavePoint[page]}) box->setText("0");
            vsDetail[page].setMaxRows(0);
            if (itNo[page].canReceiveFocus()) {
                itNo[page].setFocus();
                // Puts the cursor behind the number just typed, so it can be corrected and not
                // retyped from the start.
                ui::SendKeys("{END}");
            }
            return;
        }
        if (!card) return;
        itCardID[page].setText(card->item("FCardId").textOrEmpty());
        itCardStatus[page].setText(
            QelMCardManage::GetCardStatusName(static_cast<int32_t>(numberOf(card->item("FCardStatus").textOrEmpty()))));
        itName[page].setText(card->item("FVipName").textOrEmpty());
        itMemType[page].setText(vb::RTrim(card->item("FCardTypeName").textOrEmpty()));
        const automation::Variant end = card->item("FVipEndDate");
        // A card without an end date is reported as an error, not shown with a blank date.
        if (end.isEmptyOrNull()) automation::raise(automation::err::InvalidUseOfNull, "frmPointManage.ShowCardInfo");
        itEnd[page].setText(vb::Format(end, "yyyy-mm-dd"));
        // Counted in whole hundredths, after the card's other fields: points
        // stored beyond what can be counted are told, with the card shown.
        const std::int64_t acc = hundredthsOfText(card->item("FAccNum").textOrEmpty(), "积分");
        const std::int64_t dec = hundredthsOfText(card->item("FDecNum").textOrEmpty(), "积分");
        itSumPoint[page].setText(SqlHundredths(acc));
        itUsedPoint[page].setText(SqlHundredths(dec));
        // The remainder is held at 0 when more was used than gained. With 10.00 gained and 2.50
        // used, 1000 - 250 leaves 750 hundredths, that is 7.5 points; with 12.50 used it shows 0.
        itLeavePoint[page].setText(dec < acc ? vb::scaledDecimalText(acc - dec, 2) : std::string("0"));
    } catch (...) {
        automation::TrapError();
        pointPagesReportError();
    }
}

// ---- redemption points ------------------------------------------------------------

std::int64_t frmPointManage::tickedPoints() const {
    // A row's FVipNum already includes the quantity, because redemptionCellChange multiplies it
    // in, so the rows are simply added. Ticked rows of 12.5 and 0.3 points give 1250 + 30 = 1280
    // hundredths.
    std::int64_t sum = 0;
    for (int r = 1; r <= vsDetail2.maxRows(); ++r)
        if (vsDetail2.cellValue(columnOf(2, "Sel"), r) == "1")
            sum += hundredthsOfText(cell(2, "FVipNum", r), "兑换积分");
    return sum;
}

// The card's points less the points of the ticked gifts: 0.3 less 0.1 and
// 0.2 leaves exactly nothing.
std::int64_t frmPointManage::redemptionLeave() const {
    // Starts from the gained and used boxes and not from the remaining box, which
    // showRedemptionLeave overwrites with this result; starting there would deduct the ticked
    // gifts again at each refresh. The result may be negative, and redemptionCellChange relies on
    // that to notice that the points do not suffice.
    return hundredthsOfText(itSumPoint2.text(), "积分") - hundredthsOfText(itUsedPoint2.text(), "积分") -
           tickedPoints();
}

void frmPointManage::showRedemptionLeave() {
    if (itCardID2.text().empty()) return;
    itLeavePoint2.setText(SqlHundredths(redemptionLeave()));
}

// ---- grid events --------------------------------------------------------------------

void frmPointManage::gridCellClick(int page, int col, int row) {
    // Row 0 and below are not data rows. This handler is also called by gridKeyUp and gridEntered,
    // so moving with the arrow keys and coming back to the list have the same effect as a click.
    if (row <= 0) return;
    try {
        if (page == PointsPage) pointsCellClick(col, row);
        else if (page == GiftSetupPage) giftSetupCellClick(col, row);
        else if (page == RedemptionPage && col == columnOf(2, "FAuxPropName"))
            attachGridNameList(vsDetail2, row, 10, col, 1, "");
        RefreshEditButtons(vsDetail[page].activeRow());
        const auto tick = static_cast<int64_t>(vb::Timer() * 1000);
        // The first click stores 1000 in place of the clock. Later ones store milliseconds since
        // midnight, so the value drops back when the day changes.
        m_lLastClickTick = m_lLastClickTick == 0 ? 1000 : tick;
    } catch (...) {
        auto error = automation::TrapError();
        ui::MsgBox(host::toldFailure(error), ui::vbOKOnly, "");
        automation::Err().clear();
    }
}

void frmPointManage::pointsCellClick(int col, int row) {
    // Batch fill is offered on the points column while there are rows below the active one. A
    // clearing turns it off, as its points are fixed and locked.
    cmdBatchAdd0.setEnabled(col == columnOf(0, "FVipNum") && vsDetail0.activeRow() < vsDetail0.maxRows() &&
                            !optClear.value());
    const std::string card = cell(0, "FCardId", row);
    // Replaces the filter the page was listed with, so the query below returns this card alone.
    // When the row has no card number the earlier filter stays in force. If nothing is found the
    // boxes keep what they show.
    if (!card.empty()) m_sCardFilter = "FCardId=" + SqlString(card);
    auto first = pointFirstRecord(GetVipList(50, m_sCardFilter, "", true));
    if (first) showCardInfo(0, first, false);
}

void frmPointManage::giftSetupCellClick(int col, int row) {
    // A locked cell gets no name list and leaves the buttons as they are.
    if (vsDetail1.locked(col, row)) return;
    if (col == columnOf(1, "FNumber")) {
        cmdBatchAdd1.setEnabled(false);
        m_lLookupClassID = 4;
        attachGridNameList(vsDetail1, row, 4, col, 1, "");
    } else if (col == columnOf(1, "FStockName")) {
        cmdBatchAdd1.setEnabled(false);
        m_lLookupClassID = 5;
        attachGridNameList(vsDetail1, row, 5, col, 1, "");
    } else if (col == columnOf(1, "FItemNum") || col == columnOf(1, "FVipNum")) {
        cmdBatchAdd1.setEnabled(vsDetail1.activeRow() < vsDetail1.dataRowCnt());
    } else if (col == columnOf(1, "type_name")) {
        m_lLookupClassID = 51;
        m_lNameListType = 18;
        const std::string text = cell(1, "type_name", row);
        // The text already in the cell narrows the list to type names that begin with it. The
        // percent sign is added after likeLiteral has treated the text, so it still works as the
        // wildcard. An empty cell lists without a filter.
        m_sCardFilter = text.empty() ? std::string() : "type_name like " + SqlString(sqltext::likeLiteral(text) + "%");
        attachGridNameList(vsDetail1, row, 51, col, 1, m_sCardFilter);
    } else {
        cmdBatchAdd1.setEnabled(false);
    }
}

void frmPointManage::gridCellChange(int page, int col, int row) {
    // The flags are set before the handlers run, so the page counts as changed even if a handler
    // then fails.
    if (page == PointsPage) m_bPointsChanged = true;
    if (page == GiftSetupPage) m_bGiftSetupChanged = true;
    if (page == RedemptionPage) m_bExchangeChanged = true;
    try {
        if (page == GiftSetupPage) giftSetupCellChange(col, row);
        if (page == RedemptionPage) redemptionCellChange(col, row);
    } catch (...) {
        automation::TrapError();
        pointPagesReportError();
    }
}

// The four parts are the column shown, the column holding the id, the column holding the number,
// and the lookup class. A card type has no number column, hence the null, which takeRecordCell
// tests before it writes.
const frmPointManage::RecordCell frmPointManage::kCardTypeCell{"type_name", "FCardType", nullptr, 51};
const frmPointManage::RecordCell frmPointManage::kWarehouseCell{"FStockName", "FBranchID", "FBranchNo", 5};

void frmPointManage::giftSetupCellChange(int col, int row) {
    const RecordCell* typed = col == columnOf(1, "FStockName")  ? &kWarehouseCell
                              : col == columnOf(1, "type_name") ? &kCardTypeCell
                                                                : nullptr;
    if (!typed) return;
    // The cell is resolved on each change, even with the name list open, so the id follows the
    // text. Only the message waits until the list is closed.
    const std::string refusal = takeRecordCell(row, *typed, true);
    // While the name list is open under the cell the clerk is still choosing
    // in it (a list that opens ends the cell's edit on a screen): what the
    // cell holds is weighed as he leaves it.
    if (!ui::PopupWindow::shownPopups().empty()) return;
    tellRecordCellRefusal(row, col, refusal);
}

void frmPointManage::tellRecordCellRefusal(int row, int col, const std::string& refusal) {
    // A cell taken since: the same text refused again is told again.
    if (refusal.empty()) {
        m_sSetupRefusalTold.clear();
        return;
    }
    // The row, column, both texts and the refusal identify what was told. A change and the leaving
    // of the same cell can both report the same refusal, and the second is then silent. Another
    // text, or the same one in another row, is told anew.
    const std::string told = std::to_string(row) + "," + std::to_string(col) + ":" + cell(1, "type_name", row) + "|" +
                             cell(1, "FStockName", row) + "|" + refusal;
    if (told == m_sSetupRefusalTold) return;
    // Stored before the box opens, so a call that arrives while it is showing finds the refusal
    // already told and opens no second box.
    m_sSetupRefusalTold = told;
    ui::MsgBox(refusal, ui::vbInformation, "提示");
}

// Matches the text of a cell to a record and writes id, number and name together. Returns an empty
// string when the cell is accepted, otherwise the words of the refusal, which the caller shows.
// typedNow is true for a change being typed; without it, text that no longer fits the held record
// is first weighed as a possible renaming.
std::string frmPointManage::takeRecordCell(int row, const RecordCell& c, bool typedNow) {
    const std::string text = vb::Trim(cell(1, c.text, row));
    const auto hold = [&](const std::string& id, const std::string& number, const std::string& name) {
        setCell(1, c.id, row, automation::Variant(id));
        if (c.number) setCell(1, c.number, row, automation::Variant(number));
        setCell(1, c.text, row, automation::Variant(name));
    };
    if (text.empty()) {
        // Blank text is a valid choice of nothing. The id and number are emptied with it, or the
        // row would still point to the record chosen before.
        hold("", "", "");
        return {};
    }
    const auto source = host::LookupSources::itemClass(c.lookupClass);
    auto accountSet = host::DataSourceGlobal::instance()->dataSource()->readConnection();
    const std::string field = vsDetail1.columnFieldName(columnOf(1, c.text));
    const std::string heldId = vb::Trim(cell(1, c.id, row));
    const auto named = host::namedRecord(accountSet, *source, text);
    if (!heldId.empty()) {
        // The record held while the text still shows it, found by its id,
        // never a namesake's.
        const auto held = host::recordWithId(accountSet, *source, heldId);
        if (held && (host::showsRecord(text, held->name()) || host::showsRecord(text, held->number()))) {
            hold(held->itemID().textOrEmpty(), held->number(), held->name());
            return {};
        }
        // Nothing typed since it was taken (the cell is left, the rows are
        // saved): the text is the record held, renamed since, unless a pick
        // from the name list left another's number in the cell. One gone or
        // disabled since is no choice, whoever bears its name now; nor is a
        // card type, known by its code alone, under another name than the
        // one chosen: another type was made under its code since.
        if (!typedNow && !(named.record && host::showsRecord(text, named.record->number()))) {
            // The row keeps it, so that it is refused until the clerk types
            // another; a row that holds what it was read with chose nothing.
            if (!held || host::madeAgainUnderItsCode(*held, text))
                return recordAsRead(row, c) ? std::string() : host::goneRecordText(field, text);
            // The record was renamed after it was chosen. If the cell still says A while the held
            // id now belongs to B, the id stays and the cell changes to B.
            hold(held->itemID().textOrEmpty(), held->number(), held->name());
            return {};
        }
    }
    if (named.record) {
        hold(named.record->itemID().textOrEmpty(), named.record->number(), named.record->name());
        return {};
    }
    // Without a match the typed text stays for the clerk to correct, but the id and number go, so
    // they cannot belong to a record the text does not name.
    setCell(1, c.id, row, automation::Variant(""));
    if (c.number) setCell(1, c.number, row, automation::Variant(""));
    return named.shared ? host::sharedNameText(field, text) : host::unknownRecordText(field, text);
}

void frmPointManage::redemptionCellChange(int col, int row) {
    if (col == columnOf(2, "FItemNum")) {
        const double quantity = numberOf(cell(2, "FItemNum", row));
        // PPoint is the price of one gift and FVipNum the total for the row: 50 points with a
        // quantity of 3 gives 150. It must be written before the balance is worked out below,
        // because tickedPoints sums FVipNum.
        setCell(2, "FVipNum", row, numberOf(cell(2, "PPoint", row)) * quantity);
        showRedemptionLeave();
        if (redemptionLeave() < 0) {
            ui::MsgBox("会员积分不足，请重新输入数量！", ui::vbInformation, "提示");
            // Too few points brings a warning and returns the clerk to the cell. The quantity
            // itself is not changed back.
            vsDetail2.setActiveCell(col, row);
        }
    } else if (col == columnOf(2, "FAuxPropName")) {
        const std::string typed = cell(2, "FAuxPropName", row);
        auto found = pointPagesTier()->getTableInfo(10, " FNumber=" + SqlString(typed), true);
        auto first = pointFirstRecord(found);
        if (!found) {
            setCell(2, "FAuxPropName", row, automation::Variant(""));
            setCell(2, "FAuxPropID", row, automation::Variant("0"));
            setCell(2, "FAuxPropNum", row, automation::Variant("0"));
        } else if (first) {
            // The typed text is looked up as a number and then replaced by the record's name,
            // while id and number go into their own columns.
            setCell(2, "FAuxPropName", row, first->item("FName"));
            setCell(2, "FAuxPropID", row, first->item("FItemID"));
            setCell(2, "FAuxPropNum", row, first->item("FNumber"));
        }
    }
}

void frmPointManage::gridButtonClicked(int page, int col, int row, int) {
    if (page != RedemptionPage || col != columnOf(2, "Sel") || row < 1) return;
    try {
        m_bExchangeChanged = true;
        const bool ticked = vsDetail2.cellValue(col, row) == "1";
        if (ticked) {
            // Quantity can be edited only on a ticked row, and FAuxPropName only if FIsAuxi is "1"
            // as well. Unticking locks both cells but keeps their contents; the points return to
            // the balance because tickedPoints skips the row.
            lockCell(2, "FItemNum", row, false);
            vsDetail2.setActiveCell(columnOf(2, "FItemNum"), row);
            if (vsDetail2.canReceiveFocus()) vsDetail2.setFocus();
            lockCell(2, "FAuxPropName", row, vsDetail2.cellValue(columnOf(2, "FIsAuxi"), row) != "1");
        } else {
            lockCell(2, "FItemNum", row, true);
            lockCell(2, "FAuxPropName", row, true);
        }
        showRedemptionLeave();
    } catch (...) {
        automation::TrapError();
        pointPagesReportError();
    }
}

void frmPointManage::gridKeyDown(int page, int& keyCode, int) {
    if (keyCode != ui::key::F7) return;
    ui::SpreadGrid& grid = vsDetail[page];
    if (page == RedemptionPage && grid.activeCol() == columnOf(2, "FAuxPropName")) {
        // Setting the key to 0 marks it as handled, so the grid does not act on F7 as well. In
        // columns without a lookup the key is passed on untouched.
        keyCode = 0;
        showLookup(2, 10, true);
    } else if (page == GiftSetupPage && cmdAdd1.enabled()) {
        if (grid.activeCol() == columnOf(1, "FNumber")) {
            keyCode = 0;
            showLookup(1, 0, true);
        } else if (grid.activeCol() == columnOf(1, "type_name")) {
            keyCode = 0;
            try {
                auto picked = ShowMCPicker(51, cell(1, "type_name", grid.activeRow()), false, "");
                // Cancelling the picker, or a result without a record, leaves the row as it was.
                // Name and code are written together from the picked record.
                if (!picked || !picked->get("ReturnOK").toBool()) return;
                auto first = pointFirstRecord(picked->get("ReturnObject").toObject());
                if (!first) return;
                setCell(1, "type_name", grid.activeRow(), first->item("type_name"));
                setCell(1, "FCardType", grid.activeRow(), first->item("FTypeId"));
            } catch (...) {
                if (!PickerMissing()) pointPagesReportError();
            }
        }
    }
}

void frmPointManage::gridKeyUp(int page, int keyCode, int) {
    // Acts on key up, when the arrow key has already moved the active cell, so the card shown is
    // that of the new row.
    if (page == PointsPage && (keyCode == ui::key::Up || keyCode == ui::key::Down))
        gridCellClick(0, vsDetail0.activeCol(), vsDetail0.activeRow());
}

// Coming back to the points list shows the card of its active row again.
void frmPointManage::gridEntered(int page) {
    if (page != PointsPage || sstbPoint.tab() != PointsPage || vsDetail0.dataRowCnt() < 1) return;
    gridCellClick(0, vsDetail0.activeCol(), vsDetail0.activeRow());
}

// A double click on a gift code opens the item lookup, as F7 there does.
void frmPointManage::giftCodeDoubleClicked(int col, int row) {
    if (row < 1 || col != columnOf(1, "FNumber") || vsDetail1.locked(col, row)) return;
    // The active cell is set first because gridKeyDown decides from the active column which lookup
    // F7 opens.
    vsDetail1.setActiveCell(col, row);
    ui::SendKeys("{F7}");
}

void frmPointManage::gridLeaveCell(int page, int col, int row, int newCol, int newRow) {
    try {
        if (page == GiftSetupPage) {
            // The setup page is handled only while its tab is in front and entry is ready.
            // giftSetupLeaveCell turns the ready flag off while it empties a row, which keeps its
            // own writes from being taken for the clerk leaving a cell.
            if (sstbPoint.tab() == GiftSetupPage && m_bSetupEntryReady) giftSetupLeaveCell(col, row, newCol, newRow);
        } else if (newRow > 0) {
            RefreshEditButtons(newRow);
        }
    } catch (...) {
        automation::TrapError();
        pointPagesReportError();
    }
}

void frmPointManage::giftSetupLeaveCell(int col, int row, int newCol, int newRow) {
    if (row < 1) return;
    if (col == columnOf(1, "FNumber")) {
        const std::string number = cell(1, "FNumber", row);
        // An emptied code takes the item's other details with it, so no row keeps the name or id
        // of a gift that is no longer there. Dates, quantity and points stay.
        if (number.empty()) {
            m_bSetupEntryReady = false;
            for (const char* f : {"FItemID", "FBarCode", "FName", "FUnit", "FNumber"})
                setCell(1, f, row, automation::Variant(""));
            m_bSetupEntryReady = true;
            return;
        }
        auto item = pointFirstRecord(pointPagesTier()->getTableInfo(4, "FNumber=" + SqlString(number), true));
        if (!item) {
            // An unknown code stays in its cell to be corrected, while the details of the previous
            // item are removed.
            for (const char* f : {"FItemID", "FBarCode", "FName", "FUnit"}) setCell(1, f, row, automation::Variant(""));
        } else {
            // A loaded row whose code was only passed through is left as it
            // is; a new or changed code completes what the row lacks.
            const bool sameItem = numberOf(cell(1, "FItemID", row)) != 0 &&
                                  numberOf(cell(1, "FItemID", row)) == numberOf(item->item("FItemID").textOrEmpty());
            // The comparison with the held id has to come before this write; afterwards the two
            // ids would be equal for any code, and a new item would not be completed.
            setCell(1, "FItemID", row, item->item("FItemID"));
            setCell(1, "FBarCode", row, item->item("FBarCode"));
            setCell(1, "FName", row, item->item("FName"));
            setCell(1, "FUnit", row, item->item("FUnit"));
            vsDetail1.setCol(col);
            // The row is completed only when the clerk moves on to another cell of the grid, not
            // when newRow shows there is none to go to.
            if (newRow > 0 && !sameItem) completeGiftRow(row);
        }
    } else if ((col == columnOf(1, "type_name") || col == columnOf(1, "FStockName")) &&
               (newCol != col || newRow != row)) {
        // What a pick from the name list left in the cell (its number), or
        // a text weighed while the list was open, whichever way the cell is
        // left; a text that names none stays, said once.
        tellRecordCellRefusal(row, col,
                              takeRecordCell(row, col == columnOf(1, "type_name") ? kCardTypeCell : kWarehouseCell));
    }
    RefreshEditButtons(newRow);
}

// Fills gaps and overwrites nothing the clerk has entered. For quantity and points a 0 counts as a
// gap and becomes 1.
void frmPointManage::completeGiftRow(int row) {
    const automation::Date today = vb::Today();
    if (cell(1, "FBeginDate", row).empty())
        setCell(1, "FBeginDate", row, vb::Format(automation::Variant(today), "yyyy-mm-dd"));
    // One calendar month from today. DateAdd stays within the shorter month, so 31 January gives
    // the last day of February and not a day in March.
    if (cell(1, "FEndDate", row).empty())
        setCell(1, "FEndDate", row, vb::Format(automation::Variant(vb::DateAdd("m", 1, today)), "yyyy-mm-dd"));
    if (numberOf(cell(1, "FItemNum", row)) == 0) setCell(1, "FItemNum", row, 1);
    if (numberOf(cell(1, "FVipNum", row)) == 0) setCell(1, "FVipNum", row, 1.0);
    // Like the other cells, the warehouse is filled only where the row has
    // none: another gift typed into a row never moves its offer to the
    // shop's first warehouse behind the clerk's back.
    if (cell(1, "FBranchID", row).empty() || cell(1, "FStockName", row).empty()) fillDefaultWarehouse(row);
}

}  // namespace QelCardManage
