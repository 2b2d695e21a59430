/*
 * Creates the shared state on first call, then returns that object.
 */
#include "ModuleState.h"

namespace QelLSBaseData {

ModuleState& moduleState() {
    static ModuleState state;
    return state;
}

}  // namespace QelLSBaseData
