#include "QelMCardManage/BranchInstallation.h"

#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/OperationId.h"
#include "ado/Connection.h"
#include "ado/DataFolder.h"
#include "ado/DatabaseFile.h"
#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/Language.h"
#include "host/LoginProperties.h"
#include "host/WriteTransaction.h"
#include "host/WriterConnections.h"
#include "system/ComputerName.h"

namespace QelMCardManage {

namespace {

constexpr const char* kInstallationSource = "QelMCardManage.BranchInstallation";

// What the process knows of an account set's installation.
struct Installation {
    std::string key;
    bool keyRead = false;       // key is what the account set holds ("" for none)
    bool placeChecked = false;  // and it was drawn in this place
    std::string refusal;
};

std::mutex installationsMutex;
std::map<std::string, Installation> installations;

// The login's connection string, and the account set's database as the
// host's services name it.
std::string installationConnectString() {
    return host::LoginProperties::parse(GetPropsString()).value(host::LoginProperties::ConnectString);
}

// Found once per login of the thread: every operation a save records asks.
// Two shops' logins may read alike (the same catalogue, server and user):
// the data folder the connection string is resolved in tells them apart.
std::string installationDatabase() {
    thread_local std::string login, folder, database;
    const std::string props = GetPropsString();
    const std::string dataFolder = ado::dataDirectory();
    if (props != login || dataFolder != folder || database.empty()) {
        const std::string connectString = installationConnectString();
        database = host::WriterConnections::databaseOf(connectString).value_or(connectString);
        login = props;
        folder = dataFolder;
    }
    return database;
}

// This computer, as the system tells it apart from every other one.
std::string machineIdentity() {
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(file);
        std::string id;
        if (in && std::getline(in, id) && !id.empty()) return id;
    }
    return sys::computerName("");
}

// Where the account set is: a file is one computer's, a server's database
// is every back-office computer's of the branch.
std::string placeOfAccountSet() { return BranchInstallation::placeOf(installationConnectString()); }

std::string profileValue(ado::Connection& shop, const char* key) {
    auto value = host::firstValue(shop, "select FValue from t_SystemProfile where FCategory = 'VIP' and FKey = ?",
                                  {sqldb::Value(key)});
    return value && !value->isNull() ? value->toText() : std::string();
}

void setProfileValue(ado::Connection& shop, const char* key, const std::string& value) {
    host::runSql(shop,
                 "if exists (select 1 from t_SystemProfile where FCategory = 'VIP' and FKey = ?) "
                 "update t_SystemProfile set FValue = ? where FCategory = 'VIP' and FKey = ? "
                 "else insert into t_SystemProfile (FCategory, FKey, FValue) values ('VIP', ?, ?)",
                 {sqldb::Value(key), sqldb::Value(value), sqldb::Value(key), sqldb::Value(key), sqldb::Value(value)});
}

// The branch as head office holds it under its number or its id.
struct HeldBranch {
    std::string number;
    int64_t id = 0;
    std::string key;
};

std::vector<HeldBranch> heldBranches(ado::Connection& headOffice) {
    auto read = host::runSql(headOffice,
                             "select FBranchNo, FBranchID, isnull(FBranchKey, '') from T_Pos_BranchLink where "
                             "FBranchNo = ? or FBranchID = ?",
                             {sqldb::Value(GetBranchNum()), sqldb::Value(static_cast<int64_t>(GetBranchID()))});
    std::vector<HeldBranch> held;
    const auto* rows = read.lastResultSet();
    for (size_t r = 0; rows && r < rows->rowCount(); ++r)
        held.push_back({rows->at(r, 0).toText(), rows->at(r, 1).toInteger(), rows->at(r, 2).toText()});
    return held;
}

bool sameBranch(const HeldBranch& held) { return held.number == GetBranchNum() && held.id == GetBranchID(); }

std::string installationRefusal(const std::string& headOfficeName) {
    return host::translate(
        "总部 {} 的分店编号 {} 或分店 ID {} "
        "已经属于另一个分店：本店没有向总部发送任何操作。同一个总部的每个分店要有自己的"
        "分店编号和分店 ID；从另一个门店的文件夹复制来的门店是另一个分店，不能用原来的编号和 ID。若这里接替搬走的原门店"
        "（原来的位置已不再使用），执行 retail-host sync --take-over。",
        {headOfficeName, GetBranchNum(), std::to_string(GetBranchID())});
}

// This installation's take-over by another, as head office recorded it:
// when and by whom; nothing when it recorded none.
struct TakeOver {
    std::string when, user;
};
std::optional<TakeOver> takeOverOf(ado::Connection& headOffice, const std::string& key) {
    if (key.empty()) return std::nullopt;
    auto read = host::runSql(headOffice,
                             "select isnull(convert(varchar(19), FTakeOverDate, 120), ''), isnull(FUserName, '') from "
                             "T_Pos_BranchTakeOver where FBranchNo = ? and FOldKey = ?",
                             {sqldb::Value(GetBranchNum()), sqldb::Value(key)});
    const auto* rows = read.lastResultSet();
    if (!rows || rows->rowCount() == 0) return std::nullopt;
    return TakeOver{rows->at(0, 0).toText(), rows->at(0, 1).toText()};
}

// Why head office refuses this installation: taken over by another, or its
// number and id another branch's.
std::string refusalOf(ado::Connection& headOffice, const std::string& headOfficeName, const std::string& key) {
    std::optional<TakeOver> taken;
    try {
        taken = takeOverOf(headOffice, key);
    } catch (...) {
        // A head office of an earlier version keeps no take-overs.
        automation::DropError(automation::Dropped::Probe);
    }
    if (!taken) return installationRefusal(headOfficeName);
    return host::translate(
        "总部 {} 已在 {} 由用户“{}”把分店 {} 交给了另一个安装（门店搬走后在新位置接替）：这里是原来位置上的门店，"
        "本店没有向总部发送任何操作。",
        {headOfficeName, taken->when, taken->user, GetBranchNum()});
}

}  // namespace

