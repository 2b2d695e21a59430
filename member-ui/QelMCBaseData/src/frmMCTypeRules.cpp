// The rule view of the card-type list: the selected type's discount, points
// and stored-value rules as read-only text on three tabs.
#include "FormValues.h"
#include "automation/ErrorTrap.h"
#include "frmMCType.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelMCBaseData {

namespace {

// Indexes into attr(). designLayout places the same boxes by bare number, so a changed index has
// to be changed there too.
constexpr int BoxSaleWay = 0, BoxPriceType = 1, BoxAccType = 2, BoxPointWay = 3, BoxOtherAmount = 4, BoxSpendAmount = 5,
              BoxSpendPoints = 6, BoxPoints = 7, BoxStoredValue = 8, BoxTransferWay = 9, BoxTransfer = 10;
constexpr int TickedImage = 1, EmptyImage = 2;

// Entry i belongs to check(i) and pointSet(i). Entries 1 and 3 have no visible box but hold their
// places, otherwise the later keys would move to the wrong boxes.
const char* const PointOptionKeys[] = {"AccumPointPerBill",  "BuySPGoodsRecPoint", "MemDiscountRecPoint",
                                       "MemSpecialRecPoint", "MonthlyIncPoint",    "BirthdayIncPoint",
                                       "WeeklyIncPoint"};

// A missing key, a plain value and an object of another class all give null, which the callers
// treat as a type without such rules.
std::shared_ptr<lumo::Vector> vectorOf(const lumo::Dictionary& record, const char* key) {
    const automation::Variant* v = record.find(key);
    return v && v->isObject() ? std::dynamic_pointer_cast<lumo::Vector>(v->toObject()) : nullptr;
}

std::shared_ptr<lumo::Dictionary> dictionaryOf(const lumo::Dictionary& record, const char* key) {
    const automation::Variant* v = record.find(key);
    return v && v->isObject() ? std::dynamic_pointer_cast<lumo::Dictionary>(v->toObject()) : nullptr;
}

// Rules are counted from 1. An object that is not a dictionary comes back as null, so the result
// must be tested.
std::shared_ptr<lumo::Dictionary> ruleAt(const lumo::Vector& rules, int32_t i) {
    return std::dynamic_pointer_cast<lumo::Dictionary>(rules.item(i).toObject());
}

// One step of the view: a failing step leaves the rest to run.
template <class F>
void step(F f) {
    // Only automation errors are held back here; any other exception still leaves showTypeRules.
    try {
        f();
    } catch (const automation::AutomationError&) {
        automation::DropError(automation::Dropped::Look);
    }
}

}  // namespace

std::vector<TypeFieldSpec> frmMCType::listFields() {
    return {{"index", "序号", 400, 0},
            {"FTypeId", "编码", 400, 200},
            {"type_name", "名称", 1500, 200},
            {"FSaleWay_name", "折扣方式", 1200, 200},
            {"FPriceType_name", "适用价格", 800, 200},
            {"FAccFlag", "是否积分", 800, 11},
            {"FSavingFlag", "是否储值", 800, 11},
            {"FLimiteCount", "限用次数", 800, 3},
            {"fuserid", "修改人", 800, 200},
            {"FOperDate", "修改时间", 1000, 7}};
}

// This table and the next two serve FSaleWay 0, 1 and 2 in that order. showDiscountRules picks one
// and gives the grid as many columns as the table has entries.
std::vector<TypeFieldSpec> frmMCType::categoryDiscountFields() {
    return {{"FNumber", "商品类别", 800, 200}, {"FName", "名称", 800, 200}, {"discount", "折扣率(%)", 1000, 5}};
}

std::vector<TypeFieldSpec> frmMCType::pointDiscountFields() {
    return {{"FAccNum", "积分", 800, 3}, {"FAccDisc", "折扣率(%)", 1000, 5}, {"memo", "备注", 1500, 200}};
}

std::vector<TypeFieldSpec> frmMCType::spendDiscountFields() {
    return {{"FAccNumMin", "消费下限", 800, 3}, {"FAccNum", "消费上限", 800, 3}, {"FAccDisc", "折扣率(%)", 1000, 5}};
}

std::vector<TypeFieldSpec> frmMCType::pointRuleFields() {
    return {{"FNumber", "商品类别", 800, 200},
            {"FName", "名称", 800, 200},
            {"FVipAmt", "金额", 800, 5},
            {"FVipNum", "对应积分", 800, 5}};
}

