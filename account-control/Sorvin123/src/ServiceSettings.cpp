/*
 * Reads and fills in the service's stored settings and works out the default socket path for the
 * current user.
 */
#include "Sorvin123/ServiceSettings.h"

#include <unistd.h>

#include <cstdlib>

#include "system/SettingsStore.h"

namespace Sorvin123 {

void ensureCompanyPasswordKey() {
    auto& store = sys::SettingsStore::current();
    auto value = store.value(kServiceKey, kCompanyPasswordKeyValue);
    // A text that is already there is kept; a missing, empty or non-text value is replaced by the
    // built-in one.
    if (value && std::holds_alternative<std::string>(*value) && !std::get<std::string>(*value).empty()) return;
    store.setValue(kServiceKey, kCompanyPasswordKeyValue, std::string(kCompanyPasswordKey));
}

std::string serviceSocketSetting() {
    auto value = sys::SettingsStore::current().value(kServiceKey, kServiceSocketValue);
    if (value && std::holds_alternative<std::string>(*value)) return std::get<std::string>(*value);
    return {};
}

std::string defaultServiceSocket() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/retail-member/acctctl.sock";
    // The user id keeps two users' paths apart: 1000 gives "/tmp/retail-member-1000/acctctl.sock".
    return "/tmp/retail-member-" + std::to_string(::getuid()) + "/acctctl.sock";
}

}  // namespace Sorvin123
