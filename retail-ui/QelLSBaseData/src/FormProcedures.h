#pragma once
// The procedures the list and edit windows of the component share: filling
// a list view from a list vector (row keys "K_" + key, disabled rows red),
// the selected row's key, text-length checks in ANSI bytes, input values
// with their remembered Tag, the in-use test, the view-only lock, the
// shared general-ledger view and the F1 help.
//
//   FillListView(&lvInfo, rows, "FCashierNo", "0101", "K_");
//   std::string key = GetSelectedKey(&lvInfo, "K_");      // "0101", "" when none
//   if (!CheckTextLength(txtName, false, true)) return false;  // message shown, text selected
//
// Errors of the middle tier, the settings object and the host services reach
// the caller; only CheckTextLength speaks to the user.
#include <cstdint>
#include <memory>
#include <string>

#include "automation/Object.h"
#include "automation/Variant.h"

namespace lumo {
class Dictionary;
class Vector;
}  // namespace lumo
namespace ui {
class Control;
class Form;
class ListView;
class ListItem;
class TextBox;
}  // namespace ui

namespace QelLSBaseData {

constexpr const char* ListKeyPrefix = "K_";
constexpr int32_t DisabledColour = 255;

void FillListView(ui::ListView* lv, const std::shared_ptr<lumo::Vector>& rows, const std::string& keyField,
                  const std::string& selectedKey, const std::string& prefix);
std::string GetSelectedKey(const ui::ListView* lv, const std::string& prefix);
void SelectAllText(ui::TextBox& box);
// True when the text fits the box's MaxLength in GBK bytes (a Chinese or
// full-width character 2); with `skip` always True.
bool CheckTextLength(ui::TextBox& box, bool skip, bool showMessage);
// Puts the text into a text or number box and remembers it in the Tag; an
// empty "txtIP" gets this computer's address.
void SetControlValue(ui::Control& control, const std::string& text);
std::string GetHostIP();
// Row numbers into sub-item 1; a row whose sub-item 6 reads "失效" red.
void RenumberListRows(ui::ListView& lv);
automation::Variant GetGLSystemProfile(const std::string& category, const std::string& key,
                                       const automation::Variant& fallback);
// Lets backspace, digits and Latin letters pass; any other key becomes 0.
void FilterCodeKey(int& keyAscii);
// Whether business data refer to the item of the current type.
bool IsItemInUse(const automation::Variant& itemId);
// The view-only state of a form (see the Part on shared procedures).
void LockEditControls(ui::Form& form, bool okVisible);
// The process's general-ledger view, created on first use.
automation::ObjectPtr GetGLView();
// F1 (112): the help at the topic; the key becomes 0. False for any other
// key, or when the help cannot be shown (said to the user).
bool ShowContextHelp(int& keyCode, const std::string& topic);

// The middle tier through the host's factory, set to the type.
automation::ObjectPtr retailTier(int32_t type);
// Item i of a list vector as a record dictionary (nullptr when it is none).
std::shared_ptr<lumo::Dictionary> recordAt(const lumo::Vector& rows, int32_t i);
// The rows a GetList with package answers: nullptr for Nothing.
std::shared_ptr<lumo::Vector> rowsOf(const automation::Variant& list);
// The row's colour repainted on every sub-item.
void paintRow(ui::ListView& lv, ui::ListItem& item, int32_t colour);

}  // namespace QelLSBaseData
