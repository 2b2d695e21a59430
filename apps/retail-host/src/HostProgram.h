#pragma once
// What the retail host does for each command of its command line.
#include <optional>

#include "CommandLine.h"
#include "Prompter.h"
#include "host/RightsTable.h"

namespace retailhost {

class HostProgram {
public:
    HostProgram(const CommandLine& options, Prompter& prompter) : options_(options), prompter_(prompter) {}

    // Registers the platform, the account set's procedures and the built
    // components, and points the host's texts at the program's own (once
    // per process).
    static void setUp();

    // Each answers the program's exit code.
    int init();
    int open();
    int run();
    // run FUNCID --windows: the function's forms as windows.
    int runInWindows();
    int password();
    int functions();

private:
    enum class Login { LoggedIn, InputEnded, Failed };
    // Opens the shop and logs in (the reason printed when it could not): a
    // file that is not an account set is refused untouched, and a shop this
    // process cannot write is opened for reading only, with a notice.
    Login logIn();
    // The exit code of a login that did not succeed: 0 when the input ended
    // before any try, else 1.
    static int exitCodeOf(Login login) { return login == Login::InputEnded ? 0 : 1; }

    const CommandLine& options_;
    Prompter& prompter_;
    std::optional<host::UserRecord> user_;
    bool readOnly_ = false;
};

}  // namespace retailhost
