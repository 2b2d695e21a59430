#pragma once
// How the report viewer shows the values of a report column, by the format
// code of its description ("FColType"): "0" dates (with the time of day when
// the description's "FShowTime" is True), "1" codes, names and texts as they
// stand, "2" quantities (and counts of days) with the places they hold, up
// to four, "4" prices and "6" amounts with two places, "8" exchange rates
// with four. Figures worked out by a division would otherwise show every
// digit of the double.
//
//   const std::string_view format = reportColumnFormat("6", false);  // "0.00"
//   std::string shown = reportCellText(rs->value("FQty"), format);
#include <string>
#include <string_view>

#include "automation/Variant.h"

namespace hostui {

// The VB format of a column's values; empty for a value as it stands (texts
// and codes the table does not know).
std::string_view reportColumnFormat(std::string_view code, bool showTime);

// Whether the column's values are figures (quantities, prices, amounts,
// rates), which stand right in their column, their places one under another.
bool reportColumnIsFigure(std::string_view format);

// A value as its column shows it: Null and Empty as nothing; a text that
// reads as no number or date (a total row's caption) as it stands.
std::string reportCellText(const automation::Variant& value, std::string_view format);

}  // namespace hostui
