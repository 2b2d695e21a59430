#pragma once
// The item lookups the edit windows share: the host's item picker (one
// record, or several), the currency box with its rate box, the list of one
// item class kept for typed numbers (the module item vector, loaded once and
// kept for the process), and the shop-group windows' branch rows.
//
//   LoadItemList(120, -1, "");                         // the currencies
//   std::shared_ptr<lumo::Dictionary> hit;
//   if (FindItemByNumber("usd", hit)) ...              // case does not count
//   LookupCurrency(txtCurrence, m_dicCurrency, &txtRate);   // the picker
//
// Errors of the host's item service reach the caller.
#include <cstdint>
#include <memory>
#include <string>

namespace lumo {
class Dictionary;
class Vector;
}  // namespace lumo
namespace ui {
class ListView;
class TextBox;
}  // namespace ui

namespace QelLSBaseData {

// The single-item picker: the picked record, nullptr when none was picked.
std::shared_ptr<lumo::Dictionary> LookupItem(int32_t itemClass, const std::string& search);
// The multi-select picker: the picked records, nullptr when none.
std::shared_ptr<lumo::Vector> LookupItems(int32_t itemClass, const std::string& search);
// Empties the box; for a record with keys, its name shows and its id goes into the Tag.
void ShowLookupResult(const std::shared_ptr<lumo::Dictionary>& record, ui::TextBox& box, const std::string& idField,
                      const std::string& nameField);
// A box that holds a picked record shows the record's field, selected.
void RestoreLookupText(ui::TextBox& box, const std::shared_ptr<lumo::Dictionary>& record, const std::string& field);
// The currency picker over the box; with a rate box the picked currency
// becomes `currency`, its name shows and its rate goes into the rate box.
void LookupCurrency(ui::TextBox& currencyBox, std::shared_ptr<lumo::Dictionary>& currency, ui::TextBox* rateBox);
// A currency record from a payment-type row (FCurrencyID, CurrNumber, CurrName, Rate).
void ReadCurrencyFields(lumo::Dictionary& currency, const lumo::Dictionary& row);
// The module item vector := the items of the class.
void LoadItemList(int32_t itemClass, int32_t flag, const std::string& filter);
bool ItemListLoaded();
// The first item of the module item vector whose number equals the text
// (trimmed, case not counted); false and `record` untouched when none.
bool FindItemByNumber(const std::string& number, std::shared_ptr<lumo::Dictionary>& record);
// Whether the general ledger and the business side are one (the property bag).
bool IsGLAndICUnite();

}  // namespace QelLSBaseData
