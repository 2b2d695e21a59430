// The points window's save: the checks and the one batch of each page with
// its log row, the head-office replay, and the gift set-up's editing lock.
#include <algorithm>
#include <array>
#include <set>

#include "DeskFormValues.h"
#include "QelCardManage/CardFormProcedures.h"
#include "QelCardManage/HeadOfficeQueries.h"
#include "QelCardManage/MemberLists.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/CardStatus.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/GiftOfferBatch.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/HeadOfficeReplay.h"
#include "QelMCardManage/Hundredths.h"
#include "QelMCardManage/MCMaintain.h"
#include "QelMCardManage/MoneyOperation.h"
#include "QelMCardManage/OperationId.h"
#include "QelMCardManage/PointBatch.h"
#include "QelMCardManage/PublicFunctions.h"
#include "QelMCardManage/SqlText.h"
#include "SaveOutcome.h"
#include "WaitingChanges.h"
#include "ado/Recordset.h"
#include "automation/Convert.h"
#include "automation/ErrorTrap.h"
#include "frmPointManage.h"
#include "host/NoticeGlobal.h"
#include "host/ProxyGlobal.h"
#include "host/RecordAsRead.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/InputRefusal.h"
#include "ui/Types.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Strings.h"

namespace QelCardManage {

namespace {

using QelMCardManage::GiftOfferBatch;
using QelMCardManage::numberOf;
using QelMCardManage::PointBatch;
using QelMCardManage::SqlString;

// Whether head office holds the card out of use (changed for a new card,
// lost, voided): a save on it is refused as that.
HeadOfficeAnswer outOfUseAtHeadOffice(const std::string& card) {
    return AskHeadOffice("select FCardId from T_Pos_VipRecord where FCardId=" + SqlString(card) + " and " +
                         QelMCardManage::sqlCardOutOfUse());
}

void pointSaveRefusal(const std::string& text, const char* title = "提示") {
    ui::MsgBox(text, ui::vbOKOnly | ui::vbInformation, title);
}

std::shared_ptr<lumo::Dictionary> pointSaveRow(const lumo::Vector& group, int32_t j) {
    return std::dynamic_pointer_cast<lumo::Dictionary>(group.item(j).toObject());
}

std::string pointRowText(const lumo::Dictionary& row, const char* key) { return row.item(key).textOrEmpty(); }

// The grid rows a group carries (its last entry is the table header).
int32_t pointGroupRows(const lumo::Vector& group) { return group.count() - 1; }

// An offer's key (GiftOfferBatch::key) as item, card type and warehouse.
std::array<std::string, 3> giftKeyParts(const std::string& key) {
    const size_t a = key.find('|'), b = key.rfind('|');
    return {key.substr(0, a), key.substr(a + 1, b - a - 1), key.substr(b + 1)};
}

std::string giftKeyCondition(const std::string& key) {
    const auto [item, type, branch] = giftKeyParts(key);
    return GiftOfferBatch::keyCondition(item, type, branch);
}

// Whether a gift row's save values are those the page showed.
bool sameGiftRow(const lumo::Dictionary& row, const lumo::Dictionary& shown) {
    if (row.count() != shown.count()) return false;
    for (const auto& entry : row.entries())
        if (entry.value.textOrEmpty() != shown.item(entry.key).textOrEmpty()) return false;
    return true;
}

}  // namespace

// ---- the frame --------------------------------------------------------------------

bool frmPointManage::Save(const std::shared_ptr<lumo::Vector>& rows, int16_t page) {
    bool result = false;
    if (!rows) return false;
    // One identifier until the save is known to have landed: a save tried
    // again after a failure is the same operation.
    if (m_sOperationId.empty()) m_sOperationId = QelMCardManage::OperationId::make();
    // One time for the shop's rows and for head office's, which may run them
    // long after (kept while head office was away).
    m_sOperDate = vb::Format(automation::Variant(vb::Now()), "yyyy-mm-dd hh:nn:ss");
    std::string batch, headOfficeBatch;
    m_savedCards.clear();
    m_giftRowsAsRead.clear();
    try {
        std::string caption = sstbPoint.tabCaption(page);
        if (page == PointsPage) caption = optPoint[currentOperation()].caption();
        for (int32_t g = 1; g <= rows->count(); ++g) {
            auto group = std::dynamic_pointer_cast<lumo::Vector>(rows->item(g).toObject());
            if (!group) continue;
            PrbVip.setMax(group->count() + 1);
            PrbVip.setValue(0);
            bool go = true;
            if (page == PointsPage) go = savePoints(*group, batch, headOfficeBatch, caption);
            else if (page == RedemptionPage) go = saveRedemption(*group, batch, headOfficeBatch);
            else go = saveGiftSetup(*group, batch);
            if (!go) {
                PrbVip.setValue(PrbVip.max());
                return false;
            }
        }
        if (batch.empty()) {
            PrbVip.setValue(PrbVip.max());
            if (optClear.value()) return true;
            TellNothingToSave();
            m_bMsgShown = true;
            return false;
        }
        if (page == PointsPage && currentOperation() == Clearing)
            batch +=
                pointBatch(caption).clearingRecord(QelMCardManage::GetLocalIP(), QelMCardManage::GetLocalHostName());
        QelMCardManage::MoneyOperation operation{
            batch, "积分管理---" + caption, 1, page == GiftSetupPage ? std::string() : m_sOperationId, headOfficeBatch};
        operation.cards = m_savedCards;
        operation.rowsAsRead = m_giftRowsAsRead;
        if (page == RedemptionPage) operation.headOfficeOperation = QelMCardManage::GiftRedemption;
        else if (page == PointsPage && currentOperation() == Deduction)
            operation.headOfficeOperation = QelMCardManage::PointsDeduction;
        operation.spends = operation.headOfficeOperation != -1;
        const auto saved = QelMCardManage::SaveMoneyOperation(operation);
        // The data are written with their log row from here on: what follows
        // must not make the clerk think the save failed and save again. The
        // outcome is told first (SaveOutcome.h), and the saved rows leave the
        // page before it is queried again, whatever that query answers.
        result = true;
        m_bMsgShown = false;
        m_sOperationId.clear();
        TellSaveOutcome(saved, QelMCardManage::SharesCardsWithHeadOffice());
        showWaitingChanges();
        vsDetail[page].setMaxRows(0);
        if (page != GiftSetupPage) showCardInfo(page, nullptr, true);
        m_bRequeryAfterSave = true;
        loadPage(page, "", false);
        m_bRequeryAfterSave = false;
    } catch (...) {
        m_bRequeryAfterSave = false;
        tellSaveFailure(automation::TrapError());
    }
    PrbVip.setValue(PrbVip.max());
    return result;
}

void frmPointManage::tellSaveFailure(const automation::ErrorState& error) {
    if (error.number != host::RecordChangedError) {
        host::NoticeGlobal::instance()->showError(automation::Variant(), automation::Variant());
        return;
    }
    // What was typed stays on the page; the clerk reads the offers again by searching anew.
    host::NoticeGlobal::instance()->showNotice(host::RecordChangedText);
    m_bMsgShown = true;
}

void frmPointManage::showFiguresRefusedAgainst(int page) {
    if (page == GiftSetupPage || !QelMCardManage::SharesCardsWithHeadOffice()) return;
    try {
        std::vector<std::string> cards;
        if (page == PointsPage)
            for (int r = 1; r <= vsDetail0.maxRows(); ++r) cards.push_back(cell(0, "FCardId", r));
        else cards.push_back(itCardID2.text());
        std::erase(cards, std::string());
        // The copies of cards with no change of the branch's own waiting take
        // head office's figures; the others count both, as the page read them.
        BringCardsInLine(cards);
        auto stored = [](const std::string& card) {
            auto rows = std::dynamic_pointer_cast<lumo::Vector>(GetVipList(50, "FCardId=" + SqlString(card), "", true));
            return rows && rows->count() > 0 ? std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(1).toObject())
                                             : nullptr;
        };
        if (page == RedemptionPage) {
            if (auto card = cards.empty() ? nullptr : stored(cards.front())) showCardInfo(2, card, false);
            showRedemptionLeave();
            return;
        }
        const int active = vsDetail0.activeRow();
        for (int r = 1; r <= vsDetail0.maxRows(); ++r) {
            auto card = stored(cell(0, "FCardId", r));
            if (!card) continue;
            setCell(0, "cur_num", r, numberOf(card->item("cur_num").textOrEmpty()));
            setCell(0, "FCardStatus", r,
                    QelMCardManage::GetCardStatusName(
                        static_cast<int32_t>(numberOf(card->item("FCardStatus").textOrEmpty()))));
            if (r == std::max(active, 1)) showCardInfo(0, card, false);
        }
    } catch (...) {
        // The refusal is told already; the page keeps what it showed.
        automation::DropError(automation::Dropped::Cleanup);
    }
}

