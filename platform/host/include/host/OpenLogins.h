#pragma once
// The host's record of who is logged on to which account set, kept in the
// account-control database (table t_ad_OpenLogin): the host program writes a
// row when a user logs in to an account set and removes it when the session
// ends; the account-control service reads it to tell whether an account set
// is in use. A row whose process has ended (on this computer) no longer
// counts, so a program that crashed leaves nothing in use behind it.
//
//     auto acctCtl = ...;                       // an open connection to "AcctCtl"
//     int64_t id = host::OpenLogins::record(*acctCtl, "RETAIL", "demo");
//     ...
//     host::OpenLogins::remove(*acctCtl, id);
//
// Errors of the database pass on as they are.
#include <cstdint>
#include <string>

namespace ado {
class Connection;
}

namespace host {

class OpenLogins {
public:
    static constexpr const char* Table = "t_ad_OpenLogin";

    // Makes the table when the catalogue has none yet.
    static void ensureTable(ado::Connection& acctCtl);
    // Records this process's login to the account set whose database is
    // `catalog` (t_ad_xwaccount_gl.FDBName); answers the row's id, 0 when the
    // catalogue lists no such account set.
    static int64_t record(ado::Connection& acctCtl, const std::string& catalog, const std::string& userName);
    static void remove(ado::Connection& acctCtl, int64_t loginId);

    // Whether a recorded login still stands: on this computer while its
    // process runs (the same process: its start time matches); a login of
    // another computer always counts.
    static bool isLive(const std::string& machineName, int32_t processId, int64_t processStart);
    // The start time of a process of this computer (clock ticks since boot),
    // 0 when no such process runs.
    static int64_t processStartTime(int32_t processId);
};

}  // namespace host
