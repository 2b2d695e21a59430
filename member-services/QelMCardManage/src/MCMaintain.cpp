/*
 * Serves member card lookups, runs SQL batches and saves money operations against the shop's
 * database, and registers the names that late-bound callers reach. Lookups go through openQuery,
 * which gives the data source the props string's login only when it has none. The two writing
 * methods share one order: mark the unit aborted, reset the data source, open a WriteTransaction,
 * do the work, commit, and mark the unit complete. On failure they trap the error, mark the unit
 * aborted again and pass the error on. A money save also settles with head office before its own
 * commit.
 */
#include "QelMCardManage/MCMaintain.h"

#include "MemberCardCodec/AmountScrambler.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeDecision.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/OperationId.h"
#include "QelMCardManage/PublicFunctions.h"
#include "QelMCardManage/SqlText.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "ado/RecordsetChecks.h"
#include "automation/ClassInfo.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/FailureCauses.h"
#include "host/Language.h"
#include "host/RecordAsRead.h"
#include "host/WriteTransaction.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "vb/Constants.h"

namespace QelMCardManage {

namespace {
// Also the source of errors from saveMoneyOperation and refuseChangedRows, so a failed money save
// reports itself under ExecuteSQL.
constexpr const char* kExecuteSqlSource = "ZarMCardManage.MCMaintain.ExecuteSQL";

}  // namespace

MCMaintain::MCMaintain() : MemberServiceFrame(Keeps::PropsString) {}

// The table is a local static: built on the first call and shared by later ones. Where a shown
// name is bound to a Late form, that form takes optional arguments and fills in their defaults
// before the typed method runs.
const automation::ClassInfo& MCMaintain::classInfo() const {
    // Members in the slot order of the class's interface.
    static const automation::ClassInfo info = automation::ClassInfo::build<MCMaintain>("MCMaintain", [](auto& c) {
        c.method("CheckCardExist", &MCMaintain::checkCardExistLate);
        c.method("MakeCard", &MCMaintain::makeCardLate);
        c.method("ChangeMemberCard", &MCMaintain::changeMemberCard);
        c.method("CheckPassword", &MCMaintain::checkPassword);
        c.method("GetList", &MCMaintain::getListLate);
        c.method("GetNextMCNumber", &MCMaintain::getNextMCNumber);
        c.method("GetPRInfo", &MCMaintain::getPRInfoLate);
        c.method("QueryMCInfo", &MCMaintain::queryMCInfoLate);
        c.method("QuerySavingList", &MCMaintain::querySavingList);
        c.method("UpdateMCInfo", &MCMaintain::updateMCInfoLate);
        c.property("BaseNumber", &MCMaintain::baseNumber, &MCMaintain::setBaseNumber);
        c.property("TransMode", &MCMaintain::transMode);
        c.method("GetCardTypeName", &MCMaintain::getCardTypeName);
        c.method("CheckCardTypeEqual", &MCMaintain::checkCardTypeEqual);
        c.method("GetTableInfo", &MCMaintain::getTableInfoLate);
        c.method("ExecuteSQL", &MCMaintain::executeSQL);
        c.method("ExecQuery", &MCMaintain::execQuery);
    });
    return info;
}

// ---- queries and lookups ----------------------------------------------------

bool MCMaintain::checkCardExist(const std::string& cardNumber, const std::string& filter) {
    automation::CallScope scope(*this, "CheckCardExist");
    std::string sql = "select 1 from T_Pos_VipRecord where FCardId= " + SqlString(cardNumber);
    // The filter is joined as SQL text, so it must be a whole condition without a leading "and".
    if (!filter.empty()) sql += " and  " + filter;
    return hasRow(openQuery(sql));
}

bool MCMaintain::checkPassword(const automation::Variant& cardNumber, const std::string& password) {
    automation::CallScope scope(*this, "CheckPassword");
    // isnull is needed because a null equals nothing in SQL, not even another null. An unknown
    // card and a wrong password both come back as false.
    return hasRow(openQuery("select 1 from T_Pos_VipRecord where FCardId=" + SqlString(cardNumber.toString()) +
                            " and isnull(password,'') = " + SqlString(password)));
}

// Returns an empty text when the card is unknown, when its type has no row in T_Pos_VipType, or
// when its end date is null or not later than the database's current time. The caller cannot tell
// these cases apart.
std::string MCMaintain::getCardTypeName(const std::string& cardNumber) {
    automation::CallScope scope(*this, "GetCardTypeName");
    auto recordset = openQuery(std::string("select isnull(b.type_name,'') as type_name  from T_Pos_VipRecord a,"
                                           "T_Pos_VipType b ") +
                               vb::vbCrLf + " where a.FCardId= " + SqlString(cardNumber) +
                               " and a.FCardType=b.FTypeId " + vb::vbCrLf + " and FVipEndDate>getdate()");
    if (!hasRow(recordset)) return {};
    return recordset->value("type_name").toString();
}

// One query asks for number and type together, so false means either that the new card is unknown
// or that it has another type.
bool MCMaintain::checkCardTypeEqual(const std::string& newCardNumber, const std::string& oldCardType) {
    automation::CallScope scope(*this, "CheckCardTypeEqual");
    return hasRow(openQuery("select 1 from T_Pos_VipRecord where FCardId= " + SqlString(newCardNumber) +
                            " and FCardType=" + SqlString(oldCardType)));
}

// The statement becomes a derived table, so filter and order must use the column names of its
// result. For example, "select a from t" with filter "a>1" runs as "Select * From (select a from
// t) VW Where (a>1)". The unnamed number has no effect.
automation::ObjectPtr MCMaintain::getList(const std::string& sql, int32_t, const std::string& filter,
                                          const std::string& order, bool package) {
    automation::CallScope scope(*this, "GetList");
    // Resets the data source even when it already has a login, which openQuery would leave alone.
    resetDataSource(propsString());
    CheckAccess(dataSource(), 70, 600, 32, "ZarMCardManage.MCMaintain.create");
    std::string text = "Select * From (" + sql + ") VW";
    if (!filter.empty()) text += " Where (" + filter + ")";
    if (!order.empty()) text += " Order By " + order;
    auto recordset = openQuery(text);
    // Only a null recordset gives null here; a result without rows is still handed back, unlike in
    // getTableInfo.
    if (!recordset) return nullptr;
    return this->package(recordset, package);
}

// Gives the inner query that getTableInfo and refuseChangedRows wrap as VW. Column names must stay
// unique within each query, since a derived table allows no duplicates, and renaming one breaks
// the filters and row keys written against it.
std::string MCMaintain::tableInfoQuery(int32_t typeID) {
    switch (typeID) {
        case 1:
            // PPoint is the points per item: 100 points for 4 items give 25, while an item count
            // of 0 gives the full 100 and avoids a division by zero. The left joins keep a gift
            // whose item, type, shop or price row does not exist, with nulls in those columns.
            return "select G.FItemID,G.FBeginDate,G.FEndDate,G.FBranchID,G.FBranchNo,G.FItemNum,G.FVipNum,"
                   "I.FNumber,it.FBarCode,I.FName,S.FName as FStockName,S.FNumber as FBrcnshNo,M.FName as FUnit,"
                   "PPoint=case when G.FItemNum=0  then G.FVipNum else G.FVipNum/G.FItemNum end,"
                   "0 as FIsAuxi,G.FCardType,T.type_name from T_Pos_VipGift G"
                   " left join t_icitem I on G.FItemID=I.FItemID"
                   " left join   T_Pos_VipType t on G.FCardType=T.FTypeId"
                   " left join t_stock S on G.FBranchID=S.FItemID"
                   " left join t_Measureunit M on I.FUnitID=M.FMeasureUnitId"
                   " LEFT JOIN t_ItemPrice it ON I.Fitemid=it.FItemID AND I.FUnitID=it.FUnitID";
        case 4:
            return "select I.FItemID,I.FNumber,It.FBarCode,I.FName,M.FName as FUnit from t_icitem I "
                   " left join t_Measureunit M on I.FUnitID=M.FMeasureUnitId"
                   " LEFT JOIN t_ItemPrice it ON I.Fitemid=it.FItemID AND I.FUnitID=it.FUnitID";
        case 5: return "select FItemID,FNumber,FName,FDeleted,FProperty,FParentID from t_stock";
        case 34: return "select FItemID,FName,FNumber,FDeleted from t_settle";
        case 10: return "select FItemID,FName,FNumber,FDeleted from t_AuxItem";
        case 501: return "select FTypeid,type_name from T_Pos_VipType";
        default: return {};
    }
}

automation::ObjectPtr MCMaintain::getTableInfo(const automation::Variant& typeID, const std::string& filter,
                                               bool package) {
    automation::CallScope scope(*this, "GetTableInfo");
    // An unknown type has no inner query: the statement fails in the database.
    std::string text = "Select * From (" + tableInfoQuery(typeID.toLong()) + ") VW";
    if (!filter.empty()) text += " Where (" + filter + ")";
    auto recordset = openQuery(text);
    // No rows means null here, so callers must test the result before using it.
    if (!hasRow(recordset)) return nullptr;
    return this->package(recordset, package);
}

// The recordset is dereferenced when a collection is wanted, so it must not be null; getList and
// getTableInfo both test it first.
automation::ObjectPtr MCMaintain::package(const std::shared_ptr<ado::Recordset>& recordset, bool package) {
    if (package) return RecordsetToCollection(*recordset);
    return recordset;
}

// ---- running SQL ----------------------------------------------------------------

void MCMaintain::executeSQL(const std::string& dsn, const std::string& sql) {
    automation::CallScope scope(*this, "ExecuteSQL");
    try {
        // The unit counts as aborted until setComplete is reached after the commit, so no way out
        // in between leaves it marked complete.
        dataSource().setAbort();
        resetDataSource(dsn);
        auto connection = dataSource().connection();
        // Created plainly, no unit of work surrounds the call: the batch is
        // still one transaction.
        host::WriteTransaction save(connection);
        connection->execute(sql);
        save.commit();
        dataSource().setComplete();
    } catch (...) {
        // The error is captured before the unit is marked, then raised again under this class's
        // source.
        auto error = automation::TrapError();
        dataSource().setAbort();
        automation::RaiseAgain(error, kExecuteSqlSource);
    }
}

// Saves one money operation as a single transaction. headOffice may be null: the save is then the
// shop's alone, and a batch meant for head office is queued. The caller gets the outcome only as a
// normal return or an error.
void MCMaintain::saveMoneyOperation(const std::string& dsn, const MoneyOperation& operation,
                                    HeadOfficeDecision* headOffice) {
    automation::CallScope scope(*this, "SaveMoneyOperation");
    try {
        dataSource().setAbort();
        resetDataSource(dsn);
        auto connection = dataSource().connection();
        host::WriteTransaction save(connection);
        // Stale rows are refused before head office is asked, so a window with old figures fails
        // without touching the chain's data.
        refuseChangedRows(operation.rowsAsRead);
        // The shop's write lock is held from here: head office's is taken
        // after it, so that a branch waits for its own clerks with no lock of
        // the chain's held.
        const bool decided = headOffice && headOffice->apply(HeadOfficeChange::of(operation));
        // Tested before the refusal below, so that a busy head office is reported as such and not
        // as a refused spend. It applies to operations that do not spend as well.
        if (headOffice) headOffice->raiseIfBusy(kExecuteSqlSource);
        // Only a spend needs head office's decision. Anything else goes on undecided and is queued
        // further down if it carries a batch.
        if (headOffice && !decided && operation.spends)
            automation::raise(automation::err::InvalidCall, kExecuteSqlSource,
                              HeadOfficeRefusal(operation.headOfficeOperation) + "\r\n" + headOffice->failure());
        // Head office's figures first, so that the shop's statements count
        // from them and its journal and copies are head office's.
        if (headOffice) {
            const auto align = headOffice->alignment();
            if (!align.empty()) host::runSql(*connection, align.statements, align.parameters);
        }
        // The identifier first: a second try of a save that landed stops at it.
        if (operation.operationId.empty()) host::runSql(*connection, operation.batch, operation.parameters);
        else OperationId::record(*connection, operation.operationId, operation.batch, operation.parameters);
        logMoneyOperation(operation.logType, operation.logText);
        // Head office commits first: the shop's save stands only where head
        // office's did. A spend whose outcome there is not known is not the
        // shop's: queued as the shop made it, it would go unchecked.
        bool queued = !operation.headOfficeBatch.empty();
        // Without a decision, queued stays as set: true when there is a batch for head office.
        // With one, the answer of commitOrWait replaces it, and only an operation that does not
        // spend is allowed to wait.
        if (decided) queued = headOffice->commitOrWait(!operation.spends);
        // The queue entry is written in the shop's own transaction, so it is kept or dropped
        // together with the save it belongs to.
        if (queued)
            HeadOfficeQueue::add(*connection, operation.headOfficeBatch, operation.headOfficeOperation,
                                 operation.operationId);
        save.commit();
        dataSource().setComplete();
    } catch (...) {
        auto error = automation::TrapError();
        dataSource().setAbort();
        automation::RaiseAgain(error, kExecuteSqlSource);
    }
}

// Raises an error if a row the window worked from differs from the stored one. An empty asRead
// means the window found no row, so a row that exists now counts as a change and none is fine.
// Must run inside the save's transaction and before its statements alter those rows.
void MCMaintain::refuseChangedRows(const std::vector<RowAsRead>& rows) {
    for (const auto& row : rows) {
        // Read as the window read it, inside the save's transaction.
        auto stored = openQuery("Select * From (" + tableInfoQuery(row.tableInfo) + ") VW Where " + row.key);
        auto storedNow = hasRow(stored) ? RecordsetToDictionary(*stored) : nullptr;
        // The row has been copied into storedNow by now, so the recordset can be closed before the
        // next statement uses the connection.
        closeQuietly(stored);
        if (!row.asRead) {
            if (storedNow) automation::raise(host::RecordChangedError, kExecuteSqlSource, host::RecordChangedText);
            continue;
        }
        host::refuseChangedRecord(*row.asRead, storedNow.get(), host::entryNames(*row.asRead), kExecuteSqlSource);
    }
}

// A log line that cannot be written fails the save: the error raised here keeps the caller from
// reaching its commit. It must therefore be called before the commit. The message says that
// nothing was saved and adds the cause on a second line.
void MCMaintain::logMoneyOperation(int16_t logType, const std::string& text) {
    try {
        WriteOperationLogOrRaise(dataSource(), "MCM0001", logType, text, GetLocalHostName(), GetLocalIP());
    } catch (...) {
        auto error = automation::TrapError();
        automation::raise(automation::err::InvalidCall, "ZarMCardManage.MCMaintain.WriteLog",
                          host::translate("操作日志未能写入，本次操作没有保存。") + "\n" + host::toldFailure(error));
    }
}

std::shared_ptr<ado::Recordset> MCMaintain::execQuery(const std::string& sql) {
    automation::CallScope scope(*this, "ExecQuery");
    return openQuery(sql);
}

std::shared_ptr<ado::Recordset> MCMaintain::openQuery(const std::string& sql) {
    // A data source that no call has given the login yet (the first query of
    // a window in the host) is given this process's login; one that has it
    // is left as it is, with whatever unit of work it runs.
    if (!dataSource().parseObject()) resetDataSource(propsString());
    return dataSource().connection()->execute(sql);
}

// ---- private helpers of the card operations ---------------------------------------

std::shared_ptr<lumo::Dictionary> MCMaintain::cloneWithoutExtend(const std::shared_ptr<lumo::Dictionary>& record) {
    // A record without ExtendProperties, or a null one, is returned itself and not copied. Callers
    // must test for null, and changes they make may land in the record they passed in.
    if (!record || !record->lookup("ExtendProperties")) return record;
    auto copy = record->cloneAll();
    copy->remove("ExtendProperties");
    return copy;
}

std::string MCMaintain::encryptAmtText(const std::string& amount) { return MemberCardCodec::EncryptAmount(amount); }

std::string MCMaintain::decryptAmtText(const std::string& stored) { return MemberCardCodec::DecryptAmount(stored); }

// ---- late-bound forms ---------------------------------------------------------------

bool MCMaintain::checkCardExistLate(const std::string& cardNumber, std::optional<std::string> filter) {
    return checkCardExist(cardNumber, filter.value_or(""));
}

automation::Variant MCMaintain::getListLate(const std::string& sql, std::optional<int32_t> options,
                                            std::optional<std::string> filter, std::optional<std::string> order,
                                            std::optional<bool> package) {
    // Left-out arguments mean no filter, no order and a packaged collection, so a late-bound
    // caller must pass false to get the recordset.
    return automation::Variant(
        getList(sql, options.value_or(0), filter.value_or(""), order.value_or(""), package.value_or(true)));
}

automation::Variant MCMaintain::getTableInfoLate(const automation::Variant& typeID, const std::string& filter,
                                                 std::optional<bool> package) {
    // Packaging is the default here too, but the filter has to be given; an empty one adds no
    // condition.
    return automation::Variant(getTableInfo(typeID, filter, package.value_or(true)));
}

}  // namespace QelMCardManage
