// The stored-value window's grids: their layouts, filling them with the
// cards that match a page's search or with picked cards, deleting a row, and
// the cell events that carry the points-to-stored-value entry of page 2.
#include <array>
#include <cstdint>
#include <optional>
#include "DeskFormValues.h"
#include "DeskGridLook.h"

#include "MemberCardCodec/AmountScrambler.h"
#include "QelCardManage/CardFormProcedures.h"
#include "QelCardManage/HeadOfficeQueries.h"
#include "QelCardManage/MemberLists.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/CardStatus.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/HeadOfficeReplay.h"
#include "QelMCardManage/Hundredths.h"
#include "QelMCardManage/MCMaintain.h"
#include "QelMCardManage/PublicFunctions.h"
#include "QelMCardManage/SqlText.h"
#include "SaveOutcome.h"
#include "WaitingChanges.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "frmStoreCardManage.h"
#include "host/NoticeGlobal.h"
#include "host/ProxyGlobal.h"
#include "host/TextColumns.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/Dialogs.h"
#include "ui/Types.h"
#include "vb/Format.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelCardManage {

namespace {

// One column of a grid as LayoutGrid builds it. The field name becomes the column's id and, in
// lower case, its key in the page's column map; storeGridValue later uses the id to choose what a
// cell shows.
struct StoreGridColumn {
    const char* caption;
    const char* field;
    int cellType;  // 1 edit, 13 number
    bool locked;
    bool visible;
    int width;   // twips; 0 leaves the width alone
    bool saved;  // goes into the save rows
};

constexpr int kStoreEdit = ui::SpreadGrid::CellEdit;
constexpr int kStoreNumber = ui::SpreadGrid::CellNumber;

// An entry's position is its column number, index 0 being column 1. Hidden columns still carry
// values: checkTopUpRows reads the balance from FResidualAmt. A field added here is read from the
// card's row under the same name unless storeGridValue treats it specially.
constexpr std::array<StoreGridColumn, 10> kStoreTopUpColumns = {{
    {"卡号", "FCardId", kStoreEdit, true, true, 1200, true},
    {"姓名", "FVipName", kStoreEdit, true, true, 1200, true},
    {"充值金额", "FChargeAmt", kStoreNumber, false, true, 1200, true},
    {"实付金额", "FActualAmt", kStoreNumber, false, true, 1200, true},
    {"付款方式", "FBalanceStyle", kStoreEdit, false, false, 1200, false},
    {"付款方式ID", "FBalanceStyleID", kStoreEdit, true, false, 0, true},
    {"付款方式Num", "FBalanceStyleNum", kStoreEdit, true, false, 0, false},
    {"备注", "other1", kStoreEdit, false, true, 1500, true},
    {"余额", "FResidualAmt", kStoreNumber, true, false, 960, true},
    {"发卡金额", "FVipTax", kStoreNumber, true, false, 960, true},
}};

// FAmt is locked because gridLeaveCell fills it from the points typed. The hidden cur_num and
// FCardType columns feed that step, so they must stay in the layout even though the clerk does not
// see them.
constexpr std::array<StoreGridColumn, 9> kStoreConversionColumns = {{
    {"卡号", "FCardId", kStoreEdit, true, true, 1200, true},
    {"姓名", "FVipName", kStoreEdit, true, true, 1200, true},
    {"本次使用积分", "FPoint", kStoreNumber, false, true, 1200, true},
    {"换取储值", "FAmt", kStoreNumber, true, true, 1200, true},
    {"卡状态", "FCardStatus", kStoreEdit, true, true, 1200, true},
    {"当前积分", "cur_num", kStoreNumber, true, false, 960, true},
    {"已用积分", "FDecNum", kStoreNumber, true, false, 960, true},
    {"余额", "FResidualAmt", kStoreNumber, true, false, 960, true},
    {"会员类别", "FCardType", kStoreEdit, true, false, 960, true},
}};

// The comparison of the balance or points condition, by its drop-down key.
constexpr std::array<const char*, 6> kStoreOperators = {" >= ", " < ", " = ", " > ", " <= ", " <> "};

// Blank text is taken as 0 before the conversion, so an empty charge cell simply counts as not
// positive in gridLeaveCell.
double storeGridNumber(const std::string& text) {
    const std::string t = vb::Trim(text);
    return t.empty() ? 0.0 : automation::Variant(t).toDouble();
}

// Why a card typed into a page's search is not listed when it exists but is
// not in normal status (a lost card): "" when there is no such card, nothing
// when the look failed (told already: never taken for "no such card").
std::optional<std::string> cardStatusRefusal(const std::string& typed, bool headOffice, const char* operation) {
    const std::string key = QelMCardManage::SqlString(typed);
    // Status 0 is the normal one that the page lists, so whatever this finds is a card the page
    // left out for its status.
    const std::string filter = "(Mobile=" + key + " or FCardId=" + key + ") and FCardStatus<>'0'";
    // Asks the same source the page was listed from, so the status named belongs to the data the
    // clerk is searching.
    std::shared_ptr<lumo::Vector> cards =
        headOffice ? QelMCardManage::QueryHeadOffice(GetVipListSql(50, filter, "", false))
                   : std::dynamic_pointer_cast<lumo::Vector>(GetVipList(50, filter, "", true));
    if (!cards) return std::nullopt;
    if (cards->count() == 0) return std::string();
    auto card = std::dynamic_pointer_cast<lumo::Dictionary>(cards->item(1).toObject());
    if (!card) return {};
    const auto status = static_cast<int32_t>(vb::Val(card->item("FCardStatus").textOrEmpty()));
    return "会员卡" + vb::Trim(card->item("FCardId").textOrEmpty()) + "的状态是“" +
           QelMCardManage::GetCardStatusName(status) + "”，不能" + operation + "！";
}

// The fewest points the card type's ladder turns into stored value; nothing
// when the type has no ladder.
std::optional<double> lowestLadderStep(const std::string& cardType) {
    // min over no rows still returns one row, holding null. The null test is therefore what
    // recognises a type without a ladder; a failed read gives nothing as well.
    auto rs = QelMCardManage::ExecMCQuery("select min(FAccNum) as Lowest from T_Pos_VipPointToAmt where FTypeId=" +
                                          QelMCardManage::SqlString(cardType));
    if (!rs || rs->state() == 0 || rs->eof() || rs->value("Lowest").isNull()) return std::nullopt;
    return rs->value("Lowest").toDouble();
}

}  // namespace

