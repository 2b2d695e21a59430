#pragma once
// The editor of the demonstration forms: a code, a name and an active flag.
// Enter moves to the next box; OK checks the code, asks "Save the record?"
// and hides the form; Cancel (or Esc) unloads it.
#include "ui/CheckBox.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/TextBox.h"

namespace uidemo {

class DemoEditForm : public ui::Form {
public:
    DemoEditForm();

    // Loads a record before the form is shown.
    void setRecord(const std::string& code, const std::string& name, bool active);
    bool saved() const { return saved_; }
    std::string code() const { return txtCode.text(); }
    std::string name() const { return txtName.text(); }
    bool active() const { return chkActive.checked(); }

    ui::Label& lblCode = add<ui::Label>("lblCode");
    ui::TextBox& txtCode = add<ui::TextBox>("txtCode");
    ui::Label& lblName = add<ui::Label>("lblName");
    ui::TextBox& txtName = add<ui::TextBox>("txtName");
    ui::CheckBox& chkActive = add<ui::CheckBox>("chkActive");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");

private:
    void save();
    bool saved_ = false;
};

}  // namespace uidemo
