#include "host/HostLog.h"

#include "ado/Connection.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "host/LoginProperties.h"
#include "system/ComputerName.h"
#include "system/LocalAddress.h"
#include "vb/Clock.h"

namespace host {
namespace {

// At most `n` characters (not bytes).
std::string cutToCharacters(const std::string& text, size_t n) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == n) return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

}  // namespace

void writeHostLog(const std::string& propsString, HostLogEntry entry) {
    auto login = LoginProperties::parse(propsString);
    if (entry.machineName.empty() || entry.ipAddress.empty()) {
        entry.machineName = login.value(LoginProperties::MachineName);
        entry.ipAddress = login.value(LoginProperties::IP);
    }
    if (entry.machineName.empty()) entry.machineName = sys::computerName();
    if (entry.ipAddress.empty()) entry.ipAddress = sys::localIPv4Address();
    int32_t userId = 0;
    if (login.find(LoginProperties::UserID)) userId = login.userId();
    auto db = AccountSet::open(propsString);
    runSql(*db,
           "insert into t_HostLog (FSource, FDate, FUserID, FFunctionID, FType, FDescription, FMachineName, "
           "FIPAddress) values (?, ?, ?, ?, ?, ?, ?, ?)",
           {entry.source, toSqlValue(automation::Variant(vb::Clock::instance().now())), userId,
            cutToCharacters(entry.functionId, 40), entry.type, cutToCharacters(entry.description, 1000),
            cutToCharacters(entry.machineName, 80), cutToCharacters(entry.ipAddress, 40)});
}

bool LogServer::writeLog(const std::string& propsString, const std::string& functionId, int32_t type,
                         const std::string& description, std::optional<std::string> machineName,
                         std::optional<std::string> ipAddress) {
    writeHostLog(propsString, HostLogEntry{0, functionId, type, description, machineName.value_or(""),
                                           ipAddress.value_or("")});
    return true;
}

const automation::ClassInfo& LogServer::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<LogServer>(
        "LogServer", [](auto& c) { c.method("WriteLog", &LogServer::writeLog); });
    return info;
}

bool TransLog::writeLog(const std::string& functionId, int32_t type, const std::string& text,
                        const std::string& propsString) {
    writeHostLog(propsString, HostLogEntry{1, functionId, type, text, {}, {}});
    return true;
}

const automation::ClassInfo& TransLog::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<TransLog>(
        "TransLog", [](auto& c) { c.method("WriteLog", &TransLog::writeLog); });
    return info;
}

void registerHostLogs() {
    auto& registry = automation::Registry::instance();
    registry.addClass<LogServer>("QelBasqBase.LogServer");
    registry.addClass<TransLog>("QelMSystem.TransLog");
}

}  // namespace host
