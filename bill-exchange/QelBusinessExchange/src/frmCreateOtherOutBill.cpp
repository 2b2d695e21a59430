/*
 * Drives the dialog that turns gift redemptions into stock-issue bills. Run loads the stored
 * choices before the form is shown modally, and closing the form stores them again. The run button
 * leads through runClicked, which checks the choices and asks for confirmation, to CreateBills.
 * There a GiftBillRun built from the choices first supplies the stock shortages and then writes
 * the bills. Its results go into a RunCount that outlives an exception, so the closing message can
 * still tell what was done.
 */
#include "frmCreateOtherOutBill.h"

#include "GiftBillRun.h"
#include "RunFormSupport.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "frmList.h"
#include "host/FailureCauses.h"
#include "modPublic.h"
#include "ui/Dialogs.h"
#include "ui/FormLayout.h"
#include "ui/Screen.h"
#include "ui/Types.h"
#include "vb/Format.h"

namespace QelBusinessExchange {

frmCreateOtherOutBill::frmCreateOtherOutBill() : Form("frmCreateOtherOutBill") {
    setCaption("礼品兑换生成其他出库单");
    framStep.setCaption("礼品兑换过滤条件");
    Frame1.setCaption("其他出库单生成选项");
    lblPeriod.setCaption("当前会计期间:");
    lblDate.setCaption("业务日期: 从");
    lblTo.setCaption("到");
    // The end of the period is read by its row, not by the joiner beside it.
    dtpEnd.setFieldName("业务日期到");
    chkCreateByDay.setCaption("按日分别生成其他出库单");
    lblDept.setCaption("部    门:");
    lblCust.setCaption("客户名称:");
    txtPeriod.setLocked(true);
    cmbDept.setStyle(2);
    cmdRun.setCaption("生成(&O)");
    cmdExit.setCaption("退出(&X)");
    // The redemptions' period, then the options, each in its frame; the run
    // and exit buttons in the strip along the bottom.
    dockButtonStrip(*this, picControl, cmdRun, cmdExit);
    ui::FormLayout()
        .group(framStep,
               [this](ui::FormLayout& g) {
                   g.field(lblPeriod, txtPeriod).field(lblDate, dtpStart, 1500).beside(lblTo).beside(dtpEnd, 1500);
               })
        .group(Frame1,
               [this](ui::FormLayout& g) {
                   g.field(chkCreateByDay).field(lblDept, cmbDept).field(lblCust, txtCust).beside(cmdCust);
               })
        .applyTo(*this);
    cmdRun.onClick([this] { runClicked(); });
    cmdExit.onClick([this] { unload(); });
    // The choices are stored when the form closes, whichever way that happens, so they are kept
    // even if no bill was made.
    onQueryUnload([this](bool&, int) { choices_.store(); });
}

void frmCreateOtherOutBill::Run() {
    choices_.load();
    show(ui::vbModal);
}

void frmCreateOtherOutBill::runClicked() {
    if (!choices_.accepted()) return;
    if (ui::MsgBox("确定要按当前设置生成其他出库单吗？", ui::vbYesNo + ui::vbQuestion, kMessageTitle) == ui::vbNo)
        return;
    // The customer is checked last, after the confirmation, so a refusal here ends the click
    // before CreateBills reads the customer's id.
    if (!choices_.customerStillChosen()) return;
    CreateBills();
}

void frmCreateOtherOutBill::CreateBills() {
    Hourglass hourglass;
    GiftBillRun run(GetPropsString(), choices_.range(), customer_.customerId(), choices_.departmentId());
    RunCount count;
    std::string firstBillNo;
    try {
        // Any row here means a gift is short: the list is shown and the method returns before
        // run.run, so no bill is written for the whole selection, not even for gifts in stock.
        auto shortage = queryRows(run.shortageSql());
        if (!shortage->eof()) {
            showList("库存不足列表", "以下货品库存不足，请通知采购及时入库!", *shortage,
                     "^序号|<仓库|<货品编码|<货品|<辅助属性|^单位|>出货数量|>库存数量", "||||||#,##0.00|#,##0.00");
            return;
        }
        run.run(chkCreateByDay.checked(), count, firstBillNo,
                [](const OtherOutBillHead& head, const std::string& description) {
                    ui::MsgBox("生成单据失败！日期:" + head.FDate + std::string(CrLf) + description, ui::vbExclamation,
                               kMessageTitle);
                });
        if (!count.foundRows) return inform("无数据需要生成相应单据！");
    } catch (...) {
        auto error = automation::TrapError();
        ui::MsgBox(host::toldFailure(error), ui::vbExclamation, kMessageTitle);
        // An error before any bill was counted ends here, since its message says it all. With,
        // say, 3 written and 1 failed, control goes on to the summary below, so the clerk also
        // learns what was already done.
        if (count.written == 0 && count.failed == 0) return;
    }
    if (count.failed > 0)
        ui::MsgBox("共生成 [" + std::to_string(count.written) + "] 张单据，[" + std::to_string(count.failed) +
                       "] 张单据生成失败。",
                   ui::vbExclamation, kMessageTitle);
    else if (count.written == 1) inform("成功生成单据！单据号为:" + firstBillNo);
    else inform("成功生成单据！共生成 [" + std::to_string(count.written) + "] 张单据。");
}

}  // namespace QelBusinessExchange
