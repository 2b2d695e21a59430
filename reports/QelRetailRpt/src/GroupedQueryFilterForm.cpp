// The filter forms of the summary queries that group their rows by a choice
// of the clerk's (the promotion sales query, the cashier discount query):
// one form, given its table row, that says what differs between them.
#include <algorithm>
#include <utility>
#include <vector>

#include "QelRetailRpt/ReportClasses.h"
#include "RetailFilterForm.h"
#include "RptModule.h"
#include "modRptFunctions.h"
#include "ui/FormLayout.h"
#include "ui/SkinControl.h"

namespace QelRetailRpt {

namespace {

// The branch range (boxes 0 and 1, BBranchNum and EBranchNum) among a
// form's keys: at a branch the shop's own number in both.
constexpr int kBranches = -1;

struct GroupedQueryFilter {
    const char* name;
    std::vector<ComboRow> groupings;
    std::vector<RptLookupRow> lookups;
    // The boxes txtItem(i), each with its lookup button; the typed ones
    // have none, and the label Label4 "（包含）" after them.
    std::vector<int> boxes;
    std::vector<int> typedBoxes;
    std::vector<std::pair<int, const char*>> captions;  // lbl(i)
    std::vector<int> toLabels;                          // lbl2(i), "至"
    std::vector<int> hiddenDashes;                      // Line2(i) between no boxes
    struct Row {
        int caption;
        int from;
        int to = -1;
        int dash = -1;     // Line2(i) between the boxes
        int toLabel = -1;  // lbl2(i) between the boxes
        bool typed = false;
    };
    std::vector<Row> rows;
    // The boxes' keys in the filter's dictionary, in the order they are
    // written (`written`: where the form writes a key otherwise than it
    // reads it; keys ignore case).
    struct Key {
        int box;
        const char* key = nullptr;
        const char* written = nullptr;
    };
    std::vector<Key> keys;
    // A box chkbyGroup ("分类汇总") turns the grouped view on; the grouping
    // list and the summary box count only then (ByLevel).
    bool byGroup;
    int32_t sumOnlyDefault;  // SumOnly of a stored scheme without it
    // The load and a stored scheme's loading go on past a step that fails;
    // otherwise its error reaches the dispatcher.
    bool loadGoesOn;
};

const GroupedQueryFilter kGroupedQueryFilters[] = {
    // The promotion sales query. Boxes: 0/1 branch from/to, 2 promotion
    // document (typed), 3/4 item code from/to, 5 supplier, 6 brand.
    {"frmFilter10808",
     {{0, "促销类型", 7}, {1, "品牌", 7}, {2, "主供应商", 7}},
     {{0, 5, " x2.FParentID=0 "},
      {1, 5, " x2.FParentID=0 "},
      {3, 4, nullptr},
      {4, 4, nullptr},
      {5, 8, nullptr},
      {6, 713, nullptr}},
     {0, 1, 3, 4, 5, 6},
     {2},
     {{0, "分    店"}, {6, "促销单号"}, {3, "商品编码"}, {4, "供 应 商"}, {5, "品    牌"}},
     {0, 3},
     {1},
     {{0, 0, 1, 2, 0}, {6, 2, -1, -1, -1, true}, {3, 3, 4, 0, 3}, {4, 5}, {5, 6}},
     {{2, "FPriceBillNo"}, {3, "BItemNumber"}, {4, "EItemNumber"}, {5, "FSupNum"}, {6, "BBrand"}, {kBranches}},
     true,
     0,
     true},
    // The cashier discount query. Boxes: 0/1 branch from/to, 2/3 cashier
    // from/to, 4/5 item code from/to, 6 supplier, 7 brand.
    {"frmFilter10809",
     {{1, "收银员", 7}},
     {{0, 5, " x2.FParentID=0 "},
      {1, 5, " x2.FParentID=0 "},
      {2, 49, nullptr},
      {3, 49, nullptr},
      {4, 4, nullptr},
      {5, 4, nullptr},
      {6, 8, nullptr},
      {7, 713, nullptr}},
     {0, 1, 2, 3, 4, 5, 6, 7},
     {},
     {{0, "分    店"}, {1, "收 银 员"}, {2, "商品编码"}, {3, "供 应 商"}, {4, "品   牌"}},
     {0, 1, 3},
     {},
     {{0, 0, 1, 2, 0}, {1, 2, 3, 0, 1}, {2, 4, 5, 1, 3}, {3, 6}, {4, 7}},
     {{kBranches},
      {2, "BCashier"},
      {3, "ECashier", "eCASHIER"},
      {4, "BItemNumber"},
      {5, "EItemNumber"},
      {6, "FSupNum"},
      {7, "BBrand"}},
     false,
     1,
     false},
};

class GroupedQueryFilterForm : public RetailFilterForm {
public:
    explicit GroupedQueryFilterForm(const GroupedQueryFilter& filter) : RetailFilterForm(filter.name), filter_(filter) {
        std::vector<int> boxes = filter_.boxes;
        boxes.insert(boxes.end(), filter_.typedBoxes.begin(), filter_.typedBoxes.end());
        std::sort(boxes.begin(), boxes.end());
        for (int box : boxes) addBoxes({box}, std::ranges::find(filter_.typedBoxes, box) == filter_.typedBoxes.end());
        Label2.setCaption(GetLangText("日期范围"));
        Label3.setCaption(GetLangText("截至日期"));
        for (auto& [i, caption] : filter_.captions) add<ui::Label>("lbl", i).setCaption(GetLangText(caption));
        for (int i : filter_.toLabels) add<ui::Label>("lbl2", i).setCaption(GetLangText("至"));
        for (int i = 0; i <= 2; ++i) add<ui::Line>("Line2", i);

        // The label of item classes lies outside the visible area; a dash that
        // stands between no boxes is not shown.
        Label6.setVisible(false);
        for (int i : filter_.hiddenDashes) Line2(i).setVisible(false);
        layOutFilter([this](ui::FormLayout& f) {
            f.group(fraPeriod, [this](ui::FormLayout& g) {
                g.field(Label2, DtpBDate, 2400).beside(Label3).beside(DtpEDate, 2400);
            });
            f.group(fraItem, [this](ui::FormLayout& g) { layOutRows(g); });
            f.group(Frame1, [this](ui::FormLayout& g) {
                if (chkbyGroup) g.field(*chkbyGroup);
                g.field(Label1, cboGroup).field(chkShowSumOnly);
            });
        });
        onLoad([this] { formLoad(); });
        if (chkbyGroup) {
            onActivate([this] { updateGroupControls(); });
            chkbyGroup->onClick([this] { updateGroupControls(); });
            onControl("ResetControls", [this](auto) { step([&] { cboGroup.setListIndex(0); }); });
        }
        onControl("LoadControls", [this](auto a) { loadControls(*dictionaryArg(a[0])); });
        onControl("CollectControls", [this](auto a) { collectControls(*dictionaryArg(a[0])); });
        onControl("RequestLookup", [this](auto a) { answerLookup(a, filter_.lookups); });
        // A filter that cannot be taken is told and the form stays open: it
        // must not read as the clerk's Cancel.
        onControl("AcceptFilter", [this](auto a) {
            if (a[0].toLong() == 0) takeAcceptedFilter();
        });
    }

private:
    const GroupedQueryFilter& filter_;

public:
    ui::Frame& fraPeriod = add<ui::Frame>("fraPeriod");
    ui::Label& Label2 = add<ui::Label>("Label2");
    ui::Label& Label3 = add<ui::Label>("Label3");
    ui::Frame& fraItem = add<ui::Frame>("fraItem");
    ui::Label& Label6 = add<ui::Label>("Label6");
    ui::Label* Label4 = filter_.typedBoxes.empty() ? nullptr : &add<ui::Label>("Label4");
    ui::Frame& Frame1 = add<ui::Frame>("Frame1");
    ui::CheckBox* chkbyGroup = filter_.byGroup ? &add<ui::CheckBox>("chkbyGroup") : nullptr;
    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::ComboBox& cboGroup = add<ui::ComboBox>("cboGroup");
    ui::CheckBox& chkShowSumOnly = add<ui::CheckBox>("chkShowSumOnly");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");

private:
    // One step of the load, a reset or a stored scheme's loading.
    template <class Step>
    void step(Step&& s) {
        if (filter_.loadGoesOn) skipFailure(std::forward<Step>(s));
        else s();
    }

