#include "FormRun.h"

#include "FailureText.h"
#include "HostText.h"
#include "ZarVBF/Language.h"
#include "automation/Error.h"
#include "automation/StopRequest.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/ScriptDriver.h"
#include "ui/Terminal.h"
#ifdef RETAIL_HOST_WINDOWS
#include <dlfcn.h>

#include <cstdlib>
#endif

namespace retailhost {

void FormRun::showFailure(const std::string& what, const std::exception& error) {
    ui::MsgBox(failureText(what, error), ui::vbOKOnly | ui::vbCritical, tr("信息提示"));
}

void FormRun::showUnhandledErrors() {
    ui::app().setUnhandledErrorDialog([](const automation::ErrorState& e) {
        showFailure(tr("没有完成这次操作。"), automation::AutomationError(e.number, e.source, e.description));
    });
}

bool FormRun::windows_ = false;
FormRun::WindowsRunner FormRun::windowsRunner_;

void FormRun::setWindowsRunner(WindowsRunner runner) { windowsRunner_ = std::move(runner); }

#ifdef RETAIL_HOST_WINDOWS
namespace {

bool displayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

}  // namespace

int FormRun::runWindows(const std::function<void()>& start) {
    // The windows caption their own buttons in the language of the host's texts.
    ui::app().setLanguage(ZarVBF::languageName());
    if (windowsRunner_) return windowsRunner_(start);
    using Run = int (*)(const std::function<void()>*);
    static Run run = nullptr;
    if (!run) {
        // Kept for the life of the process: Qt cannot be unloaded.
        void* module = ::dlopen(RETAIL_HOST_WINDOWS_MODULE, RTLD_NOW | RTLD_LOCAL);
        if (!module) throw HostFailure(tr("不能打开窗口: {}", {::dlerror()}));
        run = reinterpret_cast<Run>(::dlsym(module, "retailHostRunWindows"));
        if (!run) throw HostFailure(tr("不能打开窗口: {}", {RETAIL_HOST_WINDOWS_MODULE}));
    }
    return run(&start);
}
#else
int FormRun::runWindows(const std::function<void()>&) { return 0; }
#endif

void FormRun::chooseFrontEnd(CommandLine::FrontEnd asked, bool standardInputIsTerminal) {
    using FrontEnd = CommandLine::FrontEnd;
#ifdef RETAIL_HOST_WINDOWS
    const bool display = displayNamed();
    if (asked == FrontEnd::Windows && !display)
        throw HostFailure(tr("没有显示器，不能打开窗口（DISPLAY、WAYLAND_DISPLAY 或 QT_QPA_PLATFORM）"));
    // Lines piped in (tests, scripts) keep the terminal's commands.
    windows_ = asked == FrontEnd::Windows || (asked == FrontEnd::Chosen && display && standardInputIsTerminal);
#else
    if (asked == FrontEnd::Windows) throw HostFailure(tr("这个程序没有窗口界面（编译时没有 Qt）"));
    windows_ = false;
#endif
}

void FormRun::openShowingFailures(const std::function<void()>& open) {
    showUnhandledErrors();
    // What the host itself does around the forms (finding the item,
    // saving its rows) fails the same way, and the menu stays.
    try {
        open();
    } catch (const automation::AutomationError& e) {
        showFailure(tr("没有完成这次操作。"), e);
    }
}

bool FormRun::inTerminal(Prompter& prompter, const std::function<void()>& open) {
#ifdef RETAIL_HOST_WINDOWS
    if (windows_) {
        runWindows([&] { openShowingFailures(open); });
        return true;
    }
#endif
    prompter.out() << tr("（输入界面命令操作窗体，help 列出命令，q 关闭窗体）") << '\n';
    ui::runTerminal(prompter.in(), prompter.out(), [&] { openShowingFailures(open); });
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
    } catch (const automation::StopRequested&) {
        out << driver.transcript();
        ui::app().reset();
        ui::app().setDriver(previous);
        throw;
    }
    out << driver.transcript();
    ui::app().reset();
    ui::app().setDriver(previous);
    return rc;
}

}  // namespace retailhost
