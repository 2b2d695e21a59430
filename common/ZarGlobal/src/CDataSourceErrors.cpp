// HasADOError: the errors collected on a connection turned into one error.
#include "ZarGlobal/CDataSource.h"
#include "ado/Connection.h"
#include "automation/Registry.h"

namespace ZarGlobal {

using automation::Variant;

// The judge object is asked about each error in turn until one counts; that one supplies the
// number, while the message lists all the errors, also those passed over. With raiseError a found
// error is raised instead of returned; otherwise number and message are dropped.
bool CDataSource::hasADOError(ado::Connection& connection, bool raiseError) {
    const auto errors = connection.errors()->items();
    // An empty collection returns before the judge is created.
    if (errors.empty()) return false;
    constexpr const char* lineBreak = "\r\n";

    bool found = false;
    int32_t number = 0;
    std::string message;
    automation::ObjectPtr judge;
    try {
        judge = automation::CreateObject("ZarErrorHandle.CheckADOError");
    } catch (const automation::AutomationError& e) {
        // Without the judge every error counts.
        number = e.number();
        // The failed creation leads the message and gives the number; found, set here, also keeps
        // the loop from calling the null judge.
        message = "Number:" + std::to_string(e.number()) + lineBreak + "Description:" + e.description() + lineBreak;
        found = true;
    }
    for (const auto& error : errors) {
        if (!found) {
            Variant arg{automation::ObjectPtr(error)};
            Variant verdict = judge->call("IsError", automation::byRef(arg));
            // A Null verdict means the error does not count, and is tested first to keep it from
            // toBool.
            if (!verdict.isNull() && verdict.toBool()) {
                number = error->number();
                found = true;
            }
        }
        message += "Number:" + std::to_string(error->number()) + lineBreak;
        message += "Source:" + error->source() + lineBreak;
        message += "Description:" + error->description() + lineBreak;
        message += "NativeError:" + std::to_string(error->nativeError()) + lineBreak;
        message += "SQLState:" + error->sqlState() + lineBreak;
    }
    if (raiseError && found) automation::raise(number, "ZarGlobal", message);
    return found;
}

bool CDataSource::hasADOErrorLate(const Variant& connection, Variant& raiseError) {
    // An object of another class gives a null pointer here and is refused with TypeMismatch.
    auto cn = std::dynamic_pointer_cast<ado::Connection>(connection.toObject());
    if (!cn) automation::raise(automation::err::TypeMismatch, "CDataSource.HasADOError");
    return hasADOError(*cn, !raiseError.isMissing() && raiseError.toBool());
}

}  // namespace ZarGlobal
