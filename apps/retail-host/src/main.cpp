// The retail host: makes shops, logs in to them and offers the console's
// functions (see CommandLine.h and the README's section on retail-host).
#include <exception>
#include <iostream>

#include "CommandLine.h"
#include "HostProgram.h"
#include "Prompter.h"
#include "automation/Error.h"

int main(int argc, char** argv) {
    using retailhost::CommandLine;
    CommandLine options;
    try {
        options = retailhost::parseCommandLine(argc, argv);
    } catch (const retailhost::UsageError& e) {
        std::cerr << "retail-host: " << e.what() << "\n\n" << retailhost::usageText();
        return 2;
    }
    if (options.command == CommandLine::Command::Help) {
        std::cout << retailhost::usageText();
        return 0;
    }
    retailhost::Prompter prompter = retailhost::Prompter::standard();
    retailhost::HostProgram program(options, prompter);
    try {
        retailhost::HostProgram::setUp();
        switch (options.command) {
            case CommandLine::Command::Init: return program.init();
            case CommandLine::Command::Run: return program.run();
            case CommandLine::Command::Functions: return program.functions();
            default: return program.open();
        }
    } catch (const automation::AutomationError& e) {
        std::cout << std::flush;
        std::cerr << "retail-host: " << e.description() << " (" << e.number() << ")\n";
    } catch (const std::exception& e) {
        std::cout << std::flush;
        std::cerr << "retail-host: " << e.what() << '\n';
    }
    return 1;
}
