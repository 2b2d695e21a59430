/*
 * Lists the non-sale income items keyed by their code and sets the buttons from the selected row.
 * Without a selection, or while the window initializes, both modify and delete stay off.
 */
#include "frmNonExchInCome.h"

#include "ModuleState.h"

namespace QelLSBaseData {

frmNonExchInCome::frmNonExchInCome()
    : StandardListWindow("frmNonExchInCome", "前台非交易收入", "ZarZLBaseData.frmNonExchInCome") {
    moduleState().listKeyField = "FPayWay";
    // These items name no deleted field, so the entry in the module state is emptied rather than
    // left at what another list, such as the counters, put there.
    moduleState().deletedField.clear();
    layOut();
}

void frmNonExchInCome::InitializeListView() {
    const double wl = lvInfo.width(), wf = width();
    lvInfo.addColumn("编码", static_cast<int>(0.8 * wl / 10), 0, "FPayWay");
    lvInfo.addColumn("名称", static_cast<int>(0.8 * wf / 6), 0, "FPayName");
    lvInfo.addColumn("币别", static_cast<int>(0.8 * wf / 8), 0, "CurrNumber");
    lvInfo.addColumn("汇率", static_cast<int>(0.8 * wl / 8), 1, "Rate");  // a figure stands right
    lvInfo.addColumn("销售收入科目", static_cast<int>(0.8 * wf / 7), 0, "AccName");
    lvInfo.addColumn("备注", static_cast<int>(0.8 * wf / 5), 0, "FPayMemo");
}

void frmNonExchInCome::SetOperationButton(bool blnInitialize) {
    cmdDelete.setEnabled(false);
    cmdModify.setEnabled(false);
    if (!blnInitialize && !selectedKey().empty()) {
        cmdDelete.setEnabled(true);
        // A disabled row can still be deleted but not modified.
        cmdModify.setEnabled(!selectedRowDisabled());
    }
}

}  // namespace QelLSBaseData
