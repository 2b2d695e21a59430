// The filter form of the promotion sales query.
#include "QelRetailRpt/ReportClasses.h"
#include "RetailFilterForm.h"
#include "RptModule.h"
#include "modRptFunctions.h"
#include "ui/FormLayout.h"
#include "ui/SkinControl.h"

namespace QelRetailRpt {

namespace {

// Ids start at 0 and match the list positions as long as the edition lets all three rows through.
// loadControls still searches by id, so rows may be reordered without changing the meaning of a
// saved GroupBy.
const ComboRow kPromotionGroupings[] = {{0, "促销类型", 7}, {1, "品牌", 7}, {2, "主供应商", 7}};

// Boxes: 0/1 branch from/to, 2 promotion document (typed), 3/4 item code
// from/to, 5 supplier, 6 brand.
constexpr RptLookupRow kPromotionLookups[] = {
    {0, 5, " x2.FParentID=0 "}, {1, 5, " x2.FParentID=0 "}, {3, 4, nullptr}, {4, 4, nullptr}, {5, 8, nullptr},
    {6, 713, nullptr}};

// Loading is tolerant and collecting is strict: formLoad and loadControls run their steps inside
// skipFailure, while collectControls lets an error out, so that a filter missing some of its
// values is not passed on as complete.
class frmFilter10808 : public RetailFilterForm {
public:
    frmFilter10808() : RetailFilterForm("frmFilter10808") {
        addBoxes({0, 1});
        addBoxes({2}, false);  // the promotion document is typed
        addBoxes({3, 4, 5, 6});
        Label2.setCaption(GetLangText("日期范围"));
        Label3.setCaption(GetLangText("截至日期"));
        // The label numbers have gaps: there is no label 1 or 2, and the promotion document has
        // label 6. Each number must agree with the first value of its row in addFilterRows below.
        const std::pair<int, const char*> captions[] = {
            {0, "分    店"}, {6, "促销单号"}, {3, "商品编码"}, {4, "供 应 商"}, {5, "品    牌"}};
        for (auto& [i, caption] : captions) add<ui::Label>("lbl", i).setCaption(GetLangText(caption));
        // Just the two range rows, branch (0) and item code (3), have a 至 between their boxes; the
        // other rows have a single box.
        for (int i : {0, 3}) add<ui::Label>("lbl2", i).setCaption(GetLangText("至"));
        for (int i = 0; i <= 2; ++i) add<ui::Line>("Line2", i);

        // The label of item classes lies outside the visible area; a dash that
        // stands between no boxes is not shown.
        Label6.setVisible(false);
        Line2(1).setVisible(false);
        layOutFilter([this](ui::FormLayout& f) {
            f.group(fraPeriod, [this](ui::FormLayout& g) {
                g.field(Label2, DtpBDate, 2400).beside(Label3).beside(DtpEDate, 2400);
            });
            f.group(fraItem, [this](ui::FormLayout& g) {
                // The first number is the label and the next ones are boxes, and the two differ
                // from the second row on: {6, 2, -1} is label 6 with box 2 alone and Label4 as its
                // note, and {4, 5} is label 4 (供应商) with box 5, not a range from 4 to 5.
                addFilterRows(g, {{0, 0, 1, {&Line2(2), &control("lbl2", 0)}},
                                  {6, 2, -1, {}, true, &Label4},
                                  {3, 3, 4, {&Line2(0), &control("lbl2", 3)}},
                                  {4, 5},
                                  {5, 6}});
            });
            f.group(Frame1,
                    [this](ui::FormLayout& g) { g.field(chkbyGroup).field(Label1, cboGroup).field(chkShowSumOnly); });
        });
        onLoad([this] { formLoad(); });
        // The enabled state is worked out again at activation as well as on a click, so it agrees
        // with the check box when the form comes up, also after formLoad or a loaded filter has
        // set the values.
        onActivate([this] { updateGroupControls(); });
        chkbyGroup.onClick([this] { updateGroupControls(); });
        // The reset selects the first grouping and changes nothing else in this handler; the dates
        // and boxes stay as they are.
        onControl("ResetControls", [this](auto) { skipFailure([&] { cboGroup.setListIndex(0); }); });
        onControl("LoadControls", [this](auto a) { loadControls(*dictionaryArg(a[0])); });
        onControl("CollectControls", [this](auto a) { collectControls(*dictionaryArg(a[0])); });
        onControl("RequestLookup", [](auto a) { answerLookup(a, kPromotionLookups); });
        // A non-zero argument leaves the filter untaken.
        onControl("AcceptFilter", [this](auto a) {
            if (a[0].toLong() == 0) takeAcceptedFilter();
        });
    }

