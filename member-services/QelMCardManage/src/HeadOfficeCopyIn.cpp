#include "QelMCardManage/HeadOfficeCopyIn.h"

#include <cstdio>
#include <memory>
#include <set>
#include <vector>

#include "ChangeOfCardBatch.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/BranchInstallation.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeAlignment.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeSession.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/OperationId.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "ado/RecordsetChecks.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/FailureCauses.h"
#include "host/Language.h"
#include "host/WriteTransaction.h"
#include "lumo/Dictionary.h"
#include "sqldb/DbConnection.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Strings.h"

namespace QelMCardManage {

namespace {

constexpr const char* kCopyInSource = "ZarMCardManage.MCMaintain.ExecuteSQL";

// What an operation writes that carries its identifier, table by table.
struct CopiedRows {
    const char* table;
    const char* columns;
};
constexpr CopiedRows kCopied[] = {
    {"T_Pos_VipOperation", "FOperationID, FBranchNo, FOperDate, FBranchKey"},
    {"T_Pos_AddMoneyList",
     "FCardId, Fbranchid, FBranchno, other1, FPlusAmt, FPlusRealAmt, FOldAmt, FResidualAmt, FBalanceStyle, fuserid, "
     "FOperDate, FComFlag, FOperationID"},
    {"T_Pos_VipGiftList",
     "Fbranchid, FBranchno, FCardId, flag, Fitemid, FAuxPropID, FItemNum, FVipNum, FVipPlusAmt, fuserid, FOperDate, "
     "memo, FComFlag, FFlag, FOperationID"},
    {"t_Log", "FDate, FUserID, FFunctionID, FStatement, FDescription, FMachineName, FIPAddress, FOperationID"},
};

// A card's points totals at one branch, which only that branch's operations change.
constexpr const char* kTotals =
    "FCardId, Fbranchid, FBranchno, FVipCurAccNum, FVipAccNum, FVipMinusTotalNum, FConsumVipCount, FConsumVipAmt, "
    "FComFlag";

std::string markers(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += i ? ", ?" : "?";
    return text;
}

// The rows of `select` on `from` inserted into `table` of `to`, column for column.
void copyRows(ado::Connection& from, ado::Connection& to, const std::string& table, const std::string& columns,
              const std::string& where, const std::vector<sqldb::Value>& parameters) {
    auto read = host::runSql(from, "select " + columns + " from " + table + " where " + where, parameters);
    const auto* rows = read.lastResultSet();
    if (!rows) return;
    const std::string insert =
        "insert into " + table + " (" + columns + ") values (" + markers(rows->columnCount()) + ")";
    for (size_t r = 0; r < rows->rowCount(); ++r) {
        std::vector<sqldb::Value> values;
        for (size_t c = 0; c < rows->columnCount(); ++c) values.push_back(rows->at(r, c));
        host::runSql(to, insert, values);
    }
}

std::set<std::string> textsOf(ado::Connection& connection, const std::string& sql,
                              const std::vector<sqldb::Value>& parameters) {
    std::set<std::string> texts;
    auto read = host::runSql(connection, sql, parameters);
    const auto* rows = read.lastResultSet();
    for (size_t r = 0; rows && r < rows->rowCount(); ++r) texts.insert(rows->at(r, 0).toText());
    return texts;
}

bool changesWait(ado::Connection& shop, const std::string& card) {
    auto waits = host::firstValue(shop, "select case when " + HeadOfficeQueue::nothingWaits("?") + " then 0 else 1 end",
                                  {sqldb::Value(card), sqldb::Value(card), sqldb::Value(card)});
    return waits && waits->toInteger() != 0;
}

// The member's data that a change of card put on the new card, as head
// office holds it.
void copyMemberData(const std::shared_ptr<ado::Connection>& headOffice, ado::Connection& shop,
                    const std::string& card) {
    auto held =
        host::lastResultRecordset(headOffice, "select * from T_Pos_VipRecord where FCardId = ?", {sqldb::Value(card)});
    if (!ado::hasRow(held)) return;
    auto member = RecordsetToDictionary(*held);
    const automation::Variant changed = member->item("FModifyDate").value();
    const std::string when = changed.isEmptyOrNull() ? vb::Format(automation::Variant(vb::Now()), "yyyy-mm-dd hh:nn:ss")
                                                     : vb::Format(changed, "yyyy-mm-dd hh:nn:ss");
    host::runSql(
        shop,
        "Update T_Pos_VipRecord Set " + ChangeOfCardBatch::memberAssignments(*member, when) + " where FCardId = ?",
        {sqldb::Value(card)});
}

// The shop's points totals of each card, and the figures and status of
// the cards, as head office holds them; a card one of whose changes waits
// keeps the shop's.
void alignCardsOf(const std::shared_ptr<ado::Connection>& headOffice, ado::Connection& shop,
                  const std::set<std::string>& cards, const std::set<std::string>& newCards) {
    std::vector<std::string> figures;
    const sqldb::Value branch(static_cast<int64_t>(GetBranchID()));
    for (const auto& card : cards) {
        if (changesWait(shop, card)) continue;
        const std::vector<sqldb::Value> key{sqldb::Value(card), branch};
        host::runSql(shop, "delete from T_Pos_VipConsume where FCardId = ? and Fbranchid = ?", key);
        copyRows(*headOffice, shop, "T_Pos_VipConsume", kTotals, "FCardId = ? and Fbranchid = ?", key);
        if (newCards.contains(card)) copyMemberData(headOffice, shop, card);
        figures.push_back(card);
    }
    if (!figures.empty()) {
        const auto align = HeadOfficeAlignment::to(HeadOfficeAlignment::read(*headOffice, figures));
        if (!align.empty()) host::runSql(shop, align.statements, align.parameters);
    }
}

// The cards an operation's journal rows name on one side, each with its
// journal (money or points).
std::set<std::string> journalOf(ado::Connection& connection, const std::string& operationId) {
    return textsOf(connection,
                   "select 'm ' + rtrim(FCardId) from T_Pos_AddMoneyList where FOperationID = ? union "
                   "select 'p ' + rtrim(FCardId) from T_Pos_VipGiftList where FOperationID = ?",
                   {sqldb::Value(operationId), sqldb::Value(operationId)});
}

// Copies the operation into the shop, inside the shop's write transaction,
// which holds the shop's write lock: no save of the shop is half done
// meanwhile, so that an operation the shop lacks now is one it will never
// write itself. False when the shop holds it already.
bool copyOperation(const std::shared_ptr<ado::Connection>& headOffice, ado::Connection& shop,
                   const std::string& operationId, const std::vector<std::string>& alsoCards) {
    if (OperationId::recorded(shop, operationId)) return false;
    // Head office's rows as it holds them: the records they name were
    // checked where the operation was written.
    sqldb::DbConnection::CopiedAsHeld asHeadOfficeHoldsThem(shop.connection());
    const std::vector<sqldb::Value> id{sqldb::Value(operationId)};
    for (const auto& rows : kCopied) copyRows(*headOffice, shop, rows.table, rows.columns, "FOperationID = ?", id);
    std::set<std::string> cards = textsOf(*headOffice,
                                          "select FCardId from T_Pos_AddMoneyList where FOperationID = ? union "
                                          "select FCardId from T_Pos_VipGiftList where FOperationID = ?",
                                          {id[0], id[0]});
    cards.insert(alsoCards.begin(), alsoCards.end());
    const std::set<std::string> newCards = textsOf(
        *headOffice, "select FCardId from T_Pos_AddMoneyList where FOperationID = ? and other1 = '换卡加值'", id);
    alignCardsOf(headOffice, shop, cards, newCards);
    return true;
}

// An operation copied in, as a clerk knows it: when, which card, what it
// did to the stored value or the points.
std::vector<std::string> describedOperation(ado::Connection& shop, const std::string& operationId) {
    std::vector<std::string> lines;
    const std::vector<sqldb::Value> id{sqldb::Value(operationId)};
    auto money = host::runSql(shop,
                              "select FCardId, sum(FPlusAmt), max(convert(varchar(19), FOperDate, 120)) from "
                              "T_Pos_AddMoneyList where FOperationID = ? group by FCardId order by FCardId",
                              id);
    auto points = host::runSql(shop,
                               "select FCardId, sum(case when flag = '3' then FVipNum else -FVipNum end), "
                               "max(convert(varchar(19), FOperDate, 120)) from T_Pos_VipGiftList where "
                               "FOperationID = ? group by FCardId order by FCardId",
                               id);
    for (auto* read : {&money, &points}) {
        const auto* rows = read->lastResultSet();
        for (size_t r = 0; rows && r < rows->rowCount(); ++r) {
            char figure[64];
            std::snprintf(figure, sizeof figure, "%+.2f", rows->at(r, 1).toReal());
            HeadOfficeQueue::WaitingChange change;
            change.operationId = operationId;
            change.card = vb::RTrim(rows->at(r, 0).toText());
            (read == &money ? change.amount : change.points) = figure;
            change.when = rows->at(r, 2).toText();
            lines.push_back(HeadOfficeQueue::describe(change));
        }
    }
    return lines;
}

}  // namespace

HeadOfficeCopyIn::Result HeadOfficeCopyIn::bringIn() {
    HeadOfficeSession session;
    return bringIn(session);
}

HeadOfficeCopyIn::Result HeadOfficeCopyIn::bringIn(HeadOfficeSession& session) {
    Result result;
    try {
        auto headOffice = session.open(result.failure);
        if (!headOffice) return result;
        auto shop = host::AccountSet::open(GetPropsString());
        // The branch's own, with rows to copy: an operation of an earlier
        // version left no log row that names it, and one without rows changed
        // no card. The branch's are this installation's and those of every
        // installation it took over (the old place of a moved shop, whose
        // operations after the folder was copied are only at head office);
        // an installation that was refused made none; one recorded before
        // installations were told apart is the branch's.
        std::vector<sqldb::Value> parameters;
        const std::string branchs = BranchInstallation::branchOperations("o", parameters);
        const auto held =
            textsOf(*headOffice,
                    "select o.FOperationID from T_Pos_VipOperation o where " + branchs +
                        " and (exists (select 1 from T_Pos_AddMoneyList j where j.FOperationID = o.FOperationID) or "
                        "exists (select 1 from T_Pos_VipGiftList g where g.FOperationID = o.FOperationID) or "
                        "exists (select 1 from t_Log l where l.FOperationID = o.FOperationID))",
                    parameters);
        const auto had = textsOf(*shop, "select FOperationID from T_Pos_VipOperation", {});
        for (const auto& operationId : held) {
            if (had.contains(operationId)) continue;
            host::WriteTransaction unit(shop);
            if (!copyOperation(headOffice, *shop, operationId, {})) continue;
            unit.commit();
            ++result.copied;
            result.operations.push_back(operationId);
            for (auto& line : describedOperation(*shop, operationId)) result.described.push_back(std::move(line));
        }
    } catch (...) {
        session.failed();
        result.failure = host::toldFailure(automation::TrapError());
    }
    return result;
}

bool HeadOfficeCopyIn::follow(const std::shared_ptr<ado::Connection>& headOffice,
                              const std::shared_ptr<ado::Connection>& shop, const std::string& operationId) {
    if (!SharesCardsWithHeadOffice()) return false;
    const auto held = journalOf(*headOffice, operationId);
    if (held.empty() || held == journalOf(*shop, operationId)) return false;
    const std::vector<sqldb::Value> id{sqldb::Value(operationId)};
    // The cards of both sides: the one the shop named loses the rows.
    std::set<std::string> cards = textsOf(*shop,
                                          "select FCardId from T_Pos_AddMoneyList where FOperationID = ? union "
                                          "select FCardId from T_Pos_VipGiftList where FOperationID = ?",
                                          {id[0], id[0]});
    const std::set<std::string> heldCards =
        textsOf(*headOffice,
                "select FCardId from T_Pos_AddMoneyList where FOperationID = ? "
                "union select FCardId from T_Pos_VipGiftList where FOperationID = ?",
                {id[0], id[0]});
    cards.insert(heldCards.begin(), heldCards.end());
    host::WriteTransaction unit(shop);
    sqldb::DbConnection::CopiedAsHeld asHeadOfficeHoldsThem(shop->connection());
    for (const auto& rows : kCopied) {
        if (std::string(rows.table) != "T_Pos_AddMoneyList" && std::string(rows.table) != "T_Pos_VipGiftList") continue;
        host::runSql(*shop, std::string("delete from ") + rows.table + " where FOperationID = ?", id);
        copyRows(*headOffice, *shop, rows.table, rows.columns, "FOperationID = ?", id);
    }
    alignCardsOf(headOffice, *shop, cards, {});
    unit.commit();
    return true;
}

bool HeadOfficeCopyIn::settle(const std::string& operationId, const std::vector<std::string>& cards) {
    const auto held = OperationId::onHeadOffice(operationId);
    if (!held || !*held) return false;
    try {
        auto headOffice = OpenHeadOfficeConnection();
        if (!headOffice) automation::raise(automation::err::InvalidCall, kCopyInSource, HeadOfficeUnreachableText());
        auto shop = host::AccountSet::open(GetPropsString());
        host::WriteTransaction unit(shop);
        if (copyOperation(headOffice, *shop, operationId, cards)) unit.commit();
        headOffice->close();
        return true;
    } catch (...) {
        auto error = automation::TrapError();
        automation::raise(automation::err::InvalidCall, kCopyInSource,
                          host::translate("总部已经保存了这次操作，本店没能记下它。") + "\r\n" +
                              host::translate("执行同步（sync）时本店会从总部补齐，请勿重复操作。") + "\r\n" +
                              host::toldFailure(error));
    }
}

}  // namespace QelMCardManage
