/*
 * Makes one recorded error readable by property name for automation callers, with the description
 * as its default property.
 */
#include "ado/Error.h"

#include "automation/ClassInfo.h"

namespace ado {

const automation::ClassInfo& Error::classInfo() const {
    // Built on the first call, then shared by all Error objects.
    static const automation::ClassInfo info = automation::ClassInfo::build<Error>("Error", [](auto& c) {
        c.property("Description", &Error::description).asDefault();
        c.property("Number", &Error::number);
        c.property("Source", &Error::source);
        c.property("NativeError", &Error::nativeError);
        c.property("SQLState", &Error::sqlState);
        c.property("HelpFile", &Error::helpFile);
        c.property("HelpContext", &Error::helpContext);
    });
    return info;
}

}  // namespace ado