    void layOutRows(ui::FormLayout& g) {
        for (const auto& r : filter_.rows) {
            std::vector<ui::Control*> between;
            if (r.dash >= 0) between.push_back(&Line2(r.dash));
            if (r.toLabel >= 0) between.push_back(&control("lbl2", r.toLabel));
            addFilterRows(g, {{r.caption, r.from, r.to, between, r.typed, r.typed ? Label4 : nullptr}});
        }
    }

    void formLoad() {
        Label6.setCaption(GetLangText("物料类别代码:    "));
        if (Label4) Label4->setCaption(GetLangText("（包含）"));
        if (chkbyGroup) chkbyGroup->setCaption(GetLangText("分类汇总"));
        Label1.setCaption(GetLangText("汇总依据"));
        chkShowSumOnly.setCaption(GetLangText("仅显示汇总行"));
        step([&] { FillComboFromList(cboGroup, filter_.groupings); });
        step([&] { attachControl(); });
        step([&] {
            hideBranchRowAtABranch({&control("lbl", 0), &control("lbl2", 0), &control("Line2", 2), &txtItem(0),
                                    &control("cmdItem", 0), &txtItem(1), &control("cmdItem", 1)});
        });
        step([&] { cboGroup.setListIndex(0); });
    }

    // The grouping list and the summary box count only for the grouped view;
    // their values are kept and still written into the filter.
    void updateGroupControls() {
        step([&] {
            cboGroup.setEnabled(chkbyGroup->checked());
            chkShowSumOnly.setEnabled(chkbyGroup->checked());
        });
    }