PointBatch frmPointManage::pointBatch(const std::string& caption, bool headOffice) const {
    PointBatch batch{m_sBranchID, m_sBranchNumber, m_sUserID, caption, m_sOperationId};
    batch.headOffice = headOffice;
    batch.when = m_sOperDate;
    return batch;
}

void frmPointManage::showWaitingChanges() { ShowWaitingChanges(lblHeadOfficeQueue); }

bool frmPointManage::refuseAt(int page, const std::string& field, int row, const std::string& text, bool click) {
    pointSaveRefusal(text);
    const int col = columnOf(page, field);
    vsDetail[page].setActiveCell(col, row);
    m_bMsgShown = true;
    if (click) gridCellClick(page, col, vsDetail[page].activeRow());
    return false;
}

// ---- page 0 ---------------------------------------------------------------------------

bool frmPointManage::savePoints(const lumo::Vector& group, std::string& batch, std::string& headOfficeBatch,
                                const std::string& caption) {
    const int operation = currentOperation();
    const PointBatch context = pointBatch(caption), headOffice = pointBatch(caption, true);
    std::string statements, headOfficeStatements;
    for (int32_t j = 1; j <= pointGroupRows(group); ++j) {
        ui::DoEvents();
        auto row = pointSaveRow(group, j);
        PrbVip.setValue(PrbVip.value() + 1);
        if (!row) continue;
        const std::string card = pointRowText(*row, "FCardId");
        const double points = numberOf(pointRowText(*row, "FVipNum"));
        if (points == 0) continue;
        // A negative award would be a deduction that no check saw.
        if (points < 0 && operation != Clearing)
            return refuseAt(0, "FVipNum", j, "卡号【" + vb::RTrim(card) + "】的积分不能小于0！", false);
        if (operation == Deduction) {
            const std::string query =
                "select FAccNum-FDecNum as LeavePoint,* from T_Pos_VipRecord where FCardId=" + SqlString(card);
            auto tier = host::ProxyGlobal::instance()->create<QelMCardManage::MCMaintain>("QelMCardManage.MCMaintain");
            auto rs = tier->execQuery(query);
            const std::string refusal = PointBatch::deductionRefusal(vb::RTrim(card));
            // Compared in whole hundredths: 0.3 - 0.1 leaves exactly 0.2 points.
            const std::int64_t wanted = QelMCardManage::hundredthsOf(points, "积分");
            // At a branch sharing cards head office's points are the card's,
            // unless changes of the card wait for head office: then both count.
            const bool headOfficeOnly =
                QelMCardManage::SharesCardsWithHeadOffice() && !QelMCardManage::HeadOfficeQueue::cardWaits(card);
            if (!headOfficeOnly && rs && !rs->eof() &&
                wanted > QelMCardManage::hundredthsOf(numberOf(rs->value("LeavePoint").textOrEmpty()), "剩余积分"))
                return refuseAt(0, "FVipNum", j, refusal, false);
            if (QelMCardManage::SharesCardsWithHeadOffice()) {
                // A card head office holds out of use (changed for a new
                // card, lost, voided) is refused as that, whatever its points.
                auto answer = outOfUseAtHeadOffice(card);
                if (answer == HeadOfficeAnswer::Found)
                    return refuseAt(0, "FVipNum", j, PointBatch::cardNotInUse(vb::RTrim(card)), false);
                if (answer == HeadOfficeAnswer::NotFound)
                    answer = AskHeadOffice(query + " And " + QelMCardManage::sqlHundredths("FAccNum-FDecNum") +
                                           ">=" + std::to_string(wanted));
                if (answer == HeadOfficeAnswer::Unreachable)
                    return refuseAt(0, "FVipNum", j, QelMCardManage::HeadOfficeRefusal(QelMCardManage::PointsDeduction),
                                    false);
                if (answer == HeadOfficeAnswer::NotFound) return refuseAt(0, "FVipNum", j, refusal, false);
            }
            m_savedCards.push_back(card);
            statements += context.deduction(j, card, points);
            headOfficeStatements += headOffice.deduction(j, card, points);
        } else if (operation == Award) {
            m_savedCards.push_back(card);
            statements += context.award(card, points);
            headOfficeStatements += headOffice.award(card, points);
        } else {
            // Not at a branch sharing cards: the window offers no clearing there.
            m_savedCards.push_back(card);
            statements += context.clearing(j, card);
        }
    }
    batch += statements;
    if (QelMCardManage::SharesCardsWithHeadOffice()) headOfficeBatch += headOfficeStatements;
    return true;
}

