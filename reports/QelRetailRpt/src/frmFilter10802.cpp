// The filter form of the cashier journal.
#include "QelRetailRpt/ReportClasses.h"
#include "RetailFilterForm.h"
#include "RptModule.h"
#include "modRptFunctions.h"
#include "ui/FormLayout.h"
#include "ui/SkinControl.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

namespace QelRetailRpt {

namespace {

// Boxes: 0/1 cashier from/to, 2 POS, 3 pay way, 4 member card (not
// shown), 5 card or voucher paid with (typed), 8/9 branch from/to.
constexpr RptLookupRow kCashierJournalLookups[] = {
    {0, 49, nullptr}, {1, 49, nullptr},           {2, 47, nullptr},          {3, 624, nullptr},
    {4, 50, nullptr}, {8, 5, " x2.FParentID=0 "}, {9, 5, " x2.FParentID=0 "}};

class frmFilter10802 : public RetailFilterForm {
public:
    frmFilter10802() : RetailFilterForm("frmFilter10802") {
        // The numbers 6 and 7 are not used on this form, so code that walks the boxes must name
        // them and cannot count from 0 to 9. Box 5 is typed and has no row in
        // kCashierJournalLookups.
        addBoxes({0, 1, 2, 3, 4});
        addBoxes({5}, false);
        addBoxes({8, 9});
        // The member card and branch rows are not shown; their keys are
        // still written (the branch at a branch shop is its own).
        for (int box : {4, 8, 9}) {
            txtItem(box).setVisible(false);
            control("cmdItem", box).setVisible(false);
        }
        // Label numbers are row numbers: label 1 stands for the cashier boxes 0 and 1, label 0 for
        // the branch boxes 8 and 9, while labels 2 to 5 happen to match their boxes.
        const std::pair<int, const char*> rows[] = {{1, "收 银 员"}, {2, "POS机编码"}, {3, "付款方式"},
                                                    {4, "会员卡号"}, {5, "卡 /券号"},  {0, "分    店"}};
        for (auto& [i, caption] : rows) add<ui::Label>("lbl", i).setCaption(GetLangText(caption));
        control("lbl", 4).setVisible(false);
        control("lbl", 0).setVisible(false);
        for (int i = 0; i <= 2; ++i) add<ui::Line>("Line2", i);
        fraPeriod.setCaption(GetLangText("日期范围"));
        Label3.setCaption(GetLangText("截至日期"));
        Label3.setVisible(false);
        Label6.setCaption(GetLangText("物料类别代码:"));

        // The label of item classes lies outside the visible area; the dashes
        // of the rows never shown go with them.
        Label6.setVisible(false);
        Line2(1).setVisible(false);
        Line2(2).setVisible(false);
        layOutFilter([this](ui::FormLayout& f) {
            f.group(fraPeriod, [this](ui::FormLayout& g) { g.field(DtpBDate, 2400).beside(DtpEDate, 2400); });
            f.group(fraItem, [this](ui::FormLayout& g) {
                addFilterRows(g, {{1, 0, 1, {&Line2(0)}}, {2, 2}, {3, 3}, {5, 5, -1, {}, true}});
            });
        });
        onLoad([this] { formLoad(); });
        // A reset moves the end to today 23:59:00, which collectControls turns into 23:59:59, the
        // whole day. The beginning and the boxes are not touched by this handler.
        onControl("ResetControls", [this](auto) { skipFailure([&] { DtpEDate.setValue(todayAt(23, 59, 0)); }); });
        onControl("LoadControls", [this](auto a) { loadControls(*dictionaryArg(a[0])); });
        onControl("CollectControls", [this](auto a) { collectControls(*dictionaryArg(a[0])); });
        onControl("RequestLookup", [](auto a) { skipFailure([&] { answerLookup(a, kCashierJournalLookups); }); });
        // The filter is taken over when the first argument is 0; with another value this handler
        // does nothing.
        onControl("AcceptFilter", [this](auto a) {
            if (a[0].toLong() == 0) takeAcceptedFilter();
        });
    }

    ui::Frame& fraPeriod = add<ui::Frame>("fraPeriod");
    ui::Frame& fraItem = add<ui::Frame>("fraItem");
    ui::Label& Label3 = add<ui::Label>("Label3");
    ui::Label& Label6 = add<ui::Label>("Label6");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");

private:
    // Each step has a skipFailure of its own, so that a failure in one, such as handing over the
    // report id, does not keep the following ones from running.
    void formLoad() {
        // The journal is read to the minute (seconds 00 to 59).
        skipFailure([&] { DtpBDate.setValue(todayAt(0, 0, 0)); });
        skipFailure([&] {
            const automation::Date now = vb::Now();
            // The serial counts days, so one second is 1/86400 of it. At 14:05:42 the line takes
            // off 42/86400 and the picker starts at 14:05:00; collected unchanged, the period ends
            // at 14:05:59.
            DtpEDate.setValue(automation::Variant(automation::Date{now.serial - vb::Second(now) / 86400.0}));
        });
        skipFailure([&] { VyxRptFilter->let("ReportID", rptID()); });
        skipFailure([&] { VyxRptFilter->let("FilterMode", int32_t{0}); });
        skipFailure([&] {
            // The branch row is made of six controls: its label, its dash, two boxes and their two
            // buttons. The constructor has already hidden them all on this form.
            hideBranchRowAtABranch({&control("lbl", 0), &control("Line2", 2), &txtItem(8), &control("cmdItem", 8),
                                    &txtItem(9), &control("cmdItem", 9)});
        });
    }

    void loadControls(const lumo::Dictionary& d) {
        skipFailure([&] { loadDate(DtpBDate, d.getValue("BDate", std::string())); });
        skipFailure([&] { loadDate(DtpEDate, d.getValue("EDate", std::string())); });
        const std::pair<int, const char*> boxes[] = {{0, "BCashier"},   {1, "ECashier"},  {2, "BPos"},
                                                     {3, "BPayWay"},    {4, "BMCNumber"}, {5, "BCardNumber"},
                                                     {8, "BBranchNum"}, {9, "EBranchNum"}};
        // One skipFailure for each box: a value that cannot be set costs that box alone, and the
        // rest of the scheme is still loaded.
        for (auto& [box, key] : boxes) skipFailure([&] { setBox(box, d.getValue(key, std::string())); });
    }

    void collectControls(lumo::Dictionary& d) {
        // In this format "mm" is the month and "nn" the minute. The fixed seconds make the period
        // run from the start of the first minute to the end of the last one.
        d.setItem("BDate", vb::Format(DtpBDate.value(), "yyyy-mm-dd hh:nn") + ":00");
        d.setItem("EDate", vb::Format(DtpEDate.value(), "yyyy-mm-dd hh:nn") + ":59");
        const std::pair<const char*, int> boxes[] = {{"BCashier", 0}, {"eCASHIER", 1},  {"BPos", 2},
                                                     {"BPayWay", 3},  {"BMCNumber", 4}, {"BCardNumber", 5}};
        for (auto& [key, box] : boxes) d.setItem(key, boxText(box));
        // The branch boxes are missing from the list above because they go through this call,
        // which takes them as the pair from/to.
        collectBranches(d, 8, 9);
    }
};

}  // namespace

void registerFrmFilter10802() {
    registerFilterForm("frmFilter10802", [] { return std::make_shared<frmFilter10802>(); });
}

}  // namespace QelRetailRpt
