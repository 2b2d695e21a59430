#pragma once
// Values from outside as the tier writes them into its statements. Texts go
// in as quoted literals (the member libraries' SqlString); where a statement
// needs a number or a list of numbers, anything else is refused with
// 0x80044044 before a statement is built.
#include <cstdint>
#include <string>
#include <string_view>

#include "automation/Variant.h"

namespace QelLSMBaseData {

// A record's key in a condition, as the type's KeyQuote says: with a quote,
// the key as a quoted text literal; without one (the keys are numbers), the
// key's whole number.
std::string keyLiteral(const automation::Variant& key, const std::string& keyQuote, std::string_view source);

// The decimal text of a whole number given as a number or a text ("12",
// " -3 "); 0x80044044 for anything else.
std::string wholeNumberText(const automation::Variant& value, std::string_view source);
// Whether the value is such a whole number.
bool isWholeNumber(const automation::Variant& value);

// A parenthesised list of whole numbers ("(3,7)"), written again from its numbers;
// 0x80044044 for anything else (an empty list included).
std::string checkedIdList(std::string_view list, std::string_view source);

// Conditions and expressions over a data-rights list (FRightUserID: user
// ids joined by commas). A user is one whole element: 1 is no element of
// the list 11,21.
std::string listHoldsUser(int32_t userID, std::string_view column = "FRightUserID");
// The list with every element that is the user taken out, the other ids in
// their order, without an empty element or a comma at either end.
std::string listWithoutUser(int32_t userID, std::string_view column = "FRightUserID");

}  // namespace QelLSMBaseData
