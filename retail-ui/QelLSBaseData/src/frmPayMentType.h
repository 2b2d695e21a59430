#pragma once
// The payment type list (624): code, name, currency, rate, settlement type
// and note. Payment types are fixed by the POS side: the list offers no add
// and no delete, and Modify (in Delete's place) changes the settlement type.
#include "ListWindow.h"

namespace QelLSBaseData {

class frmPayMentType : public StandardListWindow {
public:
    frmPayMentType();
    void InitializeListView() override;
    void SetOperationButton(bool blnInitialize) override;
};

}  // namespace QelLSBaseData
