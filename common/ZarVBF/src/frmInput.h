#pragma once
// The text input dialog: a label, a text box, OK (enabled only while the
// text is not blank) and Cancel. OK sets Tag to "OK" and hides the dialog;
// Cancel or closing unloads it.
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/SkinControl.h"
#include "ui/TextBox.h"

namespace ZarVBF {

class frmInput : public ui::Form {
public:
    frmInput();

    ui::Label& lbl = add<ui::Label>("lbl");
    ui::TextBox& txt = add<ui::TextBox>("txt");
    ui::CommandButton& btnOK = add<ui::CommandButton>("btnOK");
    ui::CommandButton& btnCancel = add<ui::CommandButton>("btnCancel");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");
};

}  // namespace ZarVBF
