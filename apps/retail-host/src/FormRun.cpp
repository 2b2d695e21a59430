#include "FormRun.h"

#include "HostText.h"
#include "ui/Application.h"
#include "ui/ScriptDriver.h"
#include "ui/Terminal.h"

namespace retailhost {

bool FormRun::inTerminal(Prompter& prompter, const std::function<void()>& open) {
    prompter.out() << tr("（输入界面命令操作窗体，help 列出命令）") << '\n';
    ui::runTerminal(prompter.in(), prompter.out(), open);
    return !prompter.in().eof();
}

int FormRun::withScript(const std::string& script, std::ostream& out, const std::function<int()>& open) {
    ui::ScriptDriver driver;
    driver.append(script);
    ui::Driver* previous = ui::app().driver();
    ui::app().setDriver(&driver);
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