// Builds a page's grid from its column table and fills the column map on the way. It has to run
// before the grid is used: gridLeaveCell does nothing while the map is empty, and storeGridValue
// relies on the ids and cell types set here. Rows already in the grid are lost.
void frmStoreCardManage::LayoutGrid(int16_t page) {
    if (page != TopUpPage && page != ConversionPage) return;
    auto& grid = vsDetail[page];
    auto& columns = page == TopUpPage ? m_mapChargeColumns : m_mapConvertColumns;
    const StoreGridColumn* layout = page == TopUpPage ? kStoreTopUpColumns.data() : kStoreConversionColumns.data();
    const int count = page == TopUpPage ? static_cast<int>(kStoreTopUpColumns.size())
                                        : static_cast<int>(kStoreConversionColumns.size());
    grid.setMaxCols(count);
    grid.setTag("");
    grid.setMaxRows(0);
    grid.setText(0, 0, automation::Variant("序号"));
    applyDeskGridLook(grid);
    for (int c = 1; c <= count; ++c) {
        const StoreGridColumn& column = layout[c - 1];
        grid.setText(c, 0, automation::Variant(column.caption));
        grid.setColId(c, column.field);
        // The grid-row reader takes the columns marked "S".
        grid.setDataField(c, column.saved ? "S" : "N");
        // The key is stored in lower case, so a lookup in this map has to use the lower-case name
        // too.
        columns[vb::LCase(column.field)] = c;
        grid.setCol(c);
        // Row -1 addresses the whole column. The formats set below then also hold for rows added
        // later by LoadCardGrid, since the grid has no rows at this point.
        grid.setRow(-1);
        grid.setAddressedFormat("CellType", column.cellType);
        if (column.cellType == kStoreNumber) {
            grid.setAddressedFormat("TypeNumberDecPlaces", 2);
            // A negative top-up stays as typed, so that the checks before the
            // save tell the clerk deductions are not allowed; points to turn
            // into stored value are never negative.
            if (!m_blnAllowFillPlusAmt && page == ConversionPage) grid.setAddressedFormat("TypeNumberMin", 0);
        }
        grid.setAddressedFormat("Lock", column.locked);
        // The remark is the journal row's: no more than its column holds.
        if (page == TopUpPage && std::string_view(column.field) == "other1")
            if (auto limit = host::textColumnLimit("T_Pos_AddMoneyList", "other1"))
                grid.setColumnTextLimit(c, limit->length, limit->inBytes);
        grid.setColHidden(c, !column.visible);
        if (column.width != 0) grid.setColWidth(c, ui::SpreadGrid::twipsToColWidth(column.width));
    }
}

