#include "Viewer.h"
#include "host/Notice.h"
#include "host/Registry.h"
#include "ui/Dialogs.h"
void registerWindows() {
    setPresenter(MsgBox);
    // The screen, and a result carrier the middle tier's row names.
    add("Ui.Screen", [] { return static_cast<void*>(nullptr); });
    add("Ui.Result", [] { return static_cast<void*>(nullptr); });
    // One by the constant of its identifier, one whose arguments the
    // formatter put on a line of their own.
    add(Viewer::ProgId, [] { return static_cast<void*>(nullptr); });
    // clang-format off
    add(
        "Ui.Printer", [] { return static_cast<void*>(nullptr); });
    // clang-format on
}
