// The filter form of the cashier discount query.
#include "QelRetailRpt/ReportClasses.h"
#include "RetailFilterForm.h"
#include "RptModule.h"
#include "modRptFunctions.h"
#include "ui/FormLayout.h"
#include "ui/SkinControl.h"

namespace QelRetailRpt {

namespace {

// The only row has id 1, not 0. A saved GroupBy of 1 therefore finds list position 0: the id and
// the position differ here and must not be exchanged.
const ComboRow kCashierDiscountGroupings[] = {{1, "收银员", 7}};

// Boxes: 0/1 branch from/to, 2/3 cashier from/to, 4/5 item code from/to,
// 6 supplier, 7 brand.
constexpr RptLookupRow kCashierDiscountLookups[] = {{0, 5, " x2.FParentID=0 "},
                                                    {1, 5, " x2.FParentID=0 "},
                                                    {2, 49, nullptr},
                                                    {3, 49, nullptr},
                                                    {4, 4, nullptr},
                                                    {5, 4, nullptr},
                                                    {6, 8, nullptr},
                                                    {7, 713, nullptr}};

// The form works with three numberings that do not coincide: boxes 0 to 7, row labels 0 to 4 and
// the 至 labels 0, 1 and 3. The rows in the constructor tie them together, and the lookup table,
// loadControls and collectControls go by the box numbers.
class frmFilter10809 : public RetailFilterForm {
public:
    frmFilter10809() : RetailFilterForm("frmFilter10809") {
        addBoxes({0, 1, 2, 3, 4, 5, 6, 7});
        Label2.setCaption(GetLangText("日期范围"));
        Label3.setCaption(GetLangText("截至日期"));
        const char* captions[] = {"分    店", "收 银 员", "商品编码", "供 应 商", "品   牌"};
        // The position in captions becomes the label number, so the order of the texts must stay
        // that of the rows below: 0 branch, 1 cashier, 2 item code, 3 supplier, 4 brand.
        for (int i = 0; i < 5; ++i) add<ui::Label>("lbl", i).setCaption(GetLangText(captions[i]));
        // There is no 至 number 2. Number 3 belongs to the item code row, whose own label is 2.
        for (int i : {0, 1, 3}) add<ui::Label>("lbl2", i).setCaption(GetLangText("至"));
        for (int i = 0; i <= 2; ++i) add<ui::Line>("Line2", i);

        // Errors of the load reach the dispatcher; those of the other
        // events go back to the control.
        // The label of item classes lies outside the visible area.
        Label6.setVisible(false);
        layOutFilter([this](ui::FormLayout& f) {
            f.group(fraPeriod, [this](ui::FormLayout& g) {
                g.field(Label2, DtpBDate, 2400).beside(Label3).beside(DtpEDate, 2400);
            });
            f.group(fraItem, [this](ui::FormLayout& g) {
                // In {2, 4, 5} label 2 (商品编码) stands before boxes 4 and 5, with Line2(1) and 至
                // number 3 between them. The last two rows have one box each: supplier in box 6
                // and brand in box 7.
                addFilterRows(g, {{0, 0, 1, {&Line2(2), &control("lbl2", 0)}},
                                  {1, 2, 3, {&Line2(0), &control("lbl2", 1)}},
                                  {2, 4, 5, {&Line2(1), &control("lbl2", 3)}},
                                  {3, 6},
                                  {4, 7}});
            });
            f.group(Frame1, [this](ui::FormLayout& g) { g.field(Label1, cboGroup).field(chkShowSumOnly); });
        });
        onLoad([this] { formLoad(); });
        // The argument is the dictionary itself, handed on by reference: loadControls just reads
        // it, while collectControls in the next handler fills the caller's own object.
        onControl("LoadControls", [this](auto a) { loadControls(*dictionaryArg(a[0])); });
        onControl("CollectControls", [this](auto a) { collectControls(*dictionaryArg(a[0])); });
        onControl("RequestLookup", [](auto a) { answerLookup(a, kCashierDiscountLookups); });
        // A filter that cannot be taken is told and the form stays open: it
        // must not read as the clerk's Cancel.
        onControl("AcceptFilter", [this](auto a) {
            if (a[0].toLong() == 0) takeAcceptedFilter();
        });
    }

