#include "CommandLine.h"

#include <charconv>
#include <vector>

namespace retailhost {
namespace {

int32_t wholeNumber(const std::string& text, const std::string& what) {
    int32_t n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw UsageError(what + " must be a whole number: " + text);
    return n;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine c;
    size_t i = 0;
    if (!args.empty()) {
        const std::string& first = args[0];
        if (first == "init") c.command = CommandLine::Command::Init, ++i;
        else if (first == "run") c.command = CommandLine::Command::Run, ++i;
        else if (first == "functions") c.command = CommandLine::Command::Functions, ++i;
        else if (first == "help" || first == "--help" || first == "-h") c.command = CommandLine::Command::Help, ++i;
    }
    auto value = [&](const std::string& option) -> std::string {
        if (i + 1 >= args.size()) throw UsageError(option + " needs a value");
        return args[++i];
    };
    std::vector<std::string> positional;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--shop") c.folder = value(a);
        else if (a == "--user") c.user = value(a);
        else if (a == "--role") c.role = value(a);
        else if (a == "--demo") c.demo = true;
        else if (a == "--demo-settings") c.demoSettings = value(a);
        else if (a == "--name") c.name = value(a);
        else if (a == "--branch-number") c.branchNumber = value(a);
        else if (a == "--branch-id") c.branchId = wholeNumber(value(a), "--branch-id");
        else if (a == "--head-office") c.headOffice = value(a);
        else if (a == "--script") c.scriptFile = value(a);
        else if (a.rfind("--", 0) == 0) throw UsageError("unknown option " + a);
        else positional.push_back(a);
    }
    switch (c.command) {
        case CommandLine::Command::Init:
            if (positional.size() != 1) throw UsageError("init needs the folder of the new shop");
            c.folder = positional[0];
            if (c.role != "standalone" && c.role != "head-office" && c.role != "branch" && c.role != "branch-shared")
                throw UsageError("unknown role " + c.role + " (standalone, head-office, branch, branch-shared)");
            break;
        case CommandLine::Command::Run:
            if (positional.size() == 2 && positional[0] == "item") {
                c.itemNumber = positional[1];
            } else {
                if (positional.size() != 1) throw UsageError("run needs a function number, or item and an item number");
                c.functionId = wholeNumber(positional[0], "The function number");
            }
            if (c.scriptFile.empty()) throw UsageError("run needs --script FILE");
            break;
        default:
            if (!positional.empty()) throw UsageError("unexpected argument " + positional[0]);
            break;
    }
    return c;
}

std::string usageText() {
    return "Usage:\n"
           "  retail-host init DIR [--role standalone|head-office|branch|branch-shared] [--demo]\n"
           "                       [--demo-settings FILE] [--name NAME] [--branch-number NO] [--branch-id ID]\n"
           "                       [--head-office SERVER/CATALOG]\n"
           "      makes a shop in DIR: its account set, account-control database and, for a\n"
           "      branch sharing stored-value cards, the head-office database; --demo adds the\n"
           "      demo rows and the demo login\n"
           "  retail-host [--shop DIR] [--user NAME]\n"
           "      opens the shop (DIR, else the shop made last), asks for user and password and\n"
           "      offers the console's functions\n"
           "  retail-host run FUNCID --script FILE [--shop DIR] [--user NAME]\n"
           "      logs in and runs one function driven by a script of ui commands\n"
           "  retail-host run item NUMBER --script FILE [--shop DIR] [--user NAME]\n"
           "      logs in and runs the item price and barcode form of an item driven by a script\n"
           "  retail-host functions\n"
           "      lists the console's functions and which components are not built yet\n";
}

}  // namespace retailhost
