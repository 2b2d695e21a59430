// The filter form of the stored-value and points statement: a year and a
// month, card types, card numbers, a member's name and two display options.
#include <vector>

#include "MRpt.h"
#include "QelMCardManage/AppProperties.h"
#include "QelRetailRpt/ReportClasses.h"
#include "VipFilterForm.h"
#include "ui/FormLayout.h"
#include "ui/IntText3D.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelVipRpt {

namespace {

// Boxes: 0/1 branch (hidden), 2/3 card number, 4 member's name, 5/6 card
// type. The card type's to-box 6 has the button 4.
constexpr RptLookupRow kStatementLookups[] = {{0, 5, " x2.FParentID=0 "}, {1, 5, " x2.FParentID=0 "},
                                              {2, 50, " FDeleted=0 "},    {3, 50, " FDeleted=0 "},
                                              {5, 51, nullptr},           {6, 51, nullptr}};

// Leaving a from-box fills an empty to-box with the same text.
constexpr std::pair<int, int> kStatementRanges[] = {{0, 1}, {2, 3}, {5, 6}};

class frmFilter10901 : public VipFilterForm {
public:
    frmFilter10901() : VipFilterForm("frmFilter10901", "过滤") {
        addBoxes({0, 1, 2, 3, 5}, true);
        addBoxes({4, 6}, false);
        add<ui::CommandButton>("cmdItem", 4).setCaption("...");
        const std::pair<int, const char*> labels[] = {
            {0, "分    店"}, {1, "会员卡号"}, {2, "卡 类 别"}, {3, "会员姓名"}};
        for (auto& [i, caption] : labels) add<ui::Label>("lbl", i).setCaption(GetLangText(caption));
        for (int i = 0; i <= 2; ++i) add<ui::Line>("Line2", i);
        layOut();
        for (auto [from, to] : kStatementRanges)
            txtItem(from).onLostFocus([this, from = from, to = to] {
                if (boxText(to).empty()) txtItem(to).setText(boxText(from));
            });

        wireControlEvents();
    }

    ui::Frame& fraPeriod = add<ui::Frame>("fraPeriod");
    ui::IntText3D& DtpBDate = add<ui::IntText3D>("DtpBDate");
    ui::IntText3D& DtpEDate = add<ui::IntText3D>("DtpEDate");
    ui::Label& lblYear = add<ui::Label>("lblYear");
    ui::Label& lblMonth = add<ui::Label>("lblMonth");
    ui::Frame& fraItem = add<ui::Frame>("fraItem");
    ui::Frame& fraGroup = add<ui::Frame>("fraGroup");
    ui::CheckBox& chkShowSumOnly = add<ui::CheckBox>("chkShowSumOnly");
    ui::CheckBox& chkShowVipDo = add<ui::CheckBox>("chkShowVipDo");

private:
    // The rows from the top: branch (hidden), card type, card number, name.
    void layOut() {
        for (ui::IntText3D* box : {&DtpBDate, &DtpEDate}) {
            box->setSpin(true);
            box->setMin(0);
        }
        fraPeriod.setCaption(GetLangText("查询期间"));
        lblYear.setCaption(GetLangText("年"));
        lblMonth.setCaption(GetLangText("月"));
        // The boxes are read as the period's year and month, never by the
        // year's unit that stands beside the month's box.
        DtpBDate.setFieldName(GetLangText("查询年份"));
        DtpEDate.setFieldName(GetLangText("查询月份"));
        chkShowSumOnly.setCaption(GetLangText("仅显示汇总行"));
        chkShowVipDo.setCaption(GetLangText("无发生额不显示"));
        for (ui::Control* c : branchRow()) c->setVisible(false);
        // The card-type row's to-box has the lookup button cmdItem(4).
        layOutFilter(
            [this](ui::FormLayout& f) {
                f.group(fraPeriod, [this](ui::FormLayout& g) {
                    g.field(DtpBDate, 900).beside(lblYear).beside(DtpEDate, 600).beside(lblMonth);
                });
                f.group(fraItem, [this](ui::FormLayout& g) {
                    addFilterRows(g, {{2, 5, 6, {&Line2(0)}, false, &control("cmdItem", 4)},
                                      {1, 2, 3, {&Line2(2)}},
                                      {3, 4, -1, {}, true}});
                });
                f.group(fraGroup, [this](ui::FormLayout& g) { g.field(chkShowSumOnly).field(chkShowVipDo); });
            },
            10125, 6600);
    }

