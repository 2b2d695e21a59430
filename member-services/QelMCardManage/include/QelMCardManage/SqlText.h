#pragma once
// Values written into SQL texts. Every value that comes from outside (a card
// number, a mobile number, a branch number, a machine name) goes into a
// statement through SqlString, so that no value can end its literal and
// change what the statement does.
#include <string>
#include <string_view>

namespace QelMCardManage {

// The value as a T-SQL string literal: 'value', with every ' doubled.
std::string SqlString(std::string_view value);

}  // namespace QelMCardManage
