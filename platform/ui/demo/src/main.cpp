// Opens the demonstration list form in the terminal: its controls and
// values are printed, and a person drives it with the script commands
// ("help" lists them).
#include <iostream>

#include "ui/Terminal.h"
#include "uiDemoForms/DemoListForm.h"

int main() {
    return ui::runTerminal(std::cin, std::cout, [] {
        uidemo::registerDemoForms();
        std::cout << "Type commands (help lists them); end with Ctrl+D.\n";
        std::make_shared<uidemo::DemoListForm>()->show(ui::vbModal);
    });
}
