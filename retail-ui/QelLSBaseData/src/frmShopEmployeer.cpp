/*
 * Lists the salesclerks and sets the Modify, Delete and Disable buttons by the selected row, with
 * FSaleId as the key field and Status as the state field in moduleState().
 */
#include "frmShopEmployeer.h"

#include "ModuleState.h"

namespace QelLSBaseData {

frmShopEmployeer::frmShopEmployeer()
    : StandardListWindow("frmShopEmployeer", "营业员", "ZarZLBaseData.frmShopEmployeer") {
    moduleState().listKeyField = "FSaleId";
    moduleState().deletedField = "Status";
    cmdDisable.setCaption("禁用(&F)");
    layOut(&cmdDisable);
    onLoad([this] { cmlISIC.apply(*this); });
}

void frmShopEmployeer::InitializeListView() {
    const double wl = lvInfo.width(), wf = width();
    lvInfo.addColumn("编码", static_cast<int>(wl * 0.8 / 4), 0, "FSaleId");
    lvInfo.addColumn("名称", static_cast<int>(wf * 0.8 / 3), 0, "FSaleName");
    lvInfo.addColumn("备注", static_cast<int>(wf * 0.8 / 3), 0, "Memo");
}

void frmShopEmployeer::SetOperationButton(bool blnInitialize) {
    cmdDelete.setEnabled(false);
    cmdModify.setEnabled(false);
    cmdDisable.setEnabled(false);
    // With no row selected the three buttons stay off. A disabled clerk can be deleted or enabled
    // again, but not modified.
    if (blnInitialize || selectedKey().empty()) return;
    bool disabled = selectedRowDisabled();
    cmdDelete.setEnabled(true);
    cmdModify.setEnabled(!disabled);
    cmdDisable.setEnabled(true);
    cmdDisable.setCaption(disabled ? "反禁用(&F)" : "禁用(&F)");
}

}  // namespace QelLSBaseData