// ---- page 2 ---------------------------------------------------------------------------

bool frmPointManage::saveRedemption(const lumo::Vector& group, std::string& batch, std::string& headOfficeBatch) {
    const std::string card = itCardID2.text();
    if (numberOf(itLeavePoint2.text()) < 0) {
        pointSaveRefusal("积分不足，无法进行正常兑换！");
        return false;
    }
    // Head office is asked for the points of every ticked gift together,
    // once it holds the card in use.
    if (QelMCardManage::SharesCardsWithHeadOffice()) {
        auto answer = outOfUseAtHeadOffice(card);
        if (answer == HeadOfficeAnswer::Found) {
            pointSaveRefusal(PointBatch::cardNotInUse(vb::RTrim(card)));
            return false;
        }
        if (answer == HeadOfficeAnswer::NotFound)
            answer =
                AskHeadOffice("select FCardId from T_Pos_VipRecord where FCardId=" + SqlString(card) + " And " +
                              QelMCardManage::sqlHundredths("FAccNum-FDecNum") + ">=" + std::to_string(tickedPoints()));
        if (answer == HeadOfficeAnswer::Unreachable) {
            pointSaveRefusal(QelMCardManage::HeadOfficeRefusal(QelMCardManage::GiftRedemption));
            return false;
        }
        if (answer == HeadOfficeAnswer::NotFound) {
            pointSaveRefusal("总部积分不足，无法进行正常兑换！", "");
            return false;
        }
    }
    m_savedCards.push_back(card);
    const int selCol = columnOf(2, "Sel");
    for (int r = 1; r <= vsDetail2.dataRowCnt(); ++r) {
        if (vsDetail2.cellValue(selCol, r) != "1") continue;
        if (vsDetail2.cellValue(columnOf(2, "FIsAuxi"), r) == "1" && cell(2, "FAuxPropName", r).empty())
            return refuseAt(2, "FAuxPropName", r, "第【" + std::to_string(r) + "】行辅助属性不能为空！", true);
        if (numberOf(cell(2, "FItemNum", r)) < 1)
            return refuseAt(2, "FItemNum", r, "第【" + std::to_string(r) + "】行兑换数量不能小于1！", false);
    }
    const PointBatch context = pointBatch("礼品兑换"), headOffice = pointBatch("礼品兑换", true);
    for (int32_t j = 1; j <= pointGroupRows(group); ++j) {
        auto row = pointSaveRow(group, j);
        PrbVip.setValue(PrbVip.value() + 1);
        if (!row || numberOf(pointRowText(*row, "Sel")) == 0) continue;
        // The offer as the page listed it, compared inside the write.
        if (static_cast<size_t>(j) <= m_redemptionOffersRead.size())
            m_giftRowsAsRead.push_back(m_redemptionOffersRead[static_cast<size_t>(j - 1)]);
        batch += context.redemption(j, card, *row);
        if (QelMCardManage::SharesCardsWithHeadOffice()) headOfficeBatch += headOffice.redemption(j, card, *row);
    }
    return true;
}

