#pragma once
// The non-sale income list (625): code, name, currency, rate, income
// account and note; every row can be modified and deleted.
#include "ListWindow.h"

namespace QelLSBaseData {

class frmNonExchInCome : public StandardListWindow {
public:
    frmNonExchInCome();
    void InitializeListView() override;
    void SetOperationButton(bool blnInitialize) override;
};

}  // namespace QelLSBaseData
