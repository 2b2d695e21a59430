#pragma once
// The error path of the facades' members: one entry in the server log
// under the member's label, then the same error raised again.
#include <string_view>
#include <utility>

#include "DefaultSource.h"
#include "Logger.h"
#include "automation/ErrorTrap.h"

namespace Sorvin123 {

template <class F>
auto loggedCall(std::string_view label, F&& work) -> decltype(work()) {
    try {
        return work();
    } catch (...) {
        auto error = automation::TrapError(kDefaultSource);
        LogError(label, error);
        automation::RaiseAgain(error);
    }
}

}  // namespace Sorvin123
