#include "host/Notice.h"
#include "host/Registry.h"
#include "ui/Dialogs.h"
void registerWindows() {
    setPresenter(MsgBox);
    // The screen, and a result carrier the middle tier's row names.
    add("Ui.Screen", [] { return static_cast<void*>(nullptr); });
    add("Ui.Result", [] { return static_cast<void*>(nullptr); });
}
