/*
 * Reads account-set and company lists from the account-control database and caches the company
 * list and the account sets of companies asked for. A company's account sets sit in category
 * AcctInfo, the hash of its accepted password in CompanyInfo. The two are dropped separately, so a
 * cached list can outlive its hash; the password is then checked against the company's row again.
 * The list of visible account sets is queried at each call, less the ids hidden by the current
 * user's filter row.
 */
#include "CacheAccess.h"

#include <cctype>

#include "CompanyPassword.h"
#include "DBHelper.h"
#include "GlobalState.h"
#include "Language.h"
#include "PasswordHash.h"
#include "ado/Recordset.h"
#include "automation/Error.h"

namespace Sorvin123 {

using automation::Variant;

namespace {

constexpr const char* kCacheAccessSource = "QelSvrmgr.modCacheAccess";
// Fallback for the hash lookup in GetCompanyAccountList: reading this text back means no hash is
// cached for the company.
constexpr const char* kNoPassword = "__39Ae[)__";

const char* kAccountsOfCompany =
    "Select a.*,d.FDBMSName,d.FVersion as FDBVersion From T_AD_XWACCOUNT_GL  a,t_ad_dbtype d Where a.FDBType = "
    "d.FTypeID And a.FAcctNumber like ? Order by a.FAcctNumber";

std::shared_ptr<ado::Recordset> companyRow(const std::string& number) {
    return RunAcctCtlSelectSql("Select * From t_ad_Company Where FNumber=?",
                               ParamList({MakeParam(adVarWChar, 80, Variant(number))}));
}

// Called only after the password was accepted. The hash goes into CompanyInfo so that
// ClearCompanyCache drops it when a company changes.
void rememberPassword(const std::string& number, const std::string& password) {
    SetGlobalValue("CompanyPWD_" + number, Variant(hashPassword(password)), "CompanyInfo");
}

}  // namespace

std::shared_ptr<ado::Recordset> handOut(const std::shared_ptr<ado::Recordset>& cached) {
    if (!cached || cached->state() == 0) return cached;
    return cached->clone();
}

std::string likeLiteral(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Inside brackets LIKE takes the character literally: "A_1" becomes "A[_]1".
        if (c == '%' || c == '_' || c == '[') out += std::string("[") + c + "]";
        else out += c;
    }
    return out;
}

std::optional<std::string> hiddenAccountList(std::string_view text) {
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    };
    skipBlanks();
    if (i >= text.size() || text[i] != '(') return std::nullopt;
    ++i;
    std::string list = "(";
    // Each turn copies one number and drops the blanks: " ( 1, -2 ) " gives "(1,-2)". The first
    // turn goes straight to a number, so "()" is refused, and so is "(1,)" because a comma must be
    // followed by one.
    for (bool first = true;; first = false) {
        skipBlanks();
        if (!first) {
            if (i < text.size() && text[i] == ')') break;
            if (i >= text.size() || text[i] != ',') return std::nullopt;
            ++i;
            skipBlanks();
            list += ',';
        }
        size_t start = i;
        if (i < text.size() && text[i] == '-') ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        // The test i == start comes first so that text[start] is not read past the end. Eleven
        // characters are enough for "-2147483648".
        if (i == start || (text[start] == '-' && i == start + 1) || i - start > 11) return std::nullopt;
        list.append(text.substr(start, i - start));
    }
    ++i;
    skipBlanks();
    if (i != text.size()) return std::nullopt;
    return list + ")";
}

std::shared_ptr<ado::Recordset> GetVisibleAccountList() { return LoadVisibleAccountList(); }

