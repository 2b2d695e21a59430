#pragma once
// The batch card-making window loaded with card type 02 of memberCardRows()
// (stored value and points) chosen, ready for a number rule.
#include <memory>

#include "frmBatchMakeCard.h"

inline std::shared_ptr<QelMCBaseData::frmBatchMakeCard> batchWindow() {
    auto window = std::make_shared<QelMCBaseData::frmBatchMakeCard>();
    window->load();
    window->card(1).setItemId("02");
    window->card(1).setItemNumber("02");
    window->card(1).setItemName("储值卡");
    window->card(1).setText("储值卡");
    return window;
}
