#include "ErrorTrap.h"

#include <exception>
#include <new>

#include "ado/ErrorNumbers.h"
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
    } catch (const std::bad_alloc&) {
        state.number = automation::err::OutOfMemory;
        state.description = automation::runtimeErrorText(state.number);
    } catch (const std::exception& e) {
        state.number = 51;  // Internal error
        state.source = kDefaultSource;
        state.description = e.what();
    }
    automation::Err().set(state);
    return state;
}

void raiseAgain(const automation::ErrorState& error) {
    throw automation::AutomationError(error.number, error.source, error.description, error.helpFile,
                                      error.helpContext);
}

}  // namespace Sorvin123
