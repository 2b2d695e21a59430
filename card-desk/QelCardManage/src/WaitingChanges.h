#pragma once
// The card windows at a branch sharing cards while changes of the shop wait
// for head office (see QelMCardManage/HeadOfficeQueue.h): the line that
// tells the clerk how many wait, and whose figures a card shows.
#include <string>
#include <vector>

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

// At a branch sharing cards, the shop's copies of the cards a window lists
// brought in line with head office's first (figures and status, each card
// whose changes do not wait), so that the window shows what head office
// holds where it answers; true when a copy changed, after which the window
// lists again. Nothing elsewhere, and nothing where head office does not
// answer: the window shows the shop's copy, from which a save then counts.
// Raises when the account set cannot be read or written.
bool BringCardsInLine(const std::vector<std::string>& cards);

// At a branch sharing cards, a card head office made that the shop lacks is
// taken in (with its type) before a window works on it: the card the clerk
// typed (its number, face number or mobile), or the cards a window listed
// from head office. Nothing elsewhere, and nothing where head office does not
// answer (the window then finds no card, as before). Raises nothing.
void TakeInTypedCard(const std::string& typed);
void TakeInCards(const std::vector<std::string>& cards);

}  // namespace QelCardManage
