#include "QelMCardManage/ErrorTrap.h"

#include <exception>
#include <new>

#include "ado/ErrorNumbers.h"
#include "sqldb/DbError.h"

namespace QelMCardManage {

automation::ErrorState TrapError() {
    automation::ErrorState state;
    try {
        throw;
    } catch (const automation::AutomationError& e) {
        state = {e.number(), e.source(), e.description(), e.helpFile(), e.helpContext()};
    } catch (const sqldb::DbError& e) {
        state.number = ado::err::Generic;
        state.source = std::string(ado::kProviderSource);
        state.description = e.message();
    } catch (const std::bad_alloc&) {
        state.number = automation::err::OutOfMemory;
        state.description = automation::runtimeErrorText(state.number);
    }
    // Anything else (a test script's failure, the end of the driver's input)
    // is no run-time error: it passes every handler.
    automation::Err().set(state);
    return state;
}

void RaiseAgain(const automation::ErrorState& error, std::string_view source) {
    automation::raise(error.number, source, error.description);
}

}  // namespace QelMCardManage
