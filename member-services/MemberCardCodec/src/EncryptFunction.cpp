/*
 * Offers EncryptAmount to SQL statements as the one-argument function f_encrypt: a number or
 * numeric text is rounded to whole cents, then passed on as decimal text.
 */
#include "MemberCardCodec/EncryptFunction.h"

#include <charconv>
#include <cmath>
#include <string>

#include "MemberCardCodec/AmountScrambler.h"
#include "MemberCardCodec/ScramblerKey.h"
#include "automation/Convert.h"
#include "sqldb/DbError.h"
#include "sqldb/ProcedureRegistry.h"
#include "sqldb/Text.h"

namespace MemberCardCodec {

namespace {

double amountOf(const sqldb::Value& value) {
    if (value.isNumber()) return value.toReal();
    const std::string text = value.toText();
    std::string_view trimmed = sqldb::trimBlanks(text);
    if (!trimmed.empty() && trimmed.front() == '+') trimmed.remove_prefix(1);
    double number = 0;
    // from_chars accepts inf and nan as well, hence the finite test below; the parse must also
    // reach the end of the text, so 12,5 is refused.
    auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), number);
    if (!trimmed.empty() && error == std::errc() && end == trimmed.data() + trimmed.size() && std::isfinite(number))
        return number;
    throw sqldb::DbError(sqldb::ErrorCode::Conversion, "f_encrypt: the amount is no number", 8114);
}

sqldb::Value encrypt(std::span<const sqldb::Value> args) {
    const sqldb::Value& amount = args[0];
    if (amount.isNull()) return {};
    // Halves round away from zero: 12.345 becomes 1235 cents and is coded as 12.35.
    const double cents = std::round(amountOf(amount) * ScramblerKey::Scale);
    // Checked before EncryptAmount is called, because its own overflow error is an automation
    // error and not a DbError.
    if (!(std::fabs(cents) < 1e15))
        throw sqldb::DbError(sqldb::ErrorCode::Conversion, "f_encrypt: the amount is too large for a balance", 8115);
    // -0 would code as a different text than 0.
    const double rounded = cents == 0 ? 0.0 : cents / ScramblerKey::Scale;
    return sqldb::Value(EncryptAmount(automation::formatDouble(rounded)));
}

}  // namespace

void registerEncryptFunction() {
    auto& registry = sqldb::ProcedureRegistry::instance();
    if (registry.findFunction("f_encrypt")) return;
    registry.registerFunction({"f_encrypt", 1, encrypt, true});
}

}  // namespace MemberCardCodec
