#pragma once
// The POS terminal list (47): number, name, MAC address and IP address of
// each registered terminal; delete and view only (add and modify are
// hidden; a double click opens the terminal for viewing).
#include "ListWindow.h"

namespace QelLSBaseData {

class frmPos : public StandardListWindow {
public:
    frmPos();
    void InitializeListView() override;
    void SetOperationButton(bool blnInitialize) override;

    ui::CommandButton& cmdUnReg = add<ui::CommandButton>("cmdUnReg");
};

}  // namespace QelLSBaseData
