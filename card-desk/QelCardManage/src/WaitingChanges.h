#pragma once
// The card windows at a branch sharing cards while changes of the shop wait
// for head office (see QelMCardManage/HeadOfficeQueue.h): the line that
// tells the clerk how many wait, and whose figures a card shows.
#include <string>

namespace ui {
class Label;
}

namespace QelCardManage {

// Shows the count now at a branch sharing cards, and hides the line
// elsewhere; a count that cannot be read leaves the line empty.
void ShowWaitingChanges(ui::Label& label);
// The same for a caller that has just asked whether the shop is a branch
// sharing cards (`sharing`): a save asks once.
void ShowWaitingChanges(ui::Label& label, bool sharing);
// The line's width in the windows' layouts (twips): the text with a count
// of several digits.
constexpr int WaitingChangesWidth = 4800;

// Whether a window shows head office's figures of the card: at a branch
// sharing cards, unless changes of the card wait for head office (then the
// shop's own figures are the card's).
bool ShowsHeadOfficeFigures(const std::string& cardId);

}  // namespace QelCardManage
