// The forms as windows, loaded by retail-host only when it opens windows:
// Qt's libraries cost every start of the program (the tests start it
// hundreds of times), so the program does not link them. The module takes
// the forms runtime from the program that loads it (the program exports its
// symbols), so there is one runtime, not two.
#include <cstdlib>
#include <functional>

#include "uiqt/WindowsFrontEnd.h"

extern "C" int retailHostRunWindows(const std::function<void()>* start) {
    // A test of the program lets an unattended run end: after this many
    // milliseconds without an event the waiting form fails as a script
    // would that ended.
    if (const char* limit = std::getenv("RETAIL_WINDOWS_IDLE_LIMIT_MS"); limit && *limit) {
        const int ms = std::atoi(limit);
        uiqt::setWindowsPreparation([ms](uiqt::WindowsFrontEnd& w) { w.setIdleLimit(ms); });
    }
    return uiqt::runWindows(*start);
}
