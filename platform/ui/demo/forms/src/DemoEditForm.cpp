/*
 * Checks a record in stages: OK is disabled while the name is empty, leaving the code box refuses
 * anything but letters and digits, and save() catches the empty code, which that check lets
 * through. The caller reads saved() and the fields once the modal show returns.
 */
#include "uiDemoForms/DemoEditForm.h"

#include <cctype>

#include "ui/Dialogs.h"
#include "ui/Keyboard.h"

namespace uidemo {

DemoEditForm::DemoEditForm() : Form("DemoEditForm") {
    setCaption("Record");
    move(0, 0, 4800, 3000);
    setKeyPreview(true);
    lblCode.setCaption("Code");
    lblName.setCaption("Name");
    txtCode.setMaxLength(6);
    txtName.setMaxLength(20);
    txtName.setMaxLengthInBytes(true);
    chkActive.setCaption("Active");
    cmdOK.setCaption("OK");
    cmdOK.setDefault(true);
    cmdOK.setEnabled(false);
    cmdCancel.setCaption("Cancel");
    cmdCancel.setCancel(true);
    // Otherwise a code such as "A-1" would hold the focus and block a click on Cancel.
    cmdCancel.setCausesValidation(false);

    // Enter in a box moves on, as Tab does.
    onKeyPress([this](int& ascii) {
        if (ascii != ui::key::Return) return;
        // Clearing the stroke keeps Enter from going on to the box.
        ascii = 0;
        ui::SendKeys("{TAB}");
    });
    txtCode.onValidate([this](bool& cancel) {
        for (char c : txtCode.text())
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                ui::MsgBox("The code takes letters and digits only.", ui::vbInformation, "Record");
                cancel = true;
                return;
            }
    });
    txtName.onChange([this] { cmdOK.setEnabled(!txtName.text().empty()); });
    cmdOK.onClick([this] { save(); });
    cmdCancel.onClick([this] { unload(); });
}

void DemoEditForm::setRecord(const std::string& code, const std::string& name, bool active) {
    txtCode.setText(code);
    // A name set here fires Change, which enables OK.
    txtName.setText(name);
    chkActive.setValue(active ? ui::vbChecked : ui::vbUnchecked);
}

void DemoEditForm::save() {
    if (txtCode.text().empty()) {
        ui::MsgBox("Please enter a code.", ui::vbInformation, "Record");
        txtCode.setFocus();
        return;
    }
    if (ui::MsgBox("Save the record?", ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, "Record") != ui::vbYes)
        return;
    saved_ = true;
    // Hidden rather than unloaded, so the caller can still read the fields.
    hide();
}

}  // namespace uidemo
