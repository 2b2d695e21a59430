/*
 * Shows a new account-control form modally, from the terminal or under a script, with FormRun
 * given the same host entry both ways.
 */
#include "AccountControlScreen.h"

#include "AccountControlForm.h"
#include "FormRun.h"

namespace retailhost {

namespace {

void showAccountControlWindow() {
    // Held here while the modal show() runs, and released once it returns.
    auto form = std::make_shared<AccountControlForm>();
    form->show(ui::vbModal);
}

}  // namespace

FormRun::Ran AccountControlScreen::runInTerminal(Prompter& prompter) {
    return FormRun::inTerminal(prompter, hostEntry(EntryId::AccountControl), showAccountControlWindow);
}

int AccountControlScreen::runWithScript(const std::string& script, std::ostream& out) {
    return FormRun::withScript(script, out, hostEntry(EntryId::AccountControl), [] {
        showAccountControlWindow();
        return 0;
    });
}

}  // namespace retailhost
