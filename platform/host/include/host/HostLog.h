#pragma once
// The host's operation logs, rows of t_HostLog in the account set: the log
// service ("QelBasqBase.LogServer", source 0) and the transaction log
// ("QelMSystem.TransLog", source 1).
//
//   LogServer.WriteLog(PropsString, FunctionID, Type, Description, MachineName, IPAddress) -> True
//   TransLog.WriteLog(FunctionID, Type, Text, PropsString) -> True
//
// The user comes from the login properties; an empty computer name or
// address is taken from the login properties ("MachineName", "IP") and
// else from the system. Texts longer than the column are cut. The login
// properties themselves are never written (they may hold a connection
// password). A row that cannot be written raises the database's error.
#include <cstdint>
#include <optional>
#include <string>

#include "automation/ClassInfo.h"

namespace host {

struct HostLogEntry {
    int16_t source = 0;  // 0 log service, 1 transaction log
    std::string functionId;
    int32_t type = 0;
    std::string description;
    std::string machineName;
    std::string ipAddress;
};

// Writes one row for the login; fills the user, the date and missing machine facts.
void writeHostLog(const std::string& propsString, HostLogEntry entry);

class LogServer : public automation::Object {
public:
    bool writeLog(const std::string& propsString, const std::string& functionId, int32_t type,
                  const std::string& description, std::optional<std::string> machineName,
                  std::optional<std::string> ipAddress);
    const automation::ClassInfo& classInfo() const override;
};

class TransLog : public automation::Object {
public:
    bool writeLog(const std::string& functionId, int32_t type, const std::string& text, const std::string& propsString);
    const automation::ClassInfo& classInfo() const override;
};

void registerHostLogs();

}  // namespace host