// Turns the search boxes of a page into SQL conditions. Each part starts with " and ", so the
// result must follow an existing condition, as it does in LoadCardGrid. Empty boxes add nothing.
std::string frmStoreCardManage::searchFilter(int16_t page) const {
    using QelMCardManage::SqlString;
    std::string filter;
    const std::string typed = vb::RTrim(itNo[page].text());
    if (!typed.empty()) filter += " and (Mobile=" + SqlString(typed) + " or FCardId=" + SqlString(typed) + ")";
    if (!vb::RTrim(itFCardType[page].text()).empty())
        filter += " and FCardType=" + SqlString(itFCardType[page].itemId());
    // A status counts only while its box is visible, so a value left in a hidden box does not
    // narrow the search. Of the item text only the part after the bar is compared, or the whole
    // text when there is no bar.
    if (!itFCardStatus[page].text().empty() && itFCardStatus[page].visible())
        filter += " and FCardStatus=" + SqlString(vb::Trim([&] {
                      const std::string t = itFCardStatus[page].text();
                      const auto bar = t.find('|');
                      return bar == std::string::npos ? t : t.substr(bar + 1);
                  }()));
    const std::string limit = vb::Trim(txtLeave_amt[page].text());
    if (!limit.empty()) {
        const std::string item = itLeave_amt[page].text();
        const auto bar = item.find('|');
        const std::string key = vb::Trim(bar == std::string::npos ? item : item.substr(bar + 1));
        // The key is the part after the bar and serves as an index into kStoreOperators: an item
        // ending in "|1" gives " < ". Anything but a single digit from 0 to 5 gives -1, and the
        // condition is left out.
        const int op = key.size() == 1 && key[0] >= '0' && key[0] <= '5' ? key[0] - '0' : -1;
        // The balance is stored encrypted, so the database has to decrypt it before comparing;
        // points are compared as they stand. With key 1 and limit 100 the top-up page asks for a
        // decrypted balance < 100. Val turns the limit into a number first, so text without a
        // leading number counts as 0.
        if (op >= 0)
            filter +=
                std::string(page == TopUpPage ? " and  convert(float,dbo.f_decrypt(FResidualAmt))" : " and cur_num ") +
                kStoreOperators[op] + automation::Variant(vb::Val(limit)).toString();
    }
    return filter;
}

