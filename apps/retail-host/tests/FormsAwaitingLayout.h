#pragma once
// The forms of the tree that do not give their layout yet: the window tests
// do not fail on their layout (they still check that each control is drawn
// where the model places it). A form leaves this list when it is laid out;
// the every-form test fails for a form on the list that has no layout fault
// left, so the list only shrinks, and it is empty when every form is laid out.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace hosttest {

inline const std::vector<std::string>& formsAwaitingLayout() {
    static const std::vector<std::string> forms{
        // member-ui, card-desk, lookup
        "frmBatchMakeCard", "frmCardTypeUp", "frmCardUpType", "frmDelete", "frmMCEdit", "frmMCType", "frmMCTypeEdit",
        "frmMemberCard", "dlgChangeCard", "dlgPWD", "frmMCCheck", "frmMemCardManage", "frmMemberConfig",
        "frmPointManage", "frmStoreCardManage", "frmLookup",
        // retail-ui, console, reports, bill-exchange, the dialogs of ZarVBF, the host's windows
        "frmCashier", "frmCashierEdit", "frmCounter", "frmCounterEdit", "frmNonExchInCome", "frmNonExchInComeEdit",
        "frmPOSFun", "frmPayMentType", "frmPayMentTypeEdit", "frmPos", "frmPosEdit", "frmShift", "frmShopCompose",
        "frmShopComposeEdit", "frmShopEmployeer", "frmShopEmployeerEdit", "frmShoppeFee", "frmShoppeFeeEdit", "frmItem",
        "frmFilter10601", "frmFilter10801", "frmFilter10802", "frmFilter10803", "frmFilter10804", "frmFilter10805",
        "frmFilter10808", "frmFilter10809", "frmFilter10818", "frmFilter10901", "frmFilter10902", "frmFilter10903",
        "frmFilter10904", "frmFilter10905", "frmFilter10906", "frmProgBar", "frmReportView", "frmCreateOtherOutBill",
        "frmCreateSaleBill", "frmList", "frmSaleInfoExport", "Dialog", "frmInput", "frmInputNumber", "frmbar",
        "frmRetailConfig", "frmAcctCtl", "frmHook", "frmTools"};
    return forms;
}

inline bool awaitingLayout(std::string_view form) {
    const auto& forms = formsAwaitingLayout();
    return std::find(forms.begin(), forms.end(), form) != forms.end();
}

}  // namespace hosttest
