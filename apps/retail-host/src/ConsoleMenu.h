#pragma once
// The host's menu after login. The function list is shown once at the start
// and again on request ("l"); a choice (its number in the list, its function
// number, or a part of its caption) runs the function through the console
// and comes back to the menu. The menu's own commands are a table (see
// ConsoleMenu.cpp): "help", "l", "i" (the item price form), "rpt<id>" (a
// report), "base <type>" (a retail base-data window without a console
// function), "requests" (the host windows asked for), "q" (or the end of
// the input) quits.
#include <string>

#include "FormRun.h"
#include "Prompter.h"
#include "QelRetail/ConsoleFunctions.h"

namespace retailhost {

class ConsoleMenu {
public:
    explicit ConsoleMenu(Prompter& prompter) : prompter_(prompter) {}
    // Answers the program's exit code.
    int run();

    // The function an answer chooses, or nullptr (with the reason in `why`).
    // Captions match in the user's language and in Simplified Chinese.
    static const QelRetail::ConsoleFunction* choose(const std::string& answer, std::string& why);

private:
    enum class Next { Stay, Quit, InputEnded };
    struct Command;
    static const Command* commandOf(const std::string& word);
    // The menu stays after a screen, refused or not, unless the input ended.
    static Next after(FormRun::Ran ran);

    Next help(const std::string& rest);
    Next list(const std::string& rest);
    Next item(const std::string& rest);
    Next accountControl(const std::string& rest);
    Next hooking(const std::string& rest);
    Next lookup(const std::string& rest);
    Next tools(const std::string& rest);
    Next approval(const std::string& rest);
    Next baseData(const std::string& rest);
    Next report(const std::string& answer);
    Next requests(const std::string& rest);
    Next quit(const std::string& rest);
    Next function(const std::string& answer);

    Prompter& prompter_;
};

}  // namespace retailhost
