/*
 * Binds parameter triples to SQL text as ADO commands and runs them on a connection. Queries, and
 * changes that come with parameters, share one command builder; a change without parameters goes
 * straight to the connection. Both paths catch any failure, log it once under their own label and
 * raise it again. The account-control functions at the end hold no state: each makes a temporary
 * LocalDBSvc, which opens a connection and comes back to these same two paths.
 */
#include "DBHelper.h"

#include <chrono>
#include <thread>

#include "DefaultSource.h"
#include "LocalDBSvc.h"
#include "Logger.h"
#include "ado/Command.h"
#include "ado/Connection.h"
#include "ado/Constants.h"
#include "ado/ErrorNumbers.h"
#include "ado/Parameters.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "automation/SafeArray.h"
#include "vb/Clock.h"

namespace Sorvin123 {

using automation::Variant;

namespace {

using ado::adCmdText;
using ado::adExecuteNoRecords;
using ado::adLockReadOnly;
using ado::adOpenForwardOnly;
using ado::adParamInput;
using ado::adUseClient;
// Counts every attempt, the first included, so a statement gets at most two repeats.
constexpr int kTries = 3;

bool isTriple(const Variant& v) {
    // The bounds differ by 2 for three elements whatever the lower bound is: 0 to 2 passes, and so
    // does 1 to 3.
    return v.isArray() && v.arr()->dimensions() == 1 && v.arr()->ubound(1) - v.arr()->lbound(1) == 2;
}

std::shared_ptr<ado::Command> commandFor(const std::string& sql, const Variant& params, ado::Connection& cn) {
    auto cmd = std::make_shared<ado::Command>();
    // Ties the command to the caller's connection; both users of this function undo that with
    // Variant::nothing() after the statement has run.
    cmd->setActiveConnection(Variant(cn.self<ado::Connection>()));
    cmd->setCommandText(sql);
    cmd->setCommandType(adCmdText);
    AppendParameters(*cmd, params);
    return cmd;
}

}  // namespace

Variant MakeParam(int32_t type, int32_t size, const Variant& value) {
    return Variant(automation::SafeArray::of({Variant(type), Variant(size), value}));
}

Variant ParamList(std::initializer_list<Variant> triples) {
    return Variant(automation::SafeArray::of(std::vector<Variant>(triples)));
}

void AppendParameters(ado::Command& cmd, const Variant& params) {
    if (!params.isArray()) return;
    const auto& list = *params.arr();
    for (int32_t i = list.lbound(1); i <= list.ubound(1); ++i) {
        const Variant& triple = list.at(i);
        // An element that is not a three-part array adds no parameter and raises nothing here.
        if (!isTriple(triple)) continue;
        const auto& t = *triple.arr();
        int32_t lower = t.lbound(1);
        // Parameters carry no name, so the order of the list alone decides which "?" each one
        // fills. Offsets count from the triple's own lower bound.
        cmd.parameters()->add(cmd.createParameter(std::string(), t.at(lower).toLong(), adParamInput,
                                                  t.at(lower + 1).toLong(), t.at(lower + 2)));
    }
}

void pauseBeforeRetry(double seconds) {
    auto& clock = vb::Clock::instance();
    // A virtual clock is moved forward by the same number of seconds, so code that reads it sees
    // the pause as elapsed.
    if (clock.isVirtual()) clock.advance(seconds);
    else std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

int32_t RunSqlCommand(const std::string& sql, const Variant& params, ado::Connection& cn) {
    try {
        std::shared_ptr<ado::Command> cmd;
        // Built once, before the loop: each try reuses the same command, so its parameters are not
        // appended a second time.
        if (params.isArray()) cmd = commandFor(sql, params, cn);
        for (int failures = 0;;) {
            try {
                // Clears what an earlier try may have left as the thread's error, so a later
                // success does not end with it still pending.
                automation::Err().clear();
                int64_t affected = 0;
                if (cmd) cmd->execute(&affected, Variant::missing(), adExecuteNoRecords);
                else cn.execute(sql, &affected, adCmdText | adExecuteNoRecords);
                if (cmd) cmd->setActiveConnection(Variant::nothing());
                // A negative count from the provider is reported as 0 rows.
                return static_cast<int32_t>(affected < 0 ? 0 : affected);
            } catch (const automation::AutomationError& e) {
                // Other error numbers leave at once. With the generic one, failure 1 waits 0.05 s,
                // failure 2 waits 0.1 s, and failure 3 makes the counter reach kTries and goes to
                // the outer handler, so retried failures are not logged.
                if (e.number() != ado::err::Generic || ++failures >= kTries) throw;
                pauseBeforeRetry(0.05 * failures);
            }
        }
    } catch (...) {
        auto error = automation::TrapError(kDefaultSource);
        LogError("DBHelper::RunSqlCommand", error);
        automation::RaiseAgain(error);
    }
}

std::shared_ptr<ado::Recordset> RunSelectSql(const std::string& sql, const Variant& params, ado::Connection& cn) {
    try {
        auto cmd = commandFor(sql, params, cn);
        auto rs = std::make_shared<ado::Recordset>();
        // The client-side cursor keeps the rows in the recordset itself, which is what lets it
        // outlive the connection.
        rs->setCursorLocation(adUseClient);
        rs->open(Variant(cmd), Variant::missing(), adOpenForwardOnly, adLockReadOnly, -1);
        // Both the command and the recordset let go of the connection here, because LocalDBSvc
        // closes it before its caller reads the rows.
        cmd->setActiveConnection(Variant::nothing());
        rs->setActiveConnection(Variant::nothing());
        return rs;
    } catch (...) {
        auto error = automation::TrapError(kDefaultSource);
        LogError("DBHelper::RunSelectSql", error);
        automation::RaiseAgain(error);
    }
}

// The null test comes first, so the pointer is not followed when there is no recordset. A
// recordset already read past its last row counts as empty too.
bool IsEmptyRecordset(const std::shared_ptr<ado::Recordset>& rs) { return !rs || rs->bof() || rs->eof(); }

int32_t RunAcctCtlSqlCommand(const std::string& sql, const Variant& params) {
    return LocalDBSvc().RunLocalSqlCommand(sql, params);
}

std::shared_ptr<ado::Recordset> RunAcctCtlSelectSql(const std::string& sql, const Variant& params) {
    return LocalDBSvc().RunLocalSelectSql(sql, params);
}

std::string GetAcctCtlProfile(const std::string& key, const std::string& category, const std::string& fallback) {
    return LocalDBSvc().GetProfileFromDB(key, category, fallback);
}

void SetAcctCtlProfile(const std::string& key, const std::string& category, const std::string& value) {
    LocalDBSvc().SetProfileToDB(key, category, value);
}

bool GetAcctCtlAccountProp(int32_t acctId, std::string& dbmsName, std::string& version, std::string& connectString) {
    return LocalDBSvc().GetAccountProp(acctId, dbmsName, version, connectString);
}

Variant RunAcctCtlTransaction(const std::function<Variant(ado::Connection&)>& work) {
    return LocalDBSvc().RunLocalTransaction(work);
}

}  // namespace Sorvin123
