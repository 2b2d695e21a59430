// The filter form of the inter-shop transfer monitor. Unlike the other
// retail forms it keeps its branch boxes at a branch: a shop follows what
// it sends and what it receives.
#include "QelRetailRpt/ReportClasses.h"
#include "RetailFilterForm.h"
#include "RptModule.h"
#include "modRptFunctions.h"
#include "ui/FormLayout.h"
#include "ui/SkinControl.h"

namespace QelRetailRpt {

namespace {

const ComboRow kTransferStatuses[] = {{0, "全部", 7}, {1, "未传输", 7}, {2, "已传输", 7}};

// Boxes: 4/5 sending branch from/to, 0/1 receiving branch from/to, 2/3
// item from/to.
constexpr RptLookupRow kTransferLookups[] = {{0, 5, " x2.FParentID=0 "},
                                             {1, 5, " x2.FParentID=0 "},
                                             {4, 5, " x2.FParentID=0 "},
                                             {5, 5, " x2.FParentID=0 "},
                                             {2, 4, nullptr},
                                             {3, 4, nullptr}};

class frmFilter10601 : public RetailFilterForm {
public:
    frmFilter10601() : RetailFilterForm("frmFilter10601") {
        addBoxes({4, 5, 0, 1, 2, 3});
        const std::pair<int, const char*> rows[] = {{0, "调出分店"}, {1, "调入分店"}, {2, "商品编码"}};
        for (auto& [i, caption] : rows) add<ui::Label>("lbl", i).setCaption(GetLangText(caption));
        for (int i = 0; i <= 2; ++i) {
            add<ui::Line>("Line2", i);
            auto& to = add<ui::Label>("lbl2", i);
            to.setCaption(GetLangText("至"));
            to.setVisible(false);
        }
        fraPeriod.setCaption(GetLangText("日期范围"));
        Label3.setCaption(GetLangText("截至日期"));
        Label3.setVisible(false);
        Label1.setCaption(GetLangText("传输状态"));
        Label6.setCaption(GetLangText("物料类别代码:"));
        // The pickers start at their design values; a loaded scheme or the
        // user sets the period.
        DtpBDate.setValue(automation::Variant(automation::Date{39668.0}));  // 2008-08-08
        DtpEDate.setValue(automation::Variant(automation::Date{39684.0}));  // 2008-08-24

        // The label of item classes lies outside the visible area.
        Label6.setVisible(false);
        layOutFilter([this](ui::FormLayout& f) {
            f.group(fraPeriod, [this](ui::FormLayout& g) { g.field(DtpBDate, 2400).beside(DtpEDate, 2400); });
            f.group(fraItem, [this](ui::FormLayout& g) {
                addFilterRows(g, {{0, 4, 5, {&Line2(0)}}, {1, 0, 1, {&Line2(1)}}, {2, 2, 3, {&Line2(2)}}});
            });
            f.group(Frame1, [this](ui::FormLayout& g) { g.field(Label1, cboGroup); });
        });
        onLoad([this] { formLoad(); });
        onControl("LoadControls", [this](auto a) { loadControls(*dictionaryArg(a[0])); });
        onControl("CollectControls", [this](auto a) { collectControls(*dictionaryArg(a[0])); });
        onControl("RequestLookup", [](auto a) { answerLookup(a, kTransferLookups); });
        onControl("AcceptFilter", [this](auto a) {
            if (a[0].toLong() == 0) takeAcceptedFilter();
        });
    }

    ui::Frame& fraPeriod = add<ui::Frame>("fraPeriod");
    ui::Label& Label3 = add<ui::Label>("Label3");
    ui::Frame& fraItem = add<ui::Frame>("fraItem");
    ui::Frame& Frame1 = add<ui::Frame>("Frame1");
    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::ComboBox& cboGroup = add<ui::ComboBox>("cboGroup");
    ui::Label& Label6 = add<ui::Label>("Label6");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");

private:
    void formLoad() {
        FillComboFromList(cboGroup, kTransferStatuses, 0);
        attachControl();
        cboGroup.setListIndex(0);
    }

    void loadControls(const lumo::Dictionary& d) {
        loadDate(DtpBDate, d.getValue("BDate", std::string()));
        loadDate(DtpEDate, d.getValue("EDate", std::string()));
        const std::pair<int, const char*> boxes[] = {{2, "BItemNumber"}, {3, "EItemNumber"},   {0, "BBranchNum"},
                                                     {1, "EBranchNum"},  {4, "BoutBranchNum"}, {5, "EoutBranchNum"}};
        for (auto& [box, key] : boxes) setBox(box, d.getValue(key, std::string()));
        cboGroup.setListIndex(FindComboItemData(&cboGroup, d.getValue("disstatus", 0).toLong()));
    }

    // The dates travel as date values. A loaded status that no entry has
    // leaves none chosen: the filter then asks for every status.
    void collectControls(lumo::Dictionary& d) {
        d.setItem("BDate", automation::Variant(DtpBDate.value().toDate()));
        d.setItem("EDate", automation::Variant(DtpEDate.value().toDate()));
        const std::pair<const char*, int> boxes[] = {{"BBranchNum", 0},    {"EBranchNum", 1},  {"BoutBranchNum", 4},
                                                     {"EoutBranchNum", 5}, {"BItemNumber", 2}, {"EItemNumber", 3}};
        for (auto& [key, box] : boxes) d.setItem(key, boxText(box));
        const int index = cboGroup.listIndex();
        d.setItem("disstatus", index < 0 ? int32_t{0} : static_cast<int32_t>(cboGroup.itemData(index)));
    }
};

}  // namespace

void registerFrmFilter10601() {
    registerFilterForm("frmFilter10601", [] { return std::make_shared<frmFilter10601>(); });
}

}  // namespace QelRetailRpt
