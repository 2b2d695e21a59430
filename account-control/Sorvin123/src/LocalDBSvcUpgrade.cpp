// The schema upgrade of the account-control database (see LocalDBSvc.h).
#include <charconv>

#include "DBHelper.h"
#include "DefaultSource.h"
#include "LocalDBSvc.h"
#include "Logger.h"
#include "UpgradeScripts.h"
#include "ado/Connection.h"
#include "ado/Constants.h"
#include "automation/ErrorTrap.h"
#include "host/WriteTransaction.h"
#include "vb/Strings.h"

namespace Sorvin123 {

using automation::Variant;

namespace {

using ado::adCmdText;
using ado::adExecuteNoRecords;

// The stored version as a number; 1.0 when it is empty or no number.
double versionNumber(const std::string& text) {
    std::string t = vb::Trim(text);
    double value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return 1.0;
    return value;
}

}  // namespace

bool LocalDBSvc::UpdateTable(ado::Connection& cn, const std::string& versionText, int32_t resourceId) {
    LogInfo("Execute upgrade SQL scripts for V" + versionText + " ...", true, true);
    try {
        for (const std::string& statement : scriptStatements(LoadResString(resourceId)))
            cn.execute(statement, nullptr, adCmdText | adExecuteNoRecords);
        return true;
    } catch (...) {
        LogError("LocalDBSvc::UpdateTable", automation::TrapError(kDefaultSource));
        return false;
    }
}

void LocalDBSvc::UpgradeDB(const std::shared_ptr<ado::Connection>& cn) {
    bool ranAny = false;
    for (const UpgradeStep& step : upgradeSteps()) {
        try {
            host::WriteTransaction save(cn);
            // Read inside the step's transaction: a process that ran the
            // step meanwhile has written its version already.
            double current = versionNumber(ReadProfileValue("Version", "Base", "", *cn));
            if (current >= step.version) {
                save.commit();
                continue;
            }
            // Nothing of a failed step stays; the next process tries it again.
            if (!UpdateTable(*cn, step.versionText, step.resourceId)) break;
            WriteProfileValue("Version", "Base", step.versionText, *cn);
            save.commit();
            ranAny = true;
        } catch (...) {
            LogError("LocalDBSvc::UpgradeDB()", automation::TrapError(kDefaultSource));
            break;
        }
    }
    try {
        if (ReadProfileValue("CheckAcct", "Base", "", *cn).empty()) WriteProfileValue("CheckAcct", "Base", "0", *cn);
        if (ranAny) RunSqlCommand("Update t_ad_dbtype Set FVersion='2000' where FTypeID=1", Variant(""), *cn);
    } catch (...) {
        LogError("LocalDBSvc::UpgradeDB()", automation::TrapError(kDefaultSource));
    }
}

}  // namespace Sorvin123
