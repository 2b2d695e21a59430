#pragma once
// Queries on the head-office database for a branch that shares stored-value
// cards with it (the link and replay themselves are QelMCardManage's
// HeadOfficeLink.h and HeadOfficeReplay.h).
//
//   std::shared_ptr<ado::Connection> link;
//   auto rs = QelCardManage::OpenHeadOfficeRecordset(sql, link);   // nullptr when unreachable
//   if (!QelCardManage::CheckExistsOnHeadOffice(pointsTest)) refuse();
//   if (QelCardManage::AskHeadOffice(pointsTest) == QelCardManage::HeadOfficeAnswer::Unreachable) ...
//
// None of them raises.
#include <memory>
#include <string>

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

namespace QelCardManage {

// The query's rows with a client-side cursor; the connection stays open and
// is the caller's through `connection`. nullptr (and no connection) when head
// office cannot be reached or the query fails.
std::shared_ptr<ado::Recordset> OpenHeadOfficeRecordset(const std::string& sql,
                                                        std::shared_ptr<ado::Connection>& connection);
// Why the thread's last OpenHeadOfficeRecordset gave no rows: head office
// unreachable, busy or the query's failure there, in the user's language.
const std::string& LastHeadOfficeQueryFailure();
// What head office answers to a query that looks for a row.
enum class HeadOfficeAnswer {
    Found,
    NotFound,
    Unreachable,  // no connection, or the query failed there (head office went away)
};
HeadOfficeAnswer AskHeadOffice(const std::string& sql);
// True when the query finds a row on head office; False when it does not,
// head office cannot be reached or the query fails.
bool ExistsOnHeadOffice(const std::string& sql);
// ExistsOnHeadOffice at a branch sharing cards; True everywhere else, asking nothing.
bool CheckExistsOnHeadOffice(const std::string& sql);

}  // namespace QelCardManage
