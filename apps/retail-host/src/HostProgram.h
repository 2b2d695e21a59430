#pragma once
// What the retail host does for each command of its command line.
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "CommandLine.h"
#include "HostEntries.h"
#include "Prompter.h"
#include "ShopFolder.h"
#include "host/HostSession.h"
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
    // run WHAT --script FILE, or run WHAT --windows: a function, an item's
    // prices, a report or one of the host's screens.
    int run();
    int password();
    int functions();
    // Sends the changes that wait for head office, without a login; with
    // --take-over or --hand-over after an administrator's login.
    int sync();
    // Lists the top-ups and awards that landed on a card out of use and are
    // still there; with --move, moves them to a card in use.
    int outOfUse();

private:
    // What `run` opens, with a script or for a person (as windows where
    // they were chosen); each answers the exit code.
    struct RunTarget {
        std::function<int(const std::string& script, std::ostream& out)> withScript;
        std::function<int(Prompter& prompter)> forAPerson;
    };
    // Nothing, with the reason printed and `refusal` the exit code, when
    // the command line names nothing that runs.
    std::optional<RunTarget> runTarget(int& refusal) const;

    enum class Login { LoggedIn, InputEnded, Failed };
    struct OpenShop {
        ShopSettings settings;
        host::ShopConnection shop;
        std::shared_ptr<ado::Connection> accountSet;
    };
    // Opens the shop (the reason printed when it could not) and brings its
    // account set up to date unless it is read-only.
    std::optional<OpenShop> openShop();
    // Opens the shop and logs in (the reason printed when it could not): a
    // file that is not an account set is refused untouched, and a shop this
    // process cannot write is opened for reading only, with a notice.
    Login logIn();
    // The exit code of a login that did not succeed: 0 when the input ended
    // before any try, else 1.
    static int exitCodeOf(Login login) { return login == Login::InputEnded ? 0 : 1; }
    // Head office's server password, where it asks for one (HeadOfficeSync::askPassword).
    void askHeadOfficePassword();
    // Whether the logged-in user holds the entry's right; the refusal
    // printed when not.
    bool allowed(const HostEntry& entry);
    int listOutOfUse();
    int moveOutOfUse();

    const CommandLine& options_;
    Prompter& prompter_;
    std::optional<host::UserRecord> user_;
    bool readOnly_ = false;
};

}  // namespace retailhost
