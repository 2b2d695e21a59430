#include "LockWaitSetting.h"

#include <variant>

#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "system/SettingsStore.h"

namespace ado {

int32_t lockWaitSetting() {
    constexpr int32_t byDefault = 30;
    try {
        auto v = sys::SettingsStore::current().value("HKCU\\Software\\Tessary\\Retail\\Host", "LockWaitSeconds");
        if (v && std::holds_alternative<int64_t>(*v) && std::get<int64_t>(*v) >= 1 && std::get<int64_t>(*v) <= 3600)
            return static_cast<int32_t>(std::get<int64_t>(*v));
    } catch (const automation::AutomationError&) {
        // A damaged settings file is told where settings are read for their
        // own sake; a connection waits the default meanwhile.
        automation::DropError(automation::Dropped::Probe);
    }
    return byDefault;
}

}  // namespace ado
