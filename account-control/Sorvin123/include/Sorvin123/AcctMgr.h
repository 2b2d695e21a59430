#pragma once
// "Sorvin123.AcctMgr": the account-control facade through which the server
// tools reach the catalogue of account sets and companies, the server
// profile store and the account-control database.
//
//     auto mgr = std::dynamic_pointer_cast<Sorvin123::AcctMgr>(automation::CreateObject("Sorvin123.AcctMgr"));
//     int32_t node = mgr->addAccount("01.001", "门店一", "", 0, 1, ".", "sa", "", "SHOP1", "4.0", "总部", " ");
//     auto list = mgr->getCompanyAcctList("01", "secret");   // error 5 "密码有误!" for a wrong password
//     std::string props = mgr->getSuperPropString(node);
//
// Late-bound callers use the system's names (GetSuperPropString, AddAccount,
// ...). Every member that fails writes one entry to the server log under
// "AcctMgr::<member>()" and raises the error it met unchanged (number,
// source, description), except RefreshAcctCache and ClearCache, which pass
// them on without an entry of their own. UpdateAccountFile adds the company
// and description columns where they are missing. Recordsets and dictionaries handed out
// belong to the caller. An instance serves one caller at a time.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "automation/Object.h"
#include "automation/Variant.h"

namespace ado {
class Recordset;
}

namespace Sorvin123 {

class AcctMgrImpl;

class AcctMgr : public automation::Object {
public:
    using RecordsetPtr = std::shared_ptr<ado::Recordset>;
    using Text = std::optional<std::string>;

    AcctMgr();
    ~AcctMgr() override;

    std::string getSuperPropString(int32_t acctId);
    bool checkAccount(const std::string& subId, const std::string& connString);
    RecordsetPtr getAccountList();
    RecordsetPtr getCompanyAcctList(const std::string& companyNum, const std::string& password);
    // Company and description: one space when left out.
    int32_t addAccount(const std::string& acctNum, const std::string& acctName, const std::string& connectString,
                       int32_t node, int32_t dbType, const std::string& server, const std::string& sysUser,
                       const std::string& sysPwd, const std::string& dbName, const std::string& version,
                       Text company = {}, Text description = {});
    int32_t addAccountEx(const std::string& acctNum, const std::string& acctName, const std::string& connectString,
                         int32_t node, int32_t dbType, const std::string& server, const std::string& sysUser,
                         const std::string& sysPwd, const std::string& dbName, const std::string& version,
                         Text company = {}, Text description = {}, Text creator = {}, Text createTime = {});
    int32_t updateAccount(int32_t acctId, const std::string& acctNum, const std::string& acctName,
                          const std::string& connectString, int32_t node, int32_t dbType, const std::string& server,
                          const std::string& sysAct, const std::string& sysPwd, const std::string& dbName,
                          const std::string& version,
                          const automation::Variant& backupTime = automation::Variant::missing(), Text company = {},
                          Text description = {});
    void updateAccountFile();
    automation::Variant delAccount(int32_t acctId);
    RecordsetPtr getAccountInfo(int32_t acctId);
    std::string getAccountName(int32_t acctId);
    bool accountInUse(int32_t acctId);
    // Category "Base" and the empty default when left out.
    std::string getProfile(const std::string& key, Text category = {}, Text fallback = {});
    // `asRead` (optional): the value the caller read of the setting ("" for
    // none stored); the setting is written only while it still holds that,
    // compared inside the write, else host::RecordChangedError is raised and
    // nothing is written.
    bool setProfile(const std::string& key, Text category = {}, Text value = {},
                    const automation::Variant& asRead = automation::Variant::missing());
    RecordsetPtr getDBMSList();
    int32_t addCompany(const automation::ObjectPtr& dict);
    RecordsetPtr getCompanyList();
    RecordsetPtr getCompanyInfo(const std::string& number);
    int32_t modifyCompany(int32_t id, const automation::ObjectPtr& dict);
    bool deleteCompany(const automation::ObjectPtr& dict);
    void modifyCompany2(automation::Variant& sql);
    void refreshAcctCache();
    void clearCache(const std::string& category);
    int32_t executeAcctSql(const std::string& sql, const automation::Variant& params = automation::Variant::missing());
    RecordsetPtr executeAcctSelectSql(const std::string& sql,
                                      const automation::Variant& params = automation::Variant::missing());

    const automation::ClassInfo& classInfo() const override;

private:
    AcctMgrImpl& impl();
    std::unique_ptr<AcctMgrImpl> impl_;
};

}  // namespace Sorvin123
