#pragma once
#include <functional>

#include "automation/Error.h"

// The number of the automation error that `f` raises; 0 when it raises none.
inline int errorNumberOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const automation::AutomationError& e) {
        return e.number();
    }
    return 0;
}
