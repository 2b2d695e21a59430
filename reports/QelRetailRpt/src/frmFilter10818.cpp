// The filter form of the sales receipts statistics: a period of whole days
// and the branch range.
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

// The branch range sits in boxes 8 and 9; there are no boxes 0 to 7 on this form. Both rows have
// the same lookup number and the same extra condition, so the two ends choose from the same
// branches.
constexpr RptLookupRow kReceiptsLookups[] = {{8, 5, " x2.FParentID=0 "}, {9, 5, " x2.FParentID=0 "}};

// Holds just two dates and a branch range. The dates have no time part in either direction: they
// start from Today and are written as day text.
class frmFilter10818 : public RetailFilterForm {
public:
    frmFilter10818() : RetailFilterForm("frmFilter10818") {
        setPickerFormat("yyyy-MM-dd");
        addBoxes({8, 9});
        add<ui::Label>("lbl", 0).setCaption(GetLangText("分    店"));
        add<ui::Line>("Line1", 0);
        for (int i = 0; i <= 2; ++i) add<ui::Line>("Line2", i);
        fraPeriod.setCaption(GetLangText("日期范围"));
        Label6.setCaption(GetLangText("物料类别代码:"));

        // The label of item classes lies outside the visible area; the lines
        // that stand between no boxes are not shown.
        Label6.setVisible(false);
        // Of the three lines, number 2 is the dash between the branch boxes and stays visible; 0
        // and 1 are hidden.
        for (int i : {0, 1}) Line2(i).setVisible(false);
        control("Line1", 0).setVisible(false);
        layOutFilter([this](ui::FormLayout& f) {
            f.group(fraPeriod, [this](ui::FormLayout& g) { g.field(DtpBDate, 2400).beside(DtpEDate, 2400); });
            f.group(fraItem, [this](ui::FormLayout& g) { addFilterRows(g, {{0, 8, 9, {&Line2(2)}}}); });
        });
        onLoad([this] { formLoad(); });
        // Sets the end date to today and leaves the begin date as the user has it.
        onControl("ResetControls",
                  [this](auto) { skipFailure([&] { DtpEDate.setValue(automation::Variant(vb::Today())); }); });
        onControl("LoadControls", [this](auto a) { loadControls(*dictionaryArg(a[0])); });
        onControl("CollectControls", [this](auto a) { collectControls(*dictionaryArg(a[0])); });
        // A lookup that fails is dropped here, whereas the other filter forms let the error leave
        // the handler.
        onControl("RequestLookup", [](auto a) { skipFailure([&] { answerLookup(a, kReceiptsLookups); }); });
        onControl("AcceptFilter", [this](auto a) {
            if (a[0].toLong() == 0) takeAcceptedFilter();
        });
    }

    ui::Frame& fraPeriod = add<ui::Frame>("fraPeriod");
    ui::Frame& fraItem = add<ui::Frame>("fraItem");
    ui::Label& Label6 = add<ui::Label>("Label6");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");

private:
    // Gives the day alone, as in 2024-03-05; mm after yyyy is the month in this format. A time
    // held by the picker does not get into the filter.
    static std::string dayText(const ui::DateTimePicker& picker) { return vb::Format(picker.value(), "yyyy-mm-dd"); }

    // The steps are independent: if attaching fails, the dates are already set and the branch row
    // is still dealt with.
    void formLoad() {
        skipFailure([&] { DtpBDate.setValue(automation::Variant(vb::Today())); });
        skipFailure([&] { DtpEDate.setValue(automation::Variant(vb::Today())); });
        skipFailure([&] { attachControl(); });
        skipFailure([&] {
            // Boxes 8 and 9 with their buttons, label 0, dash 2 and the already hidden Line1 make
            // up the branch row.
            hideBranchRowAtABranch({&control("lbl", 0), &control("Line1", 0), &control("Line2", 2), &txtItem(8),
                                    &control("cmdItem", 8), &txtItem(9), &control("cmdItem", 9)});
        });
    }

    // Each value has its own skipFailure, so a bad begin date does not prevent the end date or the
    // branches from being restored.
    void loadControls(const lumo::Dictionary& d) {
        skipFailure([&] { loadDate(DtpBDate, d.getValue("BDate", std::string())); });
        skipFailure([&] { loadDate(DtpEDate, d.getValue("EDate", std::string())); });
        skipFailure([&] { setBox(8, d.getValue("BBranchNum", std::string())); });
        skipFailure([&] { setBox(9, d.getValue("EBranchNum", std::string())); });
    }

    // Errors are not skipped while collecting, so a value that cannot be read does not silently
    // drop out of the filter.
    void collectControls(lumo::Dictionary& d) {
        d.setItem("BDate", dayText(DtpBDate));
        d.setItem("EDate", dayText(DtpEDate));
        collectBranches(d, 8, 9);
    }
};

}  // namespace

// Each request by this name gets a new form from the factory.
void registerFrmFilter10818() {
    registerFilterForm("frmFilter10818", [] { return std::make_shared<frmFilter10818>(); });
}

}  // namespace QelRetailRpt
