/*
 * Edits the start and end of four shifts and two flags, all stored as rows of t_SystemProfile.
 * LoadShiftSettings fills the controls and keeps two pictures of what it read: the stored values,
 * which accompany a save so that it can be checked against them, and a snapshot of the controls,
 * which RefreshShiftState compares with the current state to decide whether OK is enabled.
 * SaveShiftSettings replaces the settings in one batch and, on success, renews both pictures. The
 * control tags hold the setting keys and link all these steps.
 */
#include "frmShift.h"

#include "FormProcedures.h"
#include "SaveErrors.h"
#include "ZarVBF/XWF.h"
#include "ado/Recordset.h"
#include "automation/CaseInsensitive.h"
#include "automation/Convert.h"
#include "automation/ErrorTrap.h"
#include "automation/Object.h"
#include "host/PosSettingValues.h"
#include "lumo/Dictionary.h"
#include "ui/Dialogs.h"
#include "ui/FormLayout.h"
#include "vb/Strings.h"

namespace QelLSBaseData {

using automation::Variant;

namespace {

// One stored time: its key in the settings table, the label in front of its day box, and the text
// saved as its description.
struct ShiftSlot {
    const char* key;
    const char* caption;
    const char* description;
};
// The four starts come first and the four ends after them in the same shift order, so slot i and
// slot i + 4 belong to one shift. The layout in the constructor relies on this.
constexpr ShiftSlot ShiftSlotTable[frmShift::ShiftSlots] = {
    {"pos_m_starttime", "早班：  第", "早班开始时间"}, {"pos_a_starttime", "中班：  第", "中班开始时间"},
    {"pos_n_starttime", "晚班：  第", "晚班开始时间"}, {"pos_r_starttime", "预留班：第", "预留班开始时间"},
    {"pos_m_endtime", "至   第", "早班结束时间"},      {"pos_a_endtime", "至   第", "中班结束时间"},
    {"pos_n_endtime", "至   第", "晚班结束时间"},      {"pos_r_endtime", "至   第", "预留班结束时间"},
};
constexpr ShiftSlot ShiftFlagTable[2] = {
    {"shift_ctrl", "是否进行班次管理", ""},
    {"shift_date", "销售收银日期记班次日期", ""},
};
// Must name exactly the keys of the two tables above. Loading reads these keys, and saving deletes
// them before inserting one row per control; a key missing here would never be read, and its old
// row would stay beside the new one.
constexpr const char* ShiftKeyList =
    "('shift_ctrl','pos_m_starttime','pos_m_endtime','pos_a_starttime','pos_a_endtime','pos_n_starttime',"
    "'pos_n_endtime','pos_r_starttime','pos_r_endtime','shift_date')";
constexpr const char* ShiftCrLf = "\r\n";
// Always eight characters, with the hour in 24-hour form. The picker, the snapshot and the stored
// value share it.
constexpr const char* ShiftTimeFormat = "HH:mm:ss";

automation::ObjectPtr shiftTier() { return automation::CreateObject("ZarLSMBaseData.BaseDataMaintain"); }

// A text that is no time gives date zero, which is midnight.
Variant shiftTimeOfDay(const std::string& hhmmss) {
    auto time = automation::parseDate(hhmmss);
    return time ? Variant(*time) : Variant(automation::Date{0});
}

}  // namespace

frmShift::frmShift() : Form("frmShift") {
    setCaption("班次");
    setKeyPreview(true);
    for (int i = 0; i < ShiftSlots; ++i) {
        LbV[i] = &add<ui::Label>("LbV", i);
        LbV[i]->setCaption(ShiftSlotTable[i].caption);
        LbV[i]->setTag(ShiftSlotTable[i].description);
        txtDay[i] = &add<ui::IntText3D>("txtDay", i);
        txtDay[i]->setMin(1);
        txtDay[i]->setMax(2);
        txtDay[i]->setSpin(true);
        txtDay[i]->setValue(1);
        txtDay[i]->setTag(ShiftSlotTable[i].key);
        // The day of the slot ("早班开始日": its first or second day).
        std::string day = ShiftSlotTable[i].description;
        // Every description in the slot table has to contain "时间": if it did not, find would
        // return npos and replace would throw std::out_of_range.
        day.replace(day.find("时间"), std::string("时间").size(), "日");
        txtDay[i]->setFieldName(day);
        lblDay[i] = &add<ui::Label>("lblDay", i);
        lblDay[i]->setCaption("天");
        dtpTime[i] = &add<ui::DateTimePicker>("dtpTime", i);
        dtpTime[i]->setFormat(3);
        dtpTime[i]->setCustomFormat(ShiftTimeFormat);
        dtpTime[i]->setValue(shiftTimeOfDay("00:00:00"));
        dtpTime[i]->setTag(ShiftSlotTable[i].key);
        // Its messages name it by what it holds ("早班开始时间"), never by
        // the "天" of the day box beside it.
        dtpTime[i]->setFieldName(ShiftSlotTable[i].description);
        // The day and time of a slot take neighbouring tab positions: slot 4 gets 8 and 9. The two
        // check boxes follow at 16 and 17.
        txtDay[i]->setTabIndex(i * 2);
        dtpTime[i]->setTabIndex(i * 2 + 1);
        txtDay[i]->onChange([this] { RefreshShiftState(); });
        dtpTime[i]->onChange([this] { RefreshShiftState(); });
    }
    for (int i = 0; i < 2; ++i) {
        chkManage[i] = &add<ui::CheckBox>("chkManage", i);
        chkManage[i]->setCaption(ShiftFlagTable[i].caption);
        chkManage[i]->setTag(ShiftFlagTable[i].key);
        chkManage[i]->setTabIndex(ShiftSlots * 2 + i);
        chkManage[i]->onClick([this] { RefreshShiftState(); });
    }
    cmdOK.setCaption("确定(&O)");
    cmdCancel.setCaption("取消(&C)");
    // One row per shift: its start (day box, "天", time), then its end.
    ui::FormLayout layout;
    layout.fields(2);
    // Shift 0 takes slots 0 and 4, the start and end of the morning shift, and so on up to slots 3
    // and 7.
    for (int shift = 0; shift < ShiftSlots / 2; ++shift)
        for (int i : {shift, shift + ShiftSlots / 2})
            layout.field(*LbV[i], *txtDay[i], 600).beside(*lblDay[i]).beside(*dtpTime[i], 1200);
    layout.field(*chkManage[0]).field(*chkManage[1]).buttons({&cmdOK, &cmdCancel}).applyTo(*this);
    cmdOK.onClick([this] { SaveShiftSettings(); });
    cmdCancel.onClick([this] { unload(); });
    onKeyDown([](int& keyCode, int) { ShowContextHelp(keyCode, "ZarLSBaseData.frmShift"); });
    onLoad([this] { LoadShiftSettings(); });
    // Shift times changed and not saved are asked about before any road
    // closes the window; 取消 keeps it, a save that fails keeps what was typed.
    guardTypedWork({
        .holds = [this] { return shiftChanged_; },
        .save = [this] { return SaveShiftSettings(); },
        .drop = [this] { shiftChanged_ = false; },
        .question = "数据已发生改变，是否保存？",
    });
}

void frmShift::LoadShiftSettings() {
    // While this is set, RefreshShiftState returns at once. Otherwise the values put in one by one
    // would be compared with a snapshot not yet taken and count as the user's changes.
    loading_ = true;
    // A setting not stored is read as Null: a save over one that another
    // clerk stored since is refused as well.
    settingsAsRead_ = lumo::Dictionary::create();
    for (const auto* box : txtDay) settingsAsRead_->setItem(box->tag(), Variant::null());
    for (const auto* check : chkManage) settingsAsRead_->setItem(check->tag(), Variant::null());
    try {
        auto answer = shiftTier()->call("ExecuteQuery", std::string("select * from t_SystemProfile where "
                                                                    "fcategory='POS' and FKey in") +
                                                            ShiftKeyList);
        auto rs = std::dynamic_pointer_cast<ado::Recordset>(answer.isObject() ? answer.obj() : nullptr);
        if (rs && rs->state() != 0 && !rs->eof()) {
            for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
                const std::string key = vb::RTrim(rs->value("FKey").textOrEmpty());
                const std::string value = rs->value("FValue").textOrEmpty();
                // The value is kept as stored, trailing blanks included, since it stands for the
                // state in the database; the controls get the trimmed one. Keys not entered
                // beforehand are not added.
                if (settingsAsRead_->find(key)) settingsAsRead_->setItem(key, Variant(value));
                applyShiftValue(key, vb::RTrim(value));
            }
        }
    } catch (...) {
        loading_ = false;
        // Stays set for this window: RefreshShiftState then no longer touches OK, and
        // SaveShiftSettings refuses at once.
        loadFailed_ = true;
        // Nothing read means nothing to save: a save would overwrite the
        // settings that could not be read with the defaults shown.
        cmdOK.setEnabled(false);
        auto error = automation::TrapError();
        ZarVBF::XWF::global().handleError(error);
        return;
    }
    loading_ = false;
    // Taken after the values are in the controls and before the refresh, which therefore finds no
    // difference and disables OK.
    shiftSnapshot_ = GetShiftSnapshot();
    RefreshShiftState();
}

