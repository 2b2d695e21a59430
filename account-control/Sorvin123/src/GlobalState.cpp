/*
 * Reads, stores and drops values in the host's process-wide cache through a facade object created
 * afresh for each call. No state is kept here, so what one call stores reaches another through the
 * cache alone.
 */
#include "GlobalState.h"

#include "DefaultSource.h"
#include "Logger.h"
#include "ServerShared.h"
#include "automation/ErrorTrap.h"

namespace Sorvin123 {

using automation::Variant;

namespace {

automation::ObjectPtr cacheFacade() { return SafeCreateObject("QelMtsCacheService.CacheFacade", "", true); }

}  // namespace

Variant GetGlobalValue(std::string_view key, std::string_view category, const Variant& fallback, bool isObject) {
    try {
        // The facade takes the category before the key, the reverse of this function's own
        // parameters. The fallback travels with the request, so the cache decides when to answer
        // with it.
        Variant answer = cacheFacade()->call("GetItem", std::string(category), std::string(key), fallback, "");
        if (isObject) return Variant(answer.toObject());
        return answer;
    } catch (...) {
        auto error = automation::TrapError(kDefaultSource);
        LogError("modGlobalState::GetGlobalValue()", error);
        automation::RaiseAgain(error);
    }
}

void SetGlobalValue(std::string_view key, const Variant& value, std::string_view category) {
    try {
        cacheFacade()->call("Add", std::string(category), std::string(key), value, "");
    } catch (...) {
        auto error = automation::TrapError(kDefaultSource);
        LogError("modGlobalState::SetGlobalValue()", error);
        automation::RaiseAgain(error);
    }
}

void RemoveGlobalCategory(std::string_view category) { cacheFacade()->call("RemoveCategory", std::string(category)); }

}  // namespace Sorvin123