std::shared_ptr<ado::Recordset> LoadVisibleAccountList() {
    static const std::string full =
        " Select a.*,d.FDBMSName,d.FVersion as FDBVersion From T_AD_XWACCOUNT_GL a,t_ad_dbtype d Where a.FDBType = "
        "d.FTypeID Order by FAcctNumber";
    // Created when absent, because the queries below name t_UserNotView and would fail without it.
    RunAcctCtlSqlCommand(
        "if object_id('t_UserNotView') is null Create table t_UserNotView(FUserName varchar(30) primary "
        "key,FPwd varchar(32),FAcctIDStr varchar(600) not null)",
        Variant(""));
    auto table = RunAcctCtlSelectSql("select object_id('AcctCtl..T_AcctAllUser') as Name", Variant(""));
    // object_id answers NULL for a table that does not exist; without T_AcctAllUser no filter
    // applies and the full list is returned.
    if (IsEmptyRecordset(table) || table->value("name").isNull()) return RunAcctCtlSelectSql(full, Variant(""));
    // The row of '当前登录用户' holds a user name in FAcctIDStr, and that user's own row holds the ids.
    // With 'u1' in the first and "(3,5)" in the second, account sets 3 and 5 are left out. A name
    // not found in T_AcctAllUser gets the full list.
    auto user = RunAcctCtlSelectSql(
        "select FUserName from T_AcctAllUser where FUserName =(select FAcctIDStr from t_UserNotView where "
        "FUserName='当前登录用户')",
        Variant(""));
    if (IsEmptyRecordset(user)) return RunAcctCtlSelectSql(full, Variant(""));
    auto filter = RunAcctCtlSelectSql(
        "select FAcctIDStr from t_UserNotView where FUserName =(select FAcctIDStr from t_UserNotView where "
        "FUserName='当前登录用户')",
        Variant(""));
    if (IsEmptyRecordset(filter)) return RunAcctCtlSelectSql(full, Variant(""));
    // The hidden ids go into the statement only as a list of whole numbers;
    // anything else fails rather than showing every account set.
    auto hidden = hiddenAccountList(filter->value("FAcctIDStr").toString());
    if (!hidden)
        automation::raise(automation::err::InvalidCall, kCacheAccessSource, Translate("当前用户的账套过滤设置有误!"));
    return RunAcctCtlSelectSql(
        " Select a.*,d.FDBMSName,d.FVersion as FDBVersion From T_AD_XWACCOUNT_GL a,t_ad_dbtype d Where a.FDBType = "
        "d.FTypeID and a.FAcctID not in " +
            *hidden + " Order by FAcctNumber",
        Variant(""));
}

std::shared_ptr<ado::Recordset> GetCompanyAccountList(const std::string& number, const std::string& password) {
    auto cached = std::dynamic_pointer_cast<ado::Recordset>(
        GetGlobalValue("CompanyAccts_" + number, "AcctInfo", Variant::nothing(), true).toObject());
    if (!cached) {
        // Raises for an unknown company or a wrong password, so neither the list nor a hash is
        // cached in that case.
        auto list = LoadCompanyAccountList(number, password);
        SetGlobalValue("CompanyAccts_" + number, Variant(list), "AcctInfo");
        rememberPassword(number, password);
        return handOut(list);
    }
    std::string hash = GetGlobalValue("CompanyPWD_" + number, "CompanyInfo", Variant(kNoPassword)).toString();
    // Without a cached hash the password is checked against the company's row, and
    // VerifyCompanyPassword caches the hash for the next call.
    bool accepted = hash != kNoPassword ? matchesPasswordHash(password, hash) : VerifyCompanyPassword(number, password);
    if (!accepted) automation::raise(automation::err::InvalidCall, kCacheAccessSource, Translate("密码有误!"));
    return handOut(cached);
}

// The password is checked before any account set is read. For number "01" the pattern is "01.%",
// which takes "01.001" and "01.02.003" but neither "01" nor "010.1".
std::shared_ptr<ado::Recordset> LoadCompanyAccountList(const std::string& number, const std::string& password) {
    auto company = companyRow(number);
    if (IsEmptyRecordset(company))
        automation::raise(automation::err::InvalidCall, kCacheAccessSource, Translate("该公司代码不存在!"));
    if (!CheckCompanyPassword(company->value("FPassword").toString(), password))
        automation::raise(automation::err::InvalidCall, kCacheAccessSource, Translate("密码有误!"));
    // The company number is matched as it stands: "%" or "_" in it widens nothing.
    return RunAcctCtlSelectSql(kAccountsOfCompany,
                               ParamList({MakeParam(adVarWChar, 255, Variant(likeLiteral(number) + ".%"))}));
}

bool VerifyCompanyPassword(const std::string& number, const std::string& password) {
    auto company = companyRow(number);
    if (IsEmptyRecordset(company)) return false;
    if (!CheckCompanyPassword(company->value("FPassword").toString(), password)) return false;
    rememberPassword(number, password);
    return true;
}

bool PasswordDiffers(std::string_view stored, std::string_view given) {
    if (stored.empty() && given.empty()) return false;
    if (stored.size() != given.size()) return true;
    for (size_t i = 0; i < stored.size(); ++i)
        if (stored[i] != given[i]) return true;
    return false;
}

std::shared_ptr<ado::Recordset> GetCachedCompanyList() {
    auto cached = std::dynamic_pointer_cast<ado::Recordset>(
        GetGlobalValue("CompanyList", "CompanyInfo", Variant::nothing(), true).toObject());
    if (!cached) {
        cached = RunAcctCtlSelectSql("Select * From t_ad_company order by FNumber", Variant(""));
        SetGlobalValue("CompanyList", Variant(cached), "CompanyInfo");
    }
    return handOut(cached);
}

void ClearAccountCache() { RemoveGlobalCategory("AcctInfo"); }
// Drops the password hashes along with the company list, so a changed password is checked against
// the database at the next call.
void ClearCompanyCache() { RemoveGlobalCategory("CompanyInfo"); }

}  // namespace Sorvin123
