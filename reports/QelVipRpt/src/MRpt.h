#pragma once
// The member reports' helper module: the column declaration with a width
// and a time-of-day flag (and no edition hiding), the member filter title,
// the edition, the text hook, and the readers of the login properties
// string (one parser, RetailModule's, read through the member names).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "QelRetailRpt/ComboLists.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"

namespace ui {
class Form;
}

namespace QelVipRpt {

using QelRetailRpt::ComboRow;
using QelRetailRpt::FillComboFromList;
using QelRetailRpt::FindComboItemData;

// The vector AddHeaderColumn appends to; nullptr releases it.
void SetHeaderVector(std::shared_ptr<lumo::Vector> header);
std::shared_ptr<lumo::Vector> currentHeaderVector();
// Appends FColCaption, FHeadSecond, FColType, FColName, FVisible (1/0),
// FWidth and FShowTime; the edition mask hides nothing (every column is
// offered in every edition). A fresh vector is made when none is set.
void AddHeaderColumn(const std::string& caption, const std::string& headSecond, const std::string& colType,
                     const std::string& colName, bool visible, int16_t mask, double width, bool showTime);

// The title lines of the filter's item, customer, department, salesman,
// warehouse, supplier, auxiliary property, batch and order ranges (both
// keys present); sets property "ShowInPreview" = 1 (a new property
// dictionary when none is given). Never raises.
std::shared_ptr<lumo::Vector> BuildFilterTitle(const std::shared_ptr<lumo::Dictionary>& filter,
                                               std::shared_ptr<lumo::Dictionary>& property);

// The edition: the property bag's "AppType", 2 when absent.
int32_t GetAppType();
// The text unchanged (the language is always "chs").
std::string GetLangText(std::string_view text);

// The login properties string of this process (shared property "PropsString").
std::string GetPropsString();

// The login properties parser: ParsePropsString replaces what the module
// read before. GetParsedValue raises error 5 before any parse and for a
// missing key; GetLoginUserID is "UserID" as a 16-bit number (13 not a
// number, 6 above 32767, 5 missing).
bool ParsePropsString(std::string_view text);
std::string GetParsedValue(std::string_view key);
int16_t GetLoginUserID();
// The tokenizers of a "key=value;" text: the key up to "=" (the text
// after it stays in `rest`); the value, braced ("{a;b}") or up to ";";
// the text up to the first separator, the rest after it.
std::string NextPropKey(std::string& rest);
std::string NextPropValue(std::string& rest);
std::string SplitFirst(std::string& rest, std::string_view separator);
// "chs" for "LANGUAGE" (any case); else the key's value in the login
// properties string (up to the next ";"), "" when absent.
std::string GetPropValue(std::string_view key);
// Loads the form's texts for a language other than "chs"; nothing for "chs".
void LoadFormTexts(ui::Form& form, std::shared_ptr<lumo::Dictionary>& texts, std::string_view formKey);

}  // namespace QelVipRpt