// Fills a page's grid, either from its search boxes or, when pickedCards is given, from those
// cards alone. The rows come from head office or from the shop's own data, are corrected for
// changes still waiting, and then go into the grid cell by cell through storeGridValue.
void frmStoreCardManage::LoadCardGrid(int16_t page, const automation::ObjectPtr& pickedCards) {
    if (page != TopUpPage && page != ConversionPage) return;
    // Declared outside the try block so that the catch can close it too. Further down, a non-null
    // connection also marks the rows as coming from head office.
    std::shared_ptr<ado::Connection> headOffice;
    try {
        // Both ways of filling start from this condition: a stored-value card in normal status
        // whose end date is at least one day ahead. datediff gives 0 for a card that ends today,
        // so that card is not listed, and a null end date does not match either.
        m_strCardFilter = " FSavingFlag='1' and FCardStatus='0'  and  datediff(day,getdate(),FVipEndDate)>0 ";
        if (!pickedCards) {
            m_strCardFilter += searchFilter(page);
        } else {
            std::string list;
            // The picked cards come as a late-bound collection counted from 1. Entries that are
            // not objects are skipped.
            const int32_t size = pickedCards->get("Size").toLong();
            for (int32_t i = 1; i <= size; ++i) {
                automation::ObjectPtr row = pickedCards->get("Item", i).toObject();
                if (!row) continue;
                list += (list.empty() ? "" : ",") +
                        QelMCardManage::SqlString(vb::RTrim(row->get("Item", "FCardId").textOrEmpty()));
            }
            // An empty in() is not valid SQL, so a pick without any usable entry puts an empty
            // literal in the list.
            m_strCardFilter += "  and FCardId in(" + (list.empty() ? std::string("''") : list) + ")";
        }
        std::shared_ptr<ado::Recordset> rs;
        if (QelMCardManage::SharesCardsWithHeadOffice()) {
            // The recordset reads over the connection handed back in headOffice, which therefore
            // stays open until the rows have been copied and is closed on each way out.
            rs = OpenHeadOfficeRecordset(GetVipListSql(50, m_strCardFilter, "", false), headOffice);
            // Head office gone since the page's check: said as that, never as "no such card".
            if (!rs)
                automation::raise(automation::err::InvalidCall, "frmStoreCardManage.LoadCardGrid",
                                  LastHeadOfficeQueryFailure());
        } else {
            rs = GetVipRecordset(50, m_strCardFilter, "", false);
        }
        auto& grid = vsDetail[page];
        if (!rs || rs->state() == 0 || rs->eof()) {
            const std::string typed = vb::RTrim(itNo[page].text());
            // A card that is there but lost (or not in use) is named with its status.
            // A read that failed (another writer holding the shop past the
            // lock wait) was told as it failed: it says nothing of the cards.
            const std::optional<std::string> refusal =
                !rs ? std::nullopt
                : pickedCards || typed.empty() || m_blnRequeryAfterSave
                    ? std::optional<std::string>(std::string())
                    : cardStatusRefusal(typed, headOffice != nullptr, page == TopUpPage ? "充值" : "积分转储值");
            // The refusal has three states: nothing means the read failed and was already told, an
            // empty text gives the general message, and any other text names the card's status.
            // After a save the list is read again without the clerk asking, so an empty result is
            // not announced.
            if (refusal && !m_blnRequeryAfterSave)
                ui::MsgBox(refusal->empty() ? "没有符合条件的会员卡存在！" : *refusal, ui::vbOKOnly | ui::vbInformation,
                           "提示");
            ShowCardInfo(page, nullptr, true);
            if (headOffice && headOffice->state() != 0) headOffice->close();
            return;
        }
        // The rows are copied into a collection counted from 1, so single rows can be exchanged
        // below before the grid sees them.
        auto rows = QelMCardManage::RecordsetToCollection(*rs);
        // Listed from head office: what the shop lacks it takes in, so that the save finds it.
        if (headOffice) {
            std::vector<std::string> listed;
            for (int r = 1; r <= rows->count(); ++r)
                if (auto card = std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(r).toObject()))
                    listed.push_back(card->item("FCardId").textOrEmpty());
            TakeInCards(listed);
        }
        // A card whose changes wait for head office shows the shop's own row.
        if (headOffice && QelMCardManage::HeadOfficeQueue::waiting() > 0)
            for (int r = 1; r <= rows->count(); ++r) {
                auto card = std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(r).toObject());
                const std::string id = card->item("FCardId").textOrEmpty();
                // Cards without waiting changes keep the head office row. For the others the
                // shop's own row replaces it; if the shop's row cannot be read, the head office
                // row stays.
                if (ShowsHeadOfficeFigures(id)) continue;
                auto own = std::dynamic_pointer_cast<lumo::Vector>(
                    GetVipList(50, "FCardId=" + QelMCardManage::SqlString(id), "", true));
                if (own && own->count() > 0) rows->setItem(r, own->item(1));
            }
        auto first = std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(1).toObject());
        ShowCardInfo(page, first, false);
        // When exactly one card was picked, its number goes into the search box, so the box agrees
        // with the list.
        if (rows->count() == 1 && pickedCards) itNo[page].setText(first->item("FCardId").textOrEmpty());
        // The rows must exist before the cells are filled, because storeGridValue asks the grid
        // for the type of the very cell being written.
        grid.setMaxRows(rows->count());
        for (int r = 1; r <= rows->count(); ++r) {
            auto card = std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(r).toObject());
            for (int c = 1; c <= grid.maxCols(); ++c) grid.setText(c, r, storeGridValue(grid, c, r, *card));
        }
        if (headOffice && headOffice->state() != 0) headOffice->close();
    } catch (...) {
        auto error = automation::TrapError();
        if (headOffice && headOffice->state() != 0) headOffice->close();
        // A failure after a save goes through its own message, because by then the save is over
        // and only the fresh reading of the list went wrong.
        if (m_blnRequeryAfterSave) TellRequeryFailure(error);
        else host::NoticeGlobal::instance()->showError(automation::Variant(error.description), automation::Variant());
    }
}

