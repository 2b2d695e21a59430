#pragma once
// The cashier list (49): number, name, lowest discount and state of each
// cashier, with the rights of the selected one below (display only), and
// the toolbar the controller binds (new, edit, delete, disable, enable,
// exit). As a picker (m_blLookup) it offers no new, edit or delete.
#include <vector>

#include "ListWindow.h"
#include "ui/CheckBox.h"
#include "ui/ImageList.h"
#include "ui/Label.h"
#include "ui/Line.h"
#include "ui/PictureBox.h"
#include "ui/SSTab.h"
#include "ui/Toolbar.h"

namespace QelLSBaseData {

class frmCashier : public ListWindow {
public:
    frmCashier();
    automation::Variant CallFunction(const std::string& functionName,
                                     std::span<automation::Variant> parameters) override;
    void InitializeListView() override;
    void SetOperationButton(bool blnInitialize) override;
    void setLookupMode(bool lookup) override { m_blLookup = lookup; }

    bool m_blLookup = false;

    ui::Toolbar& tblItem = add<ui::Toolbar>("tblItem");
    ui::SSTab& SSTab1 = add<ui::SSTab>("SSTab1");
    ui::ImageList& ImageList1 = add<ui::ImageList>("ImageList1");
    ui::CheckBox& chkItem(int i) { return *chkItem_[static_cast<size_t>(i)]; }

private:
    void afterListFilled();
    void showCashierRights();

    std::vector<ui::CheckBox*> chkItem_;
    int32_t rightsRow_ = 1;
};

}  // namespace QelLSBaseData
