// The filter form of the member consumption detail report: a period to
// the minute, cards, items, cashier, POS terminal and a part of a ticket
// number; customer, brand and branch boxes stay hidden.
#include <vector>

#include "MRpt.h"
#include "QelMCardManage/AppProperties.h"
#include "QelRetailRpt/ReportClasses.h"
#include "VipFilterForm.h"
#include "ui/FormLayout.h"
#include "vb/DateTime.h"

namespace QelVipRpt {

namespace {

// Boxes: 0/1 branch, 2/3 card, 4 customer to, 5/6 item, 7 cashier, 8 POS,
// 9 brand, 10 ticket number (typed), 11 customer from.
constexpr std::pair<int, const char*> kSaleLineBoxes[] = {
    {2, "BVipNum"},  {3, "EVipNum"}, {5, "BItemNum"}, {6, "EItemNum"}, {11, "Bcustnum"},
    {4, "Ecustnum"}, {7, "Cashier"}, {8, "Pos"},      {9, "Brand"},    {10, "Billnumber"}};

// Collects and restores the filter of the detail report, with the period pickers supplied by the
// base class. The constructor makes the boxes, labels and line first, then hides rows and lays the
// form out, because both of those steps address controls by index. Loading the form sets the
// period and the branch row. After that collectControls and loadControls carry values between the
// boxes and the dictionary through the one table kSaleLineBoxes, so a key and its box cannot drift
// apart between the two directions.
class frmFilter10903 : public PeriodFilterForm {
public:
    frmFilter10903() : PeriodFilterForm("frmFilter10903", "过滤") {
        addBoxes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11}, true);
        addBoxes({10}, false);
        addPeriod();
        add<ui::Label>("Label4").setCaption(GetLangText("（包含）"));
        const std::pair<int, const char*> labels[] = {{0, "会员卡号"}, {1, "商品编码"}, {2, "收 银 员"},
                                                      {3, "P O S 机"}, {4, "收银单号"}, {5, "客    户"},
                                                      {6, "品    牌"}, {7, "分    店"}};
        for (auto& [i, caption] : labels) add<ui::Label>("lbl", i).setCaption(GetLangText(caption));
        add<ui::Label>("lbl2", 0).setCaption(GetLangText("至"));
        add<ui::Line>("Line2", 0);
        // These controls are hidden rather than left out, since collecting and loading still go
        // through boxes 11, 4 and 9 and their keys stay in the filter.
        const std::vector<ui::Control*> hiddenRows = {&lbl(5),     &txtItem(11),           &control("cmdItem", 11),
                                                      &txtItem(4), &control("cmdItem", 4), &lbl(6),
                                                      &txtItem(9), &control("cmdItem", 9)};
        for (ui::Control* c : hiddenRows) c->setVisible(false);
        for (ui::Control* c : branchRow()) c->setVisible(false);
        layOutPeriodForm([this](ui::FormLayout& g) {
            // Each row names a label, its from-box and its to-box: {1, 5, 6} puts label 1 before
            // boxes 5 and 6. A -1 marks a row with one box that still passes the later settings.
            addFilterRows(g, {{0, 2, 3, {&control("lbl2", 0), &Line2(0)}},
                              {1, 5, 6},
                              {2, 7},
                              {3, 8},
                              {4, 10, -1, {}, true, &control("Label4")}});
        });
    }

private:
    std::vector<ui::Control*> branchRow() {
        return {&lbl(7),     &control("lbl2", 0),   &Line2(0), &txtItem(0), &control("cmdItem", 0),
                &txtItem(1), &control("cmdItem", 1)};
    }

    void formLoad() override {
        // The current minute: a new form's period is that one minute.
        const automation::Date now = vb::Now();
        // A date serial counts days, so the time is added as a fraction of 1440 minutes: 18:45 is
        // 1125 minutes, or 0.78125. The seconds are dropped.
        const automation::Variant minute(
            automation::Date{vb::DateValue(now).serial + (vb::Hour(now) * 60 + vb::Minute(now)) / 1440.0});
        skipFailure([&] { DtpBDate.setValue(minute); });
        skipFailure([&] { DtpEDate.setValue(minute); });
        skipFailure([&] { attachVipControl(); });
        skipFailure([&] { showOwnBranchAtABranch(branchRow()); });
    }

    // A reset gives the whole of today, unlike a newly loaded form. The end is set to 23:59:00 and
    // is collected as 23:59:59.
    void resetControls() override {
        skipFailure([&] { DtpEDate.setValue(todayAt(23, 59, 0)); });
        skipFailure([&] { DtpBDate.setValue(todayAt(0, 0, 0)); });
    }

    // Both ends of a range share a list number, as items do with 4. Box 10 has no row because its
    // value is typed.
    std::vector<RptLookupRow> lookups() const override {
        return branchAndCardLookups({{5, 4, nullptr},
                                     {6, 4, nullptr},
                                     {11, 1, nullptr},
                                     {4, 1, nullptr},
                                     {7, 49, nullptr},
                                     {8, 47, nullptr},
                                     {9, 713, nullptr}});
    }

    // The begin counts from its minute's first second, the end to its last.
    void collectControls(lumo::Dictionary& d) override {
        // The seconds are literal text in the format: a picker at 08:30:45 is sent as 08:30:00,
        // and an end at 18:45:30 as 18:45:59. The mm after hh is minutes, the first one months.
        d.setItem("BDate", pickerText(DtpBDate, "yyyy-mm-dd hh:mm:00"));
        d.setItem("EDate", pickerText(DtpEDate, "yyyy-mm-dd hh:mm:59"));
        // The table's order is the order of the keys in the filter; the branch keys follow them.
        for (auto& [box, key] : kSaleLineBoxes) d.setItem(key, boxText(box));
        collectBranches(d, 0, 1);
    }

    // The first value that does not fit ends the loading.
    void loadControls(const lumo::Dictionary& d) override {
        loadDate(DtpBDate, d.getValue("BDate", std::string()));
        loadDate(DtpEDate, d.getValue("EDate", std::string()));
        for (auto& [box, key] : kSaleLineBoxes) setBox(box, d.getValue(key, std::string()));
        // The branch boxes are not in the table, so they are loaded on their own. A key missing
        // from the scheme is passed on as an empty string.
        setBox(0, d.getValue("BBranchNum", std::string()));
        setBox(1, d.getValue("EBranchNum", std::string()));
    }
};

}  // namespace

void registerFrmFilter10903() {
    QelRetailRpt::registerFilterForm("frmFilter10903", [] { return std::make_shared<frmFilter10903>(); });
}

}  // namespace QelVipRpt
