// The filter form of the member consumption report: a period, a card
// range, a member's name, a grouping and summary rows only.
#include <vector>

#include "MRpt.h"
#include "QelMCardManage/AppProperties.h"
#include "QelRetailRpt/ReportClasses.h"
#include "VipFilterForm.h"
#include "ui/FormLayout.h"
#include "vb/DateTime.h"

namespace QelVipRpt {

namespace {

class frmFilter10902 : public VipFilterForm {
public:
    frmFilter10902() : VipFilterForm("frmFilter10902", "过滤") {
        addBoxes({0, 1, 2, 3}, true);
        addBoxes({4}, false);
        const std::pair<int, const char*> labels[] = {{3, "会员卡号"}, {4, "姓    名"}, {6, "消费分店"}};
        for (auto& [i, caption] : labels) add<ui::Label>("lbl", i).setCaption(GetLangText(caption));
        for (int i = 1; i <= 2; ++i) add<ui::Line>("Line2", i);
        layOut();

        wireControlEvents();
    }

    ui::Frame& Frame1 = add<ui::Frame>("Frame1");
    ui::ComboBox& cboGroup = add<ui::ComboBox>("cboGroup");
    ui::CheckBox& chkShowSumOnly = add<ui::CheckBox>("chkShowSumOnly");
    ui::Frame& fraPeriod = add<ui::Frame>("fraPeriod");
    ui::DateTimePicker& DtpBDate = add<ui::DateTimePicker>("DtpBDate");
    ui::DateTimePicker& DtpEDate = add<ui::DateTimePicker>("DtpEDate");
    ui::Frame& fraItem = add<ui::Frame>("fraItem");

private:
    void layOut() {
        add<ui::Label>("Label1").setCaption(GetLangText("汇总依据"));
        add<ui::Label>("Label2").setCaption(GetLangText("起始日期"));
        chkShowSumOnly.setCaption(GetLangText("仅显示汇总行"));
        cboGroup.setStyle(2);
        // The form keeps the pickers' design values; the control's stored
        // scheme or the user sets the period.
        showPickerAs(DtpBDate, "yyyy-MM-dd");
        showPickerAs(DtpEDate, "yyyy-MM-dd");
        DtpBDate.setValue(automation::Variant(vb::DateSerial(2008, 8, 8)));
        DtpEDate.setValue(automation::Variant(vb::DateSerial(2008, 8, 24)));
        for (ui::Control* c : branchRow()) c->setVisible(false);
        layOutFilter(
            [this](ui::FormLayout& f) {
                f.group(fraPeriod, [this](ui::FormLayout& g) {
                    g.field(control("Label2"), DtpBDate, 1500).beside(DtpEDate, 1500);
                });
                f.group(fraItem, [this](ui::FormLayout& g) {
                    addFilterRows(g, {{3, 2, 3, {&Line2(2)}}, {4, 4, -1, {}, true}});
                });
                f.group(Frame1,
                        [this](ui::FormLayout& g) { g.field(control("Label1"), cboGroup).field(chkShowSumOnly); });
            },
            9705, 5640);
        // Tab goes through the boxes as the form reads them: the grouping under
        // the period and the conditions comes last.
        for (ui::Control* c : std::initializer_list<ui::Control*>{&cboGroup, &chkShowSumOnly})
            c->setTabIndex(static_cast<int>(controls().size()) - 1);
    }

    std::vector<ui::Control*> branchRow() {
        return {&lbl(6), &txtItem(0), &control("cmdItem", 0), &txtItem(1), &control("cmdItem", 1), &Line2(1)};
    }

    // "消费分店" only where one database holds every branch's sales: head
    // office sharing stored-value cards.
    void fillGroupings() {
        const bool headOfficeSharing = QelMCardManage::IsCardShareType() && !QelMCardManage::IsBranch();
        std::vector<ComboRow> rows = {{0, "会员卡号", 7}};
        if (headOfficeSharing) rows.push_back({1, "消费分店", 7});
        rows.push_back({2, "卡类别", 7});
        rows.push_back({3, "业务员", 7});
        FillComboFromList(cboGroup, rows, 0);
    }

    void formLoad() override {
        skipFailure([&] { fillGroupings(); });
        skipFailure([&] { attachVipControl(); });
        skipFailure([&] { cboGroup.setListIndex(0); });
    }

    // A card range with one bound is that one card.
    void collectControls(lumo::Dictionary& d) override {
        d.setItem("BDate", pickerText(DtpBDate));
        d.setItem("EDate", pickerText(DtpEDate));
        const std::string from = boxText(2), to = boxText(3);
        d.setItem("BVipNum", from.empty() ? to : from);
        d.setItem("EVipNum", to.empty() ? from : to);
        d.setItem("VipName", boxText(4));
        d.setItem("BBranchNum", boxText(0));
        d.setItem("EBranchNum", boxText(1));
        d.setItem("GroupBy", chosenGrouping(cboGroup));
        d.setItem("SumOnly", static_cast<int16_t>(chkShowSumOnly.value()));
    }

    void resetControls() override {
        skipFailure([&] { cboGroup.setListIndex(0); });
    }

    std::vector<RptLookupRow> lookups() const override { return branchAndCardLookups({}); }

    void loadControls(const lumo::Dictionary& d) override {
        skipFailure([&] { loadDate(DtpBDate, d.getValue("BDate", std::string())); });
        skipFailure([&] { loadDate(DtpEDate, d.getValue("EDate", std::string())); });
        const std::pair<int, const char*> boxes[] = {
            {0, "BBranchNum"}, {1, "EBranchNum"}, {2, "BVipNum"}, {3, "EVipNum"}, {4, "VipName"}};
        for (auto& [box, key] : boxes) skipFailure([&] { setBox(box, d.getValue(key, std::string())); });
        skipFailure([&] { cboGroup.setListIndex(FindComboItemData(&cboGroup, d.getValue("GroupBy", 0).toLong())); });
        skipFailure([&] { chkShowSumOnly.setValue(d.getValue("SumOnly", 0).toInteger()); });
        skipFailure([&] { IsShowBranch(); });
    }

    // At a branch sharing cards the report is the branch's own: the hidden
    // branch row holds its number, and the rows below move up once.
    void IsShowBranch() {
        if (!QelMCardManage::SharesCardsWithHeadOffice()) return;
        for (ui::Control* c : branchRow()) c->setVisible(false);
        txtItem(0).setText(QelMCardManage::GetBranchNum());
        txtItem(1).setText(QelMCardManage::GetBranchNum());
        if (rowsMoved_) return;
        rowsMoved_ = true;
        moveUp({&lbl(3), &txtItem(2), &control("cmdItem", 2), &txtItem(3), &control("cmdItem", 3), &Line2(2)}, 180);
        moveUp({&lbl(4), &txtItem(4)}, 150);
    }

    bool rowsMoved_ = false;
};

}  // namespace

void registerFrmFilter10902() {
    QelRetailRpt::registerFilterForm("frmFilter10902", [] { return std::make_shared<frmFilter10902>(); });
}

}  // namespace QelVipRpt
