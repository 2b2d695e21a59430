#pragma once
// For checks of error behaviour: the number of the automation error that an
// action raises, 0 when it raises none. Other exceptions pass on.
#include <cstdint>
#include <functional>

#include "automation/Error.h"

namespace automation {

inline int32_t errorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const AutomationError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace automation
