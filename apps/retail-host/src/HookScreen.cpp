/*
 * Runs the invoice hooking window as one modal form, from the terminal menu or from a script, both
 * through FormRun with the table's Hooking entry; a finished scripted window gives 0.
 */
#include "HookScreen.h"

#include "FormRun.h"
#include "HookForm.h"

namespace retailhost {

namespace {

void showHookWindow() {
    auto form = std::make_shared<HookForm>();
    form->show(ui::vbModal);
}

}  // namespace

FormRun::Ran HookScreen::runInTerminal(Prompter& prompter) {
    return FormRun::inTerminal(prompter, hostEntry(EntryId::Hooking), showHookWindow);
}

int HookScreen::runWithScript(const std::string& script, std::ostream& out) {
    return FormRun::withScript(script, out, hostEntry(EntryId::Hooking), [] {
        showHookWindow();
        return 0;
    });
}

}  // namespace retailhost
