#pragma once
// The password dialog of the card desk: the card's old password, the new one
// twice. It checks the old one and hands the new one back; it writes nothing.
//
// The caller sets ItemID, shows the dialog modally and reads Cancel (and,
// when it is False, Pwd) before it unloads the dialog: every unload sets
// Cancel. When the check of the old password itself fails, the failure is
// shown and the dialog stays open with no password handed back.
#include <string>

#include "automation/Variant.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/TextBox.h"

namespace QelCardManage {

class dlgPWD : public ui::Form {
public:
    dlgPWD();

    automation::Variant ItemID;
    const std::string& pwd() const { return pwd_; }
    bool cancel() const { return cancel_; }

    ui::Label& lblOld = add<ui::Label>("lblPWD", 0);
    ui::Label& lblNew = add<ui::Label>("lblPWD", 1);
    ui::Label& lblAgain = add<ui::Label>("lblPWD", 2);
    ui::TextBox& txtOld = add<ui::TextBox>("txtPWD", 0);
    ui::TextBox& txtNew = add<ui::TextBox>("txtPWD", 1);
    ui::TextBox& txtAgain = add<ui::TextBox>("txtPWD", 2);
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");

private:
    void accept();
    void notice(ui::TextBox& box, const std::string& text);

    std::string pwd_;
    // Cancelled until the clerk confirms: a dialog that never opened (the
    // program refused it) hands back no password, not an empty one.
    bool cancel_ = true;
};

}  // namespace QelCardManage
