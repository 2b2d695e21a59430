#include "AccountControlScreen.h"

#include "AccountControlForm.h"
#include "FormRun.h"

namespace retailhost {

namespace {

void showAccountControlWindow() {
    auto form = std::make_shared<AccountControlForm>();
    form->show(ui::vbModal);
}

}  // namespace

bool AccountControlScreen::runInTerminal(Prompter& prompter) {
    return FormRun::inTerminal(prompter, showAccountControlWindow);
}

int AccountControlScreen::runWithScript(const std::string& script, std::ostream& out) {
    return FormRun::withScript(script, out, [] {
        showAccountControlWindow();
        return 0;
    });
}

}  // namespace retailhost
