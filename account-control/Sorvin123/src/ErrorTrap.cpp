#include "ErrorTrap.h"

#include "ado/ErrorNumbers.h"
#include "automation/ErrorTrap.h"
#include "sqldb/DbError.h"

namespace Sorvin123 {

automation::ErrorState trapError() {
    automation::ErrorState state;
    try {
        throw;
    } catch (const automation::AutomationError& e) {
        state = {e.number(), e.source(), e.description(), e.helpFile(), e.helpContext()};
    } catch (const sqldb::DbError& e) {
        state.number = ado::err::Generic;
        state.source = std::string(ado::kProviderSource);
        state.description = e.message();
    } catch (...) {
        // The system's one rule: stops of the session pass, out of memory is
        // 7, any other failure without a number 51 with its own text.
        state = automation::TrapError();
        if (state.number == automation::err::InternalError) state.source = kDefaultSource;
    }
    automation::Err().set(state);
    return state;
}

void raiseAgain(const automation::ErrorState& error) {
    throw automation::AutomationError(error.number, error.source, error.description, error.helpFile, error.helpContext);
}

}  // namespace Sorvin123
