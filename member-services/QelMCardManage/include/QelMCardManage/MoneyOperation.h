#pragma once
// A money operation of the card windows (a top-up, a conversion of points,
// points awarded, deducted, redeemed or cleared, a gift offer saved with
// them): the batch, the row of the operation log that records it, its
// identifier and, at a branch sharing cards, what head office runs for it.
// MCMaintain::saveMoneyOperation writes them in one transaction, so that no
// money moves without its log row, and a branch never makes a change that
// head office would not get. At a branch sharing cards where head office
// answers, head office decides (HeadOfficeDecision.h): the save stands only
// where head office's does. Where head office does not answer, a change that
// takes nothing off a card is kept for head office (HeadOfficeQueue.h) and
// one that does is refused.
//
//   QelMCardManage::MoneyOperation save{batch, "储值管理---会员卡充值", 1, id, headOfficeBatch,
//                                       QelMCardManage::StoredValueTopUp};
//   if (QelMCardManage::SaveMoneyOperation(save) == QelMCardManage::MoneySaved::Before) ...  // told the clerk
//   QelMCardManage::ReplayWaitingChanges();   // after the save, at a branch sharing cards
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sqldb/Value.h"

namespace lumo {
class Dictionary;
}

namespace QelMCardManage {

// A row that a save writes as its window read it, for a window that keeps a
// whole table (the gift offers): read again inside the save's transaction
// by the same query (MCMaintain's GetTableInfo of `tableInfo`, narrowed by
// `key`), it must still hold each value `asRead` holds, or, for a row the
// window adds (`asRead` nullptr), still be missing; otherwise the save is
// refused with host::RecordChangedError and writes nothing.
struct RowAsRead {
    int32_t tableInfo = 0;
    std::string key;  // the condition that finds the row, values quoted
    std::shared_ptr<lumo::Dictionary> asRead;
};

struct MoneyOperation {
    std::string batch;    // the statements (StoredValueBatch, PointBatch, GiftOfferBatch)
    std::string logText;  // the description of its "MCM0001" log row
    int16_t logType = 1;
    // Recorded with the operation (T_Pos_VipOperation) and carried by its
    // journal rows; empty for a save that moves no money (gift offers).
    std::string operationId;
    // At a branch sharing cards, what head office runs for it and the code of
    // its head-office log row (HeadOfficeOperation; others log nothing);
    // empty: head office does not follow this save.
    std::string headOfficeBatch;
    int16_t headOfficeOperation = -1;
    // The values of the batch's "?" parameters, in order.
    std::vector<sqldb::Value> parameters;
    // The cards whose figures the batch changes: at a branch sharing cards
    // they take head office's figures first (HeadOfficeAlignment.h).
    std::vector<std::string> cards;
    // The rows the batch writes as the window read them, compared first.
    std::vector<RowAsRead> rowsAsRead;
    // Whether it takes stored value or points off a card (a deduction, a
    // conversion of points, a redemption): at a branch sharing cards only
    // head office may allow that.
    bool spends = false;
};

enum class MoneySaved {
    Now,     // this call saved it
    Before,  // an earlier attempt had: its answer was lost with the connection
};

// Saves the operation through a member-card tier made by the host's object
// factory; at a branch sharing cards what waits for head office is sent
// first, and head office decides where it answers. When head office refuses
// the operation, the shop's copies of its cards are brought in line with the
// figures head office refused it against (HeadOfficeAlignment::bringInLine),
// so that the windows show them, and the refusal is raised. When the save
// fails otherwise, the account set is asked whether the operation is there
// all the same (its COMMIT landed and the answer was lost, or an earlier
// attempt with the same identifier did) before the failure goes on: a save
// is never applied twice and never reported lost when it landed. Raises the
// save's error otherwise; the caller keeps the identifier for the clerk's
// next try.
MoneySaved SaveMoneyOperation(const MoneyOperation& operation);

}  // namespace QelMCardManage
