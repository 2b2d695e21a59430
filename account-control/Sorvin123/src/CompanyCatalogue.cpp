// The company members of AcctMgrImpl.
#include "AcctMgrImpl.h"
#include "CacheAccess.h"
#include "CompanyPassword.h"
#include "DBHelper.h"
#include "DefaultSource.h"
#include "Language.h"
#include "ado/Recordset.h"
#include "automation/Error.h"
#include "lumo/Dictionary.h"
#include "sqltext/SqlText.h"
#include "vb/Strings.h"

namespace Sorvin123 {

using automation::Variant;

namespace {

constexpr const char* kCompanyCatalogueSource = "QelSvrmgr.AcctMgrImpl";

// Compares the first three characters without regard to case: "SAM01" and "sample" count, "sa"
// does not.
bool isDemonstrationCompany(const std::string& number) {
    return vb::StrComp(vb::Left(number, 3), "sam", vb::CompareMethod::Text) == 0;
}

}  // namespace

std::shared_ptr<lumo::Dictionary> asLumoDictionary(const automation::ObjectPtr& object) {
    auto dict = std::dynamic_pointer_cast<lumo::Dictionary>(object);
    // The cast also gives null for a null object, so that raises error 13 too.
    if (!dict) automation::raise(automation::err::TypeMismatch);
    return dict;
}

int32_t AcctMgrImpl::AddCompany(const automation::ObjectPtr& dict) {
    // Called by member name, so unlike in ModifyCompany the argument need not be a Lumo
    // dictionary.
    auto& d = automation::objectOf(Variant(dict));
    std::string number = d.call("GetValue", "FNumber").toString();
    std::string name = d.call("GetValue", "FName").toString();
    if (number.empty())
        automation::raise(automation::err::InvalidCall, kCompanyCatalogueSource, Translate("公司代码不能为空!"));
    if (name.empty())
        automation::raise(automation::err::InvalidCall, kCompanyCatalogueSource, Translate("公司名称不能为空!"));
    // Looked up as given: what the columns cannot hold matches nothing, and
    // the insert refuses it naming the field.
    auto duplicate = RunAcctCtlSelectSql("Select FID From t_ad_Company Where FNumber=? or FName=?",
                                         ParamList({MakeTextParam(0, number), MakeTextParam(0, name)}));
    if (!IsEmptyRecordset(duplicate))
        automation::raise(automation::err::InvalidCall, kCompanyCatalogueSource, Translate("公司代码或名称重复!"));
    // Raises when the parent is unknown, so it has to come before the insert: "01.02" needs a
    // company "01".
    auto parent = ResolveParentCompany(number);
    // DispIdValue asks for the object's default member, here with "FPassword" as its argument.
    automation::Variant key[] = {Variant("FPassword")};
    std::string password = d.invoke(automation::DispIdValue, automation::CallType::Get, key).toString();
    RunAcctCtlSqlCommand(
        "Insert Into t_ad_Company(FNumber,FName,FParentID,FLevel,FPassWord) Values(?,?,?,?,?)",
        ParamList({MakeTextParam(80, number), MakeTextParam(255, name),
                   MakeParam(adInteger, 4, parent->item("FParentID")), MakeParam(adSmallInt, 2, parent->item("FLevel")),
                   MakeTextParam(255, EncodeCompanyPassword(password))}));
    // The new FID is read back by number, which works because the duplicate test refused a number
    // already present.
    auto added =
        RunAcctCtlSelectSql("Select FID From t_ad_Company Where FNumber=?", ParamList({MakeTextParam(80, number)}));
    if (IsEmptyRecordset(added))
        automation::raise(automation::err::InvalidCall, kDefaultSource, Translate("没有对应的公司!"));
    int32_t id = added->value("FID").toLong();
    // Cleared after the insert; done earlier, another caller could cache the list again without
    // the new company.
    ClearCompanyCache();
    return id;
}

RecordsetPtr AcctMgrImpl::GetCompanyList() { return GetCachedCompanyList(); }

RecordsetPtr AcctMgrImpl::GetCompanyInfo(const std::string& number) {
    return RunAcctCtlSelectSql("Select * from t_ad_company Where FNumber=?", ParamList({MakeTextParam(80, number)}));
}

// Changes only name and password; FParentID and FLevel stay as stored, and an FNumber in the
// dictionary is ignored.
int32_t AcctMgrImpl::ModifyCompany(int32_t id, const automation::ObjectPtr& dict) {
    auto d = asLumoDictionary(dict);
    auto stored = RunAcctCtlSelectSql("Select * From t_ad_company where FID=" + std::to_string(id), Variant(""));
    // d is the caller's own dictionary, so values filled in here remain in it after the call.
    if (!d->lookup("FName")) d->setItem("FName", stored->value("FName"));
    // Decoded because the update below encodes whatever the dictionary holds. Empty stored text
    // becomes the coded key alone, which still accepts only an empty password.
    if (!d->lookup("FPassword"))
        d->setItem("FPassword", Variant(DecodeCompanyPassword(stored->value("FPassword").toString())));
    std::string password = d->item("FPassword").toString();
    // The number comes from the stored row, not from the dictionary. An unchanged password passes,
    // so a demonstration company can still be renamed.
    if (isDemonstrationCompany(stored->value("FNumber").toString()) &&
        password != DecodeCompanyPassword(stored->value("FPassword").toString()))
        automation::raise(automation::err::InvalidCall, kDefaultSource, Translate("演示用的公司密码不允许更改!"));
    RunAcctCtlSqlCommand("Update t_ad_Company set FName=?,FPassword=? where FID=" + std::to_string(id),
                         ParamList({MakeTextParam(255, d->item("FName").toString()),
                                    MakeTextParam(255, EncodeCompanyPassword(password))}));
    ClearCompanyCache();
    return id;
}

bool AcctMgrImpl::DeleteCompany(const automation::ObjectPtr& dict) {
    auto d = asLumoDictionary(dict);
    std::string sql = "Delete From t_ad_Company Where ";
    // FID wins when both keys are given.
    if (d->lookup("FID")) {
        sql += "FID=" + std::to_string(d->item("FID").toLong());
    } else if (d->lookup("FNumber")) {
        sql += "FNumber=" + sqltext::SqlString(d->item("FNumber").toString());
    } else {
        automation::raise(automation::err::InvalidCall, kCompanyCatalogueSource, Translate("没有可删除的公司数据!"));
    }
    // When no row was deleted the cached list still holds, so it is not cleared.
    if (RunAcctCtlSqlCommand(sql, Variant("")) <= 0) return false;
    ClearCompanyCache();
    return true;
}

}  // namespace Sorvin123