std::string BranchInstallation::key() {
    const std::string database = installationDatabase();
    {
        std::lock_guard lock(installationsMutex);
        auto known = installations.find(database);
        if (known != installations.end() && known->second.placeChecked) return known->second.key;
    }
    auto shop = host::AccountSet::open(GetPropsString());
    const std::string place = placeOfAccountSet();
    std::string key = profileValue(*shop, "BranchKey");
    const std::string keptPlace = profileValue(*shop, "BranchKeyPlace");
    if (key.empty() || (!keptPlace.empty() && keptPlace != place)) {
        // None yet, or one this account set was given in another place: the
        // installation here is a new one.
        host::WriteTransaction unit(shop);
        key = OperationId::make();
        setProfileValue(*shop, "BranchKey", key);
        setProfileValue(*shop, "BranchKeyPlace", place);
        unit.commit();
    } else if (keptPlace.empty()) {
        // Kept by an earlier version, which kept no place: the place is this one.
        host::WriteTransaction unit(shop);
        setProfileValue(*shop, "BranchKeyPlace", place);
        unit.commit();
    }
    std::lock_guard lock(installationsMutex);
    auto& known = installations[database];
    known.key = key;
    known.keyRead = known.placeChecked = true;
    return key;
}

std::string BranchInstallation::confirm(const std::shared_ptr<ado::Connection>& headOffice,
                                        const std::string& headOfficeName) {
    if (!SharesCardsWithHeadOffice()) return {};
    const std::string mine = key();
    std::string refused;
    {
        host::WriteTransaction unit(headOffice);
        const auto held = heldBranches(*headOffice);
        if (held.empty()) {
            host::runSql(
                *headOffice,
                "insert into T_Pos_BranchLink (FBranchNo, FBranchID, FJoinDate, FBranchKey) values (?, ?, "
                "getdate(), ?)",
                {sqldb::Value(GetBranchNum()), sqldb::Value(static_cast<int64_t>(GetBranchID())), sqldb::Value(mine)});
        } else if (held.size() == 1 && sameBranch(held[0]) && (held[0].key.empty() || held[0].key == mine)) {
            if (held[0].key.empty())
                host::runSql(*headOffice, "update T_Pos_BranchLink set FBranchKey = ? where FBranchNo = ?",
                             {sqldb::Value(mine), sqldb::Value(GetBranchNum())});
        } else {
            refused = refusalOf(*headOffice, headOfficeName, mine);
        }
        unit.commit();
    }
    std::lock_guard lock(installationsMutex);
    installations[installationDatabase()].refusal = refused;
    return refused;
}

