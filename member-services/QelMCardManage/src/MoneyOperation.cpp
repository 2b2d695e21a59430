#include "QelMCardManage/MoneyOperation.h"
#include "QelMCardManage/AppProperties.h"

#include <memory>

#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeAlignment.h"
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
            // What waited goes first: head office decides on figures that
            // hold every earlier change of the shop.
            HeadOfficeSender::sendQueue();
            decision = std::make_unique<HeadOfficeDecision>();
        }
        tier->saveMoneyOperation(GetPropsString(), operation, decision.get());
        return MoneySaved::Now;
    } catch (...) {
        auto error = automation::TrapError();
        if (decision && decision->refused()) {
            // The window shows the figures head office refused it against.
            try {
                HeadOfficeAlignment::bringInLine(operation.cards);
            } catch (...) {
                // The refusal is what the clerk must hear; a copy that cannot
                // be brought in line keeps what it showed.
                automation::TrapError();
            }
            automation::RaiseAgain(error, "ZarMCardManage.MCMaintain.ExecuteSQL");
        }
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
        automation::RaiseAgain(error, "ZarMCardManage.MCMaintain.ExecuteSQL");
    }
}

}  // namespace QelMCardManage
