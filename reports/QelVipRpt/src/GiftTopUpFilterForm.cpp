// The filter forms of the gift redemption report (10904) and the top-up
// journal (10905): one form built from a table, since the top-up journal's
// form is the redemption form without the item range and with one grouping.
#include <span>
#include <vector>

#include "MRpt.h"
#include "QelMCardManage/AppProperties.h"
#include "QelRetailRpt/ReportClasses.h"
#include "VipFilterForm.h"
#include "ui/FormLayout.h"
#include "vb/DateTime.h"

namespace QelVipRpt {

namespace {

// Ties one text box to the filter key it is stored under. collectControls and loadControls both
// walk these rows, so a box is saved and restored under the same key.
struct JournalFormBox {
    int box;
    const char* key;
};

// What differs between the two forms. The spans only point at the tables below and own nothing, so
// the tables have to live as long as the forms do.
struct JournalFormKind {
    const char* formName;
    std::span<const JournalFormBox> boxes;  // in the order of the filter's keys
    std::span<const ComboRow> groupings;
    bool itemRange;
};

// The numbers are box indexes, not positions: the card type range starts in box 11 and ends in box
// 4, so the two must not be sorted into order.
constexpr JournalFormBox kGiftBoxes[] = {{2, "BCardID"},  {3, "ECardID"},  {5, "BItemNum"},
                                         {6, "EItemNum"}, {11, "BTypeID"}, {4, "ETypeID"}};
constexpr JournalFormBox kTopUpBoxes[] = {{2, "BCardID"}, {3, "ECardID"}, {11, "BTypeID"}, {4, "ETypeID"}};
const ComboRow kGiftGroupings[] = {{0, "商品", 7}, {1, "会员", 7}};
const ComboRow kTopUpGroupings[] = {{0, "会员", 7}};

// Both kinds live at namespace scope because every form made from them keeps a reference, not a
// copy.
const JournalFormKind kGiftForm{"frmFilter10904", kGiftBoxes, kGiftGroupings, true};
const JournalFormKind kTopUpForm{"frmFilter10905", kTopUpBoxes, kTopUpGroupings, false};

class JournalFilterForm : public PeriodFilterForm {
public:
    // cboGroup and chkShowSumOnly are made by their member initializers, after the base class and
    // before this body, so the body can already use them. Boxes 5 and 6 are added only for a kind
    // with an item range.
    explicit JournalFilterForm(const JournalFormKind& kind) : PeriodFilterForm(kind.formName, "过滤"), kind_(kind) {
        addBoxes({0, 1, 2, 3, 11, 4}, true);
        if (kind.itemRange) addBoxes({5, 6}, true);
        addPeriod();
        add<ui::Label>("Label1").setCaption(GetLangText("汇总依据"));
        chkShowSumOnly.setCaption(GetLangText("仅显示汇总行"));
        cboGroup.setStyle(2);
        add<ui::Label>("lbl", 0).setCaption(GetLangText("分    店"));
        add<ui::Line>("Line2", 0);
        // The branch row starts hidden. formLoad later hands the same six controls to
        // showOwnBranchAtABranch.
        for (ui::Control* c : branchRow()) c->setVisible(false);
        // The rows shown, each caption beside its range and a dash between
        // the two boxes; the grouping under the frames.
        const char* captions[] = {"会员卡号", "卡 类 别", "商品编码"};
        // Index 0 belongs to the branch row, so the shown rows count from 1 and take captions[i -
        // 1]. With an item range i runs to 3 and reaches 商品编码; without one it stops at 2, 卡 类 别.
        for (int i = 1; i <= (kind.itemRange ? 3 : 2); ++i) {
            add<ui::Label>("lbl", i).setCaption(GetLangText(captions[i - 1]));
            add<ui::Line>("Line2", i);
        }
        layOutPeriodForm(
            [this, &kind](ui::FormLayout& g) {
                // Each row gives its label index, its two boxes and the dash between them: {2, 11,
                // 4, ...} puts lbl(2) beside boxes 11 and 4. Line2(3) exists only with an item
                // range, hence the test before the third row.
                addFilterRows(g, {{1, 2, 3, {&Line2(1)}}, {2, 11, 4, {&Line2(2)}}});
                if (kind.itemRange) addFilterRows(g, {{3, 5, 6, {&Line2(3)}}});
            },
            [this](ui::FormLayout& f) { f.field(control("Label1"), cboGroup).field(chkShowSumOnly); });
    }

