#pragma once
// What feeds the forms with user actions: a test script or a person at a
// terminal. Modal forms and dialogs run a nested loop that asks the driver
// for one command at a time until the form closes or the dialog is answered.
#include <string>

namespace ui {

struct DialogRequest;
class Form;

class Driver {
public:
    virtual ~Driver() = default;
    // Runs the next command; false when there is none (end of script or input).
    virtual bool step() = 0;
    // Told when a dialog opens and when a form is shown (the terminal prints them).
    virtual void dialogOpened(const DialogRequest& request) {}
    virtual void formShown(Form& form) {}
    // Told of each beep (the terminal shows it).
    virtual void beeped() {}
};

}  // namespace ui
