#pragma once
// The two input dialogs behind XWF.InputString and XWF.InputNumber. Each
// call loads the dialog afresh, fills in the caller's title, label and
// starting value, shows it modally through the dialog host and reads the
// outcome; the dialog is unloaded at the end of the call.
#include <cstdint>
#include <string_view>

#include "automation/Variant.h"

namespace ZarVBF {

bool inputString(std::string_view title, std::string_view name, automation::Variant& v, int32_t maxLength = 0);
bool inputNumber(std::string_view title, std::string_view name, automation::Variant& v);

}  // namespace ZarVBF
