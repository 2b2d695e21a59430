// The filter form of the cashier summary.
#include "QelRetailRpt/ReportClasses.h"
#include "RetailFilterForm.h"
#include "RptModule.h"
#include "modRptFunctions.h"
#include "ui/FormLayout.h"
#include "ui/SkinControl.h"
#include "vb/DateTime.h"

namespace QelRetailRpt {

namespace {

// With a single entry, code and index are both 0, so the reset to index 0 and a stored "GroupBy"
// of 0 lead to the same choice.
const ComboRow kCashierSummaryGroupings[] = {{0, "收银员", 7}};

// Boxes: 0/1 cashier from/to, 2/3 branch from/to.
constexpr RptLookupRow kCashierSummaryLookups[] = {
    {0, 49, nullptr}, {1, 49, nullptr}, {2, 5, nullptr}, {3, 5, nullptr}};

class frmFilter10804 : public RetailFilterForm {
public:
    frmFilter10804() : RetailFilterForm("frmFilter10804") {
        addBoxes({0, 1, 2, 3});
        // The branch boxes are hidden but must exist: loadControls fills them and collectControls
        // passes them to collectBranches.
        for (int box : {2, 3}) {
            txtItem(box).setVisible(false);
            control("cmdItem", box).setVisible(false);
        }
        // Here label 0 is the cashier row (boxes 0 and 1) and label 1 the branch row (boxes 2 and
        // 3), so the numbers differ from those of the cashier journal.
        add<ui::Label>("lbl", 0).setCaption(GetLangText("收银员编码"));
        auto& branchLabel = add<ui::Label>("lbl", 1);
        branchLabel.setCaption(GetLangText("分    店"));
        branchLabel.setVisible(false);
        for (int i = 0; i <= 2; ++i) add<ui::Line>("Line2", i);
        fraPeriod.setCaption(GetLangText("日期范围"));
        Label3.setCaption(GetLangText("截至日期"));
        Label3.setVisible(false);
        Label6.setCaption(GetLangText("物料类别代码:"));
        Frame1.setCaption(GetLangText("汇总依据"));
        chkShowByDay.setCaption(GetLangText("按天显示"));

        // The label of item classes lies outside the visible area; the dashes
        // of no row shown go with it.
        Label6.setVisible(false);
        Line2(1).setVisible(false);
        Line2(2).setVisible(false);
        layOutFilter([this](ui::FormLayout& f) {
            f.group(fraPeriod, [this](ui::FormLayout& g) { g.field(DtpBDate, 2400).beside(DtpEDate, 2400); });
            // The cashier range is the one row laid out; the branch row is hidden and has no
            // entry.
            f.group(fraItem, [this](ui::FormLayout& g) { addFilterRows(g, {{0, 0, 1, {&Line2(0)}}}); });
            f.group(Frame1, [this](ui::FormLayout& g) { g.field(cboGroup).field(chkShowByDay); });
        });
        onLoad([this] { formLoad(); });
        // The reset concerns the grouping alone; the period, the cashier range and the by-day mark
        // keep their values.
        onControl("ResetControls", [this](auto) { cboGroup.setListIndex(0); });
        onControl("LoadControls", [this](auto a) { loadControls(*dictionaryArg(a[0])); });
        onControl("CollectControls", [this](auto a) { collectControls(*dictionaryArg(a[0])); });
        onControl("RequestLookup", [](auto a) { skipFailure([&] { answerLookup(a, kCashierSummaryLookups); }); });
        onControl("AcceptFilter", [this](auto a) {
            if (a[0].toLong() == 0) takeAcceptedFilter();
        });
    }

    // The controls declared here are created before the constructor's body runs, in the order of
    // declaration; the boxes, the numbered labels and the dashes that the body adds come after
    // them.
    ui::Frame& fraPeriod = add<ui::Frame>("fraPeriod");
    ui::Label& Label3 = add<ui::Label>("Label3");
    ui::Frame& fraItem = add<ui::Frame>("fraItem");
    ui::Label& Label6 = add<ui::Label>("Label6");
    ui::Frame& Frame1 = add<ui::Frame>("Frame1");
    ui::ComboBox& cboGroup = add<ui::ComboBox>("cboGroup");
    ui::CheckBox& chkShowByDay = add<ui::CheckBox>("chkShowByDay");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");

private:
    // The steps are not guarded one by one: an error in any of them ends the load. The combo box
    // is filled first, so that a grouping can be chosen even if a later step fails.
    void formLoad() {
        FillComboFromList(cboGroup, kCashierSummaryGroupings, 0);
        DtpBDate.setValue(todayAt(0, 0, 0));
        DtpEDate.setValue(automation::Variant(vb::Now()));
        attachControl();
        VyxRptFilter->let("FilterMode", int32_t{0});
        // Label, dash, boxes and buttons of the branch row are passed together, so that no part of
        // it is left standing alone.
        hideBranchRowAtABranch({&control("lbl", 1), &control("Line2", 2), &txtItem(2), &control("cmdItem", 2),
                                &txtItem(3), &control("cmdItem", 3)});
    }

    void loadControls(const lumo::Dictionary& d) {
        loadDate(DtpBDate, d.getValue("BDate", std::string()));
        loadDate(DtpEDate, d.getValue("EDate", std::string()));
        const std::pair<int, const char*> boxes[] = {
            {0, "BCashier"}, {1, "ECashier"}, {2, "BBranchNum"}, {3, "EBranchNum"}};
        for (auto& [box, key] : boxes) setBox(box, d.getValue(key, std::string()));
        // A scheme without this key clears the mark, as the default is 0; a missing "GroupBy"
        // likewise falls back to code 0, the cashier.
        chkShowByDay.setValue(d.getValue("ShowByDay", 0).toLong());
        cboGroup.setListIndex(FindComboItemData(&cboGroup, d.getValue("GroupBy", 0).toLong()));
    }

    void collectControls(lumo::Dictionary& d) {
        // Both dates go through dateText, and not through the minute format with fixed seconds
        // that the cashier journal uses.
        d.setItem("BDate", dateText(DtpBDate));
        d.setItem("EDate", dateText(DtpEDate));
        d.setItem("BCashier", boxText(0));
        d.setItem("eCASHIER", boxText(1));
        collectBranches(d, 2, 3);
        d.setItem("GroupBy", chosenGroupBy(cboGroup));
        // The mark is stored as a 16-bit number; loadControls reads it back with toLong, so the
        // width does not matter there.
        d.setItem("ShowByDay", static_cast<int16_t>(chkShowByDay.value()));
    }
};

}  // namespace

// This function is the way into the file, since the form class has no name outside it. The
// registered name is the same as the one the constructor gives to the base class.
void registerFrmFilter10804() {
    registerFilterForm("frmFilter10804", [] { return std::make_shared<frmFilter10804>(); });
}

}  // namespace QelRetailRpt
