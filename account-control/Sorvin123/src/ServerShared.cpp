/*
 * Gathers helpers for reading shared properties, creating objects, connecting to the database and
 * formatting values. The server login comes from a dictionary published on the desktop window, so
 * it is empty until one is published there. Failures of object creation and connection become a
 * null pointer or an error, as the caller chooses.
 */
#include "ServerShared.h"

#include <cstdio>
#include <filesystem>

#include "ado/Connection.h"
#include "automation/Registry.h"
#include "lumo/Dictionary.h"
#include "system/ComputerName.h"
#include "system/DesktopWindow.h"
#include "system/LocalAddress.h"
#include "system/WindowsPaths.h"
#include "vb/DateTime.h"

namespace Sorvin123 {

using automation::Variant;

Variant GetAppProperty(std::string_view key, const Variant& fallback) {
    auto bag = std::dynamic_pointer_cast<lumo::Dictionary>(sys::DesktopWindow::property(sys::propertyBagName()));
    // A property that is not a Dictionary counts as no bag, and the fallback is then not used.
    if (!bag) return Variant();
    if (const Variant* value = bag->find(key)) return *value;
    return fallback.isMissing() ? Variant() : fallback;
}

std::string GetServerUser() { return GetAppProperty("ServerUser", Variant("")).toString(); }
std::string GetServerPW() { return GetAppProperty("ServerPW", Variant("")).toString(); }

// The second parameter, the server, is unnamed because it is ignored.
automation::ObjectPtr SafeCreateObject(std::string_view progId, std::string_view, bool raise) {
    try {
        return automation::CreateObject(progId);
    } catch (const automation::AutomationError& e) {
        if (!raise) return nullptr;
        automation::raise(e.number(), e.source(), e.description() + " - " + std::string(progId));
    }
}

std::shared_ptr<ado::Connection> OpenConnection(const std::string& connectString, bool raise) {
    auto cn = std::make_shared<ado::Connection>();
    try {
        cn->open(connectString, std::string(), std::string(), -1);
        // Needs the open connection, and applies to the statements run on it from here on.
        cn->execute("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED", nullptr, -1);
        cn->setCursorLocation(3);
        cn->setCommandTimeout(0);
        return cn;
    } catch (const automation::AutomationError&) {
        cn.reset();
        if (raise) throw;
        return nullptr;
    }
}

std::string BuildPropsString(const std::string& connectString, const std::string& userName, int32_t userId,
                             const std::string& dbmsName, const std::string& dbmsVersion, const std::string& subId,
                             const std::string& acctType, const std::string& setupType, const std::string& language,
                             const automation::ObjectPtr& extra) {
    // The braces keep the semicolons and equals signs inside the connection string apart from
    // those of the outer list.
    std::string s = "ConnectString={" + connectString + "};UserName=" + userName + ";UserID=" + std::to_string(userId) +
                    ";DBMS Name=" + dbmsName + ";DBMS Version=" + dbmsVersion + ";SubID=" + subId +
                    ";AcctType=" + acctType + ";Setuptype=" + setupType;
    if (!language.empty()) s += ";Language=" + language;
    if (extra) {
        auto& dict = automation::objectOf(Variant(extra));
        int32_t count = dict.get("Count").toLong();
        // Keys are numbered from 1. Key and value are joined as they are, so a key must bring its
        // own separators: ";A=" with "1" adds ";A=1".
        for (int32_t i = 1; i <= count; ++i) {
            std::string key = dict.get("Key", i).toString();
            s += key + dict.get("Item", key).toString();
        }
    }
    return s;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    // The error_code form does not throw for a bad path. Links are followed, so one that leads
    // nowhere gives false.
    auto status = std::filesystem::status(sys::nativePath(path), ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

std::string FormatTimestamp(automation::Date date) {
    char buffer[24];
    // The last two zeros are fixed: 7 March 2024, 09:05:02 gives "2024030709050200".
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d%02d%02d%02d00", vb::Year(date), vb::Month(date), vb::Day(date),
                  vb::Hour(date), vb::Minute(date), vb::Second(date));
    return buffer;
}

std::string GetComputerNameText() { return sys::readComputerName().value_or(std::string()); }

std::string GetLocalIP() { return sys::localIPv4Address(); }

}  // namespace Sorvin123
