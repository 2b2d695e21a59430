/*
 * Lists the counters and decides which of the buttons work for the selected row. The constructor
 * names the key and deleted fields in the module state and lays the window out; SetOperationButton
 * then sets modify and delete again from the selection.
 */
#include "frmCounter.h"

#include "ModuleState.h"
#include "RetailModule/AppProperties.h"

namespace QelLSBaseData {

frmCounter::frmCounter() : StandardListWindow("frmCounter", "柜台", "ZarZLBaseData.frmCounter") {
    moduleState().listKeyField = "FItemID";
    moduleState().deletedField = "FDeleted";
    layOut();
    if (RetailModule::isBranch()) {
        cmdAdd.setEnabled(false);
        cmdDelete.setEnabled(false);
        cmdModify.setEnabled(false);
    }
}

void frmCounter::InitializeListView() {
    const double wl = lvInfo.width(), wf = width();
    lvInfo.addColumn("编码", static_cast<int>(wl * 0.8 / 6), 0, "FNumber");
    lvInfo.addColumn("名称", static_cast<int>(wf * 0.8 / 4), 0, "FName");
    lvInfo.addColumn("面积", static_cast<int>(wf * 0.8 / 5), 1, "FArea");  // a figure stands right
    lvInfo.addColumn("位置", static_cast<int>(wf * 0.8 / 5), 0, "FStation");
    lvInfo.addColumn("供应商", static_cast<int>(wf * 0.8 / 5), 0, "FSupName");
    lvInfo.addColumn("备注", static_cast<int>(wf * 0.8 / 4), 0, "FNote");
    // The key field itself, kept in a column one unit wide.
    lvInfo.addColumn(" ", 1, 0, "FItemID");
}

void frmCounter::SetOperationButton(bool blnInitialize) {
    cmdDelete.setEnabled(false);
    cmdModify.setEnabled(false);
    if (!blnInitialize && !selectedKey().empty()) {
        auto* item = lvInfo.selectedItem();
        // The counter coded 0000 can be neither deleted nor modified; a disabled one can still be
        // deleted.
        if (item->text() != "0000") {
            cmdDelete.setEnabled(true);
            cmdModify.setEnabled(!selectedRowDisabled());
        }
    }
    // Comes last so that a branch overrides whatever the row allowed.
    if (RetailModule::isBranch()) {
        cmdDelete.setEnabled(false);
        cmdModify.setEnabled(false);
    }
}

}  // namespace QelLSBaseData
