#pragma once
// A counter (621): code, name, area, position, note and its lessee, a
// supplier whose sale way is 'D'. The lessee is chosen when the counter is
// added (F7 or the lookup button: the supplier picker; a double click: the
// drop-down name list) and kept afterwards.
#include <memory>

#include "EditWindow.h"
#include "ui/InputTool.h"
#include "ui/Label.h"
#include "ui/TextBox.h"

namespace ZarNLLib2 {
class NameList;
}

namespace QelLSBaseData {

class frmCounterEdit : public EditWindow {
public:
    frmCounterEdit();
    ~frmCounterEdit() override;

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
    ui::TextBox& txtArea = add<ui::TextBox>("txtArea");
    ui::TextBox& txtStation = add<ui::TextBox>("txtStation");
    ui::TextBox& txtDesc = add<ui::TextBox>("txtDesc");
    ui::InputTool& itSup = add<ui::InputTool>("itSup");

private:
    void refreshOkButton();
    void viewSupData(int32_t id);
    void lessee();
    // The lessee the box shows, checked as the box is left and again at 确定:
    // the one held, found again by its id, while it is still a leasable
    // supplier, else the one its text names; false, the clerk told naming the
    // box, for a text that names none or several, or a lessee gone since.
    bool lesseeTaken();
    void showSupplierList();
    void nameChosen(const std::string& itemId, const std::string& number, const std::string& name);
    bool isCounterCodeUnique();

    std::shared_ptr<ZarNLLib2::NameList> nl_;
};

}  // namespace QelLSBaseData
