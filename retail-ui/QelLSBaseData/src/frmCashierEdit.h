#pragma once
// A cashier (49): number, name, password (shown as "*"), lowest discount in
// percent and state, and the 31 front-end rights with their group boxes,
// select-all and clear-all, and "赋予相同权限" from another cashier chosen
// in the picker (F7 or its button opens the cashier list as a lookup).
#include <string>
#include <vector>

#include "EditWindow.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Float3D.h"
#include "ui/InputTool.h"
#include "ui/Label.h"
#include "ui/TextBox.h"

namespace QelLSBaseData {

class frmCashierEdit : public EditWindow {
public:
    frmCashierEdit();

    bool FillInputInformation() override;
    std::shared_ptr<lumo::Dictionary> GetInputInformation() override;
    bool InitializeInputControls() override;
    bool ValidateInputInformation() override;

    ui::TextBox& txtNumber = add<ui::TextBox>("txtNumber");
    ui::TextBox& txtName = add<ui::TextBox>("txtName");
    ui::TextBox& txtPassWord = add<ui::TextBox>("txtPassWord");
    ui::Float3D& txtDiscRate = add<ui::Float3D>("txtDiscRate");
    ui::ComboBox& cmbStatus = add<ui::ComboBox>("cmbStatus");
    ui::CommandButton& cmdSelAll = add<ui::CommandButton>("cmdSelAll");
    ui::CommandButton& cmdUnSelAll = add<ui::CommandButton>("cmdUnSelAll");
    ui::InputTool& itSamePower = add<ui::InputTool>("itSamePower");
    ui::CommandButton& cmdSamePower = add<ui::CommandButton>("cmdSamePower");
    ui::CheckBox& chkItem(int i) { return *chkItem_[static_cast<size_t>(i)]; }
    ui::CheckBox& chkPowerType(int i) { return *chkPowerType_[static_cast<size_t>(i)]; }

    // The rights as ticked, one "1" or "0" per right.
    std::string rightsString() const;

private:
    void prepareCashierEdit();
    void refreshOkButton();
    bool isInputChanged() const;
    void setAllRights(int value);
    void copyCashierRights(const std::string& number);
    void pickRightsCashier();
    void resolveRightsCashier(const std::string& text, bool showName);

    std::vector<ui::CheckBox*> chkItem_;
    std::vector<ui::CheckBox*> chkPowerType_;
    std::string loadedRate_, loadedStatus_, loadedPicker_, loadedGrant_, shownName_;
    bool filling_ = false;
};

}  // namespace QelLSBaseData