    std::vector<ui::Control*> branchRow() {
        return {&lbl(0), &txtItem(0), &control("cmdItem", 0), &txtItem(1), &control("cmdItem", 1), &Line2(1)};
    }

    void formLoad() override {
        skipFailure([&] { attachVipControl(); });
        skipFailure([&] { DtpBDate.setText(std::to_string(vb::Year(vb::Today()))); });
        skipFailure([&] { DtpEDate.setText(std::to_string(vb::Month(vb::Today()))); });
    }

    void collectControls(lumo::Dictionary& d) override {
        d.setItem("Year", static_cast<int32_t>(DtpBDate.value()));
        // Text that holds no number is month 0, which the statement refuses.
        d.setItem("Month", vb::Val(DtpEDate.text()));
        const bool sharedBranch = QelMCardManage::SharesCardsWithHeadOffice();
        d.setItem("BBranchNum", sharedBranch ? std::string() : boxText(0));
        d.setItem("EBranchNum", sharedBranch ? std::string() : boxText(1));
        d.setItem("BVipNum", boxText(2));
        d.setItem("EVipNum", boxText(3));
        d.setItem("BVipTypeNum", boxText(5));
        d.setItem("EVipTypeNum", boxText(6));
        d.setItem("VipName", boxText(4));
        d.setItem("ShowSumOnly", static_cast<int16_t>(chkShowSumOnly.value()));
        d.setItem("ShowVipDo", static_cast<int16_t>(chkShowVipDo.value()));
    }

    std::vector<RptLookupRow> lookups() const override {
        return {std::begin(kStatementLookups), std::end(kStatementLookups)};
    }

    void loadControls(const lumo::Dictionary& d) override {
        skipFailure([&] {
            const automation::Variant year = d.getValue("Year", std::string());
            if (!year.isEmptyOrNull() && !year.toString().empty()) DtpBDate.setValue(year.toLong());
        });
        skipFailure([&] {
            const automation::Variant month = d.getValue("Month", automation::Variant());
            DtpEDate.setText(month.isEmpty() ? std::to_string(vb::Month(vb::Today()))
                                             : vb::Format(automation::Variant(vb::Val(month.toString())), "0"));
        });
        const std::pair<int, const char*> boxes[] = {{0, "BBranchNum"}, {1, "EBranchNum"},  {2, "BVipNum"},
                                                     {3, "EVipNum"},    {5, "BVipTypeNum"}, {6, "EVipTypeNum"},
                                                     {4, "VipName"}};
        for (auto& [box, key] : boxes) skipFailure([&] { setBox(box, d.getValue(key, std::string())); });
        skipFailure([&] { chkShowSumOnly.setValue(d.getValue("ShowSumOnly", 0).toInteger()); });
        skipFailure([&] { chkShowVipDo.setValue(d.getValue("ShowVipDo", 0).toInteger()); });
        skipFailure([&] { IsShowBranch(); });
    }

    // Everywhere but at head office sharing cards the branch row stays
    // hidden and holds the shop's own number. The rows below it move up
    // once, however often the control loads a scheme.
    void IsShowBranch() {
        if (QelMCardManage::IsCardShareType() && !QelMCardManage::IsBranch()) return;
        for (ui::Control* c : branchRow()) c->setVisible(false);
        txtItem(0).setText(QelMCardManage::GetBranchNum());
        txtItem(1).setText(QelMCardManage::GetBranchNum());
        if (rowsMoved_) return;
        rowsMoved_ = true;
        moveUp({&lbl(2), &txtItem(5), &control("cmdItem", 5), &txtItem(6), &control("cmdItem", 4), &Line2(0)}, 210);
        moveUp({&lbl(1), &txtItem(2), &control("cmdItem", 2), &txtItem(3), &control("cmdItem", 3), &Line2(2)}, 210);
        moveUp({&lbl(3), &txtItem(4)}, 165);
    }

    bool rowsMoved_ = false;
};

}  // namespace

void registerFrmFilter10901() {
    QelRetailRpt::registerFilterForm("frmFilter10901", [] { return std::make_shared<frmFilter10901>(); });
}

}  // namespace QelVipRpt
