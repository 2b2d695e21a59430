/*
 * Supplies the message for ADO error numbers and raises errors that carry it. A caller of raiseAdo
 * may give its own description; an empty one is replaced by the text for the number.
 */
#include "ado/ErrorNumbers.h"

#include "automation/Error.h"

namespace ado {

// The views point at string literals, so they stay valid for the whole run and need no copy.
std::string_view adoErrorText(int32_t number) {
    switch (number) {
        case err::InvalidArgument:
            return "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.";
        case err::NoCurrentRecord:
            return "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a "
                   "current record.";
        case err::IllegalOperation: return "Operation is not allowed in this context.";
        case err::FeatureNotAvailable:
            return "Current Recordset does not support updating. This may be a limitation of the provider, or of the "
                   "selected locktype.";
        case err::ItemNotFound:
            return "Item cannot be found in the collection corresponding to the requested name or ordinal.";
        case err::ObjectInCollection: return "Object is already in collection. Cannot append.";
        case err::ObjectNotSet: return "Object is no longer valid.";
        case err::DataConversion: return "Application uses a value of the wrong type for the current operation.";
        case err::ObjectClosed: return "Operation is not allowed when the object is closed.";
        case err::ObjectOpen: return "Operation is not allowed when the object is open.";
        case err::ProviderNotFound: return "Provider cannot be found. It may not be properly installed.";
        case err::InvalidParamInfo:
            return "Parameter object is improperly defined. Inconsistent or incomplete information was provided.";
        case err::InvalidConnection:
            return "The connection cannot be used to perform this operation. It is either closed or invalid in this "
                   "context.";
        case err::MultipleStepErrors: return "Multiple-step operation generated errors. Check each status value.";
        case err::RowDeleted: return "Row handle referred to a deleted row or a row marked for deletion.";
        case err::RowNotFound:
            return "Row cannot be located for updating. Some values may have been changed since it was last read.";
        case err::NoTransaction: return "No transaction is active.";
        // Numbers without a case, such as err::Timeout, get this general text, so the result is
        // never empty. Database failures don't depend on it: DbErrorMapping raises them with the
        // database's own message.
        default: return "Unspecified error";
    }
}

// Callers use this as a guard and rely on it not returning: Errors::item indexes its list right
// after the range check, so a return from here would let a bad index through.
void raiseAdo(int32_t number, std::string_view source, std::string_view description) {
    automation::raise(number, source, description.empty() ? adoErrorText(number) : description);
}

}  // namespace ado