// Gives the starting content of one cell, chosen by the column's id. Columns that the clerk fills
// or that are worked out start at 0, and the payment method starts as cash. The card's remaining
// fields are taken from its row, numbers with two decimals, so a blank number shows as 0.00.
automation::Variant frmStoreCardManage::storeGridValue(ui::SpreadGrid& grid, int col, int row,
                                                       const lumo::Dictionary& card) {
    const std::string field = vb::LCase(grid.colId(col));
    if (field == "famt" || field == "factualamt" || field == "fchargeamt" || field == "fpoint") return 0;
    if (field == "fcardstatus")
        return QelMCardManage::GetCardStatusName(static_cast<int32_t>(vb::Val(card.item("FCardStatus").textOrEmpty())));
    if (field == "fbalancestyle") return "现金";
    if (field == "fbalancestyleid") return 1;
    if (field == "fbalancestylenum") return "01";
    if (field == "other1") return "";
    // This must come before the number test below. The balance column is a number cell too, but
    // its field holds encrypted text, and Val on that would not give the balance.
    if (field == "fresidualamt") return MemberCardCodec::DecryptAmount(card.item("FResidualAmt").textOrEmpty());
    if (grid.cellType(col, row) == kStoreNumber)
        return vb::Format(automation::Variant(vb::Val(card.item(grid.colId(col)).textOrEmpty())), "0.00");
    return card.item(grid.colId(col)).textOrEmpty();
}

// Reads the cards in the grid again and rewrites only the balance, points and status columns, so
// the clerk sees current figures while typed amounts and remarks stay. In the top-up grid only the
// balance is affected. A card that cannot be read keeps its old figures.
void frmStoreCardManage::showFiguresRefusedAgainst(int16_t page) {
    if (page != TopUpPage && page != ConversionPage) return;
    auto& grid = vsDetail[page];
    const int cardColumn = page == TopUpPage ? chargeColumn("FCardId") : convertColumn("FCardId");
    for (int r = 1; r <= grid.maxRows(); ++r) {
        const std::string card = grid.getText(cardColumn, r);
        if (card.empty()) continue;
        // Read as the page read it: head office's row unless changes of the card wait.
        const std::string filter = "FCardId=" + QelMCardManage::SqlString(card);
        std::shared_ptr<lumo::Vector> list =
            ShowsHeadOfficeFigures(card) ? QelMCardManage::QueryHeadOffice(GetVipListSql(50, filter, "", false))
                                         : std::dynamic_pointer_cast<lumo::Vector>(GetVipList(50, filter, "", true));
        auto row =
            list && list->count() > 0 ? std::dynamic_pointer_cast<lumo::Dictionary>(list->item(1).toObject()) : nullptr;
        if (!row) continue;
        for (int c = 1; c <= grid.maxCols(); ++c) {
            const std::string field = vb::LCase(grid.colId(c));
            if (field == "fresidualamt" || field == "cur_num" || field == "fdecnum" || field == "fcardstatus")
                grid.setText(c, r, storeGridValue(grid, c, r, *row));
        }
    }
    // Entering the active cell again brings the card details beside the grid up to date. The
    // active row can be the heading, so it is raised to at least 1.
    if (grid.maxRows() > 0) gridEnterCell(page, grid.activeCol(), std::max(grid.activeRow(), 1));
}

