#include "QelMCardManage/OperationId.h"

#include <array>
#include <chrono>

#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/BranchInstallation.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "RandomBytes.h"
#include "ado/Connection.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/WriteTransaction.h"

namespace QelMCardManage {

namespace {

constexpr std::string_view kRecordOperation =
    "insert into T_Pos_VipOperation (FOperationID, FBranchNo, FOperDate, FBranchKey) values (?, ?, getdate(), ?)";

// The installation that made the operation, where the branch shares cards:
// head office tells by it which installation's operations a branch copies in.
sqldb::Value installationKey() {
    const std::string key = BranchInstallation::knownKey();
    return key.empty() ? sqldb::Value() : sqldb::Value(key);
}

}  // namespace

std::string OperationId::make() {
    // The time in milliseconds first, so that the identifiers of one shop
    // follow each other in the key of the operations' table (each new row
    // goes to its last page, not to a page anywhere in it); then 80 bits
    // from the system for every identifier: processes started by fork share
    // no generator state that could repeat one.
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::array<unsigned char, 16> bytes{};
    for (int i = 0; i < 6; ++i) bytes[static_cast<size_t>(i)] = static_cast<unsigned char>(now >> (8 * (5 - i)));
    RandomBytes::take(bytes.data() + 6, bytes.size() - 6);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text(bytes.size() * 2, '0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        text[2 * i] = kHex[bytes[i] >> 4];
        text[2 * i + 1] = kHex[bytes[i] & 15];
    }
    return text;
}

void OperationId::record(ado::Connection& connection, const std::string& operationId) {
    host::runSql(connection, kRecordOperation,
                 {sqldb::Value(operationId), sqldb::Value(GetBranchNum()), installationKey()});
}

void OperationId::record(ado::Connection& connection, const std::string& operationId, std::string_view statements,
                         const std::vector<sqldb::Value>& parameters) {
    // Joined on the statements' first line: an error in them names the same
    // line as when they run alone.
    std::string text;
    text.reserve(kRecordOperation.size() + 1 + statements.size());
    text.append(kRecordOperation).append(" ").append(statements);
    std::vector<sqldb::Value> values;
    values.reserve(3 + parameters.size());
    values.emplace_back(operationId);
    values.emplace_back(GetBranchNum());
    values.push_back(installationKey());
    values.insert(values.end(), parameters.begin(), parameters.end());
    host::runSql(connection, text, values);
}

bool OperationId::recorded(ado::Connection& connection, const std::string& operationId) {
    auto value = host::firstValue(connection, "select count(*) from T_Pos_VipOperation where FOperationID = ?",
                                  {sqldb::Value(operationId)});
    return value && !value->isNull() && value->toInteger() > 0;
}

bool OperationId::saved(const std::string& operationId) {
    return recorded(*host::AccountSet::open(GetPropsString()), operationId);
}

std::optional<bool> OperationId::onHeadOffice(const std::string& operationId, bool anyInstallation) {
    try {
        auto headOffice = anyInstallation ? OpenHeadOfficeConnectionToEnrol() : OpenHeadOfficeConnection();
        if (!headOffice) return std::nullopt;
        bool held = false;
        {
            // Asked under head office's write lock: a writer still at its
            // COMMIT (one whose answer was lost with its connection) has
            // finished by then, so that "not there" means it never will be.
            host::WriteTransaction finished(headOffice);
            held = recorded(*headOffice, operationId);
        }
        headOffice->close();
        return held;
    } catch (...) {
        automation::TrapError();
        return std::nullopt;
    }
}

}  // namespace QelMCardManage
