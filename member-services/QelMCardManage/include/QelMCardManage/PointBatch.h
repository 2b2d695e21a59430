#pragma once
// The statements of a points save, one group per grid row. Each group does
// its arithmetic on the database it runs on: a deduction or a redemption
// adds to FDecNum only while the card still has that many points, a clearing
// takes the card's remaining points inside the batch and uses that one figure
// for its journal row, its branch total and the card. A card short of points
// or missing, and in the shop's own save a card taken out of use since the
// window listed it (reported lost, voided, changed for a new card, disabled:
// CardStatus.h), stops the whole batch with an error that names it and says
// why, so nothing of the batch stays.
//
//   PointBatch batch{branchId, branchNumber, userId, "积分奖励"};
//   std::string sql = batch.award("C100", 10) + batch.deduction(3, "C200", 5);
//
// Points are counted in whole hundredths (Hundredths.h): a count beyond
// 9,999,999,999,999.99 raises error 6 while the statements are made, and an
// award that would take the card's points beyond it stops the shop's batch.
// Every value is written through SqlString or as plain decimal text. Every
// journal row carries the operation's identifier (operationId). Where head
// office answers, it runs these same statements, checks and all, and decides
// (HeadOfficeDecision.h). With headOffice set the statements are what head
// office records of a change the shop made while head office did not decide
// it (kept in the queue): the same relative change on head office's copy of
// the card and its branch totals, whether or not head office had the branch's
// consumption row before (that decides only whether the row is made or added
// to), and without the shop's refusals (the shop decided; head office records
// what happened). A missing card stops it there too. An award kept so goes
// to the card that replaced a card changed for a new one meanwhile, and one
// that lands on a card out of use is named in T_Pos_OutOfUseLanding.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace lumo {
class Dictionary;
}

namespace QelMCardManage {

struct PointBatch {
    std::string branchId;      // this shop's branch id, a number
    std::string branchNumber;  // this shop's branch number
    std::string userId;        // the login user's id, a number
    std::string caption;       // the operation's caption, the journal's memo
    std::string operationId;   // FOperationID of the journal rows; empty: none
    bool headOffice = false;   // the statements head office runs for the shop's change
    // When the clerk saved, "yyyy-mm-dd hh:nn:ss", the FOperDate of the journal
    // rows: a change kept for head office is dated there as the shop made it,
    // not when it was sent. Empty: the database's own time as it runs them.
    std::string when;

    // The row groups of page 0; `row` numbers the group's variables.
    std::string award(const std::string& card, double points) const;
    std::string deduction(int row, const std::string& card, double points) const;
    std::string clearing(int row, const std::string& card) const;
    // The one row of a clearing save.
    std::string clearingRecord(const std::string& hostIp, const std::string& hostName) const;
    // A ticked gift of page 2 (FBranchID, FBranchNo, FItemID, FItemNum,
    // FVipNum, FAuxPropID of the row).
    std::string redemption(int row, const std::string& card, const lumo::Dictionary& gift) const;

    // The text of the error that stops a batch for a card short of points.
    static std::string deductionRefusal(const std::string& card);
    static std::string redemptionRefusal(const std::string& card);
    static std::string missingCard(const std::string& card);
    static std::string cardNotInUse(const std::string& card);
    static std::string beyondBound(const std::string& card);

private:
    // The identifier as the journal rows store it.
    std::string operationText() const;
    // The journal rows' FOperDate as SQL.
    std::string operationDate() const;
    // A row of the card's points journal (T_Pos_VipGiftList), its values as
    // SQL: the one text of every kind of points operation.
    struct JournalRow {
        std::string branch, branchNumber, card;
        char flag;  // '1' deducted, '2' redeemed, '3' awarded, '5' cleared
        std::string item, itemCount, points, auxiliary, memo, sentFlag;
    };
    std::string journalRow(const JournalRow& row) const;
    // What opens a card's award, deduction, clearing or redemption: the stop
    // for a card beyond the bound and, on the shop's own save, for one not in use.
    std::string cardStops(const std::string& card) const;
    // The card's consumption row at this branch (T_Pos_VipConsume): made,
    // when the card has none here yet, with each of `columns` holding
    // `amount` (an SQL number) and FComFlag `madeFlag`; else each column
    // raised by `hundredths` (an SQL whole number of hundredths) and, unless
    // `changedFlag` is null, FComFlag set to it. `card`: the card as SQL
    // (quoted, or a variable of the batch).
    std::string branchTotal(const std::string& card, std::initializer_list<std::string_view> columns,
                            const std::string& amount, const std::string& hundredths, const char* madeFlag,
                            const char* changedFlag) const;
    // Adds the points to FDecNum; on the shop's own save only while the card
    // has them, else the batch stops with `refusal`.
    std::string pointsUsed(const std::string& card, std::int64_t points, const std::string& refusal) const;
    // An award head office records of a change the shop kept for it: on the
    // card that replaced a card changed meanwhile, and named where the card
    // is out of use (CardStatus.h).
    std::string keptAward(const std::string& card, std::int64_t hundredths) const;
};

// A cell's or a record's text read as a number: its leading numeric part, 0 when none.
double numberOf(const std::string& text);

}  // namespace QelMCardManage
