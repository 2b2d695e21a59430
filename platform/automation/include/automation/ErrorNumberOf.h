#pragma once
// For checks of error behaviour: the number of the automation error that an
// action raises, 0 when it raises none. Other exceptions pass on. A function
// object with a template call rather than a function taking a std::function: the
// tests pass it hundreds of lambdas, and a std::function built for each
// compiled into several times the code of the call itself. (An object, so
// that the tests' own short names can refer to it.)
#include <cstdint>

#include "automation/Error.h"

namespace automation {

struct ErrorNumberOf {
    template <class Action>
    int32_t operator()(Action&& action) const {
        try {
            action();
        } catch (const AutomationError& e) {
            return e.number();
        }
        return 0;
    }
};
inline constexpr ErrorNumberOf errorNumberOf{};

}  // namespace automation
