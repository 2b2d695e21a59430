#include "AccountControlScreen.h"

#include "AccountControlForm.h"
#include "FormRun.h"

namespace retailhost {

namespace {

void show() {
    auto form = std::make_shared<AccountControlForm>();
    form->show(ui::vbModal);
}

}  // namespace

bool AccountControlScreen::runInTerminal(Prompter& prompter) { return FormRun::inTerminal(prompter, show); }

int AccountControlScreen::runWithScript(const std::string& script, std::ostream& out) {
    return FormRun::withScript(script, out, [] {
        show();
        return 0;
    });
}

}  // namespace retailhost
