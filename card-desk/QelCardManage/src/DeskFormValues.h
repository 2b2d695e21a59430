#pragma once
// Small readings the service desk's windows share.
#include <string>

#include "automation/Variant.h"
#include "ui/Keyboard.h"

namespace QelCardManage {

// The text of a cell or field, "" when it is Empty or Null.
inline std::string textOf(const automation::Variant& v) { return v.textOrEmpty(); }

// The keys a card-number box takes: letters, digits and Backspace.
inline bool letterDigitOrBack(int ascii) {
    return ascii == ui::key::Back || (ascii >= '0' && ascii <= '9') || (ascii >= 'A' && ascii <= 'Z') ||
           (ascii >= 'a' && ascii <= 'z');
}

}  // namespace QelCardManage
