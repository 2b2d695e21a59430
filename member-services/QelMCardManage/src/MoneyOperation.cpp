#include "QelMCardManage/MoneyOperation.h"
#include "QelMCardManage/AppProperties.h"

#include <memory>

#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeCards.h"
#include "QelMCardManage/HeadOfficeDecision.h"
#include "QelMCardManage/HeadOfficeSender.h"
#include "QelMCardManage/MCMaintain.h"
#include "QelMCardManage/OperationId.h"
#include "automation/ErrorTrap.h"
#include "host/ProxyGlobal.h"

namespace QelMCardManage {

MoneySaved SaveMoneyOperation(const MoneyOperation& operation) {
    std::unique_ptr<HeadOfficeDecision> decision;
    try {
        auto tier = host::ProxyGlobal::instance()->create<MCMaintain>("QelMCardManage.MCMaintain");
        if (!tier) automation::raise(automation::err::ObjectNotSet, "QelMCardManage.MCMaintain");
        if (!operation.headOfficeBatch.empty() && SharesCardsWithHeadOffice()) {
            // A card head office made that the shop lacks is taken in first:
            // the shop's own statements then find it.
            HeadOfficeCards::takeIn(operation.cards);
            // What waited goes first: head office decides on figures that
            // hold every earlier change of the shop.
            HeadOfficeSender::sendQueue();
            decision = std::make_unique<HeadOfficeDecision>();
        }
        tier->saveMoneyOperation(GetPropsString(), operation, decision.get());
        return MoneySaved::Now;
    } catch (...) {
        auto error = automation::TrapError();
        // The window shows the figures head office refused it against.
        if (decision) decision->raiseIfRefused(error, "ZarMCardManage.MCMaintain.ExecuteSQL");
        bool saved = false;
        if (!operation.operationId.empty()) {
            // Asked on a connection of its own: the one that failed may be gone.
            try {
                saved = OperationId::saved(operation.operationId);
            } catch (...) {
                automation::DropError(automation::Dropped::Cleanup);  // the save's own failure goes on
            }
        }
        if (saved) return MoneySaved::Before;
        // Head office may hold what the shop does not: its COMMIT went
        // through and the shop's did not (this try's), or an earlier try's
        // did. The shop takes it from head office.
        if (decision && decision->takeWhatHeadOfficeHolds())
            return decision->committed() ? MoneySaved::Now : MoneySaved::Before;
        automation::RaiseAgain(error, "ZarMCardManage.MCMaintain.ExecuteSQL");
    }
}

}  // namespace QelMCardManage
