#pragma once
// Small readings the service desk's windows share.
#include <string>

#include "ui/Keyboard.h"

namespace QelCardManage {

// The keys a card-number box takes: letters, digits and Backspace.
inline bool letterDigitOrBack(int ascii) {
    return ascii == ui::key::Back || (ascii >= '0' && ascii <= '9') || (ascii >= 'A' && ascii <= 'Z') ||
           (ascii >= 'a' && ascii <= 'z');
}

// What a window that acts on the card it shows says when its card-number
// box holds another number (`typed`) than the one that found the card shown
// (`foundBy`): neither card is acted on.
inline std::string unsearchedNumberText(const std::string& typed, const std::string& shown,
                                        const std::string& foundBy) {
    return "会员卡号框中的【" + typed + "】还没有查询，窗口显示的是会员卡【" + shown + "】：请先查询，或把卡号改回【" +
           foundBy + "】。";
}

}  // namespace QelCardManage
