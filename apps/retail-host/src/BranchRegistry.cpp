#include "BranchRegistry.h"

#include <vector>

#include "FailureText.h"
#include "HostText.h"
#include "schema/DatabaseCreator.h"
#include "sqldb/DbConnection.h"
#include "sqldb/Value.h"

namespace retailhost {

namespace {

bool hasRegistry(sqldb::DbConnection& headOffice) {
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
    unit.commit();
}

void BranchRegistry::enrol(sqldb::DbConnection& headOffice, const std::string& number, int id, const std::string& key,
                           const std::string& headOfficeName) {
    sqldb::BatchUnit unit(headOffice, sqldb::BatchUnit::Mode::Immediate);
    const std::vector<sqldb::Value> branch{sqldb::Value(number), sqldb::Value(static_cast<int64_t>(id))};
    auto held = headOffice.execute(
        "select FBranchNo, FBranchID, isnull(FBranchKey, '') from T_Pos_BranchLink where FBranchNo = ? or FBranchID = "
        "?",
        branch);
    const auto* rows = held.lastResultSet();
    if (!rows || rows->rowCount() == 0) {
        record(headOffice, number, id, key);
        unit.commit();
        return;
    }
    const std::string heldKey = rows->at(0, 2).toText();
    const bool ours = rows->rowCount() == 1 && rows->at(0, 0).toText() == number && rows->at(0, 1).toInteger() == id &&
                      (heldKey.empty() || heldKey == key);
    if (!ours)
        throw HostFailure(
            tr("总部 {} 的分店编号 {} 或分店 ID {} 已经属于另一个分店：本店没有向总部发送任何操作。"
               "同一个总部的每个分店要有自己的分店编号和分店 ID。",
               {headOfficeName, number, std::to_string(id)}));
    if (heldKey.empty())
        headOffice.execute("update T_Pos_BranchLink set FBranchKey = ? where FBranchNo = ? and FBranchKey is null",
                           std::vector<sqldb::Value>{sqldb::Value(key), branch[0]});
    unit.commit();
}

}  // namespace retailhost