std::string BranchInstallation::heldKey(ado::Connection& headOffice) {
    for (const auto& held : heldBranches(headOffice))
        if (held.number == GetBranchNum()) return held.key;
    return {};
}

void BranchInstallation::takeOver(const std::shared_ptr<ado::Connection>& headOffice, const std::string& headOfficeName,
                                  const std::string& replacing, const std::string& user) {
    if (!SharesCardsWithHeadOffice()) return;
    const std::string mine = key();
    {
        host::WriteTransaction unit(headOffice);
        const auto held = heldBranches(*headOffice);
        // Only the branch's own row is taken over: a number of this branch's
        // and an id of another's are two branches, and stay refused.
        if (held.size() > 1 || (held.size() == 1 && !sameBranch(held[0])))
            automation::raise(automation::err::InvalidCall, kInstallationSource, installationRefusal(headOfficeName));
        const std::string was = held.empty() ? std::string() : held[0].key;
        // Read before the administrator's word: another installation that
        // took the branch over since then stands, and this one is told.
        if (was != replacing && was != mine)
            automation::raise(automation::err::InvalidCall, kInstallationSource,
                              host::translate("在这次接替的同时，另一个安装已经接替了总部 {} 的分店 "
                                              "{}：本店没有接替它，也没有向总部发送任何操作。"
                                              "若这里确实接替原门店，请再执行一次 retail-host sync --take-over。",
                                              {headOfficeName, GetBranchNum()}));
        if (held.empty())
            host::runSql(
                *headOffice,
                "insert into T_Pos_BranchLink (FBranchNo, FBranchID, FJoinDate, FBranchKey) values (?, ?, "
                "getdate(), ?)",
                {sqldb::Value(GetBranchNum()), sqldb::Value(static_cast<int64_t>(GetBranchID())), sqldb::Value(mine)});
        else
            host::runSql(*headOffice, "update T_Pos_BranchLink set FBranchKey = ? where FBranchNo = ?",
                         {sqldb::Value(mine), sqldb::Value(GetBranchNum())});
        if (was != mine)
            host::runSql(*headOffice,
                         "delete from T_Pos_BranchTakeOver where FBranchNo = ? and FOldKey = ? "
                         "insert into T_Pos_BranchTakeOver (FBranchNo, FBranchID, FOldKey, FNewKey, FTakeOverDate, "
                         "FUserName) values (?, ?, ?, ?, getdate(), ?)",
                         {sqldb::Value(GetBranchNum()), sqldb::Value(was), sqldb::Value(GetBranchNum()),
                          sqldb::Value(static_cast<int64_t>(GetBranchID())), sqldb::Value(was), sqldb::Value(mine),
                          sqldb::Value(user)});
        unit.commit();
    }
    std::lock_guard lock(installationsMutex);
    installations[installationDatabase()].refusal.clear();
}

void BranchInstallation::takeOver(const std::shared_ptr<ado::Connection>& headOffice,
                                  const std::string& headOfficeName) {
    if (!SharesCardsWithHeadOffice()) return;
    takeOver(headOffice, headOfficeName, heldKey(*headOffice), {});
}

bool BranchInstallation::takenOver(ado::Connection& headOffice) {
    if (!SharesCardsWithHeadOffice()) return false;
    const std::string mine = knownKey();
    if (mine.empty() || heldKey(headOffice) == mine) return false;
    return takeOverOf(headOffice, mine).has_value();
}

