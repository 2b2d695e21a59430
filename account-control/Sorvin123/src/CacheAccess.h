#pragma once
// The list questions of the catalogue that are asked most, with the company
// answers kept in the process-wide cache: the account sets the current user
// may see, the account sets of one company behind its password, the list of
// companies; and dropping those cache categories when the catalogue changes.
//
// A cached recordset is handed out as a copy with a position of its own, as
// a recordset passed to another process is: one caller reading it to its
// end leaves the next caller's copy at its first row.
//
// The cache keeps a salted hash of a company password that was accepted,
// never the password.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ado {
class Recordset;
}

namespace Sorvin123 {

std::shared_ptr<ado::Recordset> GetVisibleAccountList();
std::shared_ptr<ado::Recordset> LoadVisibleAccountList();
// Error 5 "该公司代码不存在!" or "密码有误!" (translated), source
// "QelSvrmgr.modCacheAccess".
std::shared_ptr<ado::Recordset> GetCompanyAccountList(const std::string& number, const std::string& password);
std::shared_ptr<ado::Recordset> LoadCompanyAccountList(const std::string& number, const std::string& password);
bool VerifyCompanyPassword(const std::string& number, const std::string& password);
// True when the two texts differ (exactly, letter case included).
bool PasswordDiffers(std::string_view stored, std::string_view given);
std::shared_ptr<ado::Recordset> GetCachedCompanyList();
void ClearAccountCache();
void ClearCompanyCache();

// A cached recordset for a caller: same rows, its own position.
std::shared_ptr<ado::Recordset> handOut(const std::shared_ptr<ado::Recordset>& cached);
// "%", "_" and "[" of a text made to match themselves in a LIKE pattern.
std::string likeLiteral(std::string_view text);
// The "not in" list of a filter row as "(1,2,3)", or nothing when the text
// is no parenthesised list of whole numbers.
std::optional<std::string> hiddenAccountList(std::string_view text);

}  // namespace Sorvin123
