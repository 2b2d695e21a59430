/*
 * Registers the two hooking classes with the automation registry under their program names, so
 * that they can be created by name.
 */
#include "QelMHookBill/Registration.h"

#include "QelMHookBill/HookBillGetData.h"
#include "QelMHookBill/HookBillSaveData.h"
#include "automation/Registry.h"

namespace QelMHookBill {

void registerClasses() {
    auto& registry = automation::Registry::instance();
    registry.addClass<HookBillSaveData>("QelMHookBill.HookBillSaveData");
    registry.addClass<HookBillGetData>("QelMHookBill.HookBillGetData");
}

}  // namespace QelMHookBill
