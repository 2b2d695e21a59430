/*
 * Both ways of running show a new ToolsForm modally, with a ProgressPrinter on the same output
 * kept alive until the run ends.
 */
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

FormRun::Ran ToolsScreen::runInTerminal(Prompter& prompter) {
    ProgressPrinter printed(prompter.out());
    return FormRun::inTerminal(prompter, hostEntry(EntryId::Tools), showToolsWindow);
}

int ToolsScreen::runWithScript(const std::string& script, std::ostream& out) {
    ProgressPrinter printed(out);
    return FormRun::withScript(script, out, hostEntry(EntryId::Tools), [] {
        showToolsWindow();
        // The form yields no result of its own, so a window that closed counts as success.
        return 0;
    });
}

}  // namespace retailhost
