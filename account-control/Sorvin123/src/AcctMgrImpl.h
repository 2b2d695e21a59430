#pragma once
// The catalogue of account sets and companies in the account-control
// database. Keeps no state: every member works through the database
// procedures (one connection each) and the process-wide cache, and raises
// every failure to its caller (the facades log them).
//
// Numbering: account-set and company numbers are dotted paths; the text
// before the last "." is the parent company's number, which must exist; a
// number without a dot stands at level 1.
#include <cstdint>
#include <memory>
#include <string>

#include "automation/Object.h"
#include "automation/Variant.h"

namespace ado {
class Recordset;
}
namespace lumo {
class Dictionary;
}

namespace Sorvin123 {

using RecordsetPtr = std::shared_ptr<ado::Recordset>;

class AcctMgrImpl {
public:
    // ---- account sets ----
    std::string GetSuperPropString(int32_t acctId);
    bool CheckAccount(const std::string& subId, const std::string& connString);
    RecordsetPtr GetAccountList();
    RecordsetPtr GetCompanyAcctList(const std::string& companyNum, const std::string& password);
    RecordsetPtr GetTopLevelAcctList();
    int32_t AddAccount(const std::string& acctNum, const std::string& acctName, const std::string& connectString,
                       int32_t node, int32_t dbType, const std::string& server, const std::string& sysUser,
                       const std::string& sysPwd, const std::string& dbName, const std::string& version,
                       const std::string& company, const std::string& description, const std::string& creator,
                       const std::string& createTime);
    int32_t UpdateAccount(int32_t acctId, const std::string& acctNum, const std::string& acctName,
                          const std::string& connectString, int32_t node, int32_t dbType, const std::string& server,
                          const std::string& sysAct, const std::string& sysPwd, const std::string& dbName,
                          const std::string& version, const std::string& backupTime, const std::string& company,
                          const std::string& description);
    void UpdateAccountFile();
    automation::Variant DelAccount(int32_t acctId);
    RecordsetPtr GetAccountInfo(int32_t acctId);
    std::string GetAccountName(int32_t acctId);
    bool AccountInUse(int32_t acctId);
    std::string GetProfile(const std::string& key, const std::string& category, const std::string& fallback);
    // Compared with `asRead` inside the write unless it is Missing (see AcctMgr::setProfile).
    bool SetProfile(const std::string& key, const std::string& category, const std::string& value,
                    const automation::Variant& asRead = automation::Variant::missing());
    RecordsetPtr GetDBMSList();

    // ---- companies ----
    int32_t AddCompany(const automation::ObjectPtr& dict);
    RecordsetPtr GetCompanyList();
    RecordsetPtr GetCompanyInfo(const std::string& number);
    int32_t ModifyCompany(int32_t id, const automation::ObjectPtr& dict);
    bool DeleteCompany(const automation::ObjectPtr& dict);

    // "FParentID" and "FLevel" of a new number; error 5 "没有对应的上级公司!"
    // when the parent number names no company.
    std::shared_ptr<lumo::Dictionary> ResolveParentCompany(const std::string& number);
};

// A Lumo dictionary, or error 13 for anything else.
std::shared_ptr<lumo::Dictionary> asLumoDictionary(const automation::ObjectPtr& object);

}  // namespace Sorvin123