// ---- page 1 ---------------------------------------------------------------------------

bool frmPointManage::recordAsRead(int row, const RecordCell& c) const {
    const std::string loaded = loadedGiftKey(row);
    if (loaded.empty()) return false;
    const size_t part = &c == &kCardTypeCell ? 1 : 2;
    const auto now = giftKeyParts(
        GiftOfferBatch::key(cell(1, "FItemID", row), cell(1, "FCardType", row), cell(1, "FBranchID", row)));
    return giftKeyParts(loaded)[part] == now[part];
}

bool frmPointManage::saveGiftSetup(const lumo::Vector& group, std::string& batch) {
    if (refuseLockedGiftSetup()) return false;
    const int last = vsDetail1.dataRowCnt();
    for (int r = last; r >= 1; --r) {
        const std::string rowText = "第【" + std::to_string(r) + "】行";
        if (cell(1, "FNumber", r).empty()) return refuseAt(1, "FNumber", r, rowText + "礼品编码不能为空！", true);
        if (numberOf(cell(1, "FItemID", r)) == 0)
            return refuseAt(1, "FNumber", r, rowText + "礼品编码【" + cell(1, "FNumber", r) + "】不存在！", false);
        if (cell(1, "FItemNum", r).empty() || numberOf(cell(1, "FItemNum", r)) <= 0) {
            setCell(1, "FItemNum", r, 1);
            return refuseAt(1, "FItemNum", r, rowText + "礼品数量必须大于0！", true);
        }
        if (numberOf(cell(1, "FVipNum", r)) < 0)
            return refuseAt(1, "FVipNum", r, rowText + "对应积分不能小于0！", false);
        // Points are counted in hundredths: no more than the arithmetic holds.
        if (!QelMCardManage::countableHundredths(cell(1, "FVipNum", r)))
            return refuseAt(1, "FVipNum", r, rowText + QelMCardManage::boundRefusal("对应积分"), false);
        // A card type or warehouse typed that names no record, or a name two
        // share, is no choice, nor one held that is gone since.
        for (const RecordCell* typed : {&kCardTypeCell, &kWarehouseCell})
            if (const std::string refusal = takeRecordCell(r, *typed); !refusal.empty())
                return refuseAt(1, typed->text, r, rowText + refusal, false);
        if (cell(1, "FStockName", r).empty() || cell(1, "FBranchID", r).empty())
            return refuseAt(1, "FStockName", r, rowText + "对应仓库不能为空！", true);
        if (!CheckData(1, static_cast<int32_t>(numberOf(cell(1, "FItemID", r))), r, cell(1, "FCardType", r),
                       static_cast<int32_t>(numberOf(cell(1, "FBranchID", r)))))
            return refuseAt(1, "FNumber", r, rowText + "礼品设置重复！", false);
        const std::string begin = cell(1, "FBeginDate", r), end = cell(1, "FEndDate", r);
        if (begin.empty() || end.empty())
            return refuseAt(1, "FBeginDate", r, rowText + "有效期至和有效期始都不能为空！", false);
        // A day the calendar lacks is refused naming its column, before the two are compared.
        for (const char* column : {"FBeginDate", "FEndDate"})
            if (const std::string typed = cell(1, column, r); !automation::parseDate(typed))
                return refuseAt(1, column, r,
                                rowText + ui::notADateText(vsDetail1.columnFieldName(columnOf(1, column)), typed),
                                false);
        if (automation::Variant(end).toDate().serial < automation::Variant(begin).toDate().serial)
            return refuseAt(1, "FEndDate", r, rowText + "有效期至不能小于有效期始！", false);
    }
    auto header = pointSaveRow(group, group.count());
    if (!header) return true;
    const int rows = std::min(pointGroupRows(group), last);
    // The key each row was read under and the one it stands under now.
    std::vector<std::string> loaded(static_cast<size_t>(rows) + 1), now(static_cast<size_t>(rows) + 1);
    std::set<std::string> movedFrom;
    for (int32_t j = 1; j <= rows; ++j) {
        auto row = pointSaveRow(group, j);
        if (!row) continue;
        const auto at = static_cast<size_t>(j);
        loaded[at] = loadedGiftKey(j);
        now[at] = GiftOfferBatch::key(pointRowText(*row, "FItemID"), pointRowText(*row, "FCardType"),
                                      pointRowText(*row, "FBranchID"));
        if (!loaded[at].empty() && loaded[at] != now[at]) movedFrom.insert(loaded[at]);
    }
    // Only what the clerk changed is written, each row over the offer as the
    // page read it (compared inside the save's transaction): a row left alone
    // is not written, so another clerk's change of it stands. A row moved to
    // another card type or warehouse takes the offer it was read from along;
    // those deletes come first, so that no row's new offer is removed as
    // another row's old one.
    std::string moved, offers;
    for (int32_t j = 1; j <= rows; ++j) {
        auto row = pointSaveRow(group, j);
        PrbVip.setValue(PrbVip.value() + 1);
        if (!row) continue;
        const auto at = static_cast<size_t>(j);
        const auto read = loaded[at].empty() ? m_giftRowsRead.end() : m_giftRowsRead.find(loaded[at]);
        const GiftRowRead* was = read == m_giftRowsRead.end() ? nullptr : &read->second;
        if (was && loaded[at] == now[at]) {
            if (was->shown && sameGiftRow(*row, *was->shown)) continue;
            m_giftRowsAsRead.push_back({kGiftOffers, giftKeyCondition(now[at]), was->stored});
            offers += GiftOfferBatch::update(*row, *header);
            continue;
        }
        if (was) {
            const auto [item, type, branch] = giftKeyParts(loaded[at]);
            m_giftRowsAsRead.push_back({kGiftOffers, giftKeyCondition(loaded[at]), was->stored});
            moved += GiftOfferBatch::remove(item, type, branch);
        }
        // A new offer's key must still be free, unless this save moves the offer stored there away.
        if (!movedFrom.count(now[at])) m_giftRowsAsRead.push_back({kGiftOffers, giftKeyCondition(now[at]), nullptr});
        offers += GiftOfferBatch::insert(*row, *header);
    }
    batch += moved + offers;
    return true;
}

