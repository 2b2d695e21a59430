#pragma once
// Runs something that shows forms, the ways the host offers: as windows
// (where the program runs on a display), in the terminal front end, where
// a person types the ui commands, or under a script of them. Either way an error that the forms' code leaves unhandled
// is shown in the user's language, with the error's number and text as
// detail, and the session goes on.
#include <exception>
#include <functional>
#include <iostream>
#include <ostream>
#include <string>

#include "CommandLine.h"
#include "HostEntries.h"
#include "Prompter.h"

namespace retailhost {

class FormRun {
public:
    // Where a person runs the forms from now on: as windows when asked
    // (--windows) or when a display answers and standard input is a
    // terminal, unless the terminal is asked for (--terminal). Throws
    // HostFailure when windows are asked for and cannot be shown; a display
    // named that does not answer leaves the terminal, told on `notices`.
    static void chooseFrontEnd(CommandLine::FrontEnd asked, bool standardInputIsTerminal,
                               std::ostream& notices = std::cerr);
    static bool windowsChosen() { return windows_; }
    // What runs the forms as windows: the program's windows module (loaded
    // on first use) unless another is set (a test that links the front end).
    using WindowsRunner = std::function<int(const std::function<void()>& start)>;
    static void setWindowsRunner(WindowsRunner runner);
    // How a person's run of an entry ended.
    enum class Ran { Done, Refused, InputEnded };
    // The exit code of a `run` whose entry the user has no right to.
    static constexpr int RefusedExitCode = 4;

    // Every run of forms is the run of an entry of the host (HostEntries.h):
    // its right is checked first (`argument`: the report's id for a
    // report), and a refusal, told as a message box the way the forms show
    // them, opens nothing.
    //
    // As windows or in the terminal, as chosen; InputEnded when the
    // terminal's input ended while it ran.
    static Ran inTerminal(Prompter& prompter, const HostEntry& entry, const std::function<void()>& open,
                          const std::string& argument = {});
    // The entry's right alone, told as inTerminal tells it: for what a
    // person is asked before the forms open (an item searched for).
    static Ran allowed(Prompter& prompter, const HostEntry& entry, const std::string& argument = {});
    // Under a script: `open` answers 0 for the rest of the script to run,
    // or a code of its own that is answered as it is; 1 when the script
    // failed (the failure is printed), RefusedExitCode when the right was
    // refused. What the script read and showed follows on `out`; the
    // driver in place before is put back.
    static int withScript(const std::string& script, std::ostream& out, const HostEntry& entry,
                          const std::function<int()>& open, const std::string& argument = {});

    // A failure as a message box of the dialog host: `what` did not happen, and why.
    static void showFailure(const std::string& what, const std::exception& error);

private:
    // The runtime's own words (a message box's buttons, a box's refusals)
    // in the language of the host's texts, whichever road shows the forms.
    static void speakTheUsersLanguage();
    static void showUnhandledErrors();
    // `open` with the errors the forms leave unhandled shown to the user.
    static void openShowingFailures(const std::function<void()>& open);
    static void tellTypedWorkLeft(std::ostream& out);
    // Runs `open` as windows or in the terminal; false when the input ended.
    static bool showToAPerson(Prompter& prompter, const std::function<void()>& open);
    static bool windows_;
    static WindowsRunner windowsRunner_;
    static int runWindows(const std::function<void()>& start);
};

}  // namespace retailhost
