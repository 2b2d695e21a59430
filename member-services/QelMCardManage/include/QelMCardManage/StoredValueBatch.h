#pragma once
// The statements of a stored-value save, one card at a time, joined by CR LF
// into the one batch the member-card middle tier runs.
//
//   QelMCardManage::StoredValueBatch batch{user, branchId, branchNo, now};
//   std::vector<sqldb::Value> values;
//   std::string sql = batch.topUp(1, {"C100", 100, 95, "X", "2024-01-01 09:00:00", "1"}, &values);
//   sql += batch.conversion(2, {"C200", 500, 5}, &values);
//   host::runSql(connection, sql, values);
//
// A row's values are set into variables of the batch on its first line, as
// "?" parameters or, without `values`, written in (the text head office is
// sent); its statements name the variables only. Every save of the same kind
// and number of rows is then one text, which the engine reads and plans once.
//
// Each card's balance is read by the batch itself, inside the transaction
// that writes it: the new balance is the stored one plus the amount, summed
// in whole cents (Hundredths.h) and written scrambled (dbo.f_encrypt), and
// the journal's FOldAmt and FResidualAmt are the same two figures, so the
// journal always adds up to the balance change to the cent on whatever
// database the batch runs (the shop's, or head office's in the replay).
// Points are summed in whole hundredths the same way. The batch is refused
// (raiserror, nothing of it stays) for a card that is missing or, in the
// shop's save, taken out of use since the window listed it (reported lost,
// voided, changed for a new card, disabled: CardStatus.h), a stored balance that does not read, a
// balance beyond 9,999,999,999,999.99 (stored so, or the amount would take
// it there), a deduction below 0 and a conversion of more points than the
// card has left. An amount or a count of points beyond that bound is refused
// while the statements are made: topUp and conversion raise error 6 with the
// refusal in the user's language.
//
// Every journal row carries the operation's identifier (operationId). Where
// head office answers, it runs these same statements, checks and all, and
// decides (HeadOfficeDecision.h). With headOffice set the statements are what
// head office records of a change the shop made while head office did not
// decide it (kept in the queue): the same relative change on head office's
// own copy of the card, its balance, its points and its journals, without the
// shop's refusals (the shop decided; head office records what happened). A
// missing card is refused there too. A top-up kept so goes to the card that
// replaced a card changed for a new one meanwhile, and one that lands on a
// card out of use is named in T_Pos_OutOfUseLanding (CardStatus.h).
#include <string>
#include <vector>

#include "sqldb/Value.h"

namespace QelMCardManage {

struct StoredValueTopUpLine {
    std::string cardId;
    double charge = 0;         // added to the balance, taken to whole cents; negative: a deduction
    double paid = 0;           // what the member paid, taken to whole cents
    std::string remark;        // other1
    std::string operDate;      // FOperDate text
    std::string balanceStyle;  // the payment method's id ("1" cash)
};

struct StoredValueConversionLine {
    std::string cardId;
    double points = 0;  // used by the conversion, taken to whole hundredths
    double amount = 0;  // the stored value they give, taken to whole cents
};

class StoredValueBatch {
public:
    std::string userId;    // numeric text
    std::string branchId;  // numeric text
    std::string branchNumber;
    std::string now;          // FOperDate of conversions, "yyyy-mm-dd hh:nn:ss"
    std::string operationId;  // FOperationID of the journal rows; empty: none
    bool headOffice = false;  // the statements head office runs for the shop's change

    // The statements of grid row `row` (its variables carry the row number,
    // so that every row of one batch declares its own). With `values`, the
    // row's values are appended there and the text takes them as parameters.
    std::string topUp(int row, const StoredValueTopUpLine& line, std::vector<sqldb::Value>* values = nullptr) const;
    std::string conversion(int row, const StoredValueConversionLine& line,
                           std::vector<sqldb::Value>* values = nullptr) const;
};

}  // namespace QelMCardManage
