/*
 * Runs reads against head office, either handing back an open recordset or answering only whether
 * a row exists. OpenHeadOfficeRecordset keeps the reason of a failure for
 * LastHeadOfficeQueryFailure, while AskHeadOffice folds failures into its answer. The two Exists
 * functions reduce that answer to a bool.
 */
#include "QelCardManage/HeadOfficeQueries.h"

#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"

namespace QelCardManage {

namespace {

// Kept per thread, so it must be read on the thread that ran the query, before that thread's next
// OpenHeadOfficeRecordset clears it.
thread_local std::string lastQueryFailure;

}  // namespace

// The connection goes back through the reference so that the caller holds it together with the
// recordset. Null means failure, yet the connection may still be set when only the query was
// refused.
std::shared_ptr<ado::Recordset> OpenHeadOfficeRecordset(const std::string& sql,
                                                        std::shared_ptr<ado::Connection>& connection) {
    connection = nullptr;
    lastQueryFailure.clear();
    try {
        connection = QelMCardManage::OpenHeadOfficeConnection();
        if (!connection || connection->state() == 0) {
            connection = nullptr;
            lastQueryFailure = QelMCardManage::HeadOfficeUnreachableText();
            return nullptr;
        }
        // 3 is ADO's client-side cursor; it is set before execute because it applies to recordsets
        // opened afterwards.
        connection->setCursorLocation(3);
        return connection->execute(sql);
    } catch (...) {
        // Head office answered and refused the read: said as that (busy,
        // where another writer held it), never as unreachable.
        lastQueryFailure = QelMCardManage::HeadOfficeFailureText(automation::TrapError());
        automation::Err().clear();
        return nullptr;
    }
}

const std::string& LastHeadOfficeQueryFailure() { return lastQueryFailure; }

HeadOfficeAnswer AskHeadOffice(const std::string& sql) {
    try {
        auto connection = QelMCardManage::OpenHeadOfficeConnection();
        if (!connection || connection->state() == 0) return HeadOfficeAnswer::Unreachable;
        auto rs = connection->execute(sql);
        const bool found = rs && rs->state() != 0 && !rs->eof();
        // The answer was taken above, because eof cannot be read once the recordset is closed.
        if (rs && rs->state() != 0) rs->close();
        connection->close();
        return found ? HeadOfficeAnswer::Found : HeadOfficeAnswer::NotFound;
    } catch (...) {
        // Not asked: the caller refuses what needed head office's word.
        automation::DropError(automation::Dropped::Probe);
        return HeadOfficeAnswer::Unreachable;
    }
}

// Unreachable also becomes false here; a caller that must tell it from NotFound needs
// AskHeadOffice.
bool ExistsOnHeadOffice(const std::string& sql) { return AskHeadOffice(sql) == HeadOfficeAnswer::Found; }

// A shop that does not share cards has nothing to ask head office, so the check passes without a
// connection.
bool CheckExistsOnHeadOffice(const std::string& sql) {
    if (QelMCardManage::SharesCardsWithHeadOffice()) return ExistsOnHeadOffice(sql);
    return true;
}

}  // namespace QelCardManage
