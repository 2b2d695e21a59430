/*
 * Rebuilds a stop request with its signal kept and any typed work the application dropped added to
 * its message.
 */
#include "ui/TypedWork.h"

#include "ui/Application.h"

namespace ui {

automation::StopRequested stopNamingTypedWork(const automation::StopRequested& stop) {
    std::string undone = stop.what();
    if (const std::string left = app().takeDroppedTypedWork(); !left.empty()) undone += (undone.empty() ? "" : "\n") + left;
    return automation::StopRequested(stop.signal(), undone);
}

}  // namespace ui
