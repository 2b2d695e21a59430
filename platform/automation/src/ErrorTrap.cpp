#include "automation/ErrorTrap.h"

#include <exception>
#include <new>

namespace automation {

ErrorState TrapError() {
    ErrorState state;
    try {
        throw;
    } catch (const SessionStop&) {
        throw;
    } catch (const AutomationError& e) {
        state = {e.number(), e.source(), e.description(), e.helpFile(), e.helpContext()};
    } catch (const std::bad_alloc&) {
        state.number = err::OutOfMemory;
        state.description = runtimeErrorText(state.number);
    } catch (const std::exception& e) {
        state.number = err::InternalError;
        state.description = e.what();
    }
    Err().set(state);
    return state;
}

void RaiseAgain(const ErrorState& error, std::string_view source) { raise(error.number, source, error.description); }

}  // namespace automation
