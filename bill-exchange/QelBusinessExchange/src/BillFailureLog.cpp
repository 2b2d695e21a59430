#include "BillFailureLog.h"

#include "automation/ErrorTrap.h"
#include "automation/Object.h"

namespace QelBusinessExchange {

void logFailedBill(const std::string& description, const std::string& batch) {
    try {
        automation::ObjectPtr manager = automation::CreateObject("ZarLog4Vb.LogManager");
        automation::ObjectPtr logger = manager->call("GetLogger").toObject();
        logger->call("LogError", description + "\r\n" + batch, std::string("QelBusinessExchange"));
    } catch (const automation::AutomationError&) {
        // The log is a help, not part of the run: a log that cannot be written is passed over.
        automation::DropError(automation::Dropped::Record);
    }
}

}  // namespace QelBusinessExchange
