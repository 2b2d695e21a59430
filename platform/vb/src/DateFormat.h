#pragma once
// Date formats: recognising them and applying them.
#include <string>
#include <string_view>

#include "automation/Variant.h"

namespace vb::detail {

// True when the format (outside quotes and escapes) holds a date or time code.
bool isDateFormat(std::string_view format);
std::string formatDate(automation::Date date, std::string_view format);

}  // namespace vb::detail