// Takes the active row out of the grid only; the card itself is not touched.
void frmStoreCardManage::DeleteGridRow(int16_t page) {
    if (page != TopUpPage && page != ConversionPage) return;
    auto& grid = vsDetail[page];
    const int row = grid.activeRow();
    if (row < 1 || grid.maxRows() < 1 || row > grid.maxRows()) return;
    grid.deleteRows(row, 1);
    // Deleting moves the later rows up but leaves the row count as it was, so the blank row at the
    // end is cut off here.
    grid.setMaxRows(grid.maxRows() - 1);
    // The row that moved up takes the deleted one's place. After deleting row 5 of 5 the count is
    // 4, and min(5, 4) selects row 4.
    if (grid.maxRows() == 0) ShowCardInfo(page, nullptr, true);
    else gridEnterCell(page, grid.activeCol(), std::min(row, grid.maxRows()));
}

// Follows the cursor: it sets the page's batch button and shows the details of the card in that
// row. Heading rows are ignored. gridLeaveCell, DeleteGridRow and showFiguresRefusedAgainst call
// it directly to refresh the same details.
void frmStoreCardManage::gridEnterCell(int16_t page, int col, int row) {
    if (row <= 0) return;
    try {
        auto& grid = vsDetail[page];
        if (page == TopUpPage) {
            // A batch fill needs a row below to copy into, so the button goes off on the last data
            // row: with 5 data rows, row 5 gives 5 < 5, which is false.
            cmdBatchAdd1.setEnabled((col == chargeColumn("FChargeAmt") || col == chargeColumn("FActualAmt")) &&
                                    row < grid.dataRowCnt());
        } else if (page == ConversionPage) {
            cmdBatchAdd2.setEnabled(col == convertColumn("FPoint") && row < grid.dataRowCnt());
        } else {
            return;
        }
        const std::string card =
            grid.getText(page == TopUpPage ? chargeColumn("FCardId") : convertColumn("FCardId"), row);
        if (card.empty()) return;
        const std::string filter = "FCardId=" + QelMCardManage::SqlString(card);
        std::shared_ptr<lumo::Vector> list;
        // Only the conversion page asks head office here, and only for a card without waiting
        // changes. The top-up page reads the shop's own row.
        if (page == ConversionPage && ShowsHeadOfficeFigures(card))
            list = QelMCardManage::QueryHeadOffice(GetVipListSql(50, filter, "", false));
        else list = std::dynamic_pointer_cast<lumo::Vector>(GetVipList(50, filter, "", true));
        if (list && list->count() > 0)
            ShowCardInfo(page, std::dynamic_pointer_cast<lumo::Dictionary>(list->item(1).toObject()), false);
    } catch (...) {
        // The card's figures could not be read (head office gone): said, not
        // left to pass for the figures shown.
        auto error = automation::TrapError();
        host::NoticeGlobal::instance()->showError(automation::Variant(error.description), automation::Variant());
    }
}

