#pragma once
// What the retail host does for each command of its command line.
#include "CommandLine.h"
#include "Prompter.h"

namespace retailhost {

class HostProgram {
public:
    HostProgram(const CommandLine& options, Prompter& prompter) : options_(options), prompter_(prompter) {}

    // Registers the platform, the account set's procedures and the built
    // components (once per process).
    static void setUp();

    // Each answers the program's exit code.
    int init();
    int open();
    int run();
    int functions();

private:
    // Opens the shop and logs in; false (with the reason printed) when it
    // could not.
    bool logIn();

    const CommandLine& options_;
    Prompter& prompter_;
};

}  // namespace retailhost
