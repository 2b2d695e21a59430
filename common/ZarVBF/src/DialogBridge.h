#pragma once
// ZarVBF's dialogs (the error dialog and the two input dialogs) are forms,
// and like every message box they go through the dialog host, so that a
// test script or the person at the terminal sees and answers them. The form
// is shown modally; while it is up its request is put to the dialog host,
// and the answer is carried out on the form the way a user would do it
// (typing, Enter, Esc, a click), so the form's own checks apply. An answer
// that leaves the form open (OK still disabled) is followed by the same
// question again.
#include <functional>

#include "ui/Dialogs.h"
#include "ui/Form.h"

namespace ZarVBF {

// Returns when the form is hidden or unloaded. ui::ScriptFailure when the
// host keeps giving answers that leave the form open.
void showThroughDialogHost(ui::Form& form, const std::function<ui::DialogRequest()>& request,
                           const std::function<void(const ui::DialogAnswer&)>& carryOut);

// Carries out typed text the way the keyboard delivers it to the focused
// control: the whole text is replaced by `text`, character by character.
void typeOverText(const std::string& text);

}  // namespace ZarVBF
