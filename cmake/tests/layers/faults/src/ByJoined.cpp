#include "host/Registry.h"
// The screen that hostui registers, its name written as two literals the
// compiler joins.
void* byJoined() {
    return CreateObject(
        "Ui."
        "Screen");
}
