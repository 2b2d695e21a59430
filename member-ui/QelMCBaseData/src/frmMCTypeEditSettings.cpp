// The editor's point, bonus and stored-value switches: enabling, loading,
// clearing, the settings the save sends, and their checks.
#include "FormValues.h"
#include "QelMCBaseData/GridProcedures.h"
#include "frmMCTypeEdit.h"
#include "vb/Clock.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelMCBaseData {

namespace {

// Colours hold red in the lowest byte: in 0xEFE7E7 blue is 0xEF, or 239, while green and red are
// 0xE7, or 231.
const int32_t Grey = 0xEFE7E7;  // RGB(231, 231, 239)
const int32_t White = 0xFFFFFF;

int16_t flagOf(const ui::CheckBox& box) { return static_cast<int16_t>(box.checked() ? 1 : 0); }

// The fraction of a date serial is the time of day, and the cast to a whole number drops it:
// 45000.75 becomes 45000, midnight of the same day.
automation::Variant todayAsDate() {
    return automation::Variant(
        automation::Date{static_cast<double>(static_cast<int64_t>(vb::Clock::instance().now().serial))});
}

}  // namespace

// Connects the switches with the fields that depend on them. A bonus box enables its own fields
// only while it is ticked, the same pairing that enablePointSettings applies, so a new field must
// be added in both places.
void frmMCTypeEdit::wireSettingHandlers() {
    chkPoint.onClick([this] {
        enablePointSettings(chkPoint.checked());
        markPointRules();
        refreshEditorState();
    });
    chkStore.onClick([this] {
        enableStoredValueSettings(chkStore.checked());
        // Values set while loading must not count as changes made by the user.
        if (!loading_) storedValueRulesChanged_ = true;
        refreshEditorState();
    });
    chkPointToStore.onClick([this] {
        if (!loading_) storedValueRulesChanged_ = true;
        refreshEditorState();
    });
    chkMonthlyIncPoint.onClick([this] {
        markPointRules();
        refreshEditorState();
        IntMonthlyIncDay.setEnabled(chkMonthlyIncPoint.checked());
        intMonthlyIncTimes.setEnabled(chkMonthlyIncPoint.checked());
    });
    chkWeeklyIncPoint.onClick([this] {
        refreshEditorState();
        cmbWeekDay.setEnabled(chkWeeklyIncPoint.checked());
        IntWeeklyIncTimes.setEnabled(chkWeeklyIncPoint.checked());
    });
    chkBirthdayIncPoint.onClick([this] {
        refreshEditorState();
        IntBirthdayIncTimes.setEnabled(chkBirthdayIncPoint.checked());
    });
    ChkRangeIncPoint.onClick([this] {
        refreshEditorState();
        DtpRangeStartDate.setEnabled(ChkRangeIncPoint.checked());
        DtpRangeEndDate.setEnabled(ChkRangeIncPoint.checked());
        IntRangeIncTimes.setEnabled(ChkRangeIncPoint.checked());
    });
    // These boxes have no fields of their own to enable, so bringing the editor state up to date
    // is enough.
    for (ui::CheckBox* box :
         {&chkAccumPointPerBill, &chkBuySPGoodsRecPoint, &chkMemDiscountRecPoint, &chkMemSpecialRecPoint})
        box->onClick([this] { refreshEditorState(); });
    cmbPointType.onClick([this] { refreshEditorState(); });
    cmbWeekDay.onClick([this] { refreshEditorState(); });
    DtpRangeStartDate.onChange([this] { refreshEditorState(); });
    DtpRangeEndDate.onChange([this] { refreshEditorState(); });
    for (ui::IntText3D* box : {&intCommAmt, &intCountAmt, &IntPoint, &IntMonthlyIncDay})
        box->onChange([this] {
            markPointRules();
            refreshEditorState();
        });
    for (ui::IntText3D* box : {&intMonthlyIncTimes, &IntWeeklyIncTimes, &IntBirthdayIncTimes, &IntRangeIncTimes})
        box->onChange([this] { refreshEditorState(); });
}

