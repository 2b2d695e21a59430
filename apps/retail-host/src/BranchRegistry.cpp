/*
 * Guards head office's table of linked branches, T_Pos_BranchLink, against a number or id used
 * twice. checkFree only reads, and throws HostFailure on a clash. join repeats that check and adds
 * the row within one BatchUnit, so a number taken since an earlier checkFree is still refused. The
 * table upgrade runs before the unit opens.
 */
#include "BranchRegistry.h"

#include <vector>

#include "FailureText.h"
#include "HostText.h"
#include "schema/CardChanges.h"
#include "schema/DatabaseCreator.h"
#include "sqldb/DbConnection.h"
#include "sqldb/Value.h"

namespace retailhost {

namespace {

bool hasRegistry(sqldb::DbConnection& headOffice) {
    // object_id answers one row holding null when the table does not exist, so the row count alone
    // does not tell; the null test decides.
    auto found = headOffice.execute("select object_id('T_Pos_BranchLink')");
    const auto* rows = found.lastResultSet();
    return rows && rows->rowCount() > 0 && !rows->at(0, 0).isNull();
}

void record(sqldb::DbConnection& headOffice, const std::string& number, int id, const std::string& key) {
    headOffice.execute(
        "insert into T_Pos_BranchLink (FBranchNo, FBranchID, FJoinDate, FBranchKey) values (?, ?, getdate(), ?)",
        std::vector<sqldb::Value>{sqldb::Value(number), sqldb::Value(static_cast<int64_t>(id)), sqldb::Value(key)});
}

}  // namespace

void BranchRegistry::checkFree(sqldb::DbConnection& headOffice, const std::string& number, int id,
                               const std::string& headOfficeName) {
    if (!hasRegistry(headOffice)) return;
    // Either match is a clash: 02 with id 12 is refused by a row 02/15 and by a row 07/12. The
    // message names the first row found.
    auto taken =
        headOffice.execute("select FBranchNo, FBranchID from T_Pos_BranchLink where FBranchNo = ? or FBranchID = ?",
                           std::vector<sqldb::Value>{sqldb::Value(number), sqldb::Value(static_cast<int64_t>(id))});
    const auto* rows = taken.lastResultSet();
    if (!rows || rows->rowCount() == 0) return;
    throw HostFailure(
        tr("总部 {} 已经有编号 {}、ID {} 的分店：同一个总部的每个分店要有自己的分店编号和分店 ID，"
           "请换一个编号和 ID 再建立。没有建立门店。",
           {headOfficeName, rows->at(0, 0).toText(), rows->at(0, 1).toText()}));
}

void BranchRegistry::join(sqldb::DbConnection& headOffice, const std::string& number, int id, const std::string& key,
                          const std::string& headOfficeName) {
    schema::upgradeAccountSet(headOffice);
    sqldb::BatchUnit unit(headOffice, sqldb::BatchUnit::Mode::Immediate);
    checkFree(headOffice, number, id, headOfficeName);
    record(headOffice, number, id, key);
    // From its first branch on, head office tells its branches which cards
    // changed since they last looked.
    schema::keepCardChanges(headOffice);
    unit.commit();
}

}  // namespace retailhost
