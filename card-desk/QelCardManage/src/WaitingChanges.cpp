/*
 * Gives the card windows the waiting-changes line and the calls that bring cards in from head
 * office, leaving the work to the QelMCardManage classes.
 */
#include "WaitingChanges.h"

#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/HeadOfficeAlignment.h"
#include "QelMCardManage/HeadOfficeCards.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "automation/ErrorTrap.h"
#include "ui/Label.h"

namespace QelCardManage {

void ShowWaitingChanges(ui::Label& label) { ShowWaitingChanges(label, QelMCardManage::SharesCardsWithHeadOffice()); }

void ShowWaitingChanges(ui::Label& label, bool sharing) {
    label.setVisible(sharing);
    if (!sharing) return;
    try {
        label.setCaption(QelMCardManage::HeadOfficeQueue::waitingText(QelMCardManage::HeadOfficeQueue::waiting()));
    } catch (...) {
        // The line is only information, so a count that fails must not stop the window; the
        // caption is emptied lest an old count stay visible.
        automation::DropError(automation::Dropped::Look);
        label.setCaption("");
    }
}

bool ShowsHeadOfficeFigures(const std::string& cardId) {
    return QelMCardManage::SharesCardsWithHeadOffice() && !QelMCardManage::HeadOfficeQueue::cardWaits(cardId);
}

bool BringCardsInLine(const std::vector<std::string>& cards) {
    // An empty list is tested first, which saves asking whether the shop shares cards.
    if (cards.empty() || !QelMCardManage::SharesCardsWithHeadOffice()) return false;
    return QelMCardManage::HeadOfficeAlignment::bringInLine(cards).aligned > 0;
}

void TakeInTypedCard(const std::string& typed) { QelMCardManage::HeadOfficeCards::takeInTyped(typed); }

void TakeInCards(const std::vector<std::string>& cards) { QelMCardManage::HeadOfficeCards::takeIn(cards); }

}  // namespace QelCardManage
