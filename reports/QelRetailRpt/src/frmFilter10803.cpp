// The filter form of the retail summary.
#include "QelRetailRpt/ReportClasses.h"
#include "RetailFilterForm.h"
#include "RetailModule/AppProperties.h"
#include "RptModule.h"
#include "ZarVBF/XWF.h"
#include "automation/ErrorTrap.h"
#include "modRptFunctions.h"
#include "ui/FormLayout.h"
#include "ui/IntText3D.h"
#include "ui/SkinControl.h"

namespace QelRetailRpt {

namespace {

// The grouping codes are the report's (a code groups by the same thing at
// every shop); a branch lists more of them, in its own order.
const ComboRow kSummaryHeadOfficeGroupings[] = {{0, "商品", 7}, {1, "收银员", 7}, {2, "商品类别", 7}};
// The same code stands at different places in the two lists: item class, code 2, is at index 2 at
// the head office but at index 6 here. Code that asks for a grouping must therefore compare the
// item data and not the list index.
const ComboRow kSummaryBranchGroupings[] = {{0, "商品", 7},   {3, "营业员", 7}, {1, "收银员", 7},   {4, "会员卡", 7},
                                            {5, "供应商", 7}, {6, "品牌", 7},   {2, "商品类别", 7}, {7, "会员类别", 7}};
constexpr int32_t kSummaryClassGrouping = 2;
// The class-level bound when the items' levels cannot be read.
constexpr double kSummaryDefaultClassLevels = 5;

// Boxes: 0/1 item from/to, 2/3 warehouse from/to, 4 item name (part of,
// typed), 5 supplier, 6 brand, 8/9 branch from/to.
constexpr RptLookupRow kSummaryLookups[] = {{0, 4, nullptr}, {1, 4, nullptr},   {2, 5, nullptr}, {3, 5, nullptr},
                                            {5, 8, nullptr}, {6, 713, nullptr}, {8, 5, nullptr}, {9, 5, nullptr}};

// The class level depends on the grouping: the combo box drives groupingChanged, which enables the
// level and sets its upper bound. The other controls are loaded and collected independently of
// each other.
class frmFilter10803 : public RetailFilterForm {
public:
    frmFilter10803() : RetailFilterForm("frmFilter10803") {
        addBoxes({0, 1, 2, 3});
        addBoxes({4}, false);
        addBoxes({5, 6, 8, 9});
        // Labels and boxes are numbered apart. Label 3 is the item name in box 4, label 4 the
        // supplier in box 5, label 5 the brand in box 6, and label 1 the branch row with boxes 8
        // and 9.
        const std::pair<int, const char*> rows[] = {{0, "商品编码"}, {2, "仓库编码"}, {3, "商品名称"},
                                                    {4, "供 应 商"}, {5, "品    牌"}, {1, "分    店"}};
        for (auto& [i, caption] : rows) add<ui::Label>("lbl", i).setCaption(GetLangText(caption));
        for (int i = 0; i <= 3; ++i) add<ui::Line>("Line2", i);
        fraPeriod.setCaption(GetLangText("日期范围"));
        Label4.setCaption(GetLangText("(包含)"));
        Frame1.setCaption(GetLangText("汇总依据"));
        lblClassLevel.setCaption(GetLangText("类别级次"));
        chkShowSumOnly.setCaption(GetLangText("仅显示汇总行"));
        // The level starts disabled with the range 0 to 5. After this, groupingChanged is what
        // enables it and replaces the upper bound.
        itClassLevel.setMin(0);
        itClassLevel.setMax(kSummaryDefaultClassLevels);
        itClassLevel.setEnabled(false);

        // A dash that stands between no boxes is not shown.
        Line2(2).setVisible(false);
        layOutFilter([this](ui::FormLayout& f) {
            f.group(fraPeriod, [this](ui::FormLayout& g) { g.field(DtpBDate, 2400).beside(DtpEDate, 2400); });
            f.group(fraItem, [this](ui::FormLayout& g) {
                addFilterRows(g, {{0, 0, 1, {&Line2(0)}},
                                  {2, 2, 3, {&Line2(1)}},
                                  {3, 4, -1, {}, false, &Label4},
                                  {4, 5},
                                  {5, 6},
                                  {1, 8, 9, {&Line2(3)}}});
            });
            f.group(Frame1, [this](ui::FormLayout& g) {
                g.field(cboGroup).field(lblClassLevel, itClassLevel, 900).field(chkShowSumOnly);
            });
        });
        onLoad([this] { formLoad(); });
        cboGroup.onClick([this] { groupingChanged(); });
        // The first entry is code 0 in both grouping lists, so the reset gives the same grouping
        // at the head office and at a branch. Dates, boxes and the sum-only mark stay as they are.
        onControl("ResetControls", [this](auto) { cboGroup.setListIndex(0); });
        onControl("LoadControls", [this](auto a) { loadControls(*dictionaryArg(a[0])); });
        onControl("CollectControls", [this](auto a) { collectControls(*dictionaryArg(a[0])); });
        onControl("RequestLookup", [](auto a) { answerLookup(a, kSummaryLookups); });
        onControl("AcceptFilter", [this](auto a) {
            if (a[0].toLong() == 0) takeAcceptedFilter();
        });
    }

