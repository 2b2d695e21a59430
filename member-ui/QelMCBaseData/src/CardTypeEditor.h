#pragma once
// Opening the card-type editor from the list: the mode (1 new, 2 edit), the
// selected type's code and record, the list's condition for the editor's
// navigator and the carrier through which the editor reports each save.
#include <memory>
#include <string>

#include "ZarVBF/ReturnCollection.h"
#include "lumo/Dictionary.h"

namespace QelMCBaseData {

struct CardTypeEditorRequest {
    int mode = 1;
    std::string itemId;
    std::shared_ptr<lumo::Dictionary> record;
    std::string filter;
    std::shared_ptr<ZarVBF::ReturnCollection> returnInformation;
};

// Shows the editor modally; returns when it closes.
void showCardTypeEditor(const CardTypeEditorRequest& request);

// A new card-type middle tier ("QelMMCBaseData.VIPMaintain" through the
// host's object factory, BaseNumber 51).
automation::ObjectPtr cardTypeTier();

}  // namespace QelMCBaseData