bool frmPointManage::CheckData(int16_t page, int32_t itemId, int32_t row, const std::string& cardType,
                               int32_t branchId) {
    ui::SpreadGrid& grid = vsDetail[page];
    for (int r = 1; r <= grid.dataRowCnt(); ++r) {
        if (row != 0 && row == r) continue;
        if (static_cast<int32_t>(numberOf(cell(page, "FItemID", r))) == itemId &&
            cell(page, "FCardType", r) == cardType &&
            static_cast<int32_t>(numberOf(cell(page, "FBranchID", r))) == branchId) {
            m_bMsgShown = true;
            return false;
        }
    }
    return true;
}

void frmPointManage::DeleteGridRow(ui::SpreadGrid& grid, int page, int32_t rowCount, bool deleteStored) {
    if (deleteStored && (grid.maxRows() < 1 || grid.activeRow() < 1)) return;
    const int row = grid.activeRow();
    if (deleteStored && page == GiftSetupPage) {
        if (refuseLockedGiftSetup()) return;
        // The stored offer goes first: when it cannot be deleted the row stays.
        if (!removeStoredGift(row)) return;
    }
    grid.deleteRows(row, 1);
    if (row - 1 > 0) {
        grid.setActiveCell(1, row - 1);
        if (grid.canReceiveFocus()) grid.setFocus();
    }
    grid.setMaxRows(grid.maxRows() - rowCount);
}

