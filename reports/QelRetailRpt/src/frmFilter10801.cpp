// The filter form of the retail journal.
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

// Boxes: 0 receipt number (part of), 1/2 item from/to, 3 cashier, 4
// salesclerk, 5 POS, 6 member card, 7 brand, 8/9 branch from/to, 10/11
// warehouse from/to, 12/13 assemblers (read by nothing).
constexpr RptLookupRow kJournalLookups[] = {{1, 4, nullptr},  {2, 4, nullptr},  {3, 49, nullptr},  {4, 622, nullptr},
                                            {5, 47, nullptr}, {6, 50, nullptr}, {7, 713, nullptr}, {8, 5, nullptr},
                                            {9, 5, nullptr},  {10, 5, nullptr}, {11, 5, nullptr}};

// The rows the form never shows (their keys are still written).
constexpr int kJournalHiddenBoxes[] = {4, 6, 7, 8, 9, 12, 13};

class frmFilter10801 : public RetailFilterForm {
public:
    frmFilter10801() : RetailFilterForm("frmFilter10801") {
        // The receipt number is typed, so box 0 is added apart from the others and has no row in
        // kJournalLookups.
        addBoxes({0}, false);
        addBoxes({1, 2, 10, 11, 3, 5, 13, 12, 4, 6, 7, 8, 9});
        // The hidden boxes must stay on the form as controls: loadControls fills boxes 0 to 11 and
        // collectControls reads them back whether they show or not.
        for (int box : kJournalHiddenBoxes) {
            txtItem(box).setVisible(false);
            control("cmdItem", box).setVisible(false);
        }
        // The first number is the label's index, which counts rows and not boxes. Label 4 is the
        // cashier row, whose box is 3; label 3 is the warehouse row with boxes 10 and 11.
        const std::pair<int, const char*> rows[] = {
            {1, "收银单号"}, {2, "商品编码"},   {3, "仓库编码"}, {4, "收银员编码"}, {5, "POS机编码"},
            {6, "组装人员"}, {7, "营业员编码"}, {8, "会员卡号"}, {9, "品    牌"},   {0, "分    店"}};
        for (auto& [i, caption] : rows) {
            auto& label = add<ui::Label>("lbl", i);
            label.setCaption(GetLangText(caption));
            label.setVisible(i >= 1 && i <= 5);
        }
        for (int i = 0; i <= 2; ++i) add<ui::Line>("Line2", i);
        fraPeriod.setCaption(GetLangText("日期范围"));
        Label3.setCaption(GetLangText("截至日期"));
        Label3.setVisible(false);
        Label4.setCaption(GetLangText("（包含）"));
        Label6.setCaption(GetLangText("物料类别代码:"));

        // The label of item classes lies outside the visible area; the branch
        // row, never shown, takes its dash along.
        Label6.setVisible(false);
        Line2(2).setVisible(false);
        layOutFilter([this](ui::FormLayout& f) {
            f.group(fraPeriod, [this](ui::FormLayout& g) { g.field(DtpBDate, 2400).beside(DtpEDate, 2400); });
            f.group(fraItem, [this](ui::FormLayout& g) {
                // An entry gives the label, the first box and the second box (-1 for none), then
                // the dash: {3, 10, 11, {&Line2(1)}} is label 3 with the warehouse boxes 10 and
                // 11. Rows hidden above have no entry.
                addFilterRows(
                    g,
                    {{1, 0, -1, {}, true, &Label4}, {2, 1, 2, {&Line2(0)}}, {3, 10, 11, {&Line2(1)}}, {4, 3}, {5, 5}});
            });
        });
        onLoad([this] { formLoad(); });
        // This handler puts back the period alone, from today 00:00 until now; it leaves the text
        // boxes as they are.
        onControl("ResetControls", [this](auto) {
            endAtNow();
            DtpBDate.setValue(todayAt(0, 0, 0));
        });
        onControl("LoadControls", [this](auto a) { loadControls(*dictionaryArg(a[0])); });
        onControl("CollectControls", [this](auto a) { collectControls(*dictionaryArg(a[0])); });
        onControl("RequestLookup", [](auto a) { answerLookup(a, kJournalLookups); });
        onControl("AcceptFilter", [this](auto a) {
            if (a[0].toLong() == 0) takeAcceptedFilter();
        });
    }

    // These initialisers run after the base constructor and before the constructor's body, so the
    // body can already use the references to caption and lay out the controls.
    ui::Frame& fraPeriod = add<ui::Frame>("fraPeriod");
    ui::Label& Label3 = add<ui::Label>("Label3");
    ui::Frame& fraItem = add<ui::Frame>("fraItem");
    ui::Label& Label4 = add<ui::Label>("Label4");
    ui::Label& Label6 = add<ui::Label>("Label6");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");

private:
    // No step here is wrapped in skipFailure, so an error ends the load and leaves the later steps
    // undone. The dates come first and are set even if attaching fails.
    void formLoad() {
        // The journal is read to the minute (seconds 00 to 59).
        DtpBDate.setValue(todayAt(0, 0, 0));
        endAtNow();
        attachControl();
        VyxRptFilter->let("FilterMode", int32_t{0});
        hideBranchRowAtABranch({&control("lbl", 0), &control("Line2", 2), &txtItem(8), &control("cmdItem", 8),
                                &txtItem(9), &control("cmdItem", 9)});
    }

    // The end of the period is now: a run reads every sale made so far (and
    // the form opened again after it, now again: FilterControlForm).
    void endAtNow() { DtpEDate.setValue(automation::Variant(vb::Now())); }

    void loadControls(const lumo::Dictionary& d) {
        loadDate(DtpBDate, d.getValue("BDate", std::string()));
        loadDate(DtpEDate, d.getValue("EDate", std::string()));
        // The position in this array is the box number: "BLowNo" goes to box 0, "EStockNumber" to
        // box 11. A key put in the middle would shift all that follow. A missing key yields an
        // empty text.
        const char* keys[] = {"BLowNo",    "BItemNumber", "EItemNumber", "BCashier",   "BSaler",       "BPos",
                              "BMCNumber", "BBrand",      "BBranchNum",  "EBranchNum", "BStockNumber", "EStockNumber"};
        for (int box = 0; box < 12; ++box) setBox(box, d.getValue(keys[box], std::string()));
    }

    void collectControls(lumo::Dictionary& d) {
        // The picker's own seconds are dropped and fixed ones added, so both chosen minutes count
        // whole: 09:30:42 becomes 09:30:00 as the beginning and 09:30:59 as the end.
        d.setItem("BDate", vb::Format(DtpBDate.value(), "yyyy-mm-dd hh:nn") + ":00");
        d.setItem("EDate", vb::Format(DtpEDate.value(), "yyyy-mm-dd hh:nn") + ":59");
        const std::pair<const char*, int> boxes[] = {
            {"BLowNo", 0},   {"BItemNumber", 1}, {"EItemNumber", 2}, {"BStockNumber", 10}, {"EStockNumber", 11},
            {"BCashier", 3}, {"BSaler", 4},      {"BPos", 5},        {"BMCNumber", 6},     {"BBrand", 7}};
        for (auto& [key, box] : boxes) d.setItem(key, boxText(box));
        collectBranches(d, 8, 9);
    }
};

}  // namespace

// The form class is local to this file, so other code reaches it through this registration; each
// call of the factory makes a new form.
void registerFrmFilter10801() {
    registerFilterForm("frmFilter10801", [] { return std::make_shared<frmFilter10801>(); });
}

}  // namespace QelRetailRpt
