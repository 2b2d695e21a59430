/*
 * Offers DecryptAmountValue to SQL statements as the one-argument function f_decrypt, turning the
 * codec's automation errors into database errors.
 */
#include "MemberCardCodec/DecryptFunction.h"

#include "MemberCardCodec/AmountScrambler.h"
#include "automation/Error.h"
#include "sqldb/DbError.h"
#include "sqldb/ProcedureRegistry.h"

namespace MemberCardCodec {

namespace {

sqldb::Value decrypt(std::span<const sqldb::Value> args) {
    const sqldb::Value& stored = args[0];
    if (stored.isNull()) return {};
    try {
        return DecryptAmountValue(stored.toText());
    } catch (const automation::AutomationError&) {
        // The card's text, not the amount, is wrong: say so without echoing it.
        throw sqldb::DbError(sqldb::ErrorCode::Conversion, "f_decrypt: the stored balance text is damaged", 245);
    }
}

}  // namespace

void registerDecryptFunction() {
    auto& registry = sqldb::ProcedureRegistry::instance();
    // Looking the name up first makes repeated calls harmless; a function already registered under
    // it stays in place.
    if (registry.findFunction("f_decrypt")) return;
    registry.registerFunction({"f_decrypt", 1, decrypt, true});
}

}  // namespace MemberCardCodec
