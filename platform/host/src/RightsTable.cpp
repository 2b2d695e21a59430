/*
 * Answers what a user of the account set may do, from access masks stored per user and per group,
 * and keeps a bill view mode per user. Both lookups start with findUser, so an unknown user or an
 * administrator is settled before a stored mask or mode is read. grant and revoke change bits in
 * the row of one owner, and grantedAccess joins the rows of the user and of his groups.
 */
#include "host/RightsTable.h"

#include "ado/Connection.h"
#include "automation/Error.h"
#include "host/AccountSet.h"

namespace host {
namespace {

// Ends in "where " so that readUser can append its condition. readUser picks the columns by
// position, so a change of their order must be made there too; the last one counts the user's
// administrator groups.
constexpr const char* UserQuery =
    "select u.FUserID, u.FName, u.FForbidden, isnull(u.FPasswordHash, ''), "
    "  (select count(*) from t_Group g inner join t_UserGroup ug on ug.FGroupID = g.FGroupID "
    "   where g.FUserID = u.FUserID and ug.FIsAdmin = 1) "
    "from t_User u where ";

// The condition goes into the SQL text as it stands and only the key is bound, so callers pass
// fixed text with one "?".
std::optional<UserRecord> readUser(ado::Connection& db, const std::string& where, const sqldb::Value& key) {
    auto result = runSql(db, std::string(UserQuery) + where, {key});
    auto* rows = result.lastResultSet();
    if (!rows || rows->rowCount() == 0) return std::nullopt;
    UserRecord user;
    user.id = static_cast<int32_t>(rows->at(0, 0).toInteger());
    user.name = rows->at(0, 1).toText();
    user.forbidden = rows->at(0, 2).toInteger() != 0;
    user.passwordHash = rows->at(0, 3).toText();
    user.administrator = rows->at(0, 4).toInteger() > 0;
    return user;
}

}  // namespace

std::optional<UserRecord> RightsTable::findUser(int32_t userId) { return readUser(db_, "u.FUserID = ?", userId); }

std::optional<UserRecord> RightsTable::findUser(const std::string& userName) {
    return readUser(db_, "u.FName = ?", userName);
}

int32_t RightsTable::grantedAccess(int32_t userId, int32_t objectType, int32_t objectId) {
    auto user = findUser(userId);
    if (!user || user->forbidden) return 0;
    // -1 has every bit set, so an administrator passes whatever mask allows asks for, without a
    // row in t_HostRight.
    if (user->administrator) return -1;
    auto result = runSql(db_,
                         "select FAccessMask from t_HostRight "
                         "where FObjectType = ? and FObjectID = ? and ("
                         "  (FOwnerType = 0 and FOwnerID = ?) or "
                         "  (FOwnerType = 1 and FOwnerID in (select FGroupID from t_Group where FUserID = ?)))",
                         {objectType, objectId, userId, userId});
    // A right from one row is enough: an own mask of 1 and a group mask of 4 give 5. No row at all
    // leaves 0.
    int32_t mask = 0;
    if (auto* rows = result.lastResultSet())
        for (size_t r = 0; r < rows->rowCount(); ++r) mask |= static_cast<int32_t>(rows->at(r, 0).toInteger());
    return mask;
}

// All the desired bits must be there: with 4 granted, asking for 5 gives 4, which is not 5, and is
// refused.
bool RightsTable::allows(int32_t userId, int32_t objectType, int32_t objectId, int32_t desiredAccess) {
    int32_t granted = grantedAccess(userId, objectType, objectId);
    return (granted & desiredAccess) == desiredAccess;
}

void RightsTable::grant(Owner owner, int32_t ownerId, int32_t objectType, int32_t objectId, int32_t access) {
    int16_t ownerType = static_cast<int16_t>(owner);
    // Adds bits to an existing row or inserts a new one, so a second grant keeps the first. The
    // values follow the "?" marks: four for the test, the mask and four for the update, five for
    // the insert.
    runSql(db_,
           "if exists (select 1 from t_HostRight where FOwnerType = ? and FOwnerID = ? and FObjectType = ? and "
           "FObjectID = ?) "
           "  update t_HostRight set FAccessMask = FAccessMask | ? "
           "  where FOwnerType = ? and FOwnerID = ? and FObjectType = ? and FObjectID = ? "
           "else "
           "  insert into t_HostRight (FOwnerType, FOwnerID, FObjectType, FObjectID, FAccessMask) "
           "  values (?, ?, ?, ?, ?)",
           {ownerType, ownerId, objectType, objectId, access, ownerType, ownerId, objectType, objectId, ownerType,
            ownerId, objectType, objectId, access});
}

void RightsTable::revoke(Owner owner, int32_t ownerId, int32_t objectType, int32_t objectId, int32_t access) {
    // Clears just the given bits (7 without 2 leaves 5) and keeps the row. A user still holds what
    // a group grants him.
    runSql(db_,
           "update t_HostRight set FAccessMask = FAccessMask & ~? "
           "where FOwnerType = ? and FOwnerID = ? and FObjectType = ? and FObjectID = ?",
           {access, static_cast<int16_t>(owner), ownerId, objectType, objectId});
}

int32_t RightsTable::billViewMode(int32_t userId) {
    auto user = findUser(userId);
    // An unknown user gets 2, while a known user without a stored mode gets 0.
    if (!user) return 2;
    if (user->administrator) return 0;
    auto mode = firstValue(db_, "select FViewMode from t_HostUserBillView where FUserID = ?", {userId});
    return mode ? static_cast<int32_t>(mode->toInteger()) : 0;
}

void RightsTable::setBillViewMode(int32_t userId, int32_t mode) {
    if (mode < 0 || mode > 2)
        automation::raise(automation::err::InvalidCall, "RightsTable.SetBillViewMode",
                          "The bill view mode is 0, 1 or 2.");
    runSql(db_,
           "if exists (select 1 from t_HostUserBillView where FUserID = ?) "
           "  update t_HostUserBillView set FViewMode = ? where FUserID = ? "
           "else insert into t_HostUserBillView (FUserID, FViewMode) values (?, ?)",
           {userId, mode, userId, userId, mode});
}

}  // namespace host