    void loadControls(const lumo::Dictionary& d) {
        step([&] { loadDate(DtpBDate, d.getValue("BDate", std::string())); });
        step([&] { loadDate(DtpEDate, d.getValue("EDate", std::string())); });
        for (const auto& k : filter_.keys) {
            if (k.box == kBranches) {
                step([&] { setBox(0, d.getValue("BBranchNum", std::string())); });
                step([&] { setBox(1, d.getValue("EBranchNum", std::string())); });
            } else {
                step([&] { setBox(k.box, d.getValue(k.key, std::string())); });
            }
        }
        step([&] { cboGroup.setListIndex(FindComboItemData(&cboGroup, d.getValue("GroupBy", 0).toLong())); });
        step([&] { chkShowSumOnly.setValue(d.getValue("SumOnly", filter_.sumOnlyDefault).toLong()); });
        if (chkbyGroup) step([&] { chkbyGroup->setValue(d.getValue("ByLevel", 0).toLong()); });
    }

    void collectControls(lumo::Dictionary& d) {
        d.setItem("BDate", dateText(DtpBDate));
        d.setItem("EDate", dateText(DtpEDate));
        for (const auto& k : filter_.keys) {
            if (k.box == kBranches) collectBranches(d, 0, 1);
            else d.setItem(k.written ? k.written : k.key, boxText(k.box));
        }
        if (chkbyGroup) d.setItem("ByLevel", static_cast<int16_t>(chkbyGroup->value()));
        d.setItem("GroupBy", chosenGroupBy(cboGroup));
        d.setItem("SumOnly", static_cast<int16_t>(chkShowSumOnly.value()));
    }
};

}  // namespace

void registerGroupedQueryFilters() {
    for (const auto& filter : kGroupedQueryFilters)
        registerFilterForm(filter.name, [&filter] { return std::make_shared<GroupedQueryFilterForm>(filter); });
}

}  // namespace QelRetailRpt
