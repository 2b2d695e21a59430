/*
 * Converts the exception being handled into an ErrorState, stores it in Err() and can raise it
 * again later. TrapError and DropError work only inside a catch block, because they rethrow the
 * current exception to learn its type. Registered translators get to explain a standard exception
 * before it becomes an internal error.
 */
#include "automation/ErrorTrap.h"

#include <exception>
#include <mutex>
#include <new>
#include <vector>

namespace automation {
namespace {

struct Translators {
    std::mutex mutex;
    std::vector<ErrorTranslator> list;
};

Translators& translators() {
    // Built on first use, so a translator can be registered even from another file's static
    // initialiser.
    static Translators t;
    return t;
}

std::optional<ErrorState> translated(const std::exception& failure) {
    auto& t = translators();
    // The lock is held while translators run, so a translator must not call addErrorTranslator.
    // The first one to return a state wins.
    std::lock_guard lock(t.mutex);
    for (ErrorTranslator translate : t.list)
        if (auto state = translate(failure)) return state;
    return std::nullopt;
}

}  // namespace

bool addErrorTranslator(ErrorTranslator translator) {
    auto& t = translators();
    std::lock_guard lock(t.mutex);
    t.list.push_back(translator);
    return true;
}

ErrorState TrapError(std::string_view defaultSource) {
    ErrorState state;
    try {
        throw;
    } catch (const SessionStop&) {
        // Passes through untrapped and leaves Err() unchanged.
        throw;
    } catch (const AutomationError& e) {
        state = {e.number(), e.source(), e.description(), e.helpFile(), e.helpContext()};
    } catch (const std::bad_alloc&) {
        state.number = err::OutOfMemory;
        state.description = runtimeErrorText(state.number);
    } catch (const std::exception& e) {
        if (auto known = translated(e)) {
            state = *known;
        } else {
            state.number = err::InternalError;
            state.source = std::string(defaultSource);
            state.description = e.what();
        }
    }
    Err().set(state);
    return state;
}

void DropError(Dropped reason) {
    TrapError();
    if (reason != Dropped::FailureValue) Err().clear();
}

void RaiseAgain(const ErrorState& error, std::string_view source) { raise(error.number, source, error.description); }

void RaiseAgain(const ErrorState& error) {
    raise(AutomationError(error.number, error.source, error.description, error.helpFile, error.helpContext));
}

}  // namespace automation
