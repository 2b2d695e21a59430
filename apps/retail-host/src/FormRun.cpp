#include "FormRun.h"

#include "FailureText.h"
#include "HostText.h"
#include "automation/Error.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/ScriptDriver.h"
#include "ui/Terminal.h"

namespace retailhost {

void FormRun::showFailure(const std::string& what, const std::exception& error) {
    ui::MsgBox(failureText(what, error), ui::vbOKOnly | ui::vbCritical, tr("信息提示"));
}

void FormRun::showUnhandledErrors() {
    ui::app().setUnhandledErrorDialog([](const automation::ErrorState& e) {
        showFailure(tr("没有完成这次操作。"), automation::AutomationError(e.number, e.source, e.description));
    });
}

bool FormRun::inTerminal(Prompter& prompter, const std::function<void()>& open) {
    prompter.out() << tr("（输入界面命令操作窗体，help 列出命令，q 关闭窗体）") << '\n';
    ui::runTerminal(prompter.in(), prompter.out(), [&] {
        showUnhandledErrors();
        // What the host itself does around the forms (finding the item,
        // saving its rows) fails the same way, and the menu stays.
        try {
            open();
        } catch (const automation::AutomationError& e) {
            showFailure(tr("没有完成这次操作。"), e);
        }
    });
    return !prompter.in().eof();
}

int FormRun::withScript(const std::string& script, std::ostream& out, const std::function<int()>& open) {
    ui::ScriptDriver driver;
    driver.append(script);
    ui::Driver* previous = ui::app().driver();
    ui::app().setDriver(&driver);
    showUnhandledErrors();
    int rc = 0;
    try {
        rc = open();
        while (rc == 0 && driver.remaining() > 0) driver.step();
    } catch (const ui::ScriptFailure& e) {
        out << "!! " << e.what() << '\n';
        rc = 1;
    }
    out << driver.transcript();
    ui::app().reset();
    ui::app().setDriver(previous);
    return rc;
}

}  // namespace retailhost
