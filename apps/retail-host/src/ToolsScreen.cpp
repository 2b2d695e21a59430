#include "ToolsScreen.h"

#include "FormRun.h"
#include "ProgressPrinter.h"
#include "ToolsForm.h"

namespace retailhost {

namespace {

void showToolsWindow() {
    auto form = std::make_shared<ToolsForm>();
    form->show(ui::vbModal);
}

}  // namespace

bool ToolsScreen::runInTerminal(Prompter& prompter) {
    ProgressPrinter printed(prompter.out());
    return FormRun::inTerminal(prompter, showToolsWindow);
}

int ToolsScreen::runWithScript(const std::string& script, std::ostream& out) {
    ProgressPrinter printed(out);
    return FormRun::withScript(script, out, [] {
        showToolsWindow();
        return 0;
    });
}

}  // namespace retailhost
