/*
 * Copies the five values of an automation error into state_ and publishes them to late-bound
 * callers as the class ErrObject, with Number as its default property.
 */
#include "ZarVBF/CaughtError.h"

namespace ZarVBF {

CaughtError::CaughtError(const automation::AutomationError& e)
    : state_{e.number(), e.source(), e.description(), e.helpFile(), e.helpContext()} {}

const automation::ClassInfo& CaughtError::classInfo() const {
    // Built on the first call and then shared by every CaughtError.
    static const automation::ClassInfo info = automation::ClassInfo::build<CaughtError>("ErrObject", [](auto& c) {
        c.property("Number", &CaughtError::number).asDefault();
        c.property("Source", &CaughtError::source);
        c.property("Description", &CaughtError::description);
        c.property("HelpFile", &CaughtError::helpFile);
        c.property("HelpContext", &CaughtError::helpContext);
    });
    return info;
}

}  // namespace ZarVBF