// Applies the main points switch. Boxes, options and labels follow it directly, while the input
// fields also depend on their own box or way. Switching off deletes the category rows, so
// switching on again starts with an empty grid.
void frmMCTypeEdit::enablePointSettings(bool on) {
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &chkAccumPointPerBill, &chkMemDiscountRecPoint, &chkMemSpecialRecPoint, &chkMonthlyIncPoint,
             &chkBuySPGoodsRecPoint, &chkBirthdayIncPoint, &chkWeeklyIncPoint, &optPointType0, &optPointType1,
             &optPointType2, &ChkRangeIncPoint})
        c->setEnabled(on);
    for (int i : {2, 3, 5, 6, 7, 8}) lblCpt(i).setEnabled(on);
    for (ui::Label* l : {&lblMonthlyDay, &lblMonthlyTimes, &lblRangeTo}) l->setEnabled(on);
    if (!on) {
        for (ui::Control* c : std::initializer_list<ui::Control*>{
                 &IntMonthlyIncDay, &intMonthlyIncTimes, &IntBirthdayIncTimes, &cmbWeekDay, &IntWeeklyIncTimes,
                 &intCountAmt, &IntPoint, &intCommAmt, &cmdAdd1, &DtpRangeStartDate, &DtpRangeEndDate,
                 &IntRangeIncTimes, &fpPoint})
            c->setEnabled(false);
        // Runs from the bottom up, so that deleting a row does not shift the numbers of those
        // still to go.
        for (int r = fpPoint.maxRows(); r >= 1; --r) fpPoint.deleteRows(r, 1);
        fpPoint.setMaxRows(0);
        fpPoint.setBackColor(Grey);
        return;
    }
    // Each field takes the state its box or way option asks for at this moment. Later changes of
    // the boxes arrive through the handlers in wireSettingHandlers.
    IntMonthlyIncDay.setEnabled(chkMonthlyIncPoint.checked());
    intMonthlyIncTimes.setEnabled(chkMonthlyIncPoint.checked());
    IntBirthdayIncTimes.setEnabled(chkBirthdayIncPoint.checked());
    cmbWeekDay.setEnabled(chkWeeklyIncPoint.checked());
    IntWeeklyIncTimes.setEnabled(chkWeeklyIncPoint.checked());
    intCountAmt.setEnabled(optPointType1.value());
    IntPoint.setEnabled(optPointType1.value());
    intCommAmt.setEnabled(optPointType0.value());
    cmdAdd1.setEnabled(optPointType0.value());
    fpPoint.setEnabled(optPointType0.value());
    DtpRangeStartDate.setEnabled(ChkRangeIncPoint.checked());
    DtpRangeEndDate.setEnabled(ChkRangeIncPoint.checked());
    IntRangeIncTimes.setEnabled(ChkRangeIncPoint.checked());
    fpPoint.setBackColor(White);
}

// Follows the stored-value switch alone. refreshConversionControls sets the same controls by a
// stricter rule, which also needs points and the conversion box, so whichever runs last decides.
void frmMCTypeEdit::enableStoredValueSettings(bool on) {
    optTranceType0.setEnabled(on);
    optTranceType1.setEnabled(on);
    cmdAdd2.setEnabled(on);
    fpStore.setEnabled(on);
}

// Unticks the point boxes, sets the number fields to 0 and empties the category grid.
void frmMCTypeEdit::clearPointSettings() {
    for (ui::CheckBox* box : {&chkPoint, &chkAccumPointPerBill, &chkMemDiscountRecPoint, &chkMemSpecialRecPoint,
                              &chkMonthlyIncPoint, &chkBuySPGoodsRecPoint, &chkBirthdayIncPoint, &chkWeeklyIncPoint})
        box->setValue(0);
    for (ui::IntText3D* box : {&IntMonthlyIncDay, &intMonthlyIncTimes, &IntBirthdayIncTimes, &IntWeeklyIncTimes,
                               &intCountAmt, &IntPoint, &intCommAmt})
        box->setValue(0);
    optPointType0.setValue(true);
    // Set here as well as through the option, because pointWayClicked leaves pointWay_ alone while
    // loading_ is set.
    pointWay_ = 0;
    fpPoint.setMaxRows(0);
    fpPoint.clearRange(1, 1, -1, -1, true);
}

