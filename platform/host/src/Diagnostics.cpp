/*
 * Offers automation clients an error log and a test that tells real ADO errors from warnings.
 * LogManager hands out Logger objects, which append one line per error to the components log.
 * Logger and AdoErrorJudge both read error objects by member name through one tolerant helper, so
 * differing kinds of error object are accepted.
 */
#include "host/Diagnostics.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "automation/Error.h"
#include "automation/Registry.h"
#include "system/PrivateFiles.h"
#include "vb/Clock.h"
#include "vb/Format.h"

namespace host {
namespace {

// Gives an empty string when the member is absent or an automation error is raised on the way, so
// an odd error object does not break the logging of it.
std::string member(const automation::Variant& object, const char* name) {
    try {
        auto& o = automation::objectOf(object);
        if (!o.hasMember(name)) return {};
        return o.get(name).toString();
    } catch (const automation::AutomationError&) {
        return {};
    }
}

}  // namespace

std::string componentLogFile() {
    std::filesystem::path dir;
    // The first variable that is set and not empty wins. With only XDG_STATE_HOME=/x the file is
    // /x/retail-member/logs/components.log; RETAIL_LOG_DIR is used as it is, without the
    // subfolders.
    if (const char* d = std::getenv("RETAIL_LOG_DIR"); d && *d) dir = d;
    else if (const char* s = std::getenv("XDG_STATE_HOME"); s && *s)
        dir = std::filesystem::path(s) / "retail-member/logs";
    else
        dir = std::filesystem::path(std::getenv("HOME") ? std::getenv("HOME") : "/tmp") /
              ".local/state/retail-member/logs";
    return (dir / "components.log").string();
}

void Logger::logError(const automation::Variant& error, const automation::Variant& place) {
    // In this format "nn" stands for minutes, as "mm" is the month.
    std::string line = vb::Format(automation::Variant(vb::Clock::instance().now()), "yyyy-mm-dd hh:nn:ss");
    line += " " + place.textOrEmpty();
    if (error.isObject() && !error.isNothing()) {
        line += " " + member(error, "Number") + " " + member(error, "Source") + " " + member(error, "Description");
    } else if (!error.isEmptyOrNull() && !error.isMissing()) {
        line += " " + error.toString();
    }
    std::error_code ec;
    auto file = std::filesystem::path(componentLogFile());
    // The error code is not looked at: if the folder is missing, the open below fails and the line
    // is dropped without disturbing the caller.
    sys::makePrivateFolders(file.parent_path(), ec);
    std::ofstream out = sys::openPrivateFile(file, std::ios::app);
    if (out) out << line << '\n';
}

const automation::ClassInfo& Logger::classInfo() const {
    static const automation::ClassInfo info =
        automation::ClassInfo::build<Logger>("Logger", [](auto& c) { c.method("LogError", &Logger::logError); });
    return info;
}

automation::ObjectPtr LogManager::getLogger() { return std::make_shared<Logger>(); }

const automation::ClassInfo& LogManager::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<LogManager>(
        "LogManager", [](auto& c) { c.method("GetLogger", &LogManager::getLogger); });
    return info;
}

bool AdoErrorJudge::isError(const automation::Variant& error) {
    if (!error.isObject() || error.isNothing()) return false;
    std::string number = member(error, "Number");
    std::string state = member(error, "SQLState");
    // SQLState class 01 means a warning, so 01000 is no error even with a number other than 0.
    // State 42S02 with number 208 is one; an unreadable or zero number is not.
    if (state.rfind("01", 0) == 0) return false;
    return !number.empty() && number != "0";
}

const automation::ClassInfo& AdoErrorJudge::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<AdoErrorJudge>(
        "CheckADOError", [](auto& c) { c.method("IsError", &AdoErrorJudge::isError); });
    return info;
}

void registerDiagnostics() {
    auto& registry = automation::Registry::instance();
    registry.addClass<LogManager>("ZarLog4Vb.LogManager");
    registry.addClass<AdoErrorJudge>("ZarErrorHandle.CheckADOError");
}

}  // namespace host
