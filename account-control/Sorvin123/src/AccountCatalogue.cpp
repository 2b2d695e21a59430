// The account-set members of AcctMgrImpl and its server profile store.
#include <optional>

#include "AcctMgrImpl.h"
#include "CacheAccess.h"
#include "DBHelper.h"
#include "GlobalState.h"
#include "Language.h"
#include "LocalDBSvc.h"
#include "ServerShared.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/Error.h"
#include "host/OpenLogins.h"
#include "host/RecordAsRead.h"
#include "lumo/Dictionary.h"
#include "vb/Strings.h"

namespace Sorvin123 {

using automation::Variant;

namespace {

// The source name carried by the errors raised here, except the changed-setting error of
// SetProfile, which names "AcctMgr.SetProfile".
constexpr const char* kAccountCatalogueSource = "QelSvrmgr.AcctMgrImpl";
// The FUserID of the t_user row that GetSuperPropString reads in the account set's own database,
// not in the catalogue.
constexpr int32_t kSuperUserId = 16394;

// Binds a 32-bit value as a four-byte adInteger parameter; the node, database type and account set
// id go through it.
Variant number(int32_t value) { return MakeParam(adInteger, 4, Variant(value)); }

// The date of a text, or Null for the empty text; error 13 for anything else.
Variant dateOrNull(const std::string& value) {
    // Null rather than a default date, so a time the caller left out is stored as Null in the date
    // column.
    if (value.empty()) return Variant::null();
    return Variant(Variant(value).toDate());
}

}  // namespace

// Finds the company one level above a dotted number by cutting it at the last dot, and answers its
// id with the level below it. "01.02.003" looks up "01.02"; if that company has FLevel 2, the
// answer is FLevel 3. AddAccount and UpdateAccount take only FLevel from the dictionary.
std::shared_ptr<lumo::Dictionary> AcctMgrImpl::ResolveParentCompany(const std::string& number) {
    auto dot = number.rfind('.');
    std::string parent = dot == std::string::npos ? std::string() : number.substr(0, dot);
    // These values stand for a number without a parent part: "01", with no dot, keeps parent 0 and
    // level 1 and causes no query.
    int32_t parentId = 0;
    int16_t level = 1;
    if (!parent.empty()) {
        auto rs =
            RunAcctCtlSelectSql("Select FID as FParentID,FLevel+1 as FParentLevel from t_ad_Company where FNumber=?",
                                ParamList({MakeTextParam(80, parent)}));
        // A dotted number whose parent is not in t_ad_Company is refused. Both callers resolve the
        // parent before they write, so the refusal leaves the catalogue unchanged.
        if (IsEmptyRecordset(rs))
            automation::raise(automation::err::InvalidCall, kAccountCatalogueSource, Translate("没有对应的上级公司!"));
        level = rs->value("FParentLevel").toInteger();
        parentId = rs->value("FParentID").toLong();
    }
    auto result = lumo::Dictionary::create();
    result->setItem("FParentID", Variant(parentId));
    result->setItem("FLevel", Variant(level));
    return result;
}

// Works in two databases: the catalogue gives the connect string, and a connection opened with it
// gives the user row of the account set itself. BuildPropsString then joins both into one text.
std::string AcctMgrImpl::GetSuperPropString(int32_t acctId) {
    std::string dbmsName, version, connectString;
    // Fills the three texts by reference; they are used only when it answers true. An unknown id
    // is raised as the Windows code E_INVALIDARG, which is -2147024809 as a signed 32-bit number.
    if (!GetAcctCtlAccountProp(acctId, dbmsName, version, connectString))
        automation::raise(static_cast<int32_t>(0x80070057u), kAccountCatalogueSource,
                          "Account #" + std::to_string(acctId) + " not exists!");
    auto cn = OpenConnection(connectString, true);
    auto rs = RunSelectSql("Select * From t_user Where FUserID = " + std::to_string(kSuperUserId), Variant(""), *cn);
    // Name and id are copied out while the connection is still open, because the text is built
    // after it is closed.
    std::string name = rs->value("FName").toString();
    int32_t userId = rs->value("FUserID").toLong();
    cn->close();
    return BuildPropsString(connectString, name, userId, dbmsName, version, "super", "gy", "industry", "", nullptr);
}

// Answers whether the catalogue holds at least one account set. The count comes from the
// "AcctInfo" cache when it is there and from the table otherwise.
bool AcctMgrImpl::CheckAccount(const std::string&, const std::string&) {
    // -1 marks "not cached", since a count can never be negative. A count of 0 is therefore a real
    // cached answer and does not cause a new query.
    int32_t count = GetGlobalValue("AcctNum", "AcctInfo", Variant(int16_t{-1})).toLong();
    if (count == -1) {
        auto rs = RunAcctCtlSelectSql(std::string("SELECT COUNT(*) FROM ") + "T_AD_XWACCOUNT_GL", Variant(""));
        count = rs->value(size_t{0}).toLong();
        SetGlobalValue("AcctNum", Variant(count), "AcctInfo");
    }
    return count > 0;
}

RecordsetPtr AcctMgrImpl::GetAccountList() { return GetVisibleAccountList(); }

// Chooses between three lists by the company number: empty gives the visible account sets,
// "NoneCompany" the top-level ones, and anything else that company's own. Only the last route
// takes the password.
RecordsetPtr AcctMgrImpl::GetCompanyAcctList(const std::string& companyNum, const std::string& password) {
    if (companyNum.empty()) return GetAccountList();
    // Compared in text mode, so "nonecompany" also takes this route instead of being looked up as
    // a company number.
    if (vb::StrComp(companyNum, "NoneCompany", vb::CompareMethod::Text) == 0) return GetTopLevelAcctList();
    return GetCompanyAccountList(companyNum, password);
}

// Lists the account sets whose number has no dot: "01" is listed, "01.001" is not. An account set
// whose FDBType has no row in t_ad_dbtype drops out through the join.
RecordsetPtr AcctMgrImpl::GetTopLevelAcctList() {
    // With nothing cached the cast gives a null pointer, which leads to the query below. The entry
    // lies in "AcctInfo", so clearing that category also drops this list.
    auto cached = std::dynamic_pointer_cast<ado::Recordset>(
        GetGlobalValue("TopLevelAcct", "AcctInfo", Variant::nothing(), true).toObject());
    if (!cached) {
        cached = RunAcctCtlSelectSql(std::string("Select a.*,d.FDBMSName,d.FVersion as FDBVersion from ") +
                                         "T_AD_XWACCOUNT_GL" +
                                         "  a,t_ad_dbtype d where a.FDBType = d.FTypeID And a.FAcctNumber Not like "
                                         "'%.%' Order by a.FAcctNumber",
                                     Variant(""));
        SetGlobalValue("TopLevelAcct", Variant(cached), "AcctInfo");
    }
    return handOut(cached);
}

// Checks the number, the parent company and the creation time before the transaction starts, so
// bad input raises without a row having been inserted. The answer is the largest FNodeID in the
// table after the insert: adding node 3 where 7 is already present answers 7.
int32_t AcctMgrImpl::AddAccount(const std::string& acctNum, const std::string& acctName, const std::string&,
                                int32_t node, int32_t dbType, const std::string& server, const std::string& sysUser,
                                const std::string&, const std::string& dbName, const std::string& version,
                                const std::string& company, const std::string& description, const std::string& creator,
                                const std::string& createTime) {
    if (acctNum.empty())
        automation::raise(automation::err::InvalidCall, kAccountCatalogueSource, Translate("账套代码不能为空!"));
    auto parent = ResolveParentCompany(acctNum);
    // Converted ahead of the insert: a text that is not a date raises here, and an empty one
    // becomes Null.
    Variant created = dateOrNull(createTime);
    // Neither the connect string nor the database password is kept.
    Variant params =
        ParamList({MakeTextParam(80, acctNum), MakeTextParam(255, acctName), MakeTextParam(1000, ""), number(node),
                   number(dbType), MakeTextParam(80, server), MakeTextParam(80, sysUser), MakeTextParam(80, ""),
                   MakeTextParam(80, dbName), MakeTextParam(20, version),
                   MakeParam(adSmallInt, 2, parent->item("FLevel")), MakeTextParam(80, company),
                   MakeTextParam(80, description), MakeTextParam(50, creator), MakeParam(adDate, 8, created)});
    // The largest node is read in the insert's own transaction.
    Variant largest = RunAcctCtlTransaction([&](ado::Connection& cn) {
        // The fifteen marks are filled by position, so the columns here and the parameter list
        // above must keep the same order and number.
        RunSqlCommand(
            "Insert Into t_ad_xwaccount_gl(FAcctNumber,FAcctName,FConnectString,FNodeID,FDBType, "
            "FServer,FSysUser,FSysPwd,FDBName,FVersion,FLevel,FCompanyName,FDescription,FCreator, FCreateTime) "
            "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            params, cn);
        auto rs = RunSelectSql("Select MAX(FNodeID) from t_ad_xwaccount_gl", Variant(""), cn);
        return rs->value(size_t{0});
    });
    // Reached only when the transaction has gone through; a failed insert raises first and leaves
    // the cached lists as they are.
    ClearAccountCache();
    // MAX gives Null when no row has a node, and that is answered as 0.
    return largest.isNull() ? 0 : largest.toLong();
}

// Rewrites the whole row of one account set, including FLevel, which is worked out again from the
// new number. The answer is 0 whatever the number of rows changed; a failure is raised.
int32_t AcctMgrImpl::UpdateAccount(int32_t acctId, const std::string& acctNum, const std::string& acctName,
                                   const std::string&, int32_t node, int32_t dbType, const std::string& server,
                                   const std::string& sysAct, const std::string&, const std::string& dbName,
                                   const std::string& version, const std::string& backupTime,
                                   const std::string& company, const std::string& description) {
    // Both forms hold exactly one mark, so the parameter list below fits whichever is chosen. A
    // text of spaces only counts as blank here, as does the single space the facade passes for an
    // argument left out.
    std::string companyPart = vb::Trim(company).empty() ? ",FCompanyName=''+?" : ",FCompanyName=?";
    std::string descriptionPart = vb::Trim(description).empty() ? "  ,FDescription=''+?" : "  ,FDescription=?";
    auto parent = ResolveParentCompany(acctNum);
    // An empty backup time is stored as Null and replaces the time the row had.
    Variant backup = dateOrNull(backupTime);
    // Twelve marks stand here and one in each of the two parts added, fourteen in all, matching
    // the parameter list by position. The id is a number and is written into the text, so it takes
    // no mark.
    std::string sql = std::string("Update t_ad_xwaccount_gl Set FAcctNumber=?,FAcctName=?,FConnectString=?,") +
                      "FNodeID=?,FDBType=?,FServer=?,FSysUser=?,FSysPwd=?,FDBName=?," +
                      "FVersion=?,FLevel=?,FBackupTime =? " + companyPart + descriptionPart +
                      " where FAcctID=" + std::to_string(acctId);
    // As when an account set is added: the connect string and the database
    // password stay out of the catalogue (readers build them from the server login).
    RunAcctCtlSqlCommand(
        sql, ParamList({MakeTextParam(80, acctNum), MakeTextParam(255, acctName), MakeTextParam(1000, ""), number(node),
                        number(dbType), MakeTextParam(80, server), MakeTextParam(80, sysAct), MakeTextParam(80, ""),
                        MakeTextParam(80, dbName), MakeTextParam(20, version),
                        MakeParam(adSmallInt, 2, parent->item("FLevel")), MakeParam(adDate, 8, backup),
                        MakeTextParam(80, vb::Trim(company)), MakeTextParam(80, vb::Trim(description))}));
    ClearAccountCache();
    return 0;
}

// Can be run repeatedly: a column that is already there is found in syscolumns and skipped.
void AcctMgrImpl::UpdateAccountFile() {
    // Only a column that is missing is added: a statement that fails then
    // fails for a reason the caller must hear of.
    for (const char* column : {"FCompanyName", "FDescription"}) {
        // The name goes into the statement's text because a column name cannot be a bound
        // parameter; it comes only from the fixed list above.
        const std::string name(column);
        if (IsEmptyRecordset(RunAcctCtlSelectSql(
                "Select top 1 1 From syscolumns Where ID=Object_ID('t_ad_xwaccount_gl') And [name]='" + name + "'",
                Variant(""))))
            RunAcctCtlSqlCommand("alter table t_ad_xwaccount_gl add " + name + " varchar(80)", Variant(""));
    }
}

Variant AcctMgrImpl::DelAccount(int32_t acctId) {
    // The cached lists are dropped only if a row was really deleted. An unknown id changes nothing
    // and raises nothing, and the answer is an empty Variant in both cases.
    if (RunAcctCtlSqlCommand("Delete From t_ad_xwaccount_gl Where FAcctID = " + std::to_string(acctId), Variant("")) >
        0)
        ClearAccountCache();
    return Variant();
}

// Builds the connect string inside the query: the bound prefix ends in "Initial Catalog=" and the
// row's FDBName is appended to it, so a row with FDBName "SHOP1" gives "...;Initial
// Catalog=SHOP1". An unknown id gives a recordset without rows.
RecordsetPtr AcctMgrImpl::GetAccountInfo(int32_t acctId) {
    // The data source is the server's own "DBServer" setting, or "." for the local machine when
    // that is empty. The row's FServer is handed out as a column but plays no part in the connect
    // string.
    std::string server = GetGlobalValue("DBServer", "{System}", Variant("")).toString();
    if (server.empty()) server = ".";
    // The server login is bound, never written into the statement's text.
    std::string sql = std::string("Select ? + a.FDBName as FConnectString,a.FDBType,a.FServer,? as FSysUser,") +
                      "? as FSysPwd,a.FNodeID,d.FDBMSName, " + "d.FVersion,a.FCompanyName,a.FDescription from " +
                      "T_AD_XWACCOUNT_GL" + " a,t_ad_dbtype d where a.FDBType = d.FTypeID " +
                      "and a.FAcctID = " + std::to_string(acctId);
    std::string prefix = "Provider=SQLOLEDB.1;User ID=" + GetServerUser() + ";Password=" + GetServerPW() +
                         ";Data Source=" + server + ";Initial Catalog=";
    // The parameters follow the marks in the order they appear in the select list: prefix, user,
    // password.
    return RunAcctCtlSelectSql(sql, ParamList({MakeTextParam(1000, prefix), MakeTextParam(80, GetServerUser()),
                                               MakeTextParam(80, GetServerPW())}));
}

std::string AcctMgrImpl::GetAccountName(int32_t acctId) {
    auto rs = RunAcctCtlSelectSql(std::string("Select a.FAcctName From ") + "T_AD_XWACCOUNT_GL" +
                                      " a Where a.FAcctID = " + std::to_string(acctId),
                                  Variant(""));
    // An unknown id answers the empty text, not an error.
    if (IsEmptyRecordset(rs)) return {};
    return rs->value(size_t{0}).toString();
}

bool AcctMgrImpl::AccountInUse(int32_t acctId) {
    // OBJECT_ID answers one row holding Null for a table that does not exist, hence the test for
    // Null as well as for no rows.
    auto table = RunAcctCtlSelectSql("select object_id('t_ad_OpenLogin') as Name", Variant(""));
    // Without the table no host has ever recorded a login here.
    if (IsEmptyRecordset(table) || table->value("Name").isNull()) return false;
    auto rs = RunAcctCtlSelectSql("Select FMachineName,FProcessID,FProcessStart From t_ad_OpenLogin Where FAcctID=?",
                                  ParamList({number(acctId)}));
    // One live login settles the answer, so the loop stops at the first. Rows that are no longer
    // live are passed over and left in the table.
    for (; rs && !rs->eof(); rs->moveNext()) {
        if (host::OpenLogins::isLive(rs->value("FMachineName").toString(), rs->value("FProcessID").toLong(),
                                     rs->value("FProcessStart").toLongLong()))
            return true;
    }
    return false;
}

std::string AcctMgrImpl::GetProfile(const std::string& key, const std::string& category, const std::string& fallback) {
    // The marker is handed to the cache as its default, so getting it back means "not cached".
    // When the caller gives a fallback, that is the marker, and a cached value equal to it is read
    // from the database again.
    std::string marker = fallback.empty() ? "__&@~__^" : fallback;
    // Must be formed as in SetProfile, or a saved value would not replace the cached one. Category
    // "Base" and key "Version" give "Base_Version".
    std::string cacheKey = category + "_" + key;
    Variant answer = GetGlobalValue(cacheKey, "SvrProfile", Variant(marker));
    if (answer.isString() && answer.str() == marker) {
        std::string value = GetAcctCtlProfile(key, category, fallback);
        SetGlobalValue(cacheKey, Variant(value), "SvrProfile");
        return value;
    }
    return answer.toString();
}

// Without asRead the value is written unconditionally. With it, the stored value is compared and
// written in one transaction. The answer is false on both paths; failure is told by raising.
bool AcctMgrImpl::SetProfile(const std::string& key, const std::string& category, const std::string& value,
                             const Variant& asRead) {
    if (key.empty())
        automation::raise(automation::err::InvalidCall, kAccountCatalogueSource, Translate("参数键不能为空!"));
    const std::string cacheKey = category + "_" + key;
    if (asRead.isMissing()) {
        // The database comes first: if the write raises, the cache keeps its former value.
        SetAcctCtlProfile(key, category, value);
        SetGlobalValue(cacheKey, Variant(value), "SvrProfile");
        return false;
    }
    // A Null counts as the empty text, which is also what ReadProfileValue is told to answer for a
    // setting that is not stored. A caller that found no setting can thus create it.
    const std::string read = asRead.isNull() ? std::string() : asRead.toString();
    // Carries a conflicting value out of the transaction. If the caller read "4" and "5" is
    // stored, this becomes "5", nothing is written, the cache receives "5" and the error follows.
    // Left unset, it means the write took place.
    std::optional<std::string> changed;
    RunAcctCtlTransaction([&](ado::Connection& cn) {
        const std::string stored = LocalDBSvc::ReadProfileValue(key, category, "", cn);
        if (stored != read) {
            changed = stored;
            return Variant();
        }
        LocalDBSvc::WriteProfileValue(key, category, value, cn);
        return Variant();
    });
    // Read again from here on: what another caller saved, or what this one did.
    SetGlobalValue(cacheKey, Variant(changed.value_or(value)), "SvrProfile");
    // Raised only after the cache was set, so a caller that reads the setting again gets the value
    // that caused the conflict.
    if (changed) automation::raise(host::RecordChangedError, "AcctMgr.SetProfile", host::RecordChangedText);
    return false;
}

// Offers only the database type with FTypeID 1, even if t_ad_dbtype holds others.
RecordsetPtr AcctMgrImpl::GetDBMSList() {
    return RunAcctCtlSelectSql("Select * From t_ad_dbtype Where FTypeID=1", Variant(""));
}

}  // namespace Sorvin123