// The order matters: showStoredValueRules hides saving_amt and FZhRate by their column numbers, 2
// and 3.
std::vector<TypeFieldSpec> frmMCType::storeFields() {
    return {{"FAccNum", "分值", 800, 5},
            {"saving_amt", "返利金额", 800, 5},
            {"FZhRate", "返利比例", 800, 5},
            {"memo", "备注", 1500, 200}};
}

// Fills all three tabs whichever is in front, so changing the tab needs no further reading.
// Without a current type the view stays as it is.
void frmMCType::showTypeRules() {
    if (!currentType_) return;
    const lumo::Dictionary& type = *currentType_;
    step([&] {
        lblCard.setCaption("卡类别" + vb::Trim(type.item("type_name").textOrEmpty()) + "(限用次数" +
                           type.item("FLimiteCount").textOrEmpty() + ")");
    });
    step([&] { showDiscountRules(); });
    step([&] { showPointRules(); });
    step([&] { showStoredValueRules(); });
}

void frmMCType::showDiscountRules() {
    const lumo::Dictionary& type = *currentType_;
    attr(BoxSaleWay).setText(type.item("FSaleWay_name").textOrEmpty());
    attr(BoxPriceType).setText(type.item("FPriceType_name").textOrEmpty());
    int way = static_cast<int>(numberOf(type.item("FSaleWay")));
    std::vector<TypeFieldSpec> fields;
    if (way == 0) fields = categoryDiscountFields();
    else if (way == 1) fields = pointDiscountFields();
    else if (way == 2) fields = spendDiscountFields();
    // A type without discount rules shows none, never the previous type's.
    std::shared_ptr<lumo::Vector> rules = fields.empty() ? nullptr : vectorOf(type, "_Discount");
    // For any other way the columns stay as they were, and only the rows are emptied below.
    if (!fields.empty()) {
        discountRows_->setFieldSpecs(fields);
        ldgDiscount.setCols(static_cast<int>(fields.size()));
    }
    // An empty vector is handed over instead of null, so the old rows are replaced even when the
    // type has none.
    discountRows_->setInfo(rules ? rules : lumo::Vector::create());
    discountRows_->takeJournalData();
    ldgDiscount.setVisible(true);
    attr(BoxAccType).setVisible(way == 1);
    if (way == 1) {
        attr(BoxAccType).setText(type.item("acc_type_name").textOrEmpty());
        // Leaves room for the box under the grid. With the designed sizes, a frame of 2550, a grid
        // top of 540 and a box of 300 give 2550 - 540 - 300 - 120 = 1590; way 2 below has no such
        // box and gets 1950.
        ldgDiscount.setHeight(std::max(0, fra0.height() - ldgDiscount.top() - attr(BoxAccType).height() - 120));
    } else if (way == 2) {
        ldgDiscount.setHeight(std::max(0, fra0.height() - ldgDiscount.top() - 60));
    }
}

