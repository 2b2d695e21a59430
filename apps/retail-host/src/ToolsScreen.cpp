#include "ToolsScreen.h"

#include "FormRun.h"
#include "HostText.h"
#include "ToolsForm.h"
#include "ZarVBF/ProgressBar.h"

namespace retailhost {

namespace {

// The terminal prints each redraw of the progress window while the screen runs.
class ProgressPrinted {
public:
    explicit ProgressPrinted(std::ostream& out) {
        ZarVBF::ProgressBar::setRedrawListener([&out](const ZarVBF::ProgressBar::Redraw& r) {
            out << tr("进度: {} {}/{}", {r.message, std::to_string(static_cast<long long>(r.value)),
                                         std::to_string(static_cast<long long>(r.max))})
                << '\n';
        });
    }
    ~ProgressPrinted() { ZarVBF::ProgressBar::setRedrawListener(nullptr); }
};

void showToolsWindow() {
    auto form = std::make_shared<ToolsForm>();
    form->show(ui::vbModal);
}

}  // namespace

bool ToolsScreen::runInTerminal(Prompter& prompter) {
    ProgressPrinted printed(prompter.out());
    return FormRun::inTerminal(prompter, showToolsWindow);
}

int ToolsScreen::runWithScript(const std::string& script, std::ostream& out) {
    ProgressPrinted printed(out);
    return FormRun::withScript(script, out, [] {
        showToolsWindow();
        return 0;
    });
}

}  // namespace retailhost
