/*
 * Drives the dialog that turns POS rows into sales bills. Run fills the combos and preselects
 * entries before showing the form modally; the run button passes through choicesAccepted, a
 * confirmation and a customer check before CreateBills starts. CreateBills copies the selections
 * into a SaleBillChoices, stops early if there is nothing to convert or a stock check lists items,
 * and then hands over to SaleBillRun. The id lists filled beside the combos are what selectedId
 * later uses to turn a selection into a database id, so InitForm has to run first.
 */
#include "frmCreateSaleBill.h"

#include "ComboLists.h"
#include "PosSelection.h"
#include "RunFormSupport.h"
#include "SaleBillRun.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "automation/Object.h"
#include "frmList.h"
#include "host/FailureCauses.h"
#include "modPublic.h"
#include "ui/Dialogs.h"
#include "ui/FormLayout.h"
#include "ui/Screen.h"
#include "ui/Types.h"
#include "vb/Format.h"
#include "vb/Numbers.h"

namespace QelBusinessExchange {

namespace {

// Both stock checks share these two strings. Each has nine entries: the first belongs to the row
// number column, the other eight to the query's fields in order, so a query shown with them may
// give at most eight fields. The last three entries format the quantities.
const char* const kColumns = "^序号|<仓库|<货品编码|<货品|<辅助属性|^单位|>出货数量|>退货数量|>库存数量";
const char* const kFormats = "||||||#,##0.00|#,##0.00|#,##0.00";

}  // namespace

frmCreateSaleBill::frmCreateSaleBill() : Form("frmCreateSaleBill") {
    setCaption("零售流水生成销售出库单");
    fraOption.setCaption("销售单生成选项");
    framStep.setCaption("POS单过滤条件");
    lblUser.setCaption("制单人:");
    lblEmp.setCaption("业务员:");
    lblCust.setCaption("客户名称:");
    lblSaleType.setCaption("销售方式:");
    lblDept.setCaption("销售部门:");
    lblPeriod.setCaption("当前会计期间:");
    lblDate.setCaption("业务日期: 从");
    lblTo.setCaption("到");
    // The end of the period is read by its row, not by the joiner beside it.
    dtpEnd.setFieldName("业务日期到");
    txtPeriod.setLocked(true);
    cmdRun.setCaption("生成(&O)");
    cmdExit.setCaption("退出(&X)");
    // The options, then the POS rows' period, each in its frame; the run and
    // exit buttons in the strip along the bottom.
    dockButtonStrip(*this, picControl, cmdRun, cmdExit);
    ui::FormLayout()
        .group(fraOption,
               [this](ui::FormLayout& g) {
                   g.field(lblUser, cmbUser)
                       .field(lblEmp, cmbEmp)
                       .field(lblCust, txtCust)
                       .beside(cmdCust)
                       .field(lblSaleType, cmbSaleType)
                       .field(lblDept, cmbDept);
               })
        .group(framStep,
               [this](ui::FormLayout& g) {
                   g.field(lblPeriod, txtPeriod).field(lblDate, dtpStart, 1500).beside(lblTo).beside(dtpEnd, 1500);
               })
        .applyTo(*this);
    for (auto* combo : {&cmbUser, &cmbEmp, &cmbSaleType, &cmbDept}) combo->setStyle(2);
    cmdRun.onClick([this] { runClicked(); });
    cmdExit.onClick([this] { unload(); });
    onQueryUnload([this](bool&, int) { storeSelections(); });
}

void frmCreateSaleBill::Run() {
    InitForm();
    show(ui::vbModal);
}

// Loads the shared choices, fills each combo together with its id list, and then preselects: the
// salesman is the first entry, the bill maker is looked up by the current user's name.
void frmCreateSaleBill::InitForm() {
    choices_.load();
    FillCombo(saleTypes_, cmbSaleType,
              "Select FInterID As FItemID,FName From t_SubMessage Where FTypeID=101 Order By FName", false);
    FillCombo(emps_, cmbEmp, "Select FItemID,FName From t_Emp Where FItemID>0 And FDeleted=0 Order By FName", true);
    FillCombo(users_, cmbUser,
              "Select FUserID As FItemID,FName From t_User Where FUserID>=16394 And FForbidden=0 Order By FName",
              false);
    SelectComboByName("现销", cmbSaleType, saleTypes_);
    // Once a sale style is selected the combo is locked and the clerk can't change it; if none was
    // selected it stays open, and choicesAccepted insists on a choice.
    if (cmbSaleType.listIndex() >= 0) {
        cmbSaleType.setLocked(true);
        cmbSaleType.setEnabled(false);
    }
    if (cmbEmp.listCount() > 0) cmbEmp.setListIndex(0);
    SelectComboByName(GetPropsValue("UserName"), cmbUser, users_);
}

bool frmCreateSaleBill::choicesAccepted() {
    if (!choices_.accepted()) return false;
    if (cmbSaleType.listIndex() < 0) return refuse("请选择销售方式！", cmbSaleType);
    // A missing salesman isn't refused: the first one is taken, and an empty list passes too. The
    // sale style and bill maker have no such fallback.
    if (cmbEmp.listCount() > 0 && cmbEmp.listIndex() < 0) cmbEmp.setListIndex(0);
    if (cmbUser.listIndex() < 0) return refuse("请选择制单人！", cmbUser);
    return true;
}

void frmCreateSaleBill::runClicked() {
    if (!choicesAccepted()) return;
    if (ui::MsgBox("确定要按当前设置生成销售单吗？", ui::vbYesNo + ui::vbQuestion, kMessageTitle) != ui::vbYes) return;
    if (!choices_.customerStillChosen()) return;
    CreateBills();
}

// Returns true when the query gave rows and the list was shown, which tells the caller to stop; an
// empty result shows nothing and returns false.
bool frmCreateSaleBill::showListIfAny(const std::string& sql, const std::string& caption, const std::string& tip) {
    auto rs = queryRows(sql);
    if (rs->eof()) return false;
    showList(caption, tip, *rs, kColumns, kFormats);
    return true;
}

void frmCreateSaleBill::CreateBills() {
    Hourglass hourglass;
    const PosRange range = choices_.range();
    SaleBillChoices choices;
    choices.customerId = customer_.customerId();
    choices.saleStyleId = selectedId(cmbSaleType, saleTypes_);
    choices.departmentId = choices_.departmentId();
    choices.billerId = selectedId(cmbUser, users_);
    // A negative id, as for a combo without a selection, becomes 0, so the run gets 0 when there
    // is no salesman.
    choices.salesmanId = std::max(0, selectedId(cmbEmp, emps_));
    RunCount count;
    try {
        // One unconverted row is enough to know there is work, so the costlier checks and the run
        // are skipped for an empty period.
        auto any =
            queryRows("Select Top 1 A.FFlowNo From T_Pos_SaleList A Where " + PosSelection::unconverted("A", range));
        if (any->eof()) return inform("无数据需要生成相应单据！");
        automation::ObjectPtr profile = automation::CreateObject("QelBasqBase.SystemProfile");
        // The setting is text read as a number: empty text or "0" gives 0 and forbids negative
        // stock, while "1" allows it.
        bool negativeAllowed =
            vb::Val(profile->call("GetProfile", GetPropsString(), std::string("IC"), std::string("UnderStock"))
                        .textOrEmpty()) != 0;
        // The shortage query runs only when negative stock is forbidden. The check after it, for
        // batch and shelf-life items that never had stock, applies under either setting.
        if (!negativeAllowed && showListIfAny(PosSelection::stockShortage(range), "库存不足列表",
                                              "系统不允许负库存出库，以下货品库存不足，请通知采购及时入库!"))
            return;
        if (showListIfAny(PosSelection::unstockedItems(range), "未入库列表",
                          "以下保质期管理或者批次管理的货品未入过库，系统无法扣减库存,请先入库后再执行操作!"))
            return;
        // The run gets the same rule that decided the shortage check above, so both follow one
        // reading of the setting.
        SaleBillRun run(GetPropsString(), range, choices, !negativeAllowed);
        run.run(count, [](const SaleBillHead& head, const std::string& description) {
            // The till is the part of FExplanation after its first colon: "A:03" gives "03".
            // Without a colon, find returns npos, which plus 1 wraps to 0, and the whole text is
            // shown.
            ui::MsgBox("生成单据失败！日期:" + head.FDate +
                           "，收银机:" + head.FExplanation.substr(head.FExplanation.find(':') + 1) + std::string(CrLf) +
                           host::toldFailure({0, {}, description, {}, 0}),
                       ui::vbExclamation, kMessageTitle);
        });
    } catch (...) {
        auto error = automation::TrapError();
        // A stopped run carries its own description, shown as it stands, and ends without the
        // summary even if bills were counted. Other errors go through toldFailure and still reach
        // the summary once a bill was written or failed.
        ui::MsgBox(count.stopped ? error.description : host::toldFailure(error), ui::vbExclamation, kMessageTitle);
        if (count.stopped || (count.written == 0 && count.failed == 0)) return;
    }
    if (count.failed == 0) inform("成功生成单据！共生成 [" + std::to_string(count.written) + "] 张单据。");
    else
        ui::MsgBox("共生成 [" + std::to_string(count.written) + "] 张单据，[" + std::to_string(count.failed) +
                       "] 张单据生成失败。",
                   ui::vbExclamation, kMessageTitle);
}

void frmCreateSaleBill::storeSelections() {
    std::vector<UserProfileValue> own;
    // The sale style is added to the stored values only when one is selected, so an empty combo
    // doesn't pass a negative id to the profile.
    if (int32_t id = selectedId(cmbSaleType, saleTypes_); id >= 0)
        own.push_back({ProfileSection, "SaleStyle", std::to_string(id)});
    choices_.store(own);
}

}  // namespace QelBusinessExchange
