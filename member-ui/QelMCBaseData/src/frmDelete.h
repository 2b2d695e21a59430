#pragma once
// The restore dialog of the member-card list: the disabled cards with a tick
// box each; "取消禁用" takes the ticked cards out of the disabled state, says
// how many (and why any other was not), and tells the caller through RetCol
// (ReturnOK True after any restore).
#include <memory>
#include <string>

#include "ZarVBF/ReturnCollection.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/ListView.h"

namespace QelMCBaseData {

class frmDelete : public ui::Form {
public:
    frmDelete();
    void setRetCol(std::shared_ptr<ZarVBF::ReturnCollection> v) { retCol_ = std::move(v); }

    bool loadDisabledCards();
    bool restoreCheckedCards();

    ui::ListView& lv = add<ui::ListView>("lv");
    ui::CommandButton& btnSltAll = add<ui::CommandButton>("btnSltAll");
    ui::CommandButton& btnOK = add<ui::CommandButton>("btnOK");
    ui::CommandButton& btnCancel = add<ui::CommandButton>("btnCancel");

private:
    void selectAllClicked();
    std::shared_ptr<ZarVBF::ReturnCollection> retCol_;
    std::string restored_;  // how the last restore went, as the clerk is told
};

}  // namespace QelMCBaseData
