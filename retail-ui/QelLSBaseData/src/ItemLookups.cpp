/*
 * Wraps the host's item picker and keeps one item list for numbers typed by hand. The picker
 * functions call the service and then read the result from one of its properties, as a record or
 * as a vector. LookupCurrency builds on them: it restores the number of the held currency as
 * search text, runs the picker and writes the outcome to the currency and rate boxes. Apart from
 * that, LoadItemList fills a vector shared by the whole process, which FindItemByNumber searches
 * without asking the service again.
 */
#include "ItemLookups.h"

#include "FormProcedures.h"
#include "RetailModule/AppProperties.h"
#include "automation/Object.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/Keyboard.h"
#include "ui/TextBox.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelLSBaseData {

using automation::Variant;

namespace {

constexpr int32_t LookupCurrencyClass = 120;

// The module item vector: the list LoadItemList loaded last.
std::shared_ptr<lumo::Vector>& moduleItemVector() {
    // One list serves all callers: loading another item class replaces it for everyone.
    static std::shared_ptr<lumo::Vector> items;
    return items;
}

automation::ObjectPtr lookupItemService() { return automation::CreateObject("ZarItemLookUp.clsShowItem"); }

// A record without keys counts as no pick, just like a null one.
bool lookupHasKeys(const std::shared_ptr<lumo::Dictionary>& record) { return record && record->count() > 0; }

std::string lookupValueText(const lumo::Dictionary& record, const char* key, const char* fallback) {
    return record.getValue(key, Variant(fallback)).textOrEmpty();
}

}  // namespace

std::shared_ptr<lumo::Dictionary> LookupItem(int32_t itemClass, const std::string& search) {
    auto service = lookupItemService();
    service->call("GetItem", itemClass, Variant::missing(), search);
    Variant picked = service->get("SelItemInfo");
    return picked.isObject() ? std::dynamic_pointer_cast<lumo::Dictionary>(picked.obj()) : nullptr;
}

std::shared_ptr<lumo::Vector> LookupItems(int32_t itemClass, const std::string& search) {
    auto service = lookupItemService();
    // The extra true asks for several records, and the answer is then read from "SelItemInfoLst"
    // instead of "SelItemInfo".
    service->call("GetItem", itemClass, Variant::missing(), search, true);
    return rowsOf(service->get("SelItemInfoLst"));
}

void ShowLookupResult(const std::shared_ptr<lumo::Dictionary>& record, ui::TextBox& box, const std::string& idField,
                      const std::string& nameField) {
    box.setText("");
    if (!lookupHasKeys(record)) return;
    box.setTag(record->getValue(idField, Variant(0)).textOrEmpty());
    box.setText(record->getValue(nameField, Variant("")).textOrEmpty());
}

void RestoreLookupText(ui::TextBox& box, const std::shared_ptr<lumo::Dictionary>& record, const std::string& field) {
    // A filled Tag marks a box that holds a picked record. Without it the text was typed by hand
    // and stays as the search text.
    if (!record || vb::Trim(box.text()).empty() || box.tag().empty()) return;
    box.setText(record->getValue(field, Variant("")).textOrEmpty());
    ui::SendKeys("{HOME}+{END}");
}

// The order matters: the box first gets the held currency's number back, because it normally shows
// the name and the search goes by the box's text. An emptied box drops the held currency before
// the picker opens, so leaving the picker without a choice does not bring it back.
void LookupCurrency(ui::TextBox& currencyBox, std::shared_ptr<lumo::Dictionary>& currency, ui::TextBox* rateBox) {
    RestoreLookupText(currencyBox, currency, "FNumber");
    if (currencyBox.text().empty() && currency) currency.reset();
    auto candidate = LookupItem(LookupCurrencyClass, vb::Trim(currencyBox.text()));
    // With nothing picked the held currency stays; with none held an empty record takes its place,
    // so the reads below always have a dictionary.
    if (!lookupHasKeys(candidate)) candidate = currency ? currency : lumo::Dictionary::create();
    if (!rateBox) return;
    currency = candidate;
    ShowLookupResult(currency, currencyBox, "FNumber", "FName");
    // The rate can be edited unless FFixRate or FExchangeRate reads "1". A rate of 6.5 with
    // FFixRate 0 leaves the box enabled; a rate of 1 disables it.
    rateBox->setEnabled(lookupValueText(*currency, "FFixRate", "0") != "1" &&
                        lookupValueText(*currency, "FExchangeRate", "0") != "1");
    rateBox->setText(lookupValueText(*currency, "FExchangeRate", ""));
}

void ReadCurrencyFields(lumo::Dictionary& currency, const lumo::Dictionary& row) {
    currency.setItem("FCurrencyID", row.getValue("FCurrencyID"));
    currency.setItem("FNumber", Variant(row.getValue("CurrNumber").textOrEmpty()));
    currency.setItem("FName", Variant(row.getValue("CurrName").textOrEmpty()));
    Variant rate = row.getValue("Rate");
    // A missing or zero rate is stored as empty text, so the rate box shows nothing instead of 0.
    bool zero = rate.isEmptyOrNull() || (vb::IsNumeric(rate) && rate.toDouble() == 0);
    currency.setItem("FExchangeRate", zero ? Variant("") : rate);
}

void LoadItemList(int32_t itemClass, int32_t flag, const std::string& filter) {
    // The old list is dropped before the service is called: if the call fails, ItemListLoaded
    // answers false and no items of the former class are found.
    moduleItemVector() = lumo::Vector::create();
    auto service = lookupItemService();
    service->call("GetAllItem", itemClass, flag, filter);
    if (auto items = rowsOf(service->get("ItemInfo"))) moduleItemVector() = items;
}

bool ItemListLoaded() { return moduleItemVector() && moduleItemVector()->count() > 0; }

bool FindItemByNumber(const std::string& number, std::shared_ptr<lumo::Dictionary>& record) {
    auto& items = moduleItemVector();
    if (!items) return false;
    // The typed text is trimmed and upper-cased, the stored number only upper-cased: " usd " finds
    // "USD".
    const std::string wanted = vb::UCase(vb::Trim(number));
    for (int32_t i = 1; i <= items->count(); ++i) {
        auto item = recordAt(*items, i);
        if (item && vb::UCase(item->getValue("FNumber", Variant("")).textOrEmpty()) == wanted) {
            record = item;
            return true;
        }
    }
    return false;
}

bool IsGLAndICUnite() { return RetailModule::getAppProperty("GLAndICUnite", Variant(true)).toBool(); }

}  // namespace QelLSBaseData
