#pragma once
// The shop group list (623): the groups above and the member branches of
// the selected group below. The all-shops group "001" stays read-only; a
// group that has been downloaded (its download flag not "0") can only be
// disabled and enabled again.
#include "ListWindow.h"

namespace QelLSBaseData {

class frmShopCompose : public StandardListWindow {
public:
    frmShopCompose();
    automation::Variant CallFunction(const std::string& functionName,
                                     std::span<automation::Variant> parameters) override;
    void InitializeListView() override;
    void SetOperationButton(bool blnInitialize) override;

    ui::CommandButton& cmdDisable = add<ui::CommandButton>("cmdDisable");
    ui::ListView& lvShopInfo = add<ui::ListView>("lvShopInfo");

private:
    void showGroupBranches();
    void LoadGroupBranches();
};

}  // namespace QelLSBaseData
