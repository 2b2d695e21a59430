#pragma once
// The host's menu of the console's functions, after login: the functions by
// number and name; a choice (its number in the list, its FUNCID, or a part
// of its name) runs the function through the console and comes back to the
// menu; "l" lists the functions again, "q" (or the end of the input) quits.
#include <string>

#include "ConsoleFunctions.h"
#include "Prompter.h"

namespace retailhost {

class ConsoleMenu {
public:
    explicit ConsoleMenu(Prompter& prompter) : prompter_(prompter) {}
    // Answers the program's exit code.
    int run();

    // The function an answer chooses, or nullptr (with the reason in `why`).
    static const ConsoleFunction* choose(const std::string& answer, std::string& why);

private:
    void list();
    // False when the input ended.
    bool start(const ConsoleFunction& f);

    Prompter& prompter_;
};

}  // namespace retailhost
