#pragma once
// The terminal front end: a person types the script commands; the active
// form is printed with its controls and values after each command, and
// dialogs as they open. The host program calls runTerminal with a start
// function that shows its first form.
#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "ui/Driver.h"
#include "ui/Script.h"

namespace ui {

class Form;

// The form as text: caption, then each control with its kind, caption and
// value, marks for disabled, hidden and focused controls, grids as tables
// (each cell cut to its column's width).
std::string describeForm(Form& form);
// A dialog as text: kind, title, text, its detail lines, buttons or choices.
std::string describeDialog(const struct DialogRequest& request);

class TerminalDriver : public Driver {
public:
    TerminalDriver(std::istream& in, std::ostream& out) : in_(in), out_(out), interpreter_(&out) {}
    // Reads and runs one line; errors are printed and the person goes on.
    // Throws InputEnded at the end of the input.
    bool step() override;
    void dialogOpened(const DialogRequest& request) override;
    void formShown(Form& form) override;
    void beeped() override;

private:
    std::istream& in_;
    std::ostream& out_;
    ScriptInterpreter interpreter_;
};

// Runs `start` (which shows the first form) under a terminal driver and
// then takes commands until no form is shown or the input ends.
int runTerminal(std::istream& in, std::ostream& out, const std::function<void()>& start);

}  // namespace ui
