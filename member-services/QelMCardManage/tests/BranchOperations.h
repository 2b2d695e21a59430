#pragma once
// The money operations of the card windows, built as the windows build them
// for the logged-in shop (its branch, user 16394): the shop's batch and, at a
// branch sharing cards, head office's batch for the same change, under one
// new identifier, with the card whose figures they change. And the copy of
// the cards and journals a database holds, as comparable text.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "QelMCardManage/MoneyOperation.h"
#include "sqldb/BatchResult.h"

namespace testsupport {
class SharingBranches;
}

namespace branchops {

using Query = std::function<sqldb::BatchResult(const std::string&)>;

// T-SQL on head office, or on branch i, of a chain.
Query onHeadOffice(testsupport::SharingBranches& chain);
Query onBranch(testsupport::SharingBranches& chain, int branch);

QelMCardManage::MoneyOperation topUp(const std::string& card, double amount);
// Several top-ups in one save, a row each (a card and its amount), as the
// stored-value window saves its grid.
QelMCardManage::MoneyOperation topUps(const std::vector<std::pair<std::string, double>>& rows);
QelMCardManage::MoneyOperation conversion(const std::string& card, double used, double amount);
QelMCardManage::MoneyOperation award(const std::string& card, double count);
QelMCardManage::MoneyOperation deduction(const std::string& card, double count);
QelMCardManage::MoneyOperation clearing(const std::string& card);
QelMCardManage::MoneyOperation redemption(const std::string& card, double count);

// A card's status changed at the logged-in branch as the card desk changes
// it (Operate 4 loss, 5 restore, 6 void; the desk having shown the card in
// `statusAsRead`, "" for a desk that compares none), then what waits sent.
// False, the reason in Err, when the tier refuses it; head office's refusal
// raises.
bool changeStatusAsTheDesk(const std::string& card, const std::string& status, int16_t operate,
                           const std::string& statusAsRead = {});

// Per card its balance, points and status; per operation and card what the
// journals hold.
std::string copyOf(const std::function<sqldb::BatchResult(const std::string&)>& run);

// The card's figures on a database: "balance FAccNum FDecNum".
std::string figuresOf(const std::function<sqldb::BatchResult(const std::string&)>& run, const std::string& card);

// A card on a database, figures and status: "balance FAccNum FDecNum FCardStatus".
std::string cardOf(const Query& run, const std::string& card);

// A card on a database, whole: its member data, type, face number, dates,
// figures, status and password, as "column=value" texts joined by "|".
std::string memberOf(const Query& run, const std::string& card);

// Rows of a database's stored-value journal whose old balance and amount do
// not make the new balance ("" when there are none).
std::string unbalancedRows(const std::function<sqldb::BatchResult(const std::string&)>& run);
// Where a card's journal does not start a row from the balance the row
// before it left ("" when every row does): on a database that applies every
// change of the card itself (head office, a shop of its own).
std::string brokenChain(const std::function<sqldb::BatchResult(const std::string&)>& run, const std::string& card);

}  // namespace branchops
