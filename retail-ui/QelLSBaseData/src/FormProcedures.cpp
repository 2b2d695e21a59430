/*
 * Shared helpers of the list and edit windows. A list's rows arrive as a vector of record
 * dictionaries: rowsOf and recordAt unwrap them, FillListView turns them into list items keyed by
 * prefix plus record key, and GetSelectedKey takes that prefix off again. Column headers steer the
 * display, since each header's key names the record field and its caption and Tag decide the
 * format. The field that marks a disabled row and the current type come from moduleState(), so a
 * window's type must be set there before these helpers run.
 */
#include "FormProcedures.h"

#include "ModuleState.h"
#include "ZarVBF/XWF.h"
#include "automation/ErrorTrap.h"
#include "host/ProxyGlobal.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "system/LocalAddress.h"
#include "ui/CommandButton.h"
#include "ui/DateTimePicker.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/ListView.h"
#include "ui/NumericBox.h"
#include "ui/TextBox.h"
#include "vb/Format.h"
#include "vb/Gbk.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelLSBaseData {

using automation::Variant;

// Positions count from 1, as in the loops that call this. An entry that is no dictionary gives
// nullptr, which callers test before reading fields.
std::shared_ptr<lumo::Dictionary> recordAt(const lumo::Vector& rows, int32_t i) {
    const Variant& v = rows.item(i);
    return v.isObject() ? std::dynamic_pointer_cast<lumo::Dictionary>(v.obj()) : nullptr;
}

std::shared_ptr<lumo::Vector> rowsOf(const Variant& list) {
    return list.isObject() ? std::dynamic_pointer_cast<lumo::Vector>(list.obj()) : nullptr;
}

// The type travels as text in "BaseNumber", so type 12 is set as "12". Every call makes a new
// object, and no setting is carried from one use to the next.
automation::ObjectPtr retailTier(int32_t type) {
    auto tier = host::ProxyGlobal::instance()->createInstance("QelLSMBaseData.BaseDataMaintain");
    tier->let("BaseNumber", Variant(std::to_string(type)));
    return tier;
}

// Sub-items carry their own colour, so colouring the item alone would change just the first
// column. With 4 columns the loop paints sub-items 1 to 3.
void paintRow(ui::ListView& lv, ui::ListItem& item, int32_t colour) {
    item.setForeColor(colour);
    for (int j = 1; j < lv.columnCount(); ++j) item.listSubItem(j).setForeColor(colour);
}

namespace {

// A percentage column shows a stored fraction (0.85) as its percent (85);
// a column whose tag is a number format ("0.00") shows its figures with
// those decimals, as the record's edit window does.
std::string cellText(const ui::ColumnHeader& column, const Variant& value) {
    const std::string& caption = column.getText();
    const std::string& key = column.key();
    const bool figure = !value.isEmptyOrNull() && vb::IsNumeric(value);
    const std::string& format = column.getTag();
    // Under a caption with "%", 0.85 shows as 85 and 1 as 100, while 17 is above 1 and is shown as
    // it stands.
    if (caption.find('%') != std::string::npos && figure && value.toDouble() <= 1) {
        const Variant percent(value.toDouble() * 100);
        return format.empty() ? percent.toString() : vb::Format(percent, format);
    }
    if (figure && !format.empty()) return vb::Format(Variant(value.toDouble()), format);
    std::string text = value.textOrEmpty();
    // A rate of zero is shown as an empty cell. A numeric rate in a column with a format Tag has
    // already returned above and keeps its zero.
    if (key == "Rate" && !text.empty() && vb::IsNumeric(Variant(text)) && vb::Val(text) == 0) text.clear();
    return text;
}

}  // namespace

// Existing items go first, so a null vector leaves an empty list. The list is hidden while it
// fills and shown again at the end, and entries that are no records are skipped. The row whose key
// equals selectedKey is selected; with no match the choice is left to the caller.
void FillListView(ui::ListView* lv, const std::shared_ptr<lumo::Vector>& rows, const std::string& keyField,
                  const std::string& selectedKey, const std::string& prefix) {
    lv->clearItems();
    if (!rows) return;
    lv->setVisible(false);
    const int32_t count = rows->count();
    const int columns = lv->columnCount();
    const std::string& deletedField = moduleState().deletedField;
    for (int32_t i = 1; i <= count; ++i) {
        auto record = recordAt(*rows, i);
        if (!record) continue;
        std::string key = record->getValue(keyField, Variant("")).textOrEmpty();
        auto& item = lv->addItem("", prefix + key);
        if (key == selectedKey) lv->setSelectedItem(&item);
        int32_t colour = 0;
        // Without a deletedField the type has no disabled state and its rows keep colour 0.
        if (!deletedField.empty()) colour = record->getValue(deletedField, Variant(0)).toBool() ? DisabledColour : 0;
        item.setForeColor(colour);
        for (int c = 1; c <= columns; ++c) {
            const auto& column = lv->column(Variant(c));
            std::string text = cellText(column, record->getValue(column.key(), Variant("")));
            if (c == 1) {
                item.setText(text);
                continue;
            }
            // Column 1 is the item's own text, so column c is sub-item c - 1: column 3 goes into
            // sub-item 2.
            item.setSubItem(c - 1, text);
            item.listSubItem(c - 1).setForeColor(colour);
        }
    }
    lv->setVisible(true);
}

