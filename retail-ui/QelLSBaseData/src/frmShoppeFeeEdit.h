#pragma once
// A counter fee (626): a three-digit code, a name, a default amount, the
// cost account (typed by number or picked with F7 through the lookup edit
// binder) and a note. The code is unique among the fees, and so is the
// name (the middle tier's duplicate query).
#include <memory>

#include "EditWindow.h"
#include "clsLookUpEdit.h"
#include "ui/Label.h"
#include "ui/TextBox.h"

namespace QelLSBaseData {

class frmShoppeFeeEdit : public EditWindow {
public:
    frmShoppeFeeEdit();

    bool FillInputInformation() override;
    std::shared_ptr<lumo::Dictionary> GetInputInformation() override;
    bool InitializeInputControls() override;
    bool ValidateInputInformation() override;

    ui::Label& LbV0 = add<ui::Label>("LbV", 0);
    ui::Label& LbV1 = add<ui::Label>("LbV", 1);
    ui::Label& LbV2 = add<ui::Label>("LbV", 2);
    ui::Label& LbV3 = add<ui::Label>("LbV", 3);
    ui::Label& LbV4 = add<ui::Label>("LbV", 4);
    ui::TextBox& txtID = add<ui::TextBox>("txtID");
    ui::TextBox& txtName = add<ui::TextBox>("txtName");
    ui::TextBox& txtDefAmt = add<ui::TextBox>("txtDefAmt");
    ui::TextBox& txtIItem = add<ui::TextBox>("txtIItem");
    ui::CommandButton& btnIItem = add<ui::CommandButton>("btnIItem");
    ui::TextBox& txtDesc = add<ui::TextBox>("txtDesc");

private:
    void refreshOkButton();
    bool isFeeCodeUnique();

    std::unique_ptr<clsLookUpEdit> mClsAccLookUpEdit;
};

}  // namespace QelLSBaseData
