/*
 * Asks the card-management automation object for its form 3, either from the terminal or under a
 * script; both ways hand FormRun the same host entry and the same window function.
 */
#include "ApprovalScreen.h"

#include "FormRun.h"
#include "automation/Registry.h"

namespace retailhost {

namespace {

void showApprovalWindow() { automation::CreateObject("QelCardManage.Application")->call("ShowForm", 3); }

}  // namespace

FormRun::Ran ApprovalScreen::runInTerminal(Prompter& prompter) {
    return FormRun::inTerminal(prompter, hostEntry(EntryId::Approval), showApprovalWindow);
}

int ApprovalScreen::runWithScript(const std::string& script, std::ostream& out) {
    return FormRun::withScript(script, out, hostEntry(EntryId::Approval), [] {
        showApprovalWindow();
        return 0;
    });
}

}  // namespace retailhost
