/*
 * Builds money operations on member cards, makes status changes, and turns what a database then
 * holds into text that tests can compare. The builders hand a lambda to moneyOperation, which
 * calls it twice, for the shop's batch and for head office's; they only build the operation and do
 * not save it. The readers take a function that runs a query on one database, so the same check
 * works on a branch or on head office. The branch in a batch is read from the application
 * properties while it is built, so those must be published first.
 */
#include "BranchOperations.h"

#include <algorithm>
#include <cmath>

#include "MemberCardCodec/AmountScrambler.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/CardStatusChange.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/HeadOfficeSender.h"
#include "QelMCardManage/MCMaintain.h"
#include "QelMCardManage/OperationId.h"
#include "QelMCardManage/PointBatch.h"
#include "QelMCardManage/SqlText.h"
#include "QelMCardManage/StoredValueBatch.h"
#include "host/DataSourceGlobal.h"
#include "host/ProxyGlobal.h"
#include "host/WriteTransaction.h"
#include "lumo/Dictionary.h"
#include "testsupport/SharingBranches.h"

namespace branchops {

namespace {

using namespace QelMCardManage;

// Clerk and time are fixed, so what varies in the batch header is the branch, the identifier and
// the side it is for.
StoredValueBatch storedValue(const std::string& id, bool headOffice) {
    StoredValueBatch batch{"16394", std::to_string(GetBranchID()), GetBranchNum(), "2024-05-20 09:00:00", id};
    batch.headOffice = headOffice;
    return batch;
}

PointBatch points(const std::string& id, bool headOffice, const char* caption) {
    PointBatch batch{std::to_string(GetBranchID()), GetBranchNum(), "16394", caption, id};
    batch.headOffice = headOffice;
    return batch;
}

// A money operation as the card windows build it: the shop's batch and head
// office's for the same change, under one new identifier.
MoneyOperation moneyOperation(const std::string& card, const char* log, int16_t code,
                              const std::function<std::string(const std::string&, bool)>& statements) {
    MoneyOperation operation;
    operation.operationId = OperationId::make();
    operation.batch = statements(operation.operationId, false);
    operation.headOfficeBatch = statements(operation.operationId, true);
    operation.logText = log;
    operation.headOfficeOperation = code;
    operation.cards = {card};
    // A conversion spends too, but its code is not listed here: conversion sets the flag itself,
    // and topUp sets it by the sign of the amount.
    operation.spends = code == PointsDeduction || code == GiftRedemption;
    return operation;
}

}  // namespace

// The query keeps a reference to the chain, so the chain must outlive it.
Query onHeadOffice(testsupport::SharingBranches& chain) {
    return [&chain](const std::string& sql) { return chain.headOffice().run(sql); };
}

Query onBranch(testsupport::SharingBranches& chain, int branch) {
    return [&chain, branch](const std::string& sql) { return chain.branch(branch).run(sql); };
}

// The amount goes in both as the charge and as the money paid. A negative amount takes money off
// the card: the operation then counts as spending, and the shop's batch refuses it where the
// balance would fall below zero.
MoneyOperation topUp(const std::string& card, double amount) {
    auto operation =
        moneyOperation(card, "储值管理---会员卡充值", StoredValueTopUp, [=](const std::string& id, bool headOffice) {
            return storedValue(id, headOffice).topUp(1, {card, amount, amount, "", "2024-05-20 09:00:00", "1"});
        });
    operation.spends = amount < 0;
    return operation;
}

MoneyOperation topUps(const std::vector<std::pair<std::string, double>>& rows) {
    // The first card only fills the argument moneyOperation needs and is replaced below; at(0)
    // throws std::out_of_range for an empty list.
    auto operation = moneyOperation(rows.at(0).first, "储值管理---会员卡充值", StoredValueTopUp,
                                    [=](const std::string& id, bool headOffice) {
                                        std::string statements;
                                        for (size_t row = 0; row < rows.size(); ++row) {
                                            const auto& [card, amount] = rows[row];
                                            // Row numbers must differ within a batch, since the
                                            // number ends the names of the row's variables
                                            // (@svCard1, @svCard2) and T-SQL refuses a name
                                            // declared twice. The rows share one identifier.
                                            statements += storedValue(id, headOffice)
                                                              .topUp(static_cast<int>(row + 1),
                                                                     {card, amount, amount, "", "2024-05-20 09:00:00",
                                                                      "1"});
                                        }
                                        return statements;
                                    });
    // Each card is listed once, in order of first appearance: rows for A, B and A give A, B.
    operation.cards.clear();
    for (const auto& [card, amount] : rows)
        if (std::find(operation.cards.begin(), operation.cards.end(), card) == operation.cards.end())
            operation.cards.push_back(card);
    return operation;
}

// Turns `used` points into `amount` of stored value. The line carries no date of its own, so the
// journals take the time fixed in storedValue.
MoneyOperation conversion(const std::string& card, double used, double amount) {
    auto operation = moneyOperation(card, "储值管理---积分转储值", PointsIntoStoredValue,
                                    [=](const std::string& id, bool headOffice) {
                                        return storedValue(id, headOffice).conversion(1, {card, used, amount});
                                    });
    operation.spends = true;
    return operation;
}

// Like clearing, passes -1 where the other builders name an operation code.
MoneyOperation award(const std::string& card, double count) {
    return moneyOperation(card, "积分管理---积分奖励", -1, [=](const std::string& id, bool headOffice) {
        return points(id, headOffice, "积分奖励").award(card, count);
    });
}

MoneyOperation deduction(const std::string& card, double count) {
    return moneyOperation(card, "积分管理---积分冲减", PointsDeduction, [=](const std::string& id, bool headOffice) {
        return points(id, headOffice, "积分冲减").deduction(1, card, count);
    });
}

MoneyOperation clearing(const std::string& card) {
    return moneyOperation(card, "积分管理---积分清零", -1, [=](const std::string& id, bool headOffice) {
        return points(id, headOffice, "积分清零").clearing(1, card);
    });
}

// `count` goes in as FVipNum, while the number of gifts, FItemNum, stays 1.
MoneyOperation redemption(const std::string& card, double count) {
    return moneyOperation(card, "积分管理---礼品兑换", GiftRedemption, [=](const std::string& id, bool headOffice) {
        auto gift = lumo::Dictionary::create();
        gift->setItem("FBranchID", std::to_string(GetBranchID()));
        gift->setItem("FBranchNo", GetBranchNum());
        gift->setItem("FItemID", "9001");
        gift->setItem("FItemNum", 1);
        gift->setItem("FVipNum", count);
        gift->setItem("FAuxPropID", "0");
        return points(id, headOffice, "礼品兑换").redemption(1, card, *gift);
    });
}

// Saves the change and then sends the head office queue within the same call. A save that reports
// false ends the call before the queue is sent.
bool changeStatusAsTheDesk(const std::string& card, const std::string& status, int16_t operate,
                           const std::string& statusAsRead) {
    auto record = lumo::Dictionary::create();
    record->setItem("FCardId", card);
    record->setItem("FCardStatus", status);
    if (!SaveCardStatusChange({record, operate, statusAsRead, {}})) return false;
    HeadOfficeSender::sendQueue();
    return true;
}

// Each query is sorted, so two databases holding the same cards and journal sums give the same
// text and can be compared as strings.
std::string copyOf(const std::function<sqldb::BatchResult(const std::string&)>& run) {
    std::string text;
    auto cards =
        run("select FCardId, isnull(FResidualAmt, ''), isnull(FAccNum, 0), isnull(FDecNum, 0), FCardStatus, "
            "isnull(password, '') from T_Pos_VipRecord order by FCardId");
    const auto* set = cards.lastResultSet();
    for (size_t r = 0; set && r < set->rowCount(); ++r) {
        const std::string stored = set->at(r, 1).toText();
        // The balance is stored encrypted; it is shown as the amount it stands for, and an empty
        // one as 0.
        text += set->at(r, 0).toText() + " " + (stored.empty() ? "0" : MemberCardCodec::DecryptAmount(stored)) + " " +
                set->at(r, 2).toText() + " " + set->at(r, 3).toText() + " " + set->at(r, 4).toText() + " " +
                set->at(r, 5).toText() + "\n";
    }
    // Grouping by identifier and card shows an operation recorded twice as a count of 2. The sum
    // of FResidualAmt - FOldAmt gives the change alone, so copies that took the same operations in
    // a different order still match: 100 to 120 and 50 to 70 both give 20.
    for (const char* journal :
         {"select FOperationID, FCardId, count(*), sum(FPlusAmt), sum(FResidualAmt - FOldAmt) from T_Pos_AddMoneyList "
          "group by FOperationID, FCardId order by FOperationID, FCardId",
          "select FOperationID, FCardId, flag, count(*), sum(FVipNum) from T_Pos_VipGiftList group by FOperationID, "
          "FCardId, flag order by FOperationID, FCardId, flag"}) {
        auto rows = run(journal);
        const auto* js = rows.lastResultSet();
        for (size_t r = 0; js && r < js->rowCount(); ++r) {
            for (size_t c = 0; c < js->columnCount(); ++c) text += js->at(r, c).toText() + " ";
            text += "\n";
        }
    }
    return text;
}

// Gives the balance, FAccNum and FDecNum parted by blanks. Anything but exactly one row reads as
// "no card", so a comparison fails with a readable text instead of reading a row that is not
// there.
std::string figuresOf(const std::function<sqldb::BatchResult(const std::string&)>& run, const std::string& card) {
    auto read =
        run("select isnull(FResidualAmt, ''), isnull(FAccNum, 0), isnull(FDecNum, 0) from T_Pos_VipRecord "
            "where FCardId = " +
            QelMCardManage::SqlString(card));
    const auto* rows = read.lastResultSet();
    if (!rows || rows->rowCount() != 1) return "no card " + card;
    const std::string stored = rows->at(0, 0).toText();
    return (stored.empty() ? "0" : MemberCardCodec::DecryptAmount(stored)) + " " + rows->at(0, 1).toText() + " " +
           rows->at(0, 2).toText();
}

// For a card that is not there, the text is "no card", its number and "-" in place of the status.
std::string cardOf(const Query& run, const std::string& card) {
    auto status = run("select FCardStatus from T_Pos_VipRecord where FCardId = " + QelMCardManage::SqlString(card));
    const auto* rows = status.lastResultSet();
    return figuresOf(run, card) + " " + (rows && rows->rowCount() ? rows->at(0, 0).toText() : "-");
}

// A "|" after each field keeps the place of an empty one, and the text ends with figuresOf. Style
// 120 cut to ten characters leaves a date as yyyy-mm-dd, without the time.
std::string memberOf(const Query& run, const std::string& card) {
    auto read =
        run("select FCardType, isnull(FCardFlowno, ''), isnull(FVipName, ''), isnull(mobile, ''), isnull(FVipSex, ''), "
            "isnull(convert(varchar(10), birthday, 120), ''), isnull(FVipAdd, ''), isnull(memo, ''), "
            "isnull(convert(varchar(10), FVipStartDate, 120), ''), isnull(convert(varchar(10), FVipEndDate, 120), ''), "
            "FCardStatus, isnull(password, '') from T_Pos_VipRecord where FCardId = " +
            QelMCardManage::SqlString(card));
    const auto* rows = read.lastResultSet();
    if (!rows || rows->rowCount() != 1) return "no card " + card;
    // Trailing blanks of a fixed-width column are the server's padding.
    std::string text;
    for (size_t c = 0; c < rows->columnCount(); ++c) {
        std::string value = rows->at(0, c).toText();
        while (!value.empty() && value.back() == ' ') value.pop_back();
        text += value + "|";
    }
    return text + figuresOf(run, card);
}

// Lists journal rows whose old amount plus the change is not the new balance; an empty text means
// none was found. Differences under half a cent pass: 100 + 20 against 120.004 is left out,
// against 119.99 it is listed. A row with a null amount is not listed, as the comparison is then
// unknown.
std::string unbalancedRows(const std::function<sqldb::BatchResult(const std::string&)>& run) {
    auto rows =
        run("select FCardId, FOldAmt, FPlusAmt, FResidualAmt from T_Pos_AddMoneyList where abs(FOldAmt + FPlusAmt - "
            "FResidualAmt) >= 0.005 order by FFlowID");
    std::string text;
    const auto* set = rows.lastResultSet();
    for (size_t r = 0; set && r < set->rowCount(); ++r)
        text += set->at(r, 0).toText() + " " + set->at(r, 1).toText() + "+" + set->at(r, 2).toText() + "=" +
                set->at(r, 3).toText() + "\n";
    return text;
}

// Follows one card's journal in FFlowID order and reports a row that does not start where the one
// before it ended, which unbalancedRows cannot see because it checks each row by itself. Rows
// going 0 to 50, 50 to 80 and 75 to 95 all add up, yet row 3 is reported as starting at 75 after
// 80.
std::string brokenChain(const std::function<sqldb::BatchResult(const std::string&)>& run, const std::string& card) {
    auto rows =
        run("select FOldAmt, FResidualAmt from T_Pos_AddMoneyList where FCardId = " + QelMCardManage::SqlString(card) +
            " order by FFlowID");
    std::string text;
    const auto* set = rows.lastResultSet();
    // Begins with the second row, as the first has none before it; a card with one row or none
    // gives an empty text.
    for (size_t r = 1; set && r < set->rowCount(); ++r)
        if (std::abs(set->at(r, 0).toReal() - set->at(r - 1, 1).toReal()) >= 0.005)
            text += "row " + std::to_string(r + 1) + " starts at " + set->at(r, 0).toText() + " after " +
                    set->at(r - 1, 1).toText() + "\n";
    return text;
}

}  // namespace branchops