    ui::ComboBox& cboGroup = add<ui::ComboBox>("cboGroup");
    ui::CheckBox& chkShowSumOnly = add<ui::CheckBox>("chkShowSumOnly");

private:
    // Gathers the controls of the branch row in one place, so that the constructor and formLoad
    // work on the same set.
    std::vector<ui::Control*> branchRow() {
        return {&lbl(0), &Line2(0), &txtItem(0), &control("cmdItem", 0), &txtItem(1), &control("cmdItem", 1)};
    }

    // Each step has a skipFailure of its own, so that a failure in one, such as filling the combo,
    // does not take the later steps with it.
    void formLoad() override {
        // The clock is read once, so both pickers start from the same moment.
        const automation::Variant now(vb::Now());
        skipFailure([&] { DtpBDate.setValue(now); });
        skipFailure([&] { DtpEDate.setValue(now); });
        skipFailure([&] { FillComboFromList(cboGroup, kind_.groupings, 0); });
        skipFailure([&] { attachVipControl(); });
        skipFailure([&] { showOwnBranchAtABranch(branchRow()); });
    }

    // The period ends at the day's last second: a top-up at 23:59:30 is in it.
    void resetControls() override {
        skipFailure([&] { DtpEDate.setValue(todayAt(23, 59, 59)); });
        skipFailure([&] { DtpBDate.setValue(todayAt(0, 0, 0)); });
    }

    // The rows for boxes 5 and 6 are listed for both kinds, though only the redemption form
    // creates those boxes.
    std::vector<RptLookupRow> lookups() const override {
        return branchAndCardLookups({{11, 51, nullptr}, {4, 51, nullptr}, {5, 4, nullptr}, {6, 4, nullptr}});
    }

    // Writes the filter that loadControls reads back. The keys here and there must stay the same,
    // as must the number types: SumOnly is stored as a 16-bit number.
    void collectControls(lumo::Dictionary& d) override {
        d.setItem("BDate", pickerText(DtpBDate));
        d.setItem("EDate", pickerText(DtpEDate));
        for (const JournalFormBox& b : kind_.boxes) d.setItem(b.key, boxText(b.box));
        collectBranches(d, 0, 1, "BStockNo", "EStockNo");
        d.setItem("GroupBy", chosenGrouping(cboGroup));
        d.setItem("SumOnly", static_cast<int16_t>(chkShowSumOnly.value()));
    }

    // The first value that does not fit ends the loading.
    void loadControls(const lumo::Dictionary& d) override {
        loadDate(DtpBDate, d.getValue("BDate", std::string()));
        loadDate(DtpEDate, d.getValue("EDate", std::string()));
        for (const JournalFormBox& b : kind_.boxes) setBox(b.box, d.getValue(b.key, std::string()));
        setBox(0, d.getValue("BStockNo", std::string()));
        setBox(1, d.getValue("EStockNo", std::string()));
        // GroupBy holds a grouping's number, not its list position, so it is looked up. A missing
        // key counts as 0, which is 商品 in the redemption form but 会员 in the top-up form.
        cboGroup.setListIndex(FindComboItemData(&cboGroup, d.getValue("GroupBy", 0).toLong()));
        chkShowSumOnly.setValue(d.getValue("SumOnly", 0).toInteger());
    }

    // Refers to kGiftForm or kTopUpForm; the form does not own it.
    const JournalFormKind& kind_;
};

}  // namespace

// Registers a factory, so each call of it makes a new form.
void registerFrmFilter10904() {
    QelRetailRpt::registerFilterForm("frmFilter10904", [] { return std::make_shared<JournalFilterForm>(kGiftForm); });
}

void registerFrmFilter10905() {
    QelRetailRpt::registerFilterForm("frmFilter10905", [] { return std::make_shared<JournalFilterForm>(kTopUpForm); });
}

}  // namespace QelVipRpt