// Goes back to way 0, the percentage ladder, with no rows.
void frmMCTypeEdit::clearStoredValueSettings() {
    chkStore.setValue(0);
    optTranceType0.setValue(true);
    fpStore.setMaxRows(0);
    fpStore.clearRange(1, 1, -1, -1, true);
}

// Collects the switches for the save. loadPointSettings reads the same keys back, so a key or its
// coding must be changed in both methods.
std::shared_ptr<lumo::Dictionary> frmMCTypeEdit::settingsOfWindow() {
    auto s = lumo::Dictionary::create();
    bool range = ChkRangeIncPoint.checked();
    s->setItem("AccumPointPerBill", flagOf(chkAccumPointPerBill));
    s->setItem("BuySPGoodsRecPoint", flagOf(chkBuySPGoodsRecPoint));
    s->setItem("MemDiscountRecPoint", flagOf(chkMemDiscountRecPoint));
    s->setItem("MemSpecialRecPoint", flagOf(chkMemSpecialRecPoint));
    s->setItem("MonthlyIncPoint", flagOf(chkMonthlyIncPoint));
    s->setItem("MonthlyIncDay", static_cast<int32_t>(IntMonthlyIncDay.value()));
    s->setItem("MonthlyIncTimes", static_cast<int32_t>(intMonthlyIncTimes.value()));
    s->setItem("BirthdayIncPoint", flagOf(chkBirthdayIncPoint));
    s->setItem("BirthdayIncTimes", static_cast<int32_t>(IntBirthdayIncTimes.value()));
    s->setItem("WeeklyIncPoint", flagOf(chkWeeklyIncPoint));
    // The list counts from 0 and gives -1 with nothing chosen, so the first entry is sent as 1 and
    // no choice as 0. Loading subtracts the 1 again.
    s->setItem("WeeklyDay", static_cast<int16_t>(cmbWeekDay.listIndex() + 1));
    s->setItem("WeeklyIncTimes", static_cast<int32_t>(IntWeeklyIncTimes.value()));
    s->setItem("PointTranValWay", static_cast<int16_t>(optTranceType0.value() ? 0 : 1));
    s->setItem("PointWay", pointWay_);
    s->setItem("RangeIncPoint", flagOf(ChkRangeIncPoint));
    // Without the range box the dates and the multiplier are sent as empty text, whatever the
    // disabled fields show.
    s->setItem("RangeStartDate", range ? vb::Format(DtpRangeStartDate.value(), "yyyy-mm-dd") : std::string());
    s->setItem("RangeEndDate", range ? vb::Format(DtpRangeEndDate.value(), "yyyy-mm-dd") : std::string());
    s->setItem("RangeIncTimes", range ? IntRangeIncTimes.text() : std::string());
    return s;
}

