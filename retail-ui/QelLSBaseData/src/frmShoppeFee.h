#pragma once
// The counter fee list (626): code, fee item, default amount and note. Fees
// have no disabled state; a selected fee can be modified and deleted.
#include "ListWindow.h"

namespace QelLSBaseData {

class frmShoppeFee : public StandardListWindow {
public:
    frmShoppeFee();
    void InitializeListView() override;
    void SetOperationButton(bool blnInitialize) override;
};

}  // namespace QelLSBaseData
