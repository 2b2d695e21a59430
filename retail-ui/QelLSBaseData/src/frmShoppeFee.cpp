/*
 * Lists the counter fees and lets a selected one be modified or deleted; with nothing selected
 * both buttons stay off.
 */
#include "frmShoppeFee.h"

#include "ModuleState.h"

namespace QelLSBaseData {

frmShoppeFee::frmShoppeFee() : StandardListWindow("frmShoppeFee", "专柜费用", "ZarZLBaseData.frmShoppeFee") {
    moduleState().listKeyField = "FItemID";
    // moduleState() is shared between the list windows, so a state field set by another list has
    // to be cleared.
    moduleState().deletedField.clear();
    cmdAdd.setDefault(true);
    cmdCancel.setCancel(true);
    layOut();
}

void frmShoppeFee::InitializeListView() {
    const double wl = lvInfo.width(), wf = width();
    lvInfo.addColumn("编码", static_cast<int>(0.8 * wl / 7), 0, "FNumber");
    lvInfo.addColumn("费用项目", static_cast<int>(0.8 * wf / 4), 0, "FName");
    lvInfo.addColumn("费用金额", static_cast<int>(0.8 * wf / 5), 1, "FDefaultAmt");  // a figure stands right
    lvInfo.addColumn("备注", static_cast<int>(0.8 * wf / 5), 0, "FNote");
    // The last four columns are one unit wide: they carry fields of the row, FItemID among them,
    // without showing them.
    lvInfo.addColumn("", 1, 0, "FCostAcctID");
    lvInfo.addColumn("", 1, 0, "CostAcct");
    lvInfo.addColumn("", 1, 0, "AccName");
    lvInfo.addColumn(" ", 1, 0, "FItemID");
}

void frmShoppeFee::SetOperationButton(bool blnInitialize) {
    cmdDelete.setEnabled(false);
    cmdModify.setEnabled(false);
    if (!blnInitialize && !selectedKey().empty()) {
        cmdDelete.setEnabled(true);
        cmdModify.setEnabled(!selectedRowDisabled());
    }
}

}  // namespace QelLSBaseData