// Fills the point and stored-value pages from record_, which must not be null. The switches come
// from _Setting, the point rules from _Point and the ladder from _StoringVal, while the two main
// flags are fields of the record itself.
void frmMCTypeEdit::loadPointSettings() {
    const lumo::Dictionary& r = *record_;
    auto settingsHolder = r.find("_Setting");
    std::shared_ptr<lumo::Dictionary> settings;
    if (settingsHolder && settingsHolder->isObject())
        settings = std::dynamic_pointer_cast<lumo::Dictionary>(settingsHolder->toObject());
    // A record without settings gets an empty dictionary, so the lookups below give 0 and the
    // boxes end up unticked.
    if (!settings) settings = lumo::Dictionary::create();
    auto setting = [&](const char* key) { return vb::Val(settings->getValue(key, 0).textOrEmpty()); };
    auto tick = [&](ui::CheckBox& box, const char* key) { box.setValue(setting(key) == 1 ? 1 : 0); };

    chkPoint.setValue(vb::Val(r.getValue("FAccFlag", 0).textOrEmpty()) == 1 ? 1 : 0);
    // The stored way is selected before enablePointSettings is called, because that method looks
    // at the way options to decide which fields to open.
    int way = static_cast<int>(setting("PointWay"));
    if (way >= 0 && way <= 2) optPointType(way).setValue(true);
    if (vb::Val(r.getValue("FAccFlag", 0).textOrEmpty()) == 0) {
        enablePointSettings(false);
        optPointType0.setValue(true);
    } else {
        enablePointSettings(true);
    }
    tick(chkAccumPointPerBill, "AccumPointPerBill");
    tick(chkMemDiscountRecPoint, "MemDiscountRecPoint");
    tick(chkMemSpecialRecPoint, "MemSpecialRecPoint");
    tick(chkMonthlyIncPoint, "MonthlyIncPoint");
    IntMonthlyIncDay.setValue(setting("MonthlyIncDay"));
    intMonthlyIncTimes.setValue(setting("MonthlyIncTimes"));
    tick(chkBuySPGoodsRecPoint, "BuySPGoodsRecPoint");
    tick(chkBirthdayIncPoint, "BirthdayIncPoint");
    IntBirthdayIncTimes.setValue(setting("BirthdayIncTimes"));
    tick(chkWeeklyIncPoint, "WeeklyIncPoint");
    // Stored days count from 1 and the list from 0, so 3 selects index 2. A missing key, a 0 or a
    // number past the end of the list leaves nothing selected.
    if (settings->lookup("WeeklyDay")) {
        int day = static_cast<int>(setting("WeeklyDay")) - 1;
        cmbWeekDay.setListIndex(day >= 0 && day < cmbWeekDay.listCount() ? day : -1);
    } else {
        cmbWeekDay.setListIndex(-1);
    }
    IntWeeklyIncTimes.setValue(setting("WeeklyIncTimes"));
    pointWay_ = way;
    tick(ChkRangeIncPoint, "RangeIncPoint");
    // The dates are read only with the box ticked, since settingsOfWindow stores empty text
    // otherwise. Without it both pickers show today.
    if (ChkRangeIncPoint.checked()) {
        DtpRangeStartDate.setValue(settings->item("RangeStartDate"));
        DtpRangeEndDate.setValue(settings->item("RangeEndDate"));
        IntRangeIncTimes.setText(settings->item("RangeIncTimes").textOrEmpty());
    } else {
        DtpRangeStartDate.setValue(todayAsDate());
        DtpRangeEndDate.setValue(todayAsDate());
        IntRangeIncTimes.setText("0");
    }

    fpPoint.clearRange(1, 1, -1, -1, true);
    auto pointHolder = r.find("_Point");
    auto points = pointHolder && pointHolder->isObject()
                      ? std::dynamic_pointer_cast<lumo::Vector>(pointHolder->toObject())
                      : nullptr;
    // By amount the whole rule is the first row of _Point: FVipAmt is the amount spent and FVipNum
    // the points for it. The three boxes are locked here too, as pointWayClicked does nothing
    // while loading_ is set.
    if (way == 1) {
        if (points && points->count() >= 1) {
            auto first = std::dynamic_pointer_cast<lumo::Dictionary>(points->item(1).toObject());
            intCountAmt.setValue(vb::Val(first->getValue("FVipAmt", 0).textOrEmpty()));
            IntPoint.setValue(vb::Val(first->getValue("FVipNum", 0).textOrEmpty()));
            intCommAmt.setValue(0);
        }
        for (ui::CheckBox* box : {&chkMemDiscountRecPoint, &chkBuySPGoodsRecPoint, &chkMemSpecialRecPoint})
            box->setEnabled(false);
    } else if (way == 2) {
        intCountAmt.setValue(0);
        IntPoint.setValue(0);
        intCommAmt.setValue(0);
    } else if (way == 0 && points) {
        // The rule for every other category travels in the list as item_cls 0.
        auto categories = lumo::Vector::create();
        double otherAmount = 0;
        bool otherFound = false;
        for (int32_t i = 1; i <= points->count(); ++i) {
            auto rule = std::dynamic_pointer_cast<lumo::Dictionary>(points->item(i).toObject());
            if (!rule) continue;
            // Only the first rule with item_cls 0 is taken out. From rules for 0, 12 and 15, the
            // first sets intCommAmt and the other two become grid rows.
            if (!otherFound && vb::Val(rule->item("item_cls").textOrEmpty()) == 0) {
                otherFound = true;
                otherAmount = vb::Val(rule->item("FVipAmt").textOrEmpty());
                continue;
            }
            categories->add(automation::Variant(rule));
        }
        intCommAmt.setValue(otherAmount);
        if (categories->count() > 0) FillSpreadFromCollection(fpPoint, categories);
    }

    fpStore.clearRange(1, 1, -1, -1, true);
    chkStore.setValue(vb::Val(r.getValue("FSavingFlag", 0).textOrEmpty()) == 1 ? 1 : 0);
    enableStoredValueSettings(vb::Val(r.getValue("FSavingFlag", 0).textOrEmpty()) != 0);
    // Anything but 1 counts as way 0, so a record without this setting gets the percentage ladder.
    int tranWay = setting("PointTranValWay") == 1 ? 1 : 0;
    optTranceType(tranWay).setValue(true);
    pointTranValWay_ = tranWay;
    auto ladderHolder = r.find("_StoringVal");
    if (ladderHolder && ladderHolder->isObject()) {
        // The key of the second column depends on the way, so the columns must be set up before
        // the rows are filled in.
        setupStoreGrid(tranWay);
        FillSpreadFromCollection(fpStore, std::dynamic_pointer_cast<lumo::Vector>(ladderHolder->toObject()));
        // The conversion box is not read from a setting: one ladder row or more means that
        // conversion is in use.
        if (fpStore.maxRows() >= 1) chkPointToStore.setValue(1);
    }
}

