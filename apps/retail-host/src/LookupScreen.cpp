#include "LookupScreen.h"

#include "FormRun.h"
#include "LookupForm.h"

namespace retailhost {

namespace {

void showLookupWindow() {
    auto form = std::make_shared<LookupForm>();
    form->show(ui::vbModal);
}

}  // namespace

bool LookupScreen::runInTerminal(Prompter& prompter) { return FormRun::inTerminal(prompter, showLookupWindow); }

int LookupScreen::runWithScript(const std::string& script, std::ostream& out) {
    return FormRun::withScript(script, out, [] {
        showLookupWindow();
        return 0;
    });
}

}  // namespace retailhost
