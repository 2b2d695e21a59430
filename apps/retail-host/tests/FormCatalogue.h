#pragma once
// How a person reaches each form of the program, as data a test can play:
// the host's command line after "retail-host" (run with --windows or with a
// script, logged in as the demo user on a copy of the demo shop), then the
// script commands (ui/Script.h) that open the form from the first one;
// "expect form FORM" stands where FORM is the active form. A visit may first
// change the shop's data (`prepare`, SQL on its account set) so that a form
// shows at all (a list of items short of stock). The few forms that no
// command of the program reaches (dialogs of the common library that no
// component asks for yet) are opened by `open` instead. The every-form test
// checks each form as it comes up; other tests may walk the same visits
// (every text box of every form, say).
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "ZarVBF/ProgressBar.h"
#include "ZarVBF/XWF.h"
#include "automation/Error.h"
#include "automation/Registry.h"
#include "automation/Variant.h"
#include "ui/Application.h"

namespace hosttest {

// The visits are constant data, so that the tables compile to no code.
struct FormVisit {
    const char* start;                             // "run 20100101", "run base 48", "run item 02.00007", "run rpt10801"
    std::initializer_list<const char*> steps;      // script commands, run on the active form in order
    std::initializer_list<const char*> prepare{};  // SQL run on the shop's account set before the visit
    void (*open)() = nullptr;                      // instead of `start`: shows the form itself
};

// Each report's filter form, then its view.
inline constexpr FormVisit kReportVisits[] = {
    {"run rpt10601", {"expect form frmFilter10601", "click VyxRptFilter OK", "expect form frmReportView"}},
    {"run rpt10801", {"expect form frmFilter10801", "click VyxRptFilter OK", "expect form frmReportView"}},
    {"run rpt10802", {"expect form frmFilter10802", "click VyxRptFilter OK", "expect form frmReportView"}},
    {"run rpt10803", {"expect form frmFilter10803", "click VyxRptFilter OK", "expect form frmReportView"}},
    {"run rpt10804", {"expect form frmFilter10804", "click VyxRptFilter OK", "expect form frmReportView"}},
    {"run rpt10808", {"expect form frmFilter10808", "click VyxRptFilter OK", "expect form frmReportView"}},
    {"run rpt10809", {"expect form frmFilter10809", "click VyxRptFilter OK", "expect form frmReportView"}},
    {"run rpt10818", {"expect form frmFilter10818", "click VyxRptFilter OK", "expect form frmReportView"}},
    {"run rpt10901", {"expect form frmFilter10901", "click VyxRptFilter OK", "expect form frmReportView"}},
    {"run rpt10902", {"expect form frmFilter10902", "click VyxRptFilter OK", "expect form frmReportView"}},
    {"run rpt10903", {"expect form frmFilter10903", "click VyxRptFilter OK", "expect form frmReportView"}},
    {"run rpt10904", {"expect form frmFilter10904", "click VyxRptFilter OK", "expect form frmReportView"}},
    {"run rpt10905", {"expect form frmFilter10905", "click VyxRptFilter OK", "expect form frmReportView"}},
    {"run rpt10906", {"expect form frmFilter10906", "click VyxRptFilter OK", "expect form frmReportView"}},
    {"run rpt10805", {"expect form frmFilter10805", "click QelRptFilter OK", "expect form frmReportView"}},
};

inline std::span<const FormVisit> reportVisits() { return kReportVisits; }

// The forms other than the reports'. "type 8800000004" is a card of the demo
// shop in use, with a stored value.
inline constexpr FormVisit kFormVisits[] = {
    // The member windows: card types, cards, the desk and its dialogs, points and stored value.
    {"run 20100101", {"expect form frmMCType", "click tblViewItem iNew", "expect form frmMCTypeEdit"}},
    {"run 20100102", {"expect form frmMemberCard", "click tblViewItem iNew", "expect form frmMCEdit"}},
    {"run 20100102", {"click tblViewItem iEnable", "expect form frmDelete"}},
    {"run 20100103",
     {"expect form frmMemCardManage", "focus itNumber", "type 8800000004", "click cmdSearch", "click cmdStatus(6)",
      "expect form dlgPWD"}},
    {"run 20100103",
     {"focus itNumber", "type 8800000004", "click cmdSearch", "click cmdStatus(3)", "expect form dlgChangeCard"}},
    {"run 20100104", {"expect form frmMemberConfig"}},
    {"run 20100105", {"expect form frmBatchMakeCard"}},
    {"run 20100107", {"expect form frmPointManage"}},
    {"run 20100108", {"expect form frmStoreCardManage"}},
    {"run 20110726",
     {"expect form frmCardTypeUp", "click cmdSearch", "click tblViewItem iSelAll", "click tblViewItem iUpGrade",
      "expect form frmCardUpType"}},
    {"run approval", {"expect form frmMCCheck"}},
    // The retail base data and their edit windows, the configuration, the item prices.
    {"run 20080110", {"expect form frmRetailConfig"}},
    {"run 20080201", {"expect form frmPos", "dblclick lvInfo 1", "expect form frmPosEdit"}},
    {"run 20080203", {"expect form frmCashier", "click tblItem iNew", "expect form frmCashierEdit"}},
    {"run 20080207", {"expect form frmPOSFun"}},
    {"run 20080209", {"expect form frmPayMentType", "click cmdModify", "expect form frmPayMentTypeEdit"}},
    {"run base 48", {"expect form frmShift"}},
    {"run base 621", {"expect form frmCounter", "click cmdAdd", "expect form frmCounterEdit"}},
    {"run base 622", {"expect form frmShopEmployeer", "click cmdAdd", "expect form frmShopEmployeerEdit"}},
    {"run base 623", {"expect form frmShopCompose", "click cmdAdd", "expect form frmShopComposeEdit"}},
    {"run base 625", {"expect form frmNonExchInCome", "click cmdAdd", "expect form frmNonExchInComeEdit"}},
    {"run base 626", {"expect form frmShoppeFee", "click cmdAdd", "expect form frmShoppeFeeEdit"}},
    {"run item 02.00007", {"expect form frmItem"}},
    // POS sales into bills (with the items out of stock, the list of them), the gifts, the export.
    {"run 20080202",
     {"expect form frmCreateSaleBill", "pick cmbDept 门店销售部", "pick cmbUser 0", "click cmdRun", "answer Yes",
      "expect form frmList"},
     {"update ICInventory set FQty = 0"}},
    {"run 20100109", {"expect form frmCreateOtherOutBill"}},
    {"run 20080210", {"expect form frmSaleInfoExport"}},
    // The host's own screens.
    {"run acctctl", {"expect form frmAcctCtl"}},
    {"run hook", {"expect form frmHook"}},
    {"run lookup", {"expect form frmLookup"}},
    {"run tools", {"expect form frmTools"}},
    // The progress windows, shown while the caller works (here until
    // a person closes them), and the common library's dialogs, which
    // no component opens yet.
    {"",
     {},
     {},
     [] {
         ZarVBF::ProgressBar progress;
         progress.beginProgress({}, std::string("复制物料"), 0, 100);
         progress.setValue(40);
         ui::app().runLoop([&] { return !progress.shown(); }, "the progress window");
     }},
    {"", {}, {}, [] { automation::CreateObject("QelRetailRpt.Bar")->call("Show"); }},
    {"",
     {},
     {},
     [] {
         automation::Variant v(std::string("3"));
         ZarVBF::XWF::global().inputNumber("数量", "请输入数量", v);
     }},
    {"",
     {},
     {},
     [] {
         automation::Variant v(std::string("备注"));
         ZarVBF::XWF::global().inputString("备注", "请输入备注", v, 20);
     }},
    {"",
     {},
     {},
     [] { ZarVBF::XWF::global().handleError(automation::AutomationError(5, "QelMCBaseData", "无效的过程调用")); }},
};

// Every visit: the forms', then the reports'.
inline const std::vector<FormVisit>& formCatalogue() {
    static const std::vector<FormVisit> visits = [] {
        std::vector<FormVisit> v(std::begin(kFormVisits), std::end(kFormVisits));
        v.insert(v.end(), std::begin(kReportVisits), std::end(kReportVisits));
        return v;
    }();
    return visits;
}

// The visit of the catalogue that ends on a form; null when none does.
inline const FormVisit* visitEndingOn(const std::string& form) {
    for (const auto& v : formCatalogue())
        if (*v.start && v.steps.size() && *(v.steps.end() - 1) == "expect form " + form) return &v;
    return nullptr;
}

}  // namespace hosttest