bool frmPointManage::removeStoredGift(int row) {
    // The offer the row was read from, as it was read: a row the page added
    // has none, and an offer another clerk changed since is not removed unseen.
    const std::string loaded = loadedGiftKey(row);
    const auto read = loaded.empty() ? m_giftRowsRead.end() : m_giftRowsRead.find(loaded);
    if (read == m_giftRowsRead.end()) return true;
    const auto [item, type, branch] = giftKeyParts(loaded);
    QelMCardManage::MoneyOperation removal{GiftOfferBatch::remove(item, type, branch),
                                           "积分管理---" + sstbPoint.tabCaption(GiftSetupPage), 1};
    removal.rowsAsRead.push_back({kGiftOffers, giftKeyCondition(loaded), read->second.stored});
    try {
        QelMCardManage::SaveMoneyOperation(removal);
    } catch (...) {
        tellSaveFailure(automation::TrapError());
        return false;
    }
    m_giftRowsRead.erase(read);
    return true;
}

// ---- the editing lock -------------------------------------------------------------------

bool frmPointManage::giftSetupLocked() const {
    if (!QelMCardManage::SharesCardsWithHeadOffice()) return false;
    return numberOf(GetProfileValue("VIP", "SetVipGiftAtZb")) != 0;
}

bool frmPointManage::refuseLockedGiftSetup() {
    if (!giftSetupLocked()) return false;
    pointSaveRefusal("礼品设置由总部统一维护，分店不能修改！");
    m_bMsgShown = true;
    return true;
}

