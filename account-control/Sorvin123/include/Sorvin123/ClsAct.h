#pragma once
// "Sorvin123.clsAct": the older account-control facade. It forwards its
// catalogue members to the same catalogue as AcctMgr (logging a failure
// under "clsAct::<member>()" and raising it again unchanged), answers
// IsAlive and GetLanguageSwitchValue, and raises E_NOTIMPL (-2147467263,
// "QelSvrmgr.clsAct", "Not Implemented yet!") for the members of an earlier
// design (ShutDown, TaskExec, AddNode, GetProperty, ...).
//
// Object control: an instance is activated when it is created (the logger
// settings are read) and deactivated when it is released (its catalogue
// object is dropped); Activate and Deactivate may also be called, and
// CanBePooled answers False.
//
//     auto act = automation::CreateObject("Sorvin123.clsAct");
//     act->call("GetProfile", "Version");           // category "Base"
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

class ClsAct : public automation::Object {
public:
    using RecordsetPtr = std::shared_ptr<ado::Recordset>;
    using Text = std::optional<std::string>;

    ClsAct();
    ~ClsAct() override;

    // Object control.
    void activate();
    bool canBePooled() const { return false; }
    void deactivate();

    bool isAlive() const { return true; }
    int32_t getLanguageSwitchValue(int32_t clientCodePage);

    std::string getSuperProps(int32_t acctId);
    bool checkAccount(const std::string& subId, const std::string& connString);
    RecordsetPtr getAccountList();
    RecordsetPtr getCompanyAcctList(const std::string& companyNum, const std::string& password);
    int32_t addAccount(const std::string& acctNum, const std::string& acctName, const std::string& connectString,
                       int32_t node, int32_t dbType, const std::string& server, const std::string& sysUser,
                       const std::string& sysPwd, const std::string& dbName, const std::string& version);
    int32_t updateAccount(int32_t acctId, const std::string& acctNum, const std::string& acctName,
                          const std::string& connectString, int32_t node, int32_t dbType, const std::string& server,
                          const std::string& sysAct, const std::string& sysPwd, const std::string& dbName,
                          const std::string& version, Text backupTime = {});
    automation::Variant delAccount(int32_t acctId);
    RecordsetPtr getAccountInfo(int32_t acctId);
    bool accountInUse(int32_t acctId);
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
    std::string getAccountName(int32_t acctId);

    const automation::ClassInfo& classInfo() const override;

private:
    AcctMgrImpl& impl();
    std::unique_ptr<AcctMgrImpl> impl_;
};

}  // namespace Sorvin123
