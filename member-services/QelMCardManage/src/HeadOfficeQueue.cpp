/*
 * Keeps a shop's changes in T_Pos_HeadOfficeQueue until head office has them, and tells what still
 * waits there. A change is stored as SQL text, with its log row already built in, under an
 * operation identifier that the shop records as well. The same identifier later joins the queue
 * rows to the money and points journals, which supply the cards and figures shown to the clerk. A
 * card counts as waiting when the queue row names it or when a journal row of a queued operation
 * does. Where the shop shares no cards with head office, nothing is queued.
 */
#include "QelMCardManage/HeadOfficeQueue.h"

#include <array>
#include <cstdio>
#include <map>

#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/OperationId.h"
#include "QelMCardManage/PublicFunctions.h"
#include "QelMCardManage/SqlText.h"
#include "ado/Connection.h"
#include "automation/Convert.h"
#include "host/AccountSet.h"
#include "host/DataSourceGlobal.h"
#include "host/Language.h"
#include "vb/DateTime.h"
#include "vb/Strings.h"

namespace QelMCardManage {

namespace {

// What the head-office log row says the branch did, by operation code.
constexpr std::array<const char*, 7> kLoggedOperations = {
    "进行积分管理---积分冲减",
    "进行积分管理---礼品兑换",
    "进行储值管理---会员卡充值",
    "进行储值管理---积分转储值",
    "进行卡状态管理---修改密码",
    "发卡---修改密码",
    "换卡",
};

// Now, to the minute (the log keeps no seconds).
automation::Date logTime() {
    // Rebuilding the date without its seconds cuts and does not round: 10:15:42 becomes 10:15.
    auto parts = automation::splitDate(vb::Now());
    return automation::makeDate(parts.year, parts.month, parts.day, parts.hour, parts.minute);
}

// "+50.00", "-7.00": a change's figure with its sign.
std::string signedHundredths(double value) {
    // The sign is forced for zero too ("+0.00"), so a figure made here is never empty. describe
    // relies on that: an empty text means there were no journal rows, not a sum of zero.
    char text[64];
    std::snprintf(text, sizeof text, "%+.2f", value);
    return text;
}

// A query that gives no row and one that gives null both count as 0.
int64_t countOf(ado::Connection& connection, const std::string& sql, const std::vector<sqldb::Value>& params) {
    auto value = host::firstValue(connection, sql, params);
    return value && !value->isNull() ? value->toInteger() : 0;
}

}  // namespace

// An operation code outside 0 to 6 gives an empty text, which add takes as "no log row". The check
// must stay ahead of the table lookup, which has no bounds check of its own.
std::string HeadOfficeQueue::logStatement(int16_t operation, const std::string& operationId) {
    if (operation < 0 || operation >= static_cast<int16_t>(kLoggedOperations.size())) return {};
    auto parse = host::DataSourceGlobal::instance()->dataSource()->parseObject();
    if (!parse) automation::raise(automation::err::ObjectNotSet, "QelDataSource.GetParseObject");
    std::string description = "分店[" + GetBranchNum() + "]" + kLoggedOperations[static_cast<size_t>(operation)];
    // The values are written into the text as literals, quoted by SqlString, because the row is
    // stored in the queue and run later on another database, where bound parameters could not
    // follow it.
    return "INSERT INTO t_Log (FDate,FUserID,FFunctionID,FStatement,FDescription,FMachineName,FIPAddress,"
           "FOperationID) VALUES (" +
           SqlString(automation::formatGeneralDate(logTime())) + "," + std::to_string(parse->userID()) +
           ",'MCM0001',5," + SqlString(description) + "," + SqlString(vb::Trim(GetLocalHostName())) + "," +
           SqlString(vb::Trim(GetLocalIP())) + "," + (operationId.empty() ? "null" : SqlString(operationId)) + ")";
}

// Everything is written on the caller's connection, so in a transaction open there the operation
// record and the queue row are kept or undone together with the change itself.
void HeadOfficeQueue::add(ado::Connection& connection, const std::string& statements, int16_t operation,
                          std::string operationId, const std::string& card) {
    if (!SharesCardsWithHeadOffice()) return;
    // The identifier has to exist before the log row is built, because the log row, the operation
    // record and the queue row must all carry the same one.
    if (operationId.empty()) operationId = OperationId::make();
    // The shop holds every operation of its own that head office will hold:
    // what head office holds and the shop lacks is then one the shop never
    // committed (HeadOfficeCopyIn.h).
    if (!OperationId::recorded(connection, operationId)) OperationId::record(connection, operationId);
    // The log row is made now: its date, user and computer are the change's.
    std::string text = statements;
    const std::string log = logStatement(operation, operationId);
    if (!log.empty()) text += "\r\n" + log;
    // An empty card is stored as null, so the row by itself names no card; the journals may still
    // name some.
    host::runSql(connection,
                 "insert into T_Pos_HeadOfficeQueue (FOperationID, FOperation, FStatement, FCreateDate, FCardId) "
                 "values (?, ?, ?, getdate(), ?)",
                 {sqldb::Value(operationId), sqldb::Value(static_cast<int64_t>(operation)), sqldb::Value(text),
                  card.empty() ? sqldb::Value() : sqldb::Value(card)});
}

// Answers in queue order, with one entry for each card an operation touched in the journals. An
// operation that took 50 from one card and put it on another gives two entries, "-50.00" and
// "+50.00", with the same identifier and time.
std::vector<HeadOfficeQueue::WaitingChange> HeadOfficeQueue::waitingChanges(ado::Connection& accountSet) {
    auto queued = host::runSql(accountSet,
                               "select FOperationID, FOperation, isnull(FCardId, ''), isnull(convert(varchar(19), "
                               "FCreateDate, 120), '') from T_Pos_HeadOfficeQueue order by FQueueID");
    // What each waiting operation's journal rows did to each card.
    struct Moved {
        std::string amount, points;
    };
    // Keyed by operation identifier, then by card, so that the money and the points of one card in
    // one operation meet in one entry.
    std::map<std::string, std::map<std::string, Moved>> moved;
    auto money =
        host::runSql(accountSet,
                     "select FOperationID, FCardId, sum(FPlusAmt) from T_Pos_AddMoneyList where FOperationID in "
                     "(select FOperationID from T_Pos_HeadOfficeQueue) group by FOperationID, FCardId");
    // A deduction, a redemption, a conversion or a clearing takes points
    // off; an award adds them.
    auto points = host::runSql(accountSet,
                               "select FOperationID, FCardId, sum(case when flag = '3' then FVipNum else -FVipNum end) "
                               "from T_Pos_VipGiftList where FOperationID in (select FOperationID from "
                               "T_Pos_HeadOfficeQueue) group by FOperationID, FCardId");
    // Both reads have the same three columns, so one loop serves them, and the read being walked
    // decides which figure is filled. With flag '3' rows of 100 and other rows of 30, the points
    // come to "+70.00".
    for (auto* read : {&money, &points}) {
        const auto* rows = read->lastResultSet();
        for (size_t r = 0; rows && r < rows->rowCount(); ++r) {
            // Trailing blanks are cut so that a padded card number from one journal finds the same
            // entry as an unpadded one from the other.
            auto& figure = moved[rows->at(r, 0).toText()][vb::RTrim(rows->at(r, 1).toText())];
            (read == &money ? figure.amount : figure.points) = signedHundredths(rows->at(r, 2).toReal());
        }
    }
    std::vector<WaitingChange> changes;
    const auto* rows = queued.lastResultSet();
    for (size_t r = 0; rows && r < rows->rowCount(); ++r) {
        WaitingChange change{rows->at(r, 0).toText(),
                             vb::RTrim(rows->at(r, 2).toText()),
                             "",
                             "",
                             static_cast<int16_t>(rows->at(r, 1).toInteger()),
                             rows->at(r, 3).toText()};
        auto journal = moved.find(change.operationId);
        // No journal rows: the change moved neither money nor points, so the card of the queue row
        // is kept, which may be empty.
        if (journal == moved.end()) {
            changes.push_back(change);
            continue;
        }
        for (const auto& [card, figure] : journal->second) {
            WaitingChange onCard = change;
            onCard.card = card;
            onCard.amount = figure.amount;
            onCard.points = figure.points;
            changes.push_back(onCard);
        }
    }
    return changes;
}

// The amount is told where there is one, and points only where there is none. A change with
// neither is worded by its operation code, and any code not named below reads as a change of
// member data.
std::string HeadOfficeQueue::describe(const WaitingChange& change) {
    if (!change.amount.empty())
        return host::translate("{} 会员卡【{}】储值 {} 元", {change.when, change.card, change.amount});
    if (!change.points.empty())
        return host::translate("{} 会员卡【{}】积分 {}", {change.when, change.card, change.points});
    const std::string what = host::translate(change.operation == CardStatusOperation ? "卡状态的变动"
                                             : change.operation == PasswordChange    ? "密码的变动"
                                             : change.operation == CardChange        ? "换卡"
                                                                                     : "会员资料的变动");
    if (change.card.empty()) return host::translate("{} {}", {change.when, what});
    return host::translate("{} 会员卡【{}】{}", {change.when, change.card, what});
}

std::string HeadOfficeQueue::waitingText(int32_t waiting) {
    return host::translate("待发送到总部的操作：{} 笔", {std::to_string(waiting)});
}

int32_t HeadOfficeQueue::waiting() {
    if (!SharesCardsWithHeadOffice()) return 0;
    // The opened connection is a temporary that lives until the end of this statement, so it stays
    // valid throughout the count.
    return waiting(*host::AccountSet::open(GetPropsString()));
}

int32_t HeadOfficeQueue::waiting(ado::Connection& accountSet) {
    return static_cast<int32_t>(countOf(accountSet, "select count(*) from T_Pos_HeadOfficeQueue", {}));
}

// The card is an SQL expression, not a value: it is spliced in unquoted at three places. A caller
// passing "?" must therefore bind the card three times, and one passing a column must make sure
// that the name is not taken by the tables inside.
std::string HeadOfficeQueue::nothingWaits(const std::string& card) {
    return "not exists (select 1 from T_Pos_HeadOfficeQueue q where q.FCardId = " + card +
           " or exists (select 1 from T_Pos_AddMoneyList j where "
           "j.FOperationID = q.FOperationID and j.FCardId = " +
           card +
           ") or exists (select 1 from T_Pos_VipGiftList g where g.FOperationID = q.FOperationID and g.FCardId = " +
           card + "))";
}

bool HeadOfficeQueue::cardWaits(const std::string& cardId) {
    if (!SharesCardsWithHeadOffice()) return false;
    auto local = host::AccountSet::open(GetPropsString());
    // A condition cannot be selected directly in SQL Server, so the case turns it into 0 (nothing
    // waits) or 1.
    return countOf(*local, "select case when " + nothingWaits("?") + " then 0 else 1 end",
                   {sqldb::Value(cardId), sqldb::Value(cardId), sqldb::Value(cardId)}) > 0;
}

}  // namespace QelMCardManage