std::string BranchInstallation::branchOperations(const std::string& alias, std::vector<sqldb::Value>& parameters) {
    parameters.emplace_back(GetBranchNum());
    parameters.emplace_back(knownKey());
    parameters.emplace_back(GetBranchNum());
    return alias + ".FBranchNo = ? and (" + alias + ".FBranchKey is null or " + alias + ".FBranchKey = ? or " + alias +
           ".FBranchKey in (select t.FOldKey from T_Pos_BranchTakeOver t where t.FBranchNo = ?))";
}

sqldb::BatchResult BranchInstallation::branchRows(ado::Connection& headOffice, const std::string& select,
                                                  const std::string& table, const std::string& alias,
                                                  const std::string& joins, const std::string& order) {
    std::vector<sqldb::Value> parameters;
    const std::string branchs = branchOperations("o", parameters);
    return host::runSql(headOffice,
                        "select " + select + " from " + table + " " + alias +
                            " inner join T_Pos_VipOperation o on o.FOperationID = " + alias + ".FOperationID " + joins +
                            " where " + branchs + " order by " + order,
                        parameters);
}

std::string BranchInstallation::check(ado::Connection& headOffice, const std::string& headOfficeName) {
    if (!SharesCardsWithHeadOffice()) return {};
    std::vector<HeldBranch> held;
    try {
        held = heldBranches(headOffice);
    } catch (...) {
        // A head office of an earlier version keeps no installations yet:
        // the start and sync record this one once it is brought up to date.
        automation::DropError(automation::Dropped::Probe);
        return {};
    }
    const std::string mine = knownKey();
    // Unknown to head office, or known without a key: the start and sync
    // record this installation.
    if (held.empty() || (held.size() == 1 && sameBranch(held[0]) && (held[0].key.empty() || held[0].key == mine)))
        return {};
    std::string refused = refusalOf(headOffice, headOfficeName, mine);
    std::lock_guard lock(installationsMutex);
    installations[installationDatabase()].refusal = refused;
    return refused;
}

std::string BranchInstallation::refusal() {
    try {
        if (!SharesCardsWithHeadOffice()) return {};
        const std::string database = installationDatabase();
        std::lock_guard lock(installationsMutex);
        auto known = installations.find(database);
        return known == installations.end() ? std::string() : known->second.refusal;
    } catch (...) {
        automation::DropError(automation::Dropped::Probe);
        return {};
    }
}

std::string BranchInstallation::knownKey() {
    try {
        if (!SharesCardsWithHeadOffice()) return {};
        const std::string database = installationDatabase();
        {
            std::lock_guard lock(installationsMutex);
            auto known = installations.find(database);
            if (known != installations.end() && known->second.keyRead) return known->second.key;
        }
        // Read, never drawn here: an operation is written inside a save's
        // transaction, which a key drawn now would have to wait for. A key
        // drawn in another place is the installation's this account set was
        // copied from: this one has none yet.
        auto shop = host::AccountSet::open(GetPropsString());
        std::string kept = profileValue(*shop, "BranchKey");
        const std::string keptPlace = profileValue(*shop, "BranchKeyPlace");
        if (!keptPlace.empty() && keptPlace != placeOfAccountSet()) kept.clear();
        std::lock_guard lock(installationsMutex);
        auto& known = installations[database];
        if (!known.keyRead) {
            known.key = kept;
            known.keyRead = true;
        }
        return known.key;
    } catch (...) {
        automation::DropError(automation::Dropped::Probe);
        return {};
    }
}

std::string BranchInstallation::placeOf(const std::string& connectString) {
    const std::string database = host::WriterConnections::databaseOf(connectString).value_or(connectString);
    if (ado::databaseFileOf(connectString)) return machineIdentity() + ":" + database;
    return database;
}

void BranchInstallation::forget() {
    std::lock_guard lock(installationsMutex);
    installations.clear();
}

}  // namespace QelMCardManage
