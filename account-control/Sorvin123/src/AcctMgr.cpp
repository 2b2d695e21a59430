/*
 * Passes each call of the facade on to the catalogue object, or straight to the account-control
 * database for statements the caller supplies. Members that do so run their work as a lambda
 * inside loggedCall, under the name the log entry is to show. On the way, arguments left out are
 * replaced by their defaults, so the catalogue object receives plain texts. The two cache members
 * work on the process's shared values and use no loggedCall of their own. A table of names at the
 * end connects late-bound calls to the same methods.
 */
#include "Sorvin123/AcctMgr.h"

#include "AcctMgrImpl.h"
#include "DBHelper.h"
#include "FacadeCall.h"
#include "GlobalState.h"
#include "Logger.h"
#include "ado/Recordset.h"
#include "automation/ClassInfo.h"
#include "lumo/Dictionary.h"

namespace Sorvin123 {

using automation::Variant;

// The logger is set up here, before a member can have a failure to write.
AcctMgr::AcctMgr() { InitLogger(); }
// Defined here and not in the header, where AcctMgrImpl is only declared: unique_ptr needs the
// complete type to delete it.
AcctMgr::~AcctMgr() = default;

// Creates the catalogue object on first use and keeps it for the life of the facade. The test
// takes no lock and relies on an instance serving one caller at a time.
AcctMgrImpl& AcctMgr::impl() {
    if (!impl_) impl_ = std::make_unique<AcctMgrImpl>();
    return *impl_;
}

std::string AcctMgr::getSuperPropString(int32_t acctId) {
    // impl() is called inside the lambda, here and in the members below, so a failure to create
    // the catalogue object is logged like any other.
    return loggedCall("AcctMgr::GetSuperPropString()", [&] { return impl().GetSuperPropString(acctId); });
}

bool AcctMgr::checkAccount(const std::string& subId, const std::string& connString) {
    return loggedCall("AcctMgr::CheckAccount()", [&] { return impl().CheckAccount(subId, connString); });
}

AcctMgr::RecordsetPtr AcctMgr::getAccountList() {
    return loggedCall("AcctMgr::GetAccountList()", [&] { return impl().GetAccountList(); });
}

AcctMgr::RecordsetPtr AcctMgr::getCompanyAcctList(const std::string& companyNum, const std::string& password) {
    return loggedCall("AcctMgr::GetCompanyAcctList()", [&] { return impl().GetCompanyAcctList(companyNum, password); });
}

int32_t AcctMgr::addAccount(const std::string& acctNum, const std::string& acctName, const std::string& connectString,
                            int32_t node, int32_t dbType, const std::string& server, const std::string& sysUser,
                            const std::string& sysPwd, const std::string& dbName, const std::string& version,
                            Text company, Text description) {
    return loggedCall("AcctMgr::AddAccount()", [&] {
        // Creator and creation time are passed empty, which stores an empty creator and a Null
        // time. A company or description left out is stored as one space, since AddAccount does
        // not trim.
        return impl().AddAccount(acctNum, acctName, connectString, node, dbType, server, sysUser, sysPwd, dbName,
                                 version, company.value_or(" "), description.value_or(" "), "", "");
    });
}

int32_t AcctMgr::addAccountEx(const std::string& acctNum, const std::string& acctName, const std::string& connectString,
                              int32_t node, int32_t dbType, const std::string& server, const std::string& sysUser,
                              const std::string& sysPwd, const std::string& dbName, const std::string& version,
                              Text company, Text description, Text creator, Text createTime) {
    return loggedCall("AcctMgr::AddAccountEx()", [&] {
        // Same path as addAccount, but with creator and creation time from the caller. A creation
        // time that is given must read as a date, or the call raises before the insert.
        return impl().AddAccount(acctNum, acctName, connectString, node, dbType, server, sysUser, sysPwd, dbName,
                                 version, company.value_or(" "), description.value_or(" "), creator.value_or(""),
                                 createTime.value_or(""));
    });
}

int32_t AcctMgr::updateAccount(int32_t acctId, const std::string& acctNum, const std::string& acctName,
                               const std::string& connectString, int32_t node, int32_t dbType,
                               const std::string& server, const std::string& sysAct, const std::string& sysPwd,
                               const std::string& dbName, const std::string& version, const Variant& backupTime,
                               Text company, Text description) {
    return loggedCall("AcctMgr::UpdateAccount()", [&] {
        // A missing backup time becomes the empty text, which UpdateAccount turns into Null. The
        // conversion stands inside the logged call, so its failure is logged too.
        std::string backup = backupTime.isMissing() ? std::string() : backupTime.toString();
        // The space used for a company or description left out is trimmed away by UpdateAccount,
        // so the row receives an empty text, unlike after addAccount.
        return impl().UpdateAccount(acctId, acctNum, acctName, connectString, node, dbType, server, sysAct, sysPwd,
                                    dbName, version, backup, company.value_or(" "), description.value_or(" "));
    });
}

void AcctMgr::updateAccountFile() {
    loggedCall("AcctMgr::UpdateAccountFile()", [&] { impl().UpdateAccountFile(); });
}

Variant AcctMgr::delAccount(int32_t acctId) {
    return loggedCall("AcctMgr::DelAccount()", [&] { return impl().DelAccount(acctId); });
}

AcctMgr::RecordsetPtr AcctMgr::getAccountInfo(int32_t acctId) {
    return loggedCall("AcctMgr::GetAccountInfo()", [&] { return impl().GetAccountInfo(acctId); });
}

std::string AcctMgr::getAccountName(int32_t acctId) {
    return loggedCall("AcctMgr::GetAccountName()", [&] { return impl().GetAccountName(acctId); });
}

bool AcctMgr::accountInUse(int32_t acctId) {
    return loggedCall("AcctMgr::AccountInUse()", [&] { return impl().AccountInUse(acctId); });
}

std::string AcctMgr::getProfile(const std::string& key, Text category, Text fallback) {
    // The defaults are filled in before the cache key is formed, so leaving the category out and
    // passing "Base" reach the same cached entry.
    return loggedCall("AcctMgr::GetProfile()",
                      [&] { return impl().GetProfile(key, category.value_or("Base"), fallback.value_or("")); });
}

bool AcctMgr::setProfile(const std::string& key, Text category, Text value, const automation::Variant& asRead) {
    // asRead goes on untouched because missing and empty differ: missing writes unconditionally,
    // while "" writes only if the stored value is still empty or absent. A value left out is
    // written as the empty text.
    return loggedCall("AcctMgr::SetProfile()",
                      [&] { return impl().SetProfile(key, category.value_or("Base"), value.value_or(""), asRead); });
}

AcctMgr::RecordsetPtr AcctMgr::getDBMSList() {
    return loggedCall("AcctMgr::GetDBMSList()", [&] { return impl().GetDBMSList(); });
}

int32_t AcctMgr::addCompany(const automation::ObjectPtr& dict) {
    return loggedCall("AcctMgr::AddCompany()", [&] { return impl().AddCompany(dict); });
}

AcctMgr::RecordsetPtr AcctMgr::getCompanyList() {
    return loggedCall("AcctMgr::GetCompanyList()", [&] { return impl().GetCompanyList(); });
}

AcctMgr::RecordsetPtr AcctMgr::getCompanyInfo(const std::string& number) {
    return loggedCall("AcctMgr::GetCompanyInfo()", [&] { return impl().GetCompanyInfo(number); });
}

int32_t AcctMgr::modifyCompany(int32_t id, const automation::ObjectPtr& dict) {
    return loggedCall("AcctMgr::ModifyCompany()", [&] { return impl().ModifyCompany(id, dict); });
}

bool AcctMgr::deleteCompany(const automation::ObjectPtr& dict) {
    // The conversion to a Lumo dictionary runs inside the logged call, so an object that fails it
    // is logged under this member. addCompany and modifyCompany pass the object on as it came.
    return loggedCall("AcctMgr::DeleteCompany()", [&] { return impl().DeleteCompany(asLumoDictionary(dict)); });
}

void AcctMgr::modifyCompany2(Variant& sql) {
    // The caller's statement, run as it is; its failure is the caller's.
    loggedCall("AcctMgr::ModifyCompany2()", [&] { RunAcctCtlSqlCommand(sql.toString(), Variant("")); });
}

// The order matters: clearing first makes the list read afterwards a fresh one. The recordset
// itself is dropped. The cached count and top-level list go with the category and return when
// CheckAccount or GetTopLevelAcctList next needs them.
void AcctMgr::refreshAcctCache() {
    clearCache("AcctInfo");
    getAccountList();
}

// The category is one of the names the values are cached under, such as "AcctInfo" for account
// sets or "SvrProfile" for settings. After "SvrProfile" is cleared, the next getProfile reads the
// database again.
void AcctMgr::clearCache(const std::string& category) { RemoveGlobalCategory(category); }

// Runs the statement without the catalogue object and drops no cached list. After a change to
// account sets made this way, refreshAcctCache is what brings the cached values up to date.
int32_t AcctMgr::executeAcctSql(const std::string& sql, const Variant& params) {
    return loggedCall("AcctMgr::ExecuteAcctSql()", [&] { return RunAcctCtlSqlCommand(sql, params); });
}

// The select counterpart of executeAcctSql: each call goes to the database, and its result is not
// put into the cache here.
AcctMgr::RecordsetPtr AcctMgr::executeAcctSelectSql(const std::string& sql, const Variant& params) {
    return loggedCall("AcctMgr::ExecuteAcctSelectSql()", [&] { return RunAcctCtlSelectSql(sql, params); });
}

// Built once, on the first call, and shared by all instances; C++ guarantees that a local static
// is initialised only once even if several threads arrive together.
const automation::ClassInfo& AcctMgr::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<AcctMgr>("AcctMgr", [](auto& c) {
        // These texts are what late-bound callers pass, so changing one breaks them even though
        // the code still compiles. A new member can be reached by name only after it is added
        // here.
        c.method("GetSuperPropString", &AcctMgr::getSuperPropString);
        c.method("CheckAccount", &AcctMgr::checkAccount);
        c.method("GetAccountList", &AcctMgr::getAccountList);
        c.method("GetCompanyAcctList", &AcctMgr::getCompanyAcctList);
        c.method("AddAccount", &AcctMgr::addAccount);
        c.method("AddAccountEx", &AcctMgr::addAccountEx);
        c.method("UpdateAccount", &AcctMgr::updateAccount);
        c.method("UpdateAccountFile", &AcctMgr::updateAccountFile);
        c.method("DelAccount", &AcctMgr::delAccount);
        c.method("GetAccountInfo", &AcctMgr::getAccountInfo);
        c.method("GetAccountName", &AcctMgr::getAccountName);
        c.method("AccountInUse", &AcctMgr::accountInUse);
        c.method("GetProfile", &AcctMgr::getProfile);
        c.method("SetProfile", &AcctMgr::setProfile);
        c.method("GetDBMSList", &AcctMgr::getDBMSList);
        c.method("AddCompany", &AcctMgr::addCompany);
        c.method("GetCompanyList", &AcctMgr::getCompanyList);
        c.method("GetCompanyInfo", &AcctMgr::getCompanyInfo);
        c.method("ModifyCompany", &AcctMgr::modifyCompany);
        c.method("DeleteCompany", &AcctMgr::deleteCompany);
        // The method takes its Variant by non-const reference, unlike the statement members below,
        // which take a constant text.
        c.method("ModifyCompany2", &AcctMgr::modifyCompany2);
        c.method("RefreshAcctCache", &AcctMgr::refreshAcctCache);
        c.method("ClearCache", &AcctMgr::clearCache);
        c.method("ExecuteAcctSql", &AcctMgr::executeAcctSql);
        c.method("ExecuteAcctSelectSql", &AcctMgr::executeAcctSelectSql);
    });
    return info;
}

}  // namespace Sorvin123
