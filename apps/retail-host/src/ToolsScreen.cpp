#include "ToolsScreen.h"

#include "FormRun.h"
#include "ToolsForm.h"

namespace retailhost {

namespace {

void show() {
    auto form = std::make_shared<ToolsForm>();
    form->show(ui::vbModal);
}

}  // namespace

bool ToolsScreen::runInTerminal(Prompter& prompter) { return FormRun::inTerminal(prompter, show); }

int ToolsScreen::runWithScript(const std::string& script, std::ostream& out) {
    return FormRun::withScript(script, out, [] {
        show();
        return 0;
    });
}

}  // namespace retailhost
