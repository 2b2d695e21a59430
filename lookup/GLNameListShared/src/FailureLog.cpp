/*
 * Writes an automation error to the log manager as number, source and description, and gives up
 * quietly when logging itself fails.
 */
#include "GLNameListShared/FailureLog.h"

#include <string>

#include "automation/ErrorTrap.h"
#include "automation/Object.h"

namespace glnamelist {

void logFailure(std::string_view place, const automation::AutomationError& error) {
    // Logging can raise and drop errors of its own, so the caller's error state is put aside here
    // and restored at the end.
    automation::ErrorState callers = automation::Err().save();
    try {
        auto logger = automation::CreateObject("ZarLog4Vb.LogManager")->call("GetLogger");
        std::string text = std::to_string(error.number()) + " " + error.source() + " " + error.description();
        automation::objectOf(logger).call("LogError", text, std::string(place));
    } catch (const automation::AutomationError&) {
        // No log manager, or one that fails: nothing more to do.
        automation::DropError(automation::Dropped::Record);
    }
    automation::Err().restore(callers);
}

}  // namespace glnamelist