void frmPointManage::EnabelVsDetailCol(int32_t page, bool lock) {
    if (page != GiftSetupPage) return;
    for (const char* field : {"FNumber", "FItemNum", "type_name", "FVipNum", "FBeginDate", "FEndDate", "FStockName"}) {
        const int c = columnOf(1, field);
        if (c == 0) continue;
        vsDetail1.setCol(c);
        vsDetail1.setRow(-1);
        vsDetail1.setAddressedFormat("Lock", lock);
    }
}

void frmPointManage::ApplyBranchLimits() {
    if (!QelMCardManage::SharesCardsWithHeadOffice()) return;
    optClear.setVisible(false);
    try {
        QelMCardManage::LoadConnectStrings();
    } catch (...) {
        // Head office's link is opened again, and its failure told, where it is used.
        automation::DropError(automation::Dropped::Probe);
    }
    const bool open = !giftSetupLocked();
    cmdAdd1.setEnabled(open);
    cmdDel1.setEnabled(open);
    cmdBatchAdd1.setEnabled(open);
    EnabelVsDetailCol(GiftSetupPage, !open);
}

void frmPointManage::RefreshEditButtons(int32_t row) {
    const int page = sstbPoint.tab();
    ui::SpreadGrid& grid = vsDetail[page];
    if (cmdDel[page].visible()) {
        const bool off = (grid.activeRow() < 1 && row > grid.dataRowCnt()) || grid.maxRows() < 1 || row < 1;
        cmdDel[page].setEnabled(!off);
    }
    if (!QelMCardManage::SharesCardsWithHeadOffice()) return;
    const bool open = !giftSetupLocked();
    cmdAdd1.setEnabled(open);
    cmdDel1.setEnabled(open);
    cmdBatchAdd1.setEnabled(open);
    EnabelVsDetailCol(GiftSetupPage, !open);
}

}  // namespace QelCardManage