// Completes a row when its cell is left: points become stored value on the conversion page, and a
// positive charge is copied to the paid column on the top-up page. The showing tab decides which
// grid is meant, not the page argument. When nothing is refused, the row being entered is then
// shown.
void frmStoreCardManage::gridLeaveCell(int16_t page, int col, int row, int, int newRow) {
    // True means events are handled. The flag is false while a notice is shown and the cursor is
    // put back, because both can set off another leave event, which would repeat the same notice.
    if (!m_blnGridEventGuard) return;
    try {
        const auto current = static_cast<int16_t>(sstbStoreCard.tab());
        if (current == ConversionPage) {
            auto& grid = vsDetail2;
            if (grid.maxRows() == 0 || m_mapConvertColumns.empty()) return;
            if (col == convertColumn("FPoint")) {
                const std::int64_t typed = QelMCardManage::hundredthsOfText(grid.getText(col, row), "本次使用积分");
                const std::int64_t current_num =
                    QelMCardManage::hundredthsOfText(grid.getText(convertColumn("cur_num"), row), "剩余积分");
                // The cursor returns to the points cell and the method ends before gridEnterCell,
                // so the details stay on the refused row. Points equal to the remainder pass.
                if (current_num < typed) {
                    m_blnGridEventGuard = false;
                    host::NoticeGlobal::instance()->showNotice("本次使用积分超过结余积分！");
                    grid.setActiveCell(col, row);
                    m_blnGridEventGuard = true;
                    return;
                }
                const std::string cardType = grid.getText(convertColumn("FCardType"), row);
                // The ladder decides how many of the typed points are really used. That number
                // replaces what was typed, and FAmt receives the matching stored value, so the two
                // cells always agree after a successful look. Without a result both cells stay as
                // they are.
                auto ladder = GetPointToAmt(cardType, QelMCardManage::amountOfHundredths(typed));
                if (ladder) {
                    grid.setText(col, row, ladder->item("UsedPoint"));
                    grid.setText(convertColumn("FAmt"), row, ladder->item("StoredAmt"));
                    // Points below the ladder's first step turn into nothing: said, not silently dropped.
                    if (typed > 0 && ladder->item("UsedPoint").toDouble() == 0) {
                        // Two reasons lead here. If the lowest step is 100 and 80 was typed, the
                        // notice names 100. If there is no ladder, or the typed points reach the
                        // lowest step and still nothing is used, it says that the card type has no
                        // usable setting. Typing 0 gives no notice.
                        const auto lowest = lowestLadderStep(cardType);
                        m_blnGridEventGuard = false;
                        host::NoticeGlobal::instance()->showNotice(
                            lowest && QelMCardManage::amountOfHundredths(typed) < *lowest
                                ? "本次使用积分低于积分转储值的最低积分" + automation::Variant(*lowest).toString() +
                                      "，不能转换！"
                                : std::string("这张卡的会员类别没有可用的积分转储值设置，不能转换！"));
                        grid.setActiveCell(col, row);
                        m_blnGridEventGuard = true;
                        return;
                    }
                }
            }
        } else if (current == TopUpPage) {
            auto& grid = vsDetail1;
            if (grid.maxRows() == 0 || m_mapChargeColumns.empty()) return;
            if (col == chargeColumn("FChargeAmt")) {
                const std::string text = grid.getText(col, row);
                // The paid amount follows the charge each time the charge cell is left with a
                // positive value. A zero or negative charge leaves the paid cell alone, so for a
                // deduction the clerk enters it separately.
                if (storeGridNumber(text) > 0) grid.setText(chargeColumn("FActualAmt"), row, automation::Variant(text));
            }
        }
        // A new row below 1 means that the cursor went to no data row, so the row just left is
        // shown again.
        gridEnterCell(current, col, newRow < 1 ? row : newRow);
    } catch (...) {
        // The error may have come while the flag was off. Without this line the grid would ignore
        // every later leave event.
        m_blnGridEventGuard = true;
        auto error = automation::TrapError();
        host::NoticeGlobal::instance()->showError(automation::Variant(error.description), automation::Variant());
    }
    (void)page;
}

// Lets the clerk type a payment method's number and replaces it with the name, filling the hidden
// id and number columns to match.
void frmStoreCardManage::gridChange(int16_t page, int col, int row) {
    // The payment-method column is hidden by the layout; it is honoured when shown.
    if (page != TopUpPage || col != chargeColumn("FBalanceStyle")) return;
    auto& grid = vsDetail1;
    std::shared_ptr<lumo::Vector> rows;
    auto tier = host::ProxyGlobal::instance()->create<QelMCardManage::MCMaintain>("QelMCardManage.MCMaintain");
    if (tier)
        rows = std::dynamic_pointer_cast<lumo::Vector>(
            tier->getTableInfo(34, " FNumber=" + QelMCardManage::SqlString(grid.getText(col, row))));
    // No list at all means the look-up failed, so all three payment cells are cleared rather than
    // left disagreeing. A list without entries means that the number is unknown: the typed text
    // stays and the cursor does not move.
    if (!rows) {
        grid.setText(col, row, automation::Variant(""));
        grid.setText(chargeColumn("FBalanceStyleNum"), row, automation::Variant(""));
        grid.setText(chargeColumn("FBalanceStyleID"), row, automation::Variant(0));
    } else if (rows->count() > 0) {
        auto first = std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(1).toObject());
        grid.setText(col, row, first->item("FName"));
        grid.setText(chargeColumn("FBalanceStyleID"), row, first->item("FItemID"));
        grid.setText(chargeColumn("FBalanceStyleNum"), row, first->item("FNumber"));
    } else {
        return;
    }
    grid.setActiveCell(chargeColumn("FChargeAmt"), row);
}

}  // namespace QelCardManage
