/*
 * Opens the same modal LookupForm for a person or under a script, through FormRun and the Lookup
 * entry.
 */
#include "LookupScreen.h"

#include "FormRun.h"
#include "LookupForm.h"

namespace retailhost {

namespace {

void showLookupWindow() {
    auto form = std::make_shared<LookupForm>();
    // Modal, so show returns once the form is closed; the local pointer keeps the form alive until
    // then.
    form->show(ui::vbModal);
}

}  // namespace

FormRun::Ran LookupScreen::runInTerminal(Prompter& prompter) {
    return FormRun::inTerminal(prompter, hostEntry(EntryId::Lookup), showLookupWindow);
}

int LookupScreen::runWithScript(const std::string& script, std::ostream& out) {
    return FormRun::withScript(script, out, hostEntry(EntryId::Lookup), [] {
        showLookupWindow();
        return 0;
    });
}

}  // namespace retailhost
