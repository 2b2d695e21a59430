#pragma once
// Users, groups and rights of an account set (t_User, t_UserGroup, t_Group,
// t_HostRight). A right is a mask of access bits (1 read, 2 add, 4 modify,
// 8 delete, 32 run, 128 export, 256 search) on one object of an object
// group, granted to a user (owner type 0) or to a group (owner type 1).
// A user holds what is granted to the user and to each of the user's
// groups; a member of an administrator group holds every right; a user
// marked forbidden holds none.
#include <cstdint>
#include <optional>
#include <string>

namespace ado {
class Connection;
}

namespace host {

struct UserRecord {
    int32_t id = 0;
    std::string name;
    bool forbidden = false;
    bool administrator = false;
    std::string passwordHash;  // empty: no password set yet
};

class RightsTable {
public:
    enum class Owner : int16_t { User = 0, Group = 1 };

    explicit RightsTable(ado::Connection& accountSet) : db_(accountSet) {}

    std::optional<UserRecord> findUser(int32_t userId);
    std::optional<UserRecord> findUser(const std::string& userName);

    // The access bits the user holds on the object (-1: every bit).
    int32_t grantedAccess(int32_t userId, int32_t objectType, int32_t objectId);
    bool allows(int32_t userId, int32_t objectType, int32_t objectId, int32_t desiredAccess);

    // Adds the bits to what the owner is granted; revoke takes them away.
    void grant(Owner owner, int32_t ownerId, int32_t objectType, int32_t objectId, int32_t access);
    void revoke(Owner owner, int32_t ownerId, int32_t objectType, int32_t objectId, int32_t access);

    // Which bills the user sees in bill lists: 0 every bill, 1 the bills of
    // the members of the user's groups, 2 only the user's own.
    int32_t billViewMode(int32_t userId);
    void setBillViewMode(int32_t userId, int32_t mode);

private:
    ado::Connection& db_;
};

}  // namespace host
