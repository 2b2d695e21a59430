#include "ado/LockWaitSetting.h"

#include <variant>

#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "system/SettingsStore.h"

namespace ado {

LockWait lockWaitSetting() {
    LockWait wait;
    try {
        auto v = sys::SettingsStore::current().value("HKCU\\Software\\Tessary\\Retail\\Host", "LockWaitSeconds");
        if (!v) return wait;
        if (const auto* n = std::get_if<int64_t>(&*v); n && *n >= 1 && *n <= 3600)
            wait.seconds = static_cast<int32_t>(*n);
        else wait.refused = n ? std::to_string(*n) : std::get<std::string>(*v);
    } catch (const automation::AutomationError&) {
        // A damaged settings file is told where settings are read for their
        // own sake; a connection waits the default meanwhile.
        automation::DropError(automation::Dropped::Probe);
    }
    return wait;
}

}  // namespace ado
