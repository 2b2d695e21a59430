#include <string>

#include "Viewer.h"
#include "host/Notice.h"
#include "host/Registry.h"
#include "ui/Dialogs.h"
// Registers what it is given.
#define UI_REGISTER(id) add(id, [] { return static_cast<void*>(nullptr); })
void registerWindows() {
    setPresenter(MsgBox);
    // The screen, a result carrier the middle tier's row names, and the
    // runner the host names.
    add("Ui.Screen", [] { return static_cast<void*>(nullptr); });
    add("Ui.Result", [] { return static_cast<void*>(nullptr); });
    add("Ui.Runner", [] { return static_cast<void*>(nullptr); });
    // One by the constant of its identifier, one whose arguments the
    // formatter put on a line of their own, one by a constant written with
    // parentheses.
    add(Viewer::ProgId, [] { return static_cast<void*>(nullptr); });
    // clang-format off
    add(
        "Ui.Printer", [] { return static_cast<void*>(nullptr); });
    // clang-format on
    static const std::string kNoticeId("Ui.Notice");
    add(kNoticeId, [] { return static_cast<void*>(nullptr); });
    // One through a macro.
    UI_REGISTER("Ui.Panel");
}