    ui::Frame& fraPeriod = add<ui::Frame>("fraPeriod");
    ui::Label& Label2 = add<ui::Label>("Label2");
    ui::Label& Label3 = add<ui::Label>("Label3");
    ui::Frame& fraItem = add<ui::Frame>("fraItem");
    ui::Label& Label6 = add<ui::Label>("Label6");
    ui::Label& Label4 = add<ui::Label>("Label4");
    ui::Frame& Frame1 = add<ui::Frame>("Frame1");
    ui::CheckBox& chkbyGroup = add<ui::CheckBox>("chkbyGroup");
    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::ComboBox& cboGroup = add<ui::ComboBox>("cboGroup");
    ui::CheckBox& chkShowSumOnly = add<ui::CheckBox>("chkShowSumOnly");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");

private:
    // The steps are wrapped one by one, so a failure in one, such as attaching the control, does
    // not keep the later ones from running. One wrapper around them all would lose everything
    // after the first error.
    void formLoad() {
        Label6.setCaption(GetLangText("物料类别代码:    "));
        Label4.setCaption(GetLangText("（包含）"));
        chkbyGroup.setCaption(GetLangText("分类汇总"));
        Label1.setCaption(GetLangText("汇总依据"));
        chkShowSumOnly.setCaption(GetLangText("仅显示汇总行"));
        skipFailure([&] { FillComboFromList(cboGroup, kPromotionGroupings); });
        skipFailure([&] { attachControl(); });
        skipFailure([&] {
            // The same controls as the branch row in the constructor: label 0, its 至, dash 2,
            // boxes 0 and 1 and their buttons. Keep the two lists in step.
            hideBranchRowAtABranch({&control("lbl", 0), &control("lbl2", 0), &control("Line2", 2), &txtItem(0),
                                    &control("cmdItem", 0), &txtItem(1), &control("cmdItem", 1)});
        });
        // The first grouping is selected again at the end, after the control has been attached. A
        // filter loaded while attachControl runs therefore does not keep its own grouping.
        skipFailure([&] { cboGroup.setListIndex(0); });
    }

    // The grouping list and the summary box count only for the grouped view;
    // their values are kept and still written into the filter.
    void updateGroupControls() {
        // Both controls follow the same check box: ticked enables the list and the summary box,
        // unticked disables them. They share one skipFailure, so if the first call fails the
        // second is not tried.
        skipFailure([&] {
            cboGroup.setEnabled(chkbyGroup.checked());
            chkShowSumOnly.setEnabled(chkbyGroup.checked());
        });
    }

    // Values are restored independently of each other, so one unreadable value in a saved filter
    // leaves its control unchanged and the rest are still loaded.
    void loadControls(const lumo::Dictionary& d) {
        skipFailure([&] { loadDate(DtpBDate, d.getValue("BDate", std::string())); });
        skipFailure([&] { loadDate(DtpEDate, d.getValue("EDate", std::string())); });
        // The box numbers are this form's own: 3 and 4 are the item range here, while the
        // commission filter uses 2 and 3 for it. The keys have to match those written by
        // collectControls and collectBranches.
        const std::pair<int, const char*> boxes[] = {{2, "FPriceBillNo"}, {3, "BItemNumber"}, {4, "EItemNumber"},
                                                     {0, "BBranchNum"},   {1, "EBranchNum"},  {5, "FSupNum"},
                                                     {6, "BBrand"}};
        for (auto& [box, key] : boxes) skipFailure([&] { setBox(box, d.getValue(key, std::string())); });
        // A missing GroupBy is read as 0 and selects 促销类型. A saved 2 selects the row whose id is
        // 2, wherever it stands in the list.
        skipFailure([&] { cboGroup.setListIndex(FindComboItemData(&cboGroup, d.getValue("GroupBy", 0).toLong())); });
        // A scheme without SumOnly or ByLevel leaves both boxes unticked, as the default is 0.
        skipFailure([&] { chkShowSumOnly.setValue(d.getValue("SumOnly", 0).toLong()); });
        skipFailure([&] { chkbyGroup.setValue(d.getValue("ByLevel", 0).toLong()); });
    }

    void collectControls(lumo::Dictionary& d) {
        d.setItem("BDate", dateText(DtpBDate));
        d.setItem("EDate", dateText(DtpEDate));
        // The two branch boxes are left out of this table because collectBranches below writes
        // them.
        const std::pair<const char*, int> boxes[] = {
            {"FPriceBillNo", 2}, {"BItemNumber", 3}, {"EItemNumber", 4}, {"FSupNum", 5}, {"BBrand", 6}};
        for (auto& [key, box] : boxes) d.setItem(key, boxText(box));
        collectBranches(d, 0, 1);
        // The check box values are stored as 16-bit integers, and the numeric value is kept
        // instead of a Boolean, which loadControls reads back with toLong.
        d.setItem("ByLevel", static_cast<int16_t>(chkbyGroup.value()));
        d.setItem("GroupBy", chosenGroupBy(cboGroup));
        d.setItem("SumOnly", static_cast<int16_t>(chkShowSumOnly.value()));
    }
};

}  // namespace

// The factory builds a new form for each request, so no control values are carried over from one
// instance to the next.
void registerFrmFilter10808() {
    registerFilterForm("frmFilter10808", [] { return std::make_shared<frmFilter10808>(); });
}

}  // namespace QelRetailRpt
