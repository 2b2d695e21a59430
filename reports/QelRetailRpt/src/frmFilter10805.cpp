// The filter form of the salesclerk commission report.
#include "QelRetailRpt/ReportClasses.h"
#include "RetailFilterForm.h"
#include "RptModule.h"
#include "modRptFunctions.h"
#include "ui/FormLayout.h"
#include "ui/SkinControl.h"
#include "vb/Format.h"

namespace QelRetailRpt {

namespace {

// The first number is the id put into the list as item data, and a saved GroupBy is looked up by
// that id, so changing an id changes what stored schemes select. The last number is an edition
// mask: 7 has the bits 1, 2 and 4 set, so the row passes the edition test for editions 1 to 7.
const ComboRow kCommissionGroupings[] = {{0, "营业员", 7}, {1, "营业员+商品", 7}};

// Boxes: 0/1 salesclerk from/to, 2/3 item from/to, 4/5 branch from/to, 6
// barcode, 7/8 business man from/to, 9/10 assemblers (read by nothing).
constexpr RptLookupRow kCommissionLookups[] = {
    {0, 622, nullptr},          {1, 622, nullptr},          {2, 4, nullptr}, {3, 4, nullptr},
    {4, 5, " x2.FParentID=0 "}, {5, 5, " x2.FParentID=0 "}, {7, 3, nullptr}, {8, 3, nullptr}};

// The constructor creates the controls, lays them out and connects the handlers; the work then
// happens when those events arrive. loadControls and collectControls are the two directions
// between a dictionary and the controls, so a key added to one normally belongs in the other too.
class frmFilter10805 : public RetailFilterForm {
public:
    frmFilter10805() : RetailFilterForm("frmFilter10805", "QelRptFilter") {
        setPickerFormat("yyyy-MM-dd");
        addBoxes({4, 5, 0, 1, 7, 8, 2, 3});
        addBoxes({6}, false);  // the barcode is typed
        addBoxes({9, 10});
        // The assemblers' boxes are created but hidden together with their lookup buttons. Neither
        // loadControls nor collectControls touches them, and they have no row in
        // kCommissionLookups.
        for (int box : {9, 10}) {
            txtItem(box).setVisible(false);
            control("cmdItem", box).setVisible(false);
        }
        const char* rows[] = {"营 业 员", "业 务 员", "分     店", "商品编码", "条 形 码", "组装人员"};
        // The index given here is the row's label number, which addFilterRows below uses as its
        // first value. Row 5, the assemblers, gets its caption but stays hidden.
        for (int i = 0; i < 6; ++i) {
            auto& label = add<ui::Label>("lbl", i);
            label.setCaption(GetLangText(rows[i]));
            label.setVisible(i != 5);
        }
        for (int i = 0; i <= 4; ++i) add<ui::Line>("Line2", i);
        frmDate.setCaption(GetLangText("起始日期"));
        Label3.setCaption(GetLangText("截至日期"));
        Label3.setVisible(false);
        Frame1.setCaption(GetLangText("汇总依据"));
        chkDisSumOnly.setCaption(GetLangText("仅显示汇总行"));

        // The assemblers' row is never shown, nor its dash.
        Line2(4).setVisible(false);
        layOutFilter([this](ui::FormLayout& f) {
            f.group(frmDate, [this](ui::FormLayout& g) { g.field(DtpBDate, 2400).beside(DtpEDate, 2400); });
            f.group(frmCondition, [this](ui::FormLayout& g) {
                // The numbers are label, from-box and to-box: {2, 4, 5} puts label 2 (分店) before
                // boxes 4 and 5, with Line2(3) as their dash. A to-box of -1 means the row has a
                // single box, as for the barcode in box 6.
                addFilterRows(g, {{2, 4, 5, {&Line2(3)}},
                                  {0, 0, 1, {&Line2(0)}},
                                  {1, 7, 8, {&Line2(1)}},
                                  {3, 2, 3, {&Line2(2)}},
                                  {4, 6, -1, {}, true}});
            });
            f.group(Frame1, [this](ui::FormLayout& g) { g.field(cboGroup).field(chkDisSumOnly); });
        });
        onLoad([this] { formLoad(); });
        // This handler puts both dates back to today with a zero time; it leaves the boxes, the
        // grouping and the summary check box as they are.
        onControl("ResetControls", [this](auto) {
            DtpBDate.setValue(todayAt(0, 0, 0));
            DtpEDate.setValue(todayAt(0, 0, 0));
        });
        onControl("LoadControls", [this](auto a) { loadControls(*dictionaryArg(a[0])); });
        onControl("CollectControls", [this](auto a) { collectControls(*dictionaryArg(a[0])); });
        onControl("RequestLookup", [](auto a) { answerLookup(a, kCommissionLookups); });
        // The flag is read and cleared before the argument is tested, so a call with a non-zero
        // argument takes no filter but still ends the first opening. Just a zero argument goes on
        // to takeAcceptedFilter.
        onControl("AcceptFilter", [this](auto a) {
            const bool opening = firstOpen_;
            firstOpen_ = false;
            if (a[0].toLong() != 0) return;
            takeAcceptedFilter();
            // Whether the filter was accepted while the form was still opening.
            result_->setItem("OpenNew", opening);
        });
    }

