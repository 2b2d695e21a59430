#pragma once
// The terminal front end: a person types the commands of ui/Script.h; the
// form is printed when it opens, what changed after each command, the whole
// form again on "show"; dialogs as they open, with their buttons numbered.
// Text from outside (captions, values, cells, messages) is printed with its
// control characters escaped (ui/VisibleText.h). The host program calls
// runTerminal with a start function that shows its first form.
//
//   std::istringstream typed("set txtName Apple\nclick cmdOK\n1\nq\n");
//   ui::runTerminal(typed, std::cout, [] { std::make_shared<frmEditor>()->show(ui::vbModal); });
//
// Unlike a test script, the terminal takes a person's answers to a dialog:
// a message box takes the number, caption (in the user's language), constant
// name or first letter of a button; an input box the text and a file dialog
// the path (OK keeps what they propose); a picker the row numbers; "q" (or
// the end of the input) closes a dialog that can be closed without an answer,
// and the end of the input at one that cannot ends the session (InputEnded).
// While the program waits for another writer a moment or more, a line says
// that it waits (the person may stop the wait with an interrupt).
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "automation/ClerkStep.h"
#include "ui/Driver.h"
#include "ui/Script.h"

namespace ui {

class Form;
struct DialogRecord;
struct DialogRequest;
struct FormPicture;

// The form as text: caption, then each control with its kind, caption and
// value, marks for disabled, hidden and focused controls, grids as tables
// (each cell cut to its column's width).
std::string describeForm(Form& form);
// A dialog as text: kind, title, text, its detail lines, buttons or choices.
std::string describeDialog(const DialogRequest& request);

class TerminalDriver : public Driver {
public:
    TerminalDriver(std::istream& in, std::ostream& out);
    ~TerminalDriver() override;
    // Reads and runs one line; errors are printed and the person goes on.
    // Throws InputEnded at the end of the input (see above for dialogs).
    bool step() override;
    void dialogOpened(const DialogRequest& request) override;
    void formShown(Form& form) override;
    void beeped() override;

private:
    void answerDialog(DialogRecord& dialog);
    // What changed on the active form since the person last saw it; with
    // `quietIfSame`, nothing when nothing changed.
    void printChanges(bool quietIfSame);
    void remember(Form* form);

    std::istream& in_;
    std::ostream& out_;
    // The front end's shower of waits before this terminal's, put back at its end.
    automation::WaitShower shownBefore_;
    ScriptInterpreter interpreter_;
    std::unique_ptr<FormPicture> seen_;  // the form as the person last saw it
    size_t prints_ = 0;                  // forms, dialogs and changes printed so far
    int popupSeen_ = -1;
    void printPopup();  // the revision of the open list last printed (-1: none open)
};

// Runs `start` (which shows the first form) under a terminal driver and
// then takes commands until no form is shown or the input ends.
int runTerminal(std::istream& in, std::ostream& out, const std::function<void()>& start);

}  // namespace ui