// Stops at the first failure and puts it to the user through failCheck. The bonus fields are
// tested for blank text, so a typed 0 passes there, whereas the amount and points of way 1 must
// not be 0.
bool frmMCTypeEdit::checkPointSettings() {
    // The bonus days are checked whenever points are on: their settings are
    // saved in every case.
    if (chkMonthlyIncPoint.checked() && IntMonthlyIncDay.text().empty()) {
        failCheck("请输入天数！", -1, IntMonthlyIncDay);
        return false;
    }
    if (chkMonthlyIncPoint.checked() && intMonthlyIncTimes.text().empty()) {
        failCheck("请输入积分！", -1, intMonthlyIncTimes);
        return false;
    }
    if (chkWeeklyIncPoint.checked() && cmbWeekDay.text().empty()) {
        failCheck("请选择日期！", -1, cmbWeekDay);
        return false;
    }
    if (chkWeeklyIncPoint.checked() && IntWeeklyIncTimes.text().empty()) {
        failCheck("请输入积分！", -1, IntWeeklyIncTimes);
        return false;
    }
    if (chkBirthdayIncPoint.checked() && IntBirthdayIncTimes.text().empty()) {
        failCheck("请输入积分！", -1, IntBirthdayIncTimes);
        return false;
    }
    // The rules themselves are checked only if they were changed, so an edit elsewhere in the
    // window is not held up by stored rules.
    if (!pointRulesChanged_) return true;
    // An empty grid is tested apart from its rows, because checkPointGridRows has nothing to look
    // at then and would pass.
    if (pointWay_ == 0 && cmdAdd1.visible() && fpPoint.maxRows() == 0) {
        failCheck("请设置商品类别积分规则明细后保存！", 1, cmdAdd1);
        return false;
    }
    if (pointWay_ == 0 && !checkPointGridRows(true, 0)) return false;
    if (pointWay_ == 1 && intCountAmt.value() == 0) {
        failCheck("请输入消费金额！", 1, intCountAmt);
        return false;
    }
    if (pointWay_ == 1 && IntPoint.value() == 0) {
        failCheck("请输入积分！", 1, IntPoint);
        return false;
    }
    return true;
}

// Asks for at least one ladder row while the add button is visible, then checks them all. It does
// not test whether conversion is on, so that is up to the caller: with conversion off the grid has
// been emptied and this check would fail.
bool frmMCTypeEdit::checkStoredValueSettings() {
    if (cmdAdd2.visible() && fpStore.maxRows() == 0) {
        failCheck("请设置积分转储值规则明细后保存！", 2, cmdAdd2);
        return false;
    }
    return checkStoreGridRows(true, 0);
}

}  // namespace QelMCBaseData
