#include "frmPayMentType.h"

#include "ModuleState.h"

namespace QelLSBaseData {

frmPayMentType::frmPayMentType()
    : StandardListWindow("frmPayMentType", "前台付款方式", "ZarZLBaseData.frmPayMentType") {
    moduleState().listKeyField = "FPayWay";
    moduleState().deletedField.clear();
    cmdAdd.setDefault(true);
    cmdCancel.setCancel(true);
    layOut();
    onLoad([this] { cmlISIC.apply(*this); });
}

void frmPayMentType::InitializeListView() {
    const double wl = lvInfo.width(), wf = width();
    lvInfo.addColumn("编码", static_cast<int>(0.8 * wl / 10), 0, "FPayWay");
    lvInfo.addColumn("名称", static_cast<int>(0.8 * wf / 6), 0, "FPayName");
    lvInfo.addColumn("币别", static_cast<int>(0.8 * wf / 8), 0, "CurrNumber");
    lvInfo.addColumn("汇率", static_cast<int>(0.8 * wl / 8), 1, "Rate");  // a figure stands right
    lvInfo.addColumn("结算方式", static_cast<int>(0.8 * wf / 6), 0, "FSettleName");
    lvInfo.addColumn("备注", static_cast<int>(0.8 * wf / 4.1), 0, "FPayMemo");
}

void frmPayMentType::SetOperationButton(bool) {
    cmdDelete.setVisible(false);
    cmdAdd.setVisible(false);
    // To the top of the delete button only: across, the button keeps its
    // place beside the ones still shown, where the layout puts it, rather
    // than jumping to where the hidden delete button once stood.
    cmdModify.setTop(cmdDelete.top());
}

}  // namespace QelLSBaseData
