/*
 * Shows menu items in a picker dialog and returns the chosen one's index in items, or -1 when none
 * is chosen.
 */
#include "ui/PopupMenu.h"

#include "ui/Dialogs.h"

namespace ui {

int PopupMenu(const std::string& caption, const std::vector<std::string>& items) {
    DialogRequest request;
    request.kind = DialogKind::Picker;
    request.title = caption;
    // Separators aren't offered, so a pick has to be mapped back: for "Open", "-", "Quit" the
    // second choice is pick 1 and gives index 2.
    std::vector<int> itemOfChoice;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == "-") continue;
        std::string shown;
        for (std::size_t c = 0; c < items[i].size(); ++c) {
            // An "&" before a letter is left out: "&Open" shows as "Open".
            if (items[i][c] == '&' && c + 1 < items[i].size() && items[i][c + 1] != '&') continue;
            if (items[i][c] == '&') ++c;  // "&&" shows one "&"
            shown += items[i][c];
        }
        request.choices.push_back(shown);
        itemOfChoice.push_back(static_cast<int>(i));
    }
    request.style = vbOKCancel;
    DialogAnswer answer = ShowDialog(request);
    if (answer.cancelled() || answer.picks.empty()) return -1;
    int pick = answer.picks.front();
    return pick >= 0 && pick < static_cast<int>(itemOfChoice.size()) ? itemOfChoice[static_cast<std::size_t>(pick)]
                                                                     : -1;
}

}  // namespace ui
