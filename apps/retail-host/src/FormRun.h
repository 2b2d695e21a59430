#pragma once
// Runs something that shows forms, the two ways the host offers: in the
// terminal front end, where a person types the ui commands, or under a
// script of them. Either way an error that the forms' code leaves unhandled
// is shown in the user's language, with the error's number and text as
// detail, and the session goes on.
#include <exception>
#include <functional>
#include <ostream>
#include <string>

#include "Prompter.h"

namespace retailhost {

class FormRun {
public:
    // In the terminal; false when the input ended while it ran.
    static bool inTerminal(Prompter& prompter, const std::function<void()>& open);
    // Under a script: `open` answers 0 for the rest of the script to run,
    // or a code of its own that is answered as it is; 1 when the script
    // failed (the failure is printed). What the script read and showed
    // follows on `out`; the driver in place before is put back.
    static int withScript(const std::string& script, std::ostream& out, const std::function<int()>& open);

    // A failure as a message box of the dialog host: `what` did not happen, and why.
    static void showFailure(const std::string& what, const std::exception& error);

private:
    static void showUnhandledErrors();
};

}  // namespace retailhost
