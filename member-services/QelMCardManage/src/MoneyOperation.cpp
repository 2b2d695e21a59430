#include "QelMCardManage/MoneyOperation.h"

#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/MCMaintain.h"
#include "automation/ErrorTrap.h"
#include "host/ProxyGlobal.h"

namespace QelMCardManage {

MoneySaved SaveMoneyOperation(const MoneyOperation& operation) {
    try {
        auto tier = host::ProxyGlobal::instance()->create<MCMaintain>("QelMCardManage.MCMaintain");
        if (!tier) automation::raise(automation::err::ObjectNotSet, "QelMCardManage.MCMaintain");
        tier->saveMoneyOperation(GetPropsString(), operation);
        return MoneySaved::Now;
    } catch (...) {
        auto error = automation::TrapError();
        bool saved = false;
        if (!operation.operationId.empty()) {
            // Asked on a connection of its own: the one that failed may be gone.
            try {
                saved = OperationSaved(operation.operationId);
            } catch (...) {
                automation::TrapError();
            }
        }
        if (saved) return MoneySaved::Before;
        automation::RaiseAgain(error, "ZarMCardManage.MCMaintain.ExecuteSQL");
    }
}

}  // namespace QelMCardManage
