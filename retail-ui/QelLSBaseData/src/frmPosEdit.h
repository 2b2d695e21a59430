#pragma once
// A POS terminal's details (47): number, name, IP address and MAC address,
// shown without saving (the OK button is hidden). An empty IP address shows
// this computer's own.
#include "EditWindow.h"
#include "ui/Label.h"
#include "ui/PictureBox.h"
#include "ui/TextBox.h"

namespace QelLSBaseData {

class frmPosEdit : public EditWindow {
public:
    frmPosEdit();

    bool FillInputInformation() override;
    std::shared_ptr<lumo::Dictionary> GetInputInformation() override;
    bool InitializeInputControls() override;
    bool ValidateInputInformation() override;

    ui::Label& LbV0 = add<ui::Label>("LbV", 0);
    ui::Label& LbV1 = add<ui::Label>("LbV", 1);
    ui::Label& LbV3 = add<ui::Label>("LbV", 3);
    ui::Label& LbV4 = add<ui::Label>("LbV", 4);
    ui::TextBox& txtID = add<ui::TextBox>("txtID");
    ui::TextBox& txtHostName = add<ui::TextBox>("txtHostName");
    ui::TextBox& txtIP = add<ui::TextBox>("txtIP");
    ui::TextBox& txtPOSDesc = add<ui::TextBox>("txtPOSDesc");
    ui::PictureBox& ImgLine = add<ui::PictureBox>("ImgLine");

private:
    void refreshOkButton();
    bool isPosIDUnique();
    bool isHostIPUnique();
    bool noRowMatches(const std::string& filter);
};

}  // namespace QelLSBaseData