std::string GetSelectedKey(const ui::ListView* lv, const std::string& prefix) {
    if (!lv || lv->itemCount() < 1) return {};
    auto* item = lv->selectedItem();
    if (!item) return {};
    // With the prefix "K_", "K_0101" gives "0101". A row whose record had no key holds just "K_"
    // and gives an empty string, the same answer as no selection.
    return item->key().size() > prefix.size() ? item->key().substr(prefix.size()) : std::string();
}

void SelectAllText(ui::TextBox& box) {
    box.setSelStart(0);
    box.setSelLength(vb::Len(box.text()));
    if (box.canReceiveFocus()) box.setFocus();
}

bool CheckTextLength(ui::TextBox& box, bool skip, bool showMessage) {
    if (skip) return true;
    // Length is counted in GBK bytes: three Chinese characters are 6 bytes and fail a MaxLength of
    // 5.
    if (vb::gbk::byteLength(box.text()) <= box.maxLength()) return true;
    if (showMessage)
        ui::MsgBox("输入信息超过允许的长度[最多" + std::to_string(box.maxLength()) + "个字符]。\r\n" +
                       "注意：该输入框单个汉字或者全角字符相当于2个字符！",
                   ui::vbInformation);
    SelectAllText(box);
    return false;
}

std::string GetHostIP() { return sys::localIPv4Address(); }

void SetControlValue(ui::Control& control, const std::string& value) {
    std::string text = value;
    if (text.empty() && control.name() == "txtIP") text = GetHostIP();
    if (auto* box = dynamic_cast<ui::TextBox*>(&control)) {
        box->setText(text);
        // The Tag is read back from the control instead of copied from the argument, so it
        // remembers the text as the control holds it.
        box->setTag(box->text());
    } else if (auto* number = dynamic_cast<ui::NumericBox*>(&control)) {
        number->setText(text);
        number->setTag(number->text());
    } else if (auto* picker = dynamic_cast<ui::DateTimePicker*>(&control)) {
        picker->setValue(Variant(text));
        picker->setTag(picker->value().textOrEmpty());
    }
}

// Needed after a sort, because the numbers belong to the positions and not to the records. Each
// row is repainted from its state text as well.
void RenumberListRows(ui::ListView& lv) {
    for (int i = 1; i <= lv.itemCount(); ++i) {
        auto& item = lv.item(Variant(i));
        item.setSubItem(1, std::to_string(i));
        paintRow(lv, item, item.subItem(6) == "失效" ? DisabledColour : 0);
    }
}

Variant GetGLSystemProfile(const std::string& category, const std::string& key, const Variant& fallback) {
    auto profile = automation::CreateObject("QelCorvGL.SystemProfile");
    return profile->call("GetSystemProfile", category, key, fallback);
}

void FilterCodeKey(int& keyAscii) {
    if (keyAscii == 8) return;
    // The range from '0' to 'z' also holds punctuation between the digits and 'A' and between 'Z'
    // and 'a'; the two further tests drop it, for example ':' and '_'.
    if (keyAscii < '0' || keyAscii > 'z') keyAscii = 0;
    else if (keyAscii > '9' && keyAscii < 'A') keyAscii = 0;
    else if (keyAscii > 'Z' && keyAscii < 'a') keyAscii = 0;
}

bool IsItemInUse(const Variant& itemId) {
    auto tier = automation::CreateObject("QelLSMBaseData.BaseDataMaintain");
    // The type is taken from the shared state, so currentType must belong to the item asked about.
    return tier->call("CheckObjectInUsed", moduleState().currentType, itemId).toBool();
}

// Inputs are disabled, and buttons not named here are hidden and disabled. "cmdOK" and "cmdCancel"
// are shown as opposites, so one of the two stays visible. Controls of other classes, such as the
// list view, stay as they are.
void LockEditControls(ui::Form& form, bool okVisible) {
    for (const auto& control : form.controls()) {
        std::string type = vb::UCase(control->className());
        if (type == "INPUTTOOL" || type == "CHECKBOX" || type == "TEXTBOX") {
            control->setEnabled(false);
        } else if (type == "COMMANDBUTTON") {
            std::string name = vb::UCase(control->name());
            if (name == "BTNCANCEL" || name == "CMDREFRESH") {
                control->setVisible(true);
                control->setEnabled(true);
            } else if (name == "CMDOK" || name == "BTNOK") {
                control->setVisible(okVisible);
            } else if (name == "CMDCANCEL") {
                control->setVisible(!okVisible);
            } else {
                control->setEnabled(false);
                control->setVisible(false);
            }
        }
    }
}

automation::ObjectPtr GetGLView() {
    static automation::ObjectPtr view;
    if (!view) view = automation::CreateObject("ZarCorvGLView.GLView");
    return view;
}

bool ShowContextHelp(int& keyCode, const std::string& topic) {
    if (keyCode != 112) return false;
    static automation::ObjectPtr viewer;
    try {
        if (!viewer) viewer = automation::CreateObject("ZarCHMResTool.ClsCHMHelp");
        viewer->call("ShowHELP", "QelRetail.chm", topic);
    } catch (...) {
        automation::TrapError();
        ZarVBF::XWF::global().alert("帮助系统文件不存在或有误，不能打开！");
        return false;
    }
    // The key is cleared only once the help has been shown; after a failure the caller still sees
    // 112.
    keyCode = 0;
    return true;
}

}  // namespace QelLSBaseData
