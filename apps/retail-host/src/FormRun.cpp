#include "FormRun.h"

#include "DisplayCheck.h"
#include "FailureText.h"
#include "HostText.h"
#include "ZarVBF/Language.h"
#include "automation/Error.h"
#include "automation/StopRequest.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/ScriptDriver.h"
#include "ui/Terminal.h"
#include "ui/ToldMessages.h"
#include "ui/TypedWork.h"
#ifdef RETAIL_HOST_WINDOWS
#include <dlfcn.h>
#endif

namespace retailhost {

void FormRun::showFailure(const std::string& what, const std::exception& error) {
    ui::MsgBox(failureText(what, error), ui::vbOKOnly | ui::vbCritical, tr("信息提示"));
}

void FormRun::speakTheUsersLanguage() {
    ui::app().setLanguage(ZarVBF::languageName());
    guardInnerRoads();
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
int FormRun::runWindows(const std::function<void()>& start) {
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

void FormRun::chooseFrontEnd(CommandLine::FrontEnd asked, bool standardInputIsTerminal, std::ostream& notices) {
    using FrontEnd = CommandLine::FrontEnd;
#ifdef RETAIL_HOST_WINDOWS
    windows_ = false;
    // Lines piped in (tests, scripts) keep the terminal's commands.
    if (asked == FrontEnd::Terminal || (asked == FrontEnd::Chosen && !standardInputIsTerminal)) return;
    // The toolkit ends the process when its display does not answer: the
    // display is asked first.
    const DisplayCheck display = DisplayCheck::ofEnvironment();
    if (asked == FrontEnd::Windows && !display.named)
        throw HostFailure(tr("没有显示器，不能打开窗口（“DISPLAY”、“WAYLAND_DISPLAY”或“QT_QPA_PLATFORM”）"));
    if (asked == FrontEnd::Windows && !display.answers)
        throw HostFailure(tr("显示器 {} 没有应答，不能打开窗口", {display.name}));
    if (display.named && !display.answers)
        notices << "retail-host: " << tr("显示器 {} 没有应答，窗体在终端里操作。", {display.name}) << '\n';
    windows_ = display.answers;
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

bool FormRun::showToAPerson(Prompter& prompter, const std::function<void()>& open) {
    speakTheUsersLanguage();
#ifdef RETAIL_HOST_WINDOWS
    if (windows_) {
        runWindows([&] { openShowingFailures(open); });
        return true;
    }
#endif
    ui::runTerminal(prompter.in(), prompter.out(), [&] { openShowingFailures(open); });
    return !prompter.in().eof();
}

FormRun::Ran FormRun::inTerminal(Prompter& prompter, const HostEntry& entry, const std::function<void()>& open,
                                 const std::string& argument) {
    bool refused = false;
    const bool going = showToAPerson(prompter, [&] {
        refused = !mayOpen(entry, argument);
        if (refused) return;
        if (!windows_) prompter.out() << tr("（输入界面命令操作窗体，help 列出命令，q 关闭窗体）") << '\n';
        open();
    });
    return !going ? Ran::InputEnded : refused ? Ran::Refused : Ran::Done;
}

FormRun::Ran FormRun::allowed(Prompter& prompter, const HostEntry& entry, const std::string& argument) {
    bool refused = false;
    const bool going = showToAPerson(prompter, [&] { refused = !mayOpen(entry, argument); });
    return !going ? Ran::InputEnded : refused ? Ran::Refused : Ran::Done;
}

// A script that ends with a window holding what it typed leaves nobody to
// ask: what goes with the window is said.
void FormRun::tellTypedWorkLeft(std::ostream& out) {
    if (const std::string left = ui::app().takeDroppedTypedWork(); !left.empty()) {
        ui::noteToldMessage(ui::MessageRoad::Terminal, left);
        out << left << '\n';
    }
}

int FormRun::withScript(const std::string& script, std::ostream& out, const HostEntry& entry,
                        const std::function<int()>& open, const std::string& argument) {
    ui::ScriptDriver driver;
    driver.append(script);
    ui::Driver* previous = ui::app().driver();
    ui::app().setDriver(&driver);
    speakTheUsersLanguage();
    showUnhandledErrors();
    int rc = 0;
    // A check asks the script only to answer its refusal (an allowed right
    // shows nothing): a script that leaves the refusal unanswered was
    // refused all the same, with the one code of a refusal.
    bool checking = true;
    const auto refused = [&] {
        out << tr("没有打开“{}”：没有权限。", {tr(entry.caption)}) << '\n';
        rc = RefusedExitCode;
    };
    try {
        const bool allowed = mayOpen(entry, argument);
        checking = false;
        if (allowed) rc = open();
        else refused();
        while (rc == 0 && driver.remaining() > 0) driver.step();
    } catch (const ui::ScriptFailure& e) {
        ui::noteToldMessage(ui::MessageRoad::Terminal, e.what());
        out << "!! " << e.what() << '\n';
        rc = 1;
        if (checking) refused();
        else tellTypedWorkLeft(out);
    } catch (const automation::StopRequested& stop) {
        out << driver.transcript();
        auto named = ui::stopNamingTypedWork(stop);
        ui::app().reset();
        ui::app().setDriver(previous);
        throw named;
    }
    out << driver.transcript();
    tellTypedWorkLeft(out);
    ui::app().reset();
    ui::app().setDriver(previous);
    return rc;
}

}  // namespace retailhost