// A stored time is the time followed by one digit for the day: "08:00:002" shows day 2 and
// 08:00:00. The format is checked before the value is taken apart, because back() needs at least
// one character. Keys are matched without regard to case, and a key with no control is ignored.
void frmShift::applyShiftValue(const std::string& key, const std::string& value) {
    for (int i = 0; i < ShiftSlots; ++i) {
        if (!automation::iequals(txtDay[i]->tag(), key)) continue;
        if (!host::isShiftTime(value)) {
            ui::MsgBox("班次设置[" + key + "]的值“" + value + "”不是有效的时间和天数，显示为第1天 00:00:00。",
                       ui::vbInformation, "信息提示");
            // The fallback is part of the snapshot taken after loading, so it does not count as a
            // change by itself.
            txtDay[i]->setValue(1);
            dtpTime[i]->setValue(shiftTimeOfDay("00:00:00"));
        } else {
            txtDay[i]->setValue(value.back() - '0');
            dtpTime[i]->setValue(shiftTimeOfDay(value.substr(0, value.size() - 1)));
        }
        break;
    }
    for (auto* check : chkManage) {
        if (!automation::iequals(check->tag(), key)) continue;
        check->setValue(value == "1" ? 1 : 0);
        break;
    }
}

// Joins the day and time of each slot and then the two flags into one text, so that a single
// comparison covers every control. The day stands in front here, as in "108:00:00", whereas the
// stored value has it at the end.
std::string frmShift::GetShiftSnapshot() const {
    std::string snapshot;
    for (int i = 0; i < ShiftSlots; ++i)
        snapshot += std::to_string(static_cast<int>(txtDay[i]->value())) +
                    ui::DateTimePicker::formatDate(dtpTime[i]->value().toDate(), ShiftTimeFormat);
    for (auto* check : chkManage) snapshot += std::to_string(check->value());
    return snapshot;
}

