/*
 * Lists the POS terminals and sets the state of the buttons from the selected row. The constructor
 * names the key field and the deleted flag in the shared module state; SetOperationButton then
 * takes the selected key and looks up its record in the last list read.
 */
#include "frmPos.h"

#include "FormProcedures.h"
#include "ModuleState.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"

namespace QelLSBaseData {

frmPos::frmPos() : StandardListWindow("frmPos", "POS机", "ZarLSBaseData.frmPos") {
    moduleState().listKeyField = "PosID";
    moduleState().deletedField = "IsDelete";
    cmdOK.setCaption("关闭(&O)");
    cmdUnReg.setCaption("反注册(&U)");
    cmdUnReg.setVisible(false);
    layOut(&cmdUnReg);
    onLoad([this] { cmlISIC.apply(*this); });
}

void frmPos::InitializeListView() {
    const double wl = lvInfo.width(), wf = width();
    lvInfo.addColumn("机号", static_cast<int>(0.8 * wl / 7), 0, "PosID");
    lvInfo.addColumn("名称", static_cast<int>(0.8 * wf / 3.5), 0, "HostName");
    lvInfo.addColumn("网卡MAC地址", static_cast<int>(0.8 * wf / 3.13), 0, "POSDesc");
    lvInfo.addColumn("IP地址", static_cast<int>(0.7 * wf / 3.5), 0, "HostIP");
    cmdAdd.setVisible(false);
    cmdModify.setVisible(false);
}

void frmPos::SetOperationButton(bool blnInitialize) {
    // Both are turned off first, so the early return for a first fill or an empty selection leaves
    // them disabled.
    cmdDelete.setEnabled(false);
    cmdModify.setEnabled(false);
    std::string key = selectedKey();
    if (blnInitialize || key.empty()) return;
    cmdDelete.setEnabled(true);
    cmdModify.setEnabled(!selectedRowDisabled());
    std::string registered;
    if (auto rows = moduleState().lastListVector) {
        // The vector counts from 1. The search goes by PosID rather than by row position, and a
        // key not found leaves the text empty, which disables the button.
        for (int32_t i = 1; i <= rows->count(); ++i) {
            auto record = recordAt(*rows, i);
            if (record && record->getValue("PosID").textOrEmpty() == key)
                registered = record->getValue("ASFIsRegisterShow").textOrEmpty();
        }
    }
    // It only unregisters (a terminal registers itself): for one not registered it does nothing.
    cmdUnReg.setEnabled(registered == "是");
}

}  // namespace QelLSBaseData