    ui::Frame& fraPeriod = add<ui::Frame>("fraPeriod");
    ui::Frame& fraItem = add<ui::Frame>("fraItem");
    ui::Label& Label4 = add<ui::Label>("Label4");
    ui::Frame& Frame1 = add<ui::Frame>("Frame1");
    ui::ComboBox& cboGroup = add<ui::ComboBox>("cboGroup");
    ui::Label& lblClassLevel = add<ui::Label>("lblClassLevel");
    ui::IntText3D& itClassLevel = add<ui::IntText3D>("itClassLevel");
    ui::CheckBox& chkShowSumOnly = add<ui::CheckBox>("chkShowSumOnly");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");

private:
    void formLoad() {
        skipFailure([&] {
            // The list must be filled before the last step of this method chooses its first entry.
            // The test is made at each load of the form, so the kind of shop decides which
            // groupings can be chosen.
            if (RetailModule::isBranch()) FillComboFromList(cboGroup, kSummaryBranchGroupings);
            else FillComboFromList(cboGroup, kSummaryHeadOfficeGroupings);
        });
        skipFailure([&] { VyxRptFilter->let("ReportID", rptID()); });
        skipFailure([&] { VyxRptFilter->let("FilterMode", int32_t{0}); });
        skipFailure([&] {
            // The branch row has label 1 and dash 3 on this form, unlike the journal forms, where
            // it has label 0 and dash 2.
            hideBranchRowAtABranch({&control("lbl", 1), &control("Line2", 3), &txtItem(8), &control("cmdItem", 8),
                                    &txtItem(9), &control("cmdItem", 9)});
        });
        skipFailure([&] { cboGroup.setListIndex(0); });
    }

    // With nothing chosen the result is -1 and not 0, because 0 is a real code (grouping by item).
    int32_t chosenGrouping() const {
        return cboGroup.listIndex() < 0 ? -1 : static_cast<int32_t>(cboGroup.itemData(cboGroup.listIndex()));
    }

    // The class level counts only when grouping by item class; its bound is
    // the deepest level of the items' class tree.
    void groupingChanged() {
        // If the query fails, the level has already been enabled but setMax is not reached, so the
        // earlier bound stays: 5 from the constructor, or the one read last. The error goes to the
        // global handler.
        try {
            if (chosenGrouping() != kSummaryClassGrouping) {
                itClassLevel.setEnabled(false);
                return;
            }
            itClassLevel.setEnabled(true);
            // An aggregate without GROUP BY returns one row even when no item matches, so the
            // end-of-data test alone does not notice an empty table; the Null test below does.
            // With a deepest level of 3 the bound becomes 3.
            auto rs = ExecRptSQL("select max(FLevel) as FLevel from t_Item where FItemClassID=4");
            double bound = kSummaryDefaultClassLevels;
            // No items yet (a Null level) keeps the default bound.
            if (rs && rs->state() != 0 && !rs->eof() && !rs->value("FLevel").isEmptyOrNull())
                bound = rs->value("FLevel").toDouble();
            itClassLevel.setMax(bound);
        } catch (...) {
            ZarVBF::XWF::global().handleError(automation::TrapError());
        }
    }

    void loadControls(const lumo::Dictionary& d) {
        skipFailure([&] { loadDate(DtpBDate, d.getValue("BDate", std::string())); });
        skipFailure([&] { loadDate(DtpEDate, d.getValue("EDate", std::string())); });
        const std::pair<int, const char*> boxes[] = {{0, "BItemNumber"}, {1, "EItemNumber"}, {2, "BStock"},
                                                     {3, "EStock"},      {5, "BSupply"},     {6, "BBrand"},
                                                     {8, "BBranchNum"},  {9, "EBranchNum"},  {4, "ItemName"}};
        for (auto& [box, key] : boxes) skipFailure([&] { setBox(box, d.getValue(key, std::string())); });
        // The stored code is turned into a list position: code 2 gives index 6 at a branch. A code
        // that the list lacks, such as 3 in the head office list, leaves none chosen, and
        // chosenGrouping then returns -1.
        skipFailure([&] { cboGroup.setListIndex(FindComboItemData(&cboGroup, d.getValue("GroupBy", 0).toLong())); });
        skipFailure([&] { chkShowSumOnly.setValue(d.getValue("SumOnly", 0).toLong()); });
        // Keep this after the grouping: groupingChanged may set another upper bound for the level,
        // and the stored value should meet the bound that belongs to its grouping.
        skipFailure([&] { itClassLevel.setValue(d.getValue("ClassLevel", 0).toDouble()); });
    }

    void collectControls(lumo::Dictionary& d) {
        d.setItem("BDate", dateText(DtpBDate));
        d.setItem("EDate", dateText(DtpEDate));
        const std::pair<const char*, int> boxes[] = {{"BItemNumber", 0}, {"EItemNumber", 1}, {"BStock", 2},
                                                     {"eStock", 3},      {"ItemName", 4},    {"BSupply", 5},
                                                     {"BBrand", 6}};
        for (auto& [key, box] : boxes) d.setItem(key, boxText(box));
        collectBranches(d, 8, 9);
        d.setItem("GroupBy", chosenGroupBy(cboGroup));
        // The level is written for each grouping, even while its box is disabled, so a reader of
        // the dictionary must look at "GroupBy" first: the level counts with code 2.
        d.setItem("ClassLevel", static_cast<int32_t>(itClassLevel.value()));
        d.setItem("SumOnly", static_cast<int16_t>(chkShowSumOnly.value()));
    }
};

}  // namespace

void registerFrmFilter10803() {
    registerFilterForm("frmFilter10803", [] { return std::make_shared<frmFilter10803>(); });
}

}  // namespace QelRetailRpt
