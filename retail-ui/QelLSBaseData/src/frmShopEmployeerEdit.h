#pragma once
// A salesclerk (622): a code of four letters or digits, a name and a note.
#include <optional>

#include "EditWindow.h"
#include "ui/Label.h"
#include "ui/PictureBox.h"
#include "ui/TextBox.h"

namespace QelLSBaseData {

class frmShopEmployeerEdit : public EditWindow {
public:
    frmShopEmployeerEdit();

    bool FillInputInformation() override;
    std::shared_ptr<lumo::Dictionary> GetInputInformation() override;
    bool InitializeInputControls() override;
    bool ValidateInputInformation() override;

    ui::Label& LbV0 = add<ui::Label>("LbV", 0);
    ui::Label& LbV1 = add<ui::Label>("LbV", 1);
    ui::Label& LbV4 = add<ui::Label>("LbV", 4);
    ui::TextBox& txtID = add<ui::TextBox>("txtID");
    ui::TextBox& txtName = add<ui::TextBox>("txtName");
    ui::TextBox& txtDesc = add<ui::TextBox>("txtDesc");
    ui::PictureBox& ImgLine = add<ui::PictureBox>("ImgLine");

private:
    void refreshOkButton();
    // Nothing when the check failed (shown); else whether the code is free.
    std::optional<bool> isSaleCodeUnique();
};

}  // namespace QelLSBaseData
