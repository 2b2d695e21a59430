#pragma once
// Small readings the service desk's windows share.
#include <set>
#include <string>
#include <vector>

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

// What a question over a page's rows adds, so that the clerk confirms how
// many cards it changes: "（共N张卡）", a card of several rows once; nothing
// where no row changes a card (the save then says there is nothing to save).
inline std::string cardCountText(const std::vector<std::string>& cards) {
    const std::size_t count = std::set<std::string>(cards.begin(), cards.end()).size();
    return count == 0 ? std::string() : "（共" + std::to_string(count) + "张卡）";
}

}  // namespace QelCardManage
