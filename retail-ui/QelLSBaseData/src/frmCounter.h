#pragma once
// The counter list (621): code, name, area, position, lessee and note.
// Counters are kept at head office: at a branch the list offers no add,
// modify or delete and opens a counter for viewing.
#include "ListWindow.h"

namespace QelLSBaseData {

class frmCounter : public StandardListWindow {
public:
    frmCounter();
    void InitializeListView() override;
    void SetOperationButton(bool blnInitialize) override;
};

}  // namespace QelLSBaseData
