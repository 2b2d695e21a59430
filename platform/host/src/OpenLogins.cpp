/*
 * Keeps a table of open logins and tells whether the process behind one is still running. A login
 * is stored with its machine, process ID and process start time, and isLive compares these with
 * what /proc reports now. The start time is needed because the system reuses process IDs.
 */
#include "host/OpenLogins.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ado/Connection.h"
#include "automation/Variant.h"
#include "host/AccountSet.h"
#include "system/ComputerName.h"
#include "system/DesktopWindow.h"

namespace host {

// Creates the table only if it is absent, so record can call this before each insert.
void OpenLogins::ensureTable(ado::Connection& acctCtl) {
    runSql(acctCtl,
           "if object_id('t_ad_OpenLogin') is null create table t_ad_OpenLogin (FLoginID int identity(1,1) not null "
           "primary key, FAcctID int not null, FUserName varchar(80) null, FMachineName varchar(100) not null, "
           "FProcessID int not null, FProcessStart bigint not null default 0, FLoginTime datetime null)",
           {});
}

int64_t OpenLogins::record(ado::Connection& acctCtl, const std::string& catalog, const std::string& userName) {
    ensureTable(acctCtl);
    int32_t pid = sys::currentProcessId();
    // The account ID is looked up by catalog name inside the insert, so an unknown catalog adds no
    // row.
    auto id = firstValue(acctCtl,
                         "insert into t_ad_OpenLogin (FAcctID, FUserName, FMachineName, FProcessID, FProcessStart, "
                         "FLoginTime) select FAcctID, ?, ?, ?, ?, getdate() from t_ad_xwaccount_gl where FDBName = ?\n"
                         "select cast(isnull(scope_identity(), 0) as bigint) as FLoginID",
                         {userName, sys::computerName(), pid, processStartTime(pid), catalog});
    if (!id || id->isNull()) return 0;
    return id->toInteger();
}

void OpenLogins::remove(ado::Connection& acctCtl, int64_t loginId) {
    // A login that record reported as 0 can be passed here and deletes nothing.
    if (loginId <= 0) return;
    runSql(acctCtl, "delete from t_ad_OpenLogin where FLoginID = ?", {loginId});
}

bool OpenLogins::isLive(const std::string& machineName, int32_t processId, int64_t processStart) {
    // Processes on another machine cannot be looked up here, so their logins count as live.
    if (machineName != sys::computerName()) return true;
    int64_t start = processStartTime(processId);
    // A recorded start of 0 means it was not known, and then any running process with that ID is
    // accepted. Otherwise a different start time means the ID now belongs to another process.
    return start != 0 && (processStart == 0 || start == processStart);
}

// Gives 0 when the process does not exist or its entry cannot be read.
int64_t OpenLogins::processStartTime(int32_t processId) {
    if (processId <= 0) return 0;
    std::ifstream in("/proc/" + std::to_string(processId) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return 0;
    // The fields after the command name (which may hold blanks) in ")".
    auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    // Searching from the right matters because the command name may itself hold a ")". The first
    // field after it is number 3, so the loop's 20 reads leave field 22 in the variable.
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    // State is field 3; the start time is field 22.
    for (int i = 3; i <= 22; ++i)
        if (!(fields >> field)) return 0;
    try {
        return std::stoll(field);
    } catch (const std::invalid_argument&) {
        return 0;
    } catch (const std::out_of_range&) {
        return 0;
    }
}

}  // namespace host
