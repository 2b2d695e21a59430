#pragma once
// Small readings the service desk's windows share.
#include "ui/Keyboard.h"

namespace QelCardManage {

// The keys a card-number box takes: letters, digits and Backspace.
inline bool letterDigitOrBack(int ascii) {
    return ascii == ui::key::Back || (ascii >= '0' && ascii <= '9') || (ascii >= 'A' && ascii <= 'Z') ||
           (ascii >= 'a' && ascii <= 'z');
}

}  // namespace QelCardManage