// Shows one of three layouts by PointWay: a grid per category, a single amount and points pair, or
// only the way's name. Points switched off hide everything but the first box.
void frmMCType::showPointRules() {
    const lumo::Dictionary& type = *currentType_;
    bool enabled = numberOf(type.item("FAccFlag")) == 1;
    attr(BoxPoints).setText(enabled ? "已启用" : "未启用");
    // The spend boxes and the category grid share the same place in the frame, so no call passes
    // true for both.
    auto showWayControls = [&](bool spend, bool category) {
        attr(BoxSpendAmount).setVisible(spend);
        attr(BoxSpendPoints).setVisible(spend);
        caption(2).setVisible(spend);
        attr(BoxOtherAmount).setVisible(category);
        caption(0).setVisible(category);
        ldgPoint.setVisible(category);
    };
    if (!enabled) {
        showWayControls(false, false);
        attr(BoxPointWay).setVisible(false);
        linSplit.setVisible(false);
        for (int i = 0; i <= 6; ++i) {
            check(i).setVisible(false);
            pointSet(i).setVisible(false);
        }
        return;
    }
    auto settings = dictionaryOf(type, "_Setting");
    auto rules = vectorOf(type, "_Point");
    const automation::Variant* wayValue = settings ? settings->find("PointWay") : nullptr;
    // A missing setting becomes -1 and not 0, since 0 is a real way and would show an empty
    // category grid.
    int way = wayValue ? static_cast<int>(numberOf(*wayValue)) : -1;
    linSplit.setVisible(true);
    attr(BoxPointWay).setVisible(true);
    if (way == 0) {
        auto categories = lumo::Vector::create();
        std::string otherAmount;
        if (rules) {
            for (int32_t i = 1; i <= rules->count(); ++i) {
                auto rule = ruleAt(*rules, i);
                if (!rule) continue;
                // A rule with item_cls 0 is no grid row: its amount goes to the box for the other
                // goods. Rules with item_cls 7, 0 and 9 give two rows, and the second rule's
                // amount fills the box. If several have 0, the last one counts.
                if (numberOf(rule->item("item_cls")) != 0) categories->add(automation::Variant(rule));
                else otherAmount = rule->getValue("FVipAmt", 0).textOrEmpty();
            }
        }
        pointRows_->setInfo(categories);
        pointRows_->takeJournalData();
        showWayControls(false, true);
        attr(BoxOtherAmount).setText(otherAmount);
        attr(BoxPointWay).setText("按商品类别");
    } else if (way == 1) {
        showWayControls(true, false);
        // By spend amount only the first rule is read; without one both boxes are emptied so that
        // no earlier type's figures remain.
        auto first = rules && rules->count() > 0 ? ruleAt(*rules, 1) : nullptr;
        attr(BoxSpendAmount).setText(first ? first->item("FVipAmt").textOrEmpty() : std::string());
        attr(BoxSpendPoints).setText(first ? first->item("FVipNum").textOrEmpty() : std::string());
        attr(BoxPointWay).setText("按消费额");
    } else if (way == 2) {
        showWayControls(false, false);
        attr(BoxPointWay).setText("按单品积分值积分");
    } else {
        // No way stored (or an unknown one): nothing of another type stays.
        showWayControls(false, false);
        pointRows_->setInfo(lumo::Vector::create());
        pointRows_->takeJournalData();
        attr(BoxPointWay).setText("");
    }
    for (int i = 0; i <= 6; ++i) {
        check(i).setVisible(i != 1 && i != 3);
        pointSet(i).setVisible(i != 1 && i != 3);
        // Without settings, or without this key, the option shows as not ticked.
        bool ticked = settings && numberOf(settings->getValue(PointOptionKeys[i], 0)) == 1;
        check(i).setPicture(automation::Variant(ticked ? TickedImage : EmptyImage));
    }
}

void frmMCType::showStoredValueRules() {
    const lumo::Dictionary& type = *currentType_;
    bool stored = numberOf(type.item("FSavingFlag")) == 1;
    bool points = numberOf(type.item("FAccFlag")) == 1;
    attr(BoxStoredValue).setText(stored ? "已启用" : "未启用");
    // Empties the rows as well as hiding the grid, so a later showing cannot bring up another
    // type's ladder.
    auto hideLadder = [&] {
        ldgStore.setVisible(false);
        attr(BoxTransferWay).setVisible(false);
        attr(BoxTransfer).setText("未启用");
        storeRows_->setInfo(lumo::Vector::create());
        storeRows_->takeJournalData();
    };
    // The ladder turns points into stored value, so it needs both flags; one alone counts as not
    // enabled.
    if (!(stored && points)) {
        hideLadder();
        return;
    }
    auto settings = dictionaryOf(type, "_Setting");
    int way = settings ? static_cast<int>(numberOf(settings->getValue("PointTranValWay", 0))) : 0;
    auto ladder = vectorOf(type, "_StoringVal");
    // An empty ladder is shown in the same way as a missing one.
    if (ladder && ladder->count() > 0) {
        storeRows_->setInfo(ladder);
        storeRows_->takeJournalData();
        attr(BoxTransfer).setText("已启用");
        attr(BoxTransferWay).setVisible(true);
        attr(BoxTransferWay).setText(way == 1 ? "按金额" : "按比例");
        ldgStore.setVisible(true);
    } else {
        hideLadder();
    }
    if (way == 0 || way == 1) {
        // Way 0 goes by ratio and hides column 2, saving_amt; way 1 goes by amount and hides
        // column 3, FZhRate. Any other way leaves the columns as they are.
        ldgStore.setColSwitch(2, ColumnHidden, way == 0);
        ldgStore.setColSwitch(3, ColumnHidden, way == 1);
    }
}

}  // namespace QelMCBaseData
