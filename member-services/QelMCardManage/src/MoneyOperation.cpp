#include "QelMCardManage/MoneyOperation.h"

#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeAlignment.h"
#include "QelMCardManage/MCMaintain.h"
#include "QelMCardManage/OperationId.h"
#include "automation/ErrorTrap.h"
#include "host/ProxyGlobal.h"

namespace QelMCardManage {

MoneySaved SaveMoneyOperation(const MoneyOperation& operation) {
    try {
        auto tier = host::ProxyGlobal::instance()->create<MCMaintain>("QelMCardManage.MCMaintain");
        if (!tier) automation::raise(automation::err::ObjectNotSet, "QelMCardManage.MCMaintain");
        const auto align = HeadOfficeAlignment::of(operation.cards);
        if (align.empty()) {
            tier->saveMoneyOperation(GetPropsString(), operation);
        } else {
            // Head office's figures go into the shop's copies first, in the
            // save's own transaction, so the batch counts from them.
            MoneyOperation aligned = operation;
            aligned.batch = align.statements + operation.batch;
            aligned.parameters = align.parameters;
            aligned.parameters.insert(aligned.parameters.end(), operation.parameters.begin(),
                                      operation.parameters.end());
            tier->saveMoneyOperation(GetPropsString(), aligned);
        }
        return MoneySaved::Now;
    } catch (...) {
        auto error = automation::TrapError();
        bool saved = false;
        if (!operation.operationId.empty()) {
            // Asked on a connection of its own: the one that failed may be gone.
            try {
                saved = OperationSaved(operation.operationId);
            } catch (...) {
                automation::DropError(automation::Dropped::Cleanup);  // the save's own failure goes on
            }
        }
        if (saved) return MoneySaved::Before;
        automation::RaiseAgain(error, "ZarMCardManage.MCMaintain.ExecuteSQL");
    }
}

}  // namespace QelMCardManage
