/*
 * Brings a shop's changes to head office and runs statements and queries there. A change goes into
 * the local queue first, and only then is the whole queue sent, so a failed connection leaves it
 * waiting and the clerk gets a notice. Reads raise when head office cannot be reached, while
 * ExecuteOnHeadOffice answers false and hands back the reason. Rows are returned as dictionaries
 * of trimmed text, one for each record.
 */
#include "QelMCardManage/HeadOfficeReplay.h"

#include <array>

#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/HeadOfficeSender.h"
#include "QelMCardManage/PublicFunctions.h"
#include "QelMCardManage/SqlText.h"
#include "ado/Connection.h"
#include "ado/Constants.h"
#include "ado/FieldInfo.h"
#include "ado/Recordset.h"
#include "automation/Convert.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/FailureCauses.h"
#include "host/Language.h"
#include "host/NoticeGlobal.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "vb/DateTime.h"
#include "vb/Strings.h"

namespace QelMCardManage {

namespace {

constexpr const char* kReplayFailed =
    "本店数据已保存，但未能同步到总部数据库，总部暂未记录本次操作。它已留待发送，总部可以连接时自动补发，请勿重复操作"
    "。";

std::string trimmedText(const automation::Variant& value) { return vb::Trim(value.toString()); }

// A connection to read head office on. Head office that cannot be reached
// raises, saying so: a read that answered nothing would pass for a card that
// is not there.
std::shared_ptr<ado::Connection> headOfficeToRead(const char* source) {
    auto connection = OpenHeadOfficeConnection();
    // A state below 1 is a connection that is not open, which is treated like having none.
    if (!connection || connection->state() < 1)
        automation::raise(automation::err::InvalidCall, source, HeadOfficeUnreachableText());
    return connection;
}

// The query's rows; a failure there is raised as the clerk is told it (busy
// where another writer held head office: it answered).
std::shared_ptr<ado::Recordset> executeOnHeadOffice(ado::Connection& connection, const std::string& sql,
                                                    const char* source) {
    try {
        return connection.execute(sql);
    } catch (...) {
        // The error number is kept for callers that look at it; only the source and the wording
        // are replaced.
        const auto error = automation::TrapError();
        automation::raise(error.number, source, HeadOfficeFailureText(error));
    }
}

}  // namespace

// False means that the change could not be queued or that the sending reported a failure. That
// failure may belong to an earlier change in the queue, since the sender works through all that
// waits.
bool WriteBranchLog(const std::string& batch, int16_t operation) {
    if (!SharesCardsWithHeadOffice()) return true;
    try {
        // Kept first, on the account set (inside the caller's unit of work
        // when one is open): whatever happens to head office, it waits there.
        auto local = host::AccountSet::open(GetPropsString());
        HeadOfficeQueue::add(*local, batch, operation);
    } catch (...) {
        const std::string failure = host::toldFailure(automation::TrapError());
        host::NoticeGlobal::instance()->showInformation(host::translate(kReplayFailed) + "\r\n" + failure);
        return false;
    }
    return ReplayWaitingChanges();
}

bool ReplayWaitingChanges() {
    const HeadOfficeSender::Result sent = HeadOfficeSender::sendQueue();
    // No failure does not prove that the queue is empty: inside a unit of work, or while another
    // process is sending, the sender leaves the changes waiting and reports none.
    if (sent.failure.empty()) return true;
    // The number is left out when it could not be counted, so that the clerk is not told a wrong
    // zero.
    const std::string waiting = sent.counted ? HeadOfficeQueue::waitingText(sent.waiting) + "\r\n" : "";
    host::NoticeGlobal::instance()->showInformation(host::translate(kReplayFailed) + "\r\n" + waiting + sent.failure);
    return false;
}

// Failures do not leave this function as exceptions: they become false, with the reason in
// failure, which may be null when the caller does not want it.
bool ExecuteOnHeadOffice(const std::string& sql, std::string* failure) {
    try {
        auto connection = OpenHeadOfficeConnection();
        if (!connection || connection->state() < 1) {
            if (failure) *failure = HeadOfficeUnreachable;
            return false;
        }
        // One batch: on head office it lands whole or not at all.
        connection->execute(sql);
        connection->close();
        return true;
    } catch (...) {
        auto error = automation::TrapError();
        if (failure) *failure = host::toldFailure(error);
        return false;
    }
}

// Reads the field from the first row only. No row gives an empty string, while a null in the field
// comes back as null, so a caller can tell these two apart.
automation::Variant GetHeadOfficeFieldValue(const std::string& sql, const std::string& field) {
    automation::Variant answer = std::string();
    auto connection = headOfficeToRead("modPublicBranch.GetHeadOfficeFieldValue");
    auto recordset = executeOnHeadOffice(*connection, sql, "modPublicBranch.GetHeadOfficeFieldValue");
    // A statement that returns no rows leaves a closed recordset (state 0), on which eof and value
    // cannot be asked.
    if (recordset && recordset->state() != 0) {
        if (!recordset->eof()) answer = recordset->value(field);
        recordset->close();
    }
    connection->close();
    return answer;
}

std::shared_ptr<lumo::Vector> QueryHeadOffice(const std::string& sql) {
    auto rows = lumo::Vector::create();
    auto connection = headOfficeToRead("modPublicBranch.QueryHeadOffice");
    // Set before the query runs, because RecordsetToTrimmedVector loops up to recordCount. A
    // client cursor knows that number; a forward-only server cursor answers -1, and the loop would
    // then read nothing.
    connection->setCursorLocation(ado::adUseClient);
    auto recordset = executeOnHeadOffice(*connection, sql, "modPublicBranch.QueryHeadOffice");
    if (recordset) {
        rows = RecordsetToTrimmedVector(*recordset);
        if (recordset->state() != 0) recordset->close();
    }
    connection->close();
    return rows;
}

// Reads from the current row onward and leaves the recset moved past what it read; closing it
// stays with the caller.
std::shared_ptr<lumo::Vector> RecordsetToTrimmedVector(ado::Recordset& recordset) {
    auto rows = lumo::Vector::create();
    if (recordset.state() == 0) return rows;
    const int32_t count = recordset.recordCount();
    const size_t fields = recordset.fieldCount();
    for (int32_t row = 0; row < count && !recordset.eof(); ++row) {
        auto record = lumo::Dictionary::create();
        for (size_t i = 0; i < fields; ++i) {
            automation::Variant value = recordset.value(i);
            // Null stays null, so it remains distinct from an empty text. Other values, numbers
            // and dates included, become trimmed text.
            record->setItem(recordset.fieldInfo(i).name,
                            value.isNull() ? automation::Variant::null() : automation::Variant(trimmedText(value)));
        }
        rows->add(automation::Variant(record));
        recordset.moveNext();
    }
    return rows;
}

}  // namespace QelMCardManage
