#pragma once
// The salesclerk list (622): code, name and note; disabled salesclerks red
// (listed when the host shows disabled rows). The default salesclerk
// "0000" cannot be changed, deleted or disabled.
#include "ListWindow.h"

namespace QelLSBaseData {

class frmShopEmployeer : public StandardListWindow {
public:
    frmShopEmployeer();
    void InitializeListView() override;
    void SetOperationButton(bool blnInitialize) override;

    ui::CommandButton& cmdDisable = add<ui::CommandButton>("cmdDisable");
};

}  // namespace QelLSBaseData
