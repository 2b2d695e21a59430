#pragma once
// How the card windows tell the clerk what became of a save. The outcome is
// told first and on its own, before the window queries its page again: "已保存",
// or at a branch sharing cards whose change head office has not taken yet,
// that it is saved at the shop and waits for head office. A failure of what
// follows (the page's query) is told as that, never in place of the outcome,
// and the rows the save wrote have left the page by then, so that the clerk
// cannot save them a second time.
//
//   const auto saved = QelMCardManage::SaveMoneyOperation(operation);
//   TellSaveOutcome(saved, QelMCardManage::SharesCardsWithHeadOffice());
//   ... the saved rows leave the page, the page is queried again ...
//   TellRequeryFailure(error);   // when that query failed
#include "QelMCardManage/MoneyOperation.h"
#include "automation/Error.h"

namespace QelCardManage {

// "已保存", or "saved before the connection broke" for a save an earlier try
// had made; at a branch sharing cards the change is sent to head office
// first, and a change that could not go is told by that notice instead of
// "已保存".
void TellSaveOutcome(QelMCardManage::MoneySaved saved, bool sharing);

// "已保存": a save that leaves its window open says it stood.
void TellSaved();

// The error of the page's query after a save that landed, told as a failure
// of that query (by its cause, the engine's words only as the detail).
void TellRequeryFailure(const automation::ErrorState& error);

// A save with nothing to save says so, rather than doing nothing without a
// word (points typed that the grid shows as 0.00 included).
void TellNothingToSave();

}  // namespace QelCardManage