    // These references are initialised in the order written here, after the base class and before
    // the constructor body runs, which is why the constructor can already use them.
    ui::Frame& frmDate = add<ui::Frame>("frmDate");
    ui::Label& Label3 = add<ui::Label>("Label3");
    ui::Frame& frmCondition = add<ui::Frame>("frmCondition");
    ui::Frame& Frame1 = add<ui::Frame>("Frame1");
    ui::ComboBox& cboGroup = add<ui::ComboBox>("cboGroup");
    ui::CheckBox& chkDisSumOnly = add<ui::CheckBox>("chkDisSumOnly");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");

private:
    // firstOpen_ is cleared as the last step, so an AcceptFilter that arrives while attachControl
    // is running still finds it true, unless a LoadControls came before it. Clearing it earlier
    // would change the OpenNew value of that filter.
    void formLoad() {
        FillComboFromList(cboGroup, kCommissionGroupings, 0);
        DtpBDate.setValue(todayAt(0, 0, 0));
        DtpEDate.setValue(todayAt(0, 0, 0));
        attachControl();
        // These are the parts of the branch row laid out in the constructor: label 2, dash 3,
        // boxes 4 and 5 and their buttons. If the row's numbers change there, this list must
        // follow.
        hideBranchRowAtABranch({&control("lbl", 2), &control("Line2", 3), &txtItem(4), &control("cmdItem", 4),
                                &txtItem(5), &control("cmdItem", 5)});
        firstOpen_ = false;
    }

    // The branch boxes are not restored: at a branch the branch is the shop's.
    void loadControls(const lumo::Dictionary& d) {
        loadDate(DtpBDate, d.getValue("BDate", std::string()));
        loadDate(DtpEDate, d.getValue("EDate", std::string()));
        // Some keys differ in case from those collectControls writes, such as "BSaleman" here and
        // "BSaleMan" there. That works because the dictionary's keys ignore case.
        const std::pair<int, const char*> boxes[] = {{0, "BSaleman"},    {1, "ESaleman"},     {2, "BItemNumber"},
                                                     {3, "EItemNumber"}, {7, "Bbusinessman"}, {8, "Ebusinessman"},
                                                     {6, "BarCode"}};
        // A key that is absent gives an empty text, so the box does not keep what an earlier
        // filter left in it.
        for (auto& [box, key] : boxes) setBox(box, d.getValue(key, std::string()));
        // The saved value is a row id and not a list position. A scheme without GroupBy gives 0,
        // the id of 营业员; an id that is not in the list gives -1, which means no row is selected.
        cboGroup.setListIndex(FindComboItemData(&cboGroup, d.getValue("GroupBy", 0).toLong()));
        chkDisSumOnly.setValue(d.getValue("DisSumOnly", 0).toLong());
        firstOpen_ = false;
    }

    void collectControls(lumo::Dictionary& d) {
        // In this format the lower-case mm after yyyy means the month, while the picker's own
        // format set in the constructor needs MM for it. The text holds the day without a time.
        d.setItem("BDate", vb::Format(DtpBDate.value(), "yyyy-mm-dd"));
        d.setItem("EDate", vb::Format(DtpEDate.value(), "yyyy-mm-dd"));
        const std::pair<const char*, int> boxes[] = {{"BItemNumber", 2}, {"EItemNumber", 3},  {"BSaleMan", 0},
                                                     {"ESaleMan", 1},    {"BBusinessMan", 7}, {"EBusinessMan", 8}};
        for (auto& [key, box] : boxes) d.setItem(key, boxText(box));
        // The key names are passed explicitly, unlike in the other filter forms here, which leave
        // them to the defaults of collectBranches.
        collectBranches(d, 4, 5, "BBranch", "EBranch");
        d.setItem("BarCode", boxText(6));
        d.setItem("GroupBy", chosenGroupBy(cboGroup));
        d.setItem("DisSumOnly", static_cast<int16_t>(chkDisSumOnly.value()));
    }

    // True until the load ends, a filter is loaded or AcceptFilter is called, whichever comes
    // first. AcceptFilter stores the value it had as OpenNew.
    bool firstOpen_ = true;
};

}  // namespace

// Registers a factory, so each request by this name creates a new form with its own controls and
// its own firstOpen_.
void registerFrmFilter10805() {
    registerFilterForm("frmFilter10805", [] { return std::make_shared<frmFilter10805>(); });
}

}  // namespace QelRetailRpt
