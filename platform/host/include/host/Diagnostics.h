#pragma once
// The host's diagnostics helpers.
//
// "ZarLog4Vb.LogManager": GetLogger() -> a logger whose LogError(Error,
// Place) appends one line (time, place, number, source, description) to
// the components' log file: RETAIL_LOG_DIR/components.log, else
// $XDG_STATE_HOME/retail-member/logs/components.log, else
// ~/.local/state/retail-member/logs/components.log. The error is an object
// with Number, Source and Description (an ADO error, an error object) or a
// text. A log that cannot be written is passed over.
//
// "ZarErrorHandle.CheckADOError": IsError(AdoError) -> whether an entry of a
// connection's error list is a real error: a warning (SQL state "01...")
// or an entry numbered 0 is not.
#include <string>

#include "automation/ClassInfo.h"

namespace host {

std::string componentLogFile();

class Logger : public automation::Object {
public:
    void logError(const automation::Variant& error, const automation::Variant& place);
    const automation::ClassInfo& classInfo() const override;
};

class LogManager : public automation::Object {
public:
    automation::ObjectPtr getLogger();
    const automation::ClassInfo& classInfo() const override;
};

class AdoErrorJudge : public automation::Object {
public:
    bool isError(const automation::Variant& error);
    const automation::ClassInfo& classInfo() const override;
};

void registerDiagnostics();

}  // namespace host
