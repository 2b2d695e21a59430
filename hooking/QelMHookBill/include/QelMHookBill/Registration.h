#pragma once
// Registers "QelMHookBill.HookBillSaveData" and "QelMHookBill.HookBillGetData"
// (call it at start, after host::registerPlatform() and ZarGlobal's classes).
namespace QelMHookBill {
void registerClasses();
}
