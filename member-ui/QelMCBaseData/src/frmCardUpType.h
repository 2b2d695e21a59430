#pragma once
// The small dialog of the card-type upgrade that asks for the target type.
#include "ui/ComboBox.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/ListBox.h"

namespace QelMCBaseData {

class frmCardUpType : public ui::Form {
public:
    frmCardUpType();

    ui::Label& lblTarget = add<ui::Label>("lblTarget");
    ui::ComboBox& cmbCardType = add<ui::ComboBox>("cmbCardType");
    ui::ListBox& lstCardType = add<ui::ListBox>("lstCardType");
    ui::Label& lblHint = add<ui::Label>("lblHint");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");

private:
    void formLoad();
    void accept();
};

}  // namespace QelMCBaseData
