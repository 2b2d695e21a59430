// The retail host: makes shops, logs in to them and offers the console's
// functions (see CommandLine.h and the README's section on retail-host).
#include <exception>
#include <iostream>

#include "AccountControlService.h"
#include "CommandLine.h"
#include "FailureText.h"
#include "FormRun.h"
#include "HostProgram.h"
#include "HostText.h"
#include "Prompter.h"
#include "StopSignals.h"
#include "automation/StopRequest.h"
#include "ui/ToldMessages.h"

namespace {

void sayFailure(const std::exception& e) {
    using retailhost::HostFailure;
    std::cout << std::flush;
    bool own = dynamic_cast<const HostFailure*>(&e) != nullptr;
    const std::string told = retailhost::failureText(own ? "" : retailhost::tr("出错了，程序结束。"), e);
    ui::noteToldMessage(ui::MessageRoad::CommandLine, told);
    std::cerr << "retail-host: " << told << '\n';
}

int run(const retailhost::CommandLine& options, retailhost::HostProgram& program, retailhost::Prompter& prompter) {
    using retailhost::CommandLine;
    switch (options.command) {
        case CommandLine::Command::Init: return program.init();
        case CommandLine::Command::Run: return program.run();
        case CommandLine::Command::Password: return program.password();
        case CommandLine::Command::Functions: return program.functions();
        case CommandLine::Command::Sync: return program.sync();
        case CommandLine::Command::OutOfUse: return program.outOfUse();
        case CommandLine::Command::AcctCtlService: return retailhost::AccountControlService::run(options, prompter);
        default: return program.open();
    }
}

int stopped(const std::string& undone) {
    std::cout << std::flush;
    return retailhost::StopSignals::farewell(std::cerr, undone);
}

}  // namespace

int main(int argc, char** argv) {
    using retailhost::CommandLine;
    // The texts of the user's language are there from the start, usage errors included.
    try {
        retailhost::HostProgram::setUp();
    } catch (const std::exception& e) {
        sayFailure(e);
        return 1;
    }
    CommandLine options;
    try {
        options = retailhost::parseCommandLine(argc, argv);
    } catch (const retailhost::UsageError& e) {
        ui::noteToldMessage(ui::MessageRoad::CommandLine, e.what());
        std::cerr << "retail-host: " << e.what() << "\n\n" << retailhost::usageText();
        return 2;
    }
    if (options.command == CommandLine::Command::Help) {
        std::cout << retailhost::usageText();
        return 0;
    }
    retailhost::Prompter prompter = retailhost::Prompter::standard();
    retailhost::HostProgram program(options, prompter);
    // The service stops on its own signals.
    if (options.command != CommandLine::Command::AcctCtlService) retailhost::StopSignals::install();
    try {
        retailhost::FormRun::chooseFrontEnd(options.frontEnd, prompter.terminal());
        const int rc = run(options, program, prompter);
        // A signal that broke off a wait for input ends the command as the end of the input would.
        if (automation::stopRequested()) return stopped("");
        return rc;
    } catch (const automation::StopRequested& stop) {
        return stopped(stop.what());
    } catch (const std::exception& e) {
        if (automation::stopRequested()) return stopped("");
        sayFailure(e);
    }
    return 1;
}
