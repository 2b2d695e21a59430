#include "host/Registry.h"
// The screen registered here too, as a stand-in where hostui has not
// registered it: wherever hostui has, the registry hands out hostui's.
void* bySelf() {
    if (!CreateObject("Ui.Screen")) add("Ui.Screen", [] { return static_cast<void*>(nullptr); });
    return CreateObject("Ui.Screen");
}
