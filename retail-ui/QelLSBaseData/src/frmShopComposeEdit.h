#pragma once
// A shop group (623): a three-character code, a name, a note and the member
// branches, picked several at a time from the host's branch picker. Saving
// replaces the group's rows (one per member branch, in list order) in one
// batch that the middle tier runs as one transaction; a new group takes its
// id inside that batch, so two clerks creating groups at once get two ids
// and a retry after a failed save deletes nothing. A change is refused when
// another clerk changed the group or its branches since the list read them.
#include <memory>
#include <string>

#include "EditWindow.h"
#include "ui/Label.h"
#include "ui/ListView.h"
#include "ui/TextBox.h"

namespace QelLSBaseData {

class frmShopComposeEdit : public EditWindow {
public:
    frmShopComposeEdit();

    bool FillInputInformation() override;
    std::shared_ptr<lumo::Dictionary> GetInputInformation() override;
    bool InitializeInputControls() override;
    bool ValidateInputInformation() override;
    // The group's branches as the window showed them first (FBranchID, as
    // the record to save carries them): a change is saved over those too.
    void addToRecordAsRead(lumo::Dictionary& asRead) const override;

    ui::Label& LbV0 = add<ui::Label>("LbV", 0);
    ui::Label& LbV1 = add<ui::Label>("LbV", 1);
    ui::Label& LbV2 = add<ui::Label>("LbV", 2);
    ui::Label& LbV3 = add<ui::Label>("LbV", 3);
    ui::TextBox& txtID = add<ui::TextBox>("txtID");
    ui::TextBox& txtName = add<ui::TextBox>("txtName");
    ui::TextBox& txtDesc = add<ui::TextBox>("txtDesc");
    ui::ListView& lvShopInfo = add<ui::ListView>("lvShopInfo");
    ui::TextBox& txtBranchShop = add<ui::TextBox>("txtBranchShop");
    ui::CommandButton& cmdAdd = add<ui::CommandButton>("cmdAdd");
    ui::CommandButton& cmdDelete = add<ui::CommandButton>("cmdDelete");
    ui::CommandButton& btnCy = add<ui::CommandButton>("btnCy");

private:
    void loadGroupWindow();
    bool CheckGroupInput(bool forSave);
    void addBranches();
    void removeBranch();
    void RefreshButtons();
    // The changed flag: whether the fields or the branches differ from what was read.
    void noteChanges();
    void RebuildBranchIDList();
    bool hasBranchId(const std::string& id) const;
    bool IsGroupDuplicate();

    std::string m_strBranchIDs;
    std::string branchIDsAsRead_;
};

}  // namespace QelLSBaseData
