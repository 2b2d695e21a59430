#pragma once
// The birth date held in a resident ID number: characters 7 to 14
// (yyyyMMdd) of an 18-character number, characters 7 to 12 (yyMMdd, in the
// 1900s) of a 15-character one. Numbers of other lengths are not checked.
#include <string>

#include "automation/Variant.h"

namespace QelMCBaseData {

struct IdBirthDate {
    bool checked = false;  // the length is 15 or 18
    bool valid = false;    // digits, a calendar date, not after today
    std::string date;      // "yyyy-MM-dd" when valid
};

IdBirthDate birthDateOfIdNumber(const std::string& id, const automation::Date& today);

}  // namespace QelMCBaseData
