#pragma once
// Values written into SQL texts. Every value that comes from outside (a card
// number, a mobile number, a branch number, a machine name) goes into a
// statement through SqlString, so that no value can end its literal and
// change what the statement does.
#include <string>
#include <string_view>

#include "automation/Variant.h"

namespace QelMCardManage {

// The value as a T-SQL string literal: 'value', with every ' doubled.
std::string SqlString(std::string_view value);

// A value of a record as a T-SQL literal of its own type: NULL for Null
// and Empty, a number as plain decimal text, a Boolean as 1 or 0, a date as
// 'yyyy-mm-dd hh:nn:ss', anything else as SqlString of its text.
std::string SqlLiteral(const automation::Variant& value);

}  // namespace QelMCardManage
