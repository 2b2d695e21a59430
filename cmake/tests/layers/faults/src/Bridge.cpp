#include "host/Registry.h"
#include "ui/Dialogs.h"
// A library of a row of its own, which forbids nothing, passing a message
// on to ui, by a call and by a name it registers.
int bridgeBox(const char* text) { return MsgBox(text); }
void registerBridge() {
    add("Bridge.Box", [] { return static_cast<void*>(nullptr); });
}
