#pragma once
// The two small input checks of the card windows.
//
//   bool show = true;
//   if (!QelCardManage::CheckCardNo(typed, &itNumber, show)) return;   // told, focus on the box
//   QelCardManage::IsAllDigits("00030");                                // true
#include <string>

#include "automation/Variant.h"

namespace ui {
class Control;
}

namespace QelCardManage {

// True for a card number of 1 to 20 characters (blanks around it trimmed).
// Otherwise False, and with `show` the notice "卡号必须小于20位！" or
// "卡号不能为空！", the focus on `control` when one is given. Never raises.
bool CheckCardNo(const automation::Variant& cardNumber, ui::Control* control, bool show);

// True for a text of digits "0" to "9" only; False for an empty text.
bool IsAllDigits(const std::string& text);

}  // namespace QelCardManage
