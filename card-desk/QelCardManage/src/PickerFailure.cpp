#include "PickerFailure.h"

#include "automation/ErrorTrap.h"

namespace QelCardManage {

bool PickerMissing() {
    const auto error = automation::TrapError();
    if (error.number != 429 && error.number != 438) return false;
    automation::DropError(automation::Dropped::Probe);  // no picker here: the box takes typing
    return true;
}

}  // namespace QelCardManage
