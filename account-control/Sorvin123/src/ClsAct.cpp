/*
 * Presents the account-set and company catalogue as an automation object. A catalogue member hands
 * its arguments to an AcctMgrImpl, created on first use, inside catalogueCall, which logs a
 * failure under that member's name and raises it again. Arguments the interface does not carry, or
 * that the caller leaves out, get their defaults here. A table built once in classInfo binds the
 * names callers use to these methods; names from the earlier design stay in it and answer with an
 * error.
 */
#include "Sorvin123/ClsAct.h"

#include "AcctMgrImpl.h"
#include "DefaultSource.h"
#include "Logger.h"
#include "Sorvin123/SystemInfo.h"
#include "ado/Recordset.h"
#include "automation/ClassInfo.h"
#include "automation/ErrorTrap.h"
#include "lumo/Dictionary.h"

namespace Sorvin123 {

using automation::Variant;

namespace {

// E_NOTIMPL; as a signed 32-bit error number it reads -2147467263.
constexpr int32_t kNotImplemented = static_cast<int32_t>(0x80004001u);

// Being noreturn lets refuse, which has a Variant result, end without a return statement.
[[noreturn]] void notImplemented() { automation::raise(kNotImplemented, "QelSvrmgr.clsAct", "Not Implemented yet!"); }

// Logs a failure under the member's context and raises it again unless its
// number is 0.
template <class F>
auto catalogueCall(const char* context, F&& work) -> decltype(work()) {
    try {
        return work();
    } catch (...) {
        // TrapError is given no exception, so it has to run inside the handler, where the
        // exception is still current.
        auto error = automation::TrapError(kDefaultSource);
        LogError(context, error);
        if (error.number != 0) automation::RaiseAgain(error);
        // Reached only for error number 0: the caller then gets the empty value of the result
        // type, such as false, 0, "" or a null recordset.
        return decltype(work())();
    }
}

// The members of an earlier design; each refuses with E_NOTIMPL.
Variant refuse(ClsAct&, std::span<Variant>) { notImplemented(); }

}  // namespace

ClsAct::ClsAct() { activate(); }

ClsAct::~ClsAct() { deactivate(); }

// The constructor calls it too, so the logger is set up before the first catalogueCall can log.
void ClsAct::activate() { InitLogger(); }

// Dropping impl_ loses nothing, as AcctMgrImpl has no fields; the next call to impl() makes a new
// one.
void ClsAct::deactivate() { impl_.reset(); }

AcctMgrImpl& ClsAct::impl() {
    if (!impl_) impl_ = std::make_unique<AcctMgrImpl>();
    return *impl_;
}

// Does not go through catalogueCall: the catalogue is not involved, and a failure reaches the
// caller without a log entry from here.
int32_t ClsAct::getLanguageSwitchValue(int32_t clientCodePage) { return languageSwitchValue(clientCodePage); }

std::string ClsAct::getSuperProps(int32_t acctId) {
    return catalogueCall("clsAct::GetSuperProps()", [&] { return impl().GetSuperPropString(acctId); });
}

bool ClsAct::checkAccount(const std::string& subId, const std::string& connString) {
    return catalogueCall("clsAct::CheckAccount()", [&] { return impl().CheckAccount(subId, connString); });
}

ClsAct::RecordsetPtr ClsAct::getAccountList() {
    return catalogueCall("clsAct::GetAccountList()", [&] { return impl().GetAccountList(); });
}

ClsAct::RecordsetPtr ClsAct::getCompanyAcctList(const std::string& companyNum, const std::string& password) {
    return catalogueCall("clsAct::GetCompanyAcctList()",
                         [&] { return impl().GetCompanyAcctList(companyNum, password); });
}

// The interface has no company, description, creator or creation time; AddAccount gets a single
// blank for the first two and empty text for the others.
int32_t ClsAct::addAccount(const std::string& acctNum, const std::string& acctName, const std::string& connectString,
                           int32_t node, int32_t dbType, const std::string& server, const std::string& sysUser,
                           const std::string& sysPwd, const std::string& dbName, const std::string& version) {
    return catalogueCall("clsAct::AddAccount()", [&] {
        return impl().AddAccount(acctNum, acctName, connectString, node, dbType, server, sysUser, sysPwd, dbName,
                                 version, " ", " ", "", "");
    });
}

// An absent backupTime becomes empty text, and company and description are passed as a single
// blank, as in addAccount.
int32_t ClsAct::updateAccount(int32_t acctId, const std::string& acctNum, const std::string& acctName,
                              const std::string& connectString, int32_t node, int32_t dbType, const std::string& server,
                              const std::string& sysAct, const std::string& sysPwd, const std::string& dbName,
                              const std::string& version, Text backupTime) {
    return catalogueCall("clsAct::UpdateAccount()", [&] {
        return impl().UpdateAccount(acctId, acctNum, acctName, connectString, node, dbType, server, sysAct, sysPwd,
                                    dbName, version, backupTime.value_or(""), " ", " ");
    });
}

Variant ClsAct::delAccount(int32_t acctId) {
    return catalogueCall("clsAct::DelAccount()", [&] { return impl().DelAccount(acctId); });
}

ClsAct::RecordsetPtr ClsAct::getAccountInfo(int32_t acctId) {
    return catalogueCall("clsAct::GetAccountInfo()", [&] { return impl().GetAccountInfo(acctId); });
}

bool ClsAct::accountInUse(int32_t acctId) {
    return catalogueCall("clsAct::AccountInUse()", [&] { return impl().AccountInUse(acctId); });
}

// Only an absent argument is replaced: without a category "Base" is read, while an empty category
// given by the caller is passed on as empty.
std::string ClsAct::getProfile(const std::string& key, Text category, Text fallback) {
    return catalogueCall("clsAct::GetProfile()",
                         [&] { return impl().GetProfile(key, category.value_or("Base"), fallback.value_or("")); });
}

// An absent value is written as empty text. The default category has to stay the same as in
// getProfile, or a value saved without a category would not be found again.
bool ClsAct::setProfile(const std::string& key, Text category, Text value, const automation::Variant& asRead) {
    return catalogueCall("clsAct::SetProfile()",
                         [&] { return impl().SetProfile(key, category.value_or("Base"), value.value_or(""), asRead); });
}

ClsAct::RecordsetPtr ClsAct::getDBMSList() {
    return catalogueCall("clsAct::GetDBMSList()", [&] { return impl().GetDBMSList(); });
}

int32_t ClsAct::addCompany(const automation::ObjectPtr& dict) {
    return catalogueCall("clsAct::AddCompany()", [&] { return impl().AddCompany(dict); });
}

ClsAct::RecordsetPtr ClsAct::getCompanyList() {
    return catalogueCall("clsAct::GetCompanyList()", [&] { return impl().GetCompanyList(); });
}

ClsAct::RecordsetPtr ClsAct::getCompanyInfo(const std::string& number) {
    return catalogueCall("clsAct::GetCompanyInfo()", [&] { return impl().GetCompanyInfo(number); });
}

int32_t ClsAct::modifyCompany(int32_t id, const automation::ObjectPtr& dict) {
    return catalogueCall("clsAct::ModifyCompany()", [&] { return impl().ModifyCompany(id, dict); });
}

// The conversion happens inside the logged call, so an argument that is no Lumo dictionary is
// logged and raised as error 13.
bool ClsAct::deleteCompany(const automation::ObjectPtr& dict) {
    return catalogueCall("clsAct::DeleteCompany()", [&] { return impl().DeleteCompany(asLumoDictionary(dict)); });
}

std::string ClsAct::getAccountName(int32_t acctId) {
    return catalogueCall("clsAct::GetAccountName()", [&] { return impl().GetAccountName(acctId); });
}

// The function-local static is built at the first call and shared by all ClsAct objects, so it
// must hold nothing that belongs to one object.
const automation::ClassInfo& ClsAct::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ClsAct>("clsAct", [](auto& c) {
        // The interface's order; the earlier design's members refuse.
        c.raw("ShutDown", 0, 0, refuse);
        // A name of the earlier design keeps its entry, so calling it gives the "Not Implemented
        // yet!" error.
        c.raw("ForceClearEnv", 1, 1, refuse);
        c.raw("GetDbServer", 1, 1, refuse);
        c.method("GetSuperProps", &ClsAct::getSuperProps);
        c.raw("TaskExec", 5, 8, refuse);
        c.raw("CommitTask", 2, 2, refuse);
        c.method("IsAlive", &ClsAct::isAlive);
        c.method("CheckAccount", &ClsAct::checkAccount);
        c.method("GetAccountList", &ClsAct::getAccountList);
        c.method("GetCompanyAcctList", &ClsAct::getCompanyAcctList);
        c.method("AddAccount", &ClsAct::addAccount);
        c.method("UpdateAccount", &ClsAct::updateAccount);
        c.method("DelAccount", &ClsAct::delAccount);
        c.method("GetAccountInfo", &ClsAct::getAccountInfo);
        c.method("AccountInUse", &ClsAct::accountInUse);
        c.method("GetProfile", &ClsAct::getProfile);
        c.method("SetProfile", &ClsAct::setProfile);
        c.raw("AddNode", 3, 6, refuse);
        c.raw("DelNode", 1, 1, refuse);
        c.raw("UpdateNode", 4, 7, refuse);
        c.raw("GetNodeInfo", 1, 1, refuse);
        c.raw("GetNodeList", 0, 0, refuse);
        c.method("GetDBMSList", &ClsAct::getDBMSList);
        c.raw("GetProperty", 1, 1, refuse);
        c.raw("SetProperty", 2, 2, refuse);
        c.method("AddCompany", &ClsAct::addCompany);
        c.method("GetCompanyList", &ClsAct::getCompanyList);
        c.method("GetCompanyInfo", &ClsAct::getCompanyInfo);
        c.method("ModifyCompany", &ClsAct::modifyCompany);
        c.method("DeleteCompany", &ClsAct::deleteCompany);
        c.method("GetAccountName", &ClsAct::getAccountName);
        c.method("GetLanguageSwitchValue", &ClsAct::getLanguageSwitchValue);
        // Object control.
        c.method("Activate", &ClsAct::activate);
        c.method("CanBePooled", &ClsAct::canBePooled);
        c.method("Deactivate", &ClsAct::deactivate);
    });
    return info;
}

}  // namespace Sorvin123