    ui::Frame& fraPeriod = add<ui::Frame>("fraPeriod");
    ui::Label& Label2 = add<ui::Label>("Label2");
    ui::Label& Label3 = add<ui::Label>("Label3");
    ui::Frame& fraItem = add<ui::Frame>("fraItem");
    ui::Label& Label6 = add<ui::Label>("Label6");
    ui::Frame& Frame1 = add<ui::Frame>("Frame1");
    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::ComboBox& cboGroup = add<ui::ComboBox>("cboGroup");
    ui::CheckBox& chkShowSumOnly = add<ui::CheckBox>("chkShowSumOnly");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");

private:
    // No step is wrapped in skipFailure here, so the first error ends the load and the steps after
    // it do not run. The list is filled before its first row is selected, because there must be a
    // row to select.
    void formLoad() {
        Label6.setCaption(GetLangText("物料类别代码:    "));
        Label1.setCaption(GetLangText("汇总依据"));
        chkShowSumOnly.setCaption(GetLangText("仅显示汇总行"));
        FillComboFromList(cboGroup, kCashierDiscountGroupings);
        attachControl();
        // Names the whole branch row: label 0, its 至, dash 2, boxes 0 and 1 and their lookup
        // buttons. A control added to that row in the constructor must be added here too, or it
        // would stay behind when the row is hidden.
        hideBranchRowAtABranch({&control("lbl", 0), &control("lbl2", 0), &control("Line2", 2), &txtItem(0),
                                &control("cmdItem", 0), &txtItem(1), &control("cmdItem", 1)});
        cboGroup.setListIndex(0);
    }

    // An error in one value stops the loading at that point: the controls set before it keep their
    // new values and the later ones their old ones.
    void loadControls(const lumo::Dictionary& d) {
        loadDate(DtpBDate, d.getValue("BDate", std::string()));
        loadDate(DtpEDate, d.getValue("EDate", std::string()));
        // The order of the pairs does not matter, as each box is set by its number. A key that the
        // filter lacks clears its box, since the default is an empty text.
        const std::pair<int, const char*> boxes[] = {{4, "BItemNumber"}, {5, "EItemNumber"}, {0, "BBranchNum"},
                                                     {1, "EBranchNum"},  {2, "BCashier"},    {3, "ECashier"},
                                                     {6, "FSupNum"},     {7, "BBrand"}};
        for (auto& [box, key] : boxes) setBox(box, d.getValue(key, std::string()));
        // The search goes by row id: a saved 1 gives position 0, the cashier row. An id that no
        // row has gives -1, which is no selection.
        cboGroup.setListIndex(FindComboItemData(&cboGroup, d.getValue("GroupBy", 0).toLong()));
        // A scheme without the key shows summary rows only.
        chkShowSumOnly.setValue(d.getValue("SumOnly", 1).toLong());
    }

    void collectControls(lumo::Dictionary& d) {
        // The dates are written as text and read back by loadDate under the same two keys.
        d.setItem("BDate", dateText(DtpBDate));
        d.setItem("EDate", dateText(DtpEDate));
        // Writes the branch range from boxes 0 and 1 with the default key names; loadControls
        // expects it under BBranchNum and EBranchNum.
        collectBranches(d, 0, 1);
        d.setItem("BCashier", boxText(2));
        // Written "eCASHIER", read back as "ECashier": keys ignore case.
        d.setItem("eCASHIER", boxText(3));
        d.setItem("BItemNumber", boxText(4));
        d.setItem("EItemNumber", boxText(5));
        d.setItem("FSupNum", boxText(6));
        d.setItem("BBrand", boxText(7));
        d.setItem("GroupBy", chosenGroupBy(cboGroup));
        // Stored as a 16-bit number. An unticked box is written as 0 and not left out, which
        // matters because loadControls takes a missing SumOnly as 1.
        d.setItem("SumOnly", static_cast<int16_t>(chkShowSumOnly.value()));
    }
};

}  // namespace

// Makes the form available under its name. The lambda runs on request, so registering creates no
// window.
void registerFrmFilter10809() {
    registerFilterForm("frmFilter10809", [] { return std::make_shared<frmFilter10809>(); });
}

}  // namespace QelRetailRpt