void frmShift::RefreshShiftState() {
    if (loading_) return;
    // Either flag makes the times editable; with both off they are locked but keep their values,
    // which are still saved.
    const bool used = chkManage[0]->checked() || chkManage[1]->checked();
    for (int i = 0; i < ShiftSlots; ++i) {
        txtDay[i]->setEnabled(used);
        dtpTime[i]->setEnabled(used);
    }
    if (loadFailed_) return;
    shiftChanged_ = vb::RTrim(GetShiftSnapshot()) != vb::RTrim(shiftSnapshot_);
    cmdOK.setEnabled(shiftChanged_);
}

// Returns true only after the batch went through. On failure shiftChanged_ and both pictures stay
// as they were, so the typed values still count as unsaved and the save can be tried again.
bool frmShift::SaveShiftSettings() {
    if (loadFailed_) return false;
    std::string batch =
        std::string("delete from t_SystemProfile where fcategory='POS' and FKey in ") + ShiftKeyList + ShiftCrLf;
    // What the batch writes is what a later save is saved over.
    auto written = lumo::Dictionary::create();
    // Adds a setting to the batch and to the dictionary together, so that the two cannot drift
    // apart.
    auto insert = [&batch, &written](const std::string& key, const std::string& value, const std::string& description) {
        batch += std::string("insert into t_SystemProfile(FCategory,FKey,FValue,FDescription) ") + ShiftCrLf +
                 "select 'pos','" + key + "','" + value + "','" + description + "'" + ShiftCrLf + ShiftCrLf;
        written->setItem(key, Variant(value));
    };
    // Writes the form that applyShiftValue reads: 08:00:00 on day 1 becomes "08:00:001".
    for (int i = 0; i < ShiftSlots; ++i)
        insert(txtDay[i]->tag(),
               ui::DateTimePicker::formatDate(dtpTime[i]->value().toDate(), ShiftTimeFormat) +
                   std::to_string(static_cast<int>(txtDay[i]->value())),
               LbV[i]->tag());
    for (auto* check : chkManage) insert(check->tag(), std::to_string(check->value()), check->caption());
    try {
        // The values read earlier go along with the batch, so that the save can be refused when
        // the stored ones have changed since.
        shiftTier()->call("UpdateCompose", batch, Variant(settingsAsRead_));
    } catch (...) {
        ShowSaveError(automation::TrapError());
        return false;
    }
    settingsAsRead_ = written;
    // Renewed before the refresh, which would otherwise compare with the state before the save and
    // enable OK again.
    shiftSnapshot_ = GetShiftSnapshot();
    shiftChanged_ = false;
    RefreshShiftState();
    TellSaved();
    return true;
}

}  // namespace QelLSBaseData
