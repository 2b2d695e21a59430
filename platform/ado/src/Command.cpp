/*
 * Keeps a command's text, type, timeout and parameters and runs them on a Connection. execute and
 * its late-bound form executeLate go through run, which checks the connection and text, settles
 * the kind of command and passes the call to runProcedure or runText. Both bind the parameters in
 * order, with values given for the call taking the place of stored ones, and return statement
 * results that execute wraps in a Recordset. A procedure call also writes output and return values
 * back into the shared Parameter objects.
 */
#include "ado/Command.h"

#include "ErrorSources.h"
#include "ado/Connection.h"
#include "ado/Constants.h"
#include "ado/ErrorNumbers.h"
#include "ado/FieldInfo.h"
#include "ado/Recordset.h"
#include "automation/ClassInfo.h"
#include "automation/SafeArray.h"

namespace ado {

namespace {

// A single value counts as a list of one, and a missing or empty one as no values at all, so
// callers deal with just one shape.
std::vector<automation::Variant> valuesOf(const automation::Variant& given) {
    std::vector<automation::Variant> out;
    if (given.isMissing() || given.isEmpty()) return out;
    if (given.isArray()) return given.arr()->data();
    out.push_back(given);
    return out;
}
}  // namespace

Command::Command() : parameters_(std::make_shared<Parameters>()) {}

automation::Variant Command::activeConnection() const {
    if (!connection_) return Variant::nothing();
    return Variant(connection_);
}

void Command::setActiveConnection(const Variant& connection) {
    if (connection.isObject()) {
        if (connection.isNothing()) {
            connection_.reset();
            return;
        }
        // The command shares the caller's Connection object, so closing that connection or
        // changing its settings affects the command too. An object of another class is refused and
        // the present connection stays.
        auto cn = std::dynamic_pointer_cast<Connection>(connection.toObject());
        if (!cn) raiseAdo(err::InvalidArgument, kCommandSource);
        connection_ = std::move(cn);
        return;
    }
    if (connection.isEmptyOrNull() || connection.isMissing()) {
        connection_.reset();
        return;
    }
    // A text opens a connection of the command's own. It is stored only after open succeeds, so a
    // failed open leaves the earlier connection in place.
    auto cn = std::make_shared<Connection>();
    cn->open(connection.toString());
    connection_ = std::move(cn);
}

void Command::setCommandType(int32_t type) {
    switch (type) {
        case adCmdUnspecified:
        case adCmdText:
        case adCmdTable:
        case adCmdStoredProc:
        case adCmdUnknown:
        case adCmdFile:
        case adCmdTableDirect: type_ = type; return;
        default: raiseAdo(err::InvalidArgument, kCommandSource);
    }
}

void Command::setCommandTimeout(int32_t seconds) {
    // Zero is accepted. A negative number is kept out because Connection::applyTimeout reads it as
    // "use the connection's own timeout".
    if (seconds < 0) raiseAdo(err::InvalidArgument, kCommandSource);
    timeout_ = seconds;
}

// The parameter is only made here; it takes part in a call once the caller has added it to
// Parameters.
std::shared_ptr<Parameter> Command::createParameter(std::optional<std::string> name, std::optional<int32_t> type,
                                                    std::optional<int32_t> direction, std::optional<int32_t> size,
                                                    const Variant& value) {
    return std::make_shared<Parameter>(name.value_or(""), type.value_or(adEmpty), direction.value_or(adParamInput),
                                       size.value_or(0), value);
}

// index is the parameter's place among those that are not return values, the same count as the
// markers in the text.
sqldb::Value Command::textValue(const Parameter& parameter, size_t index) const {
    try {
        return parameter.storedValue();
    } catch (const automation::AutomationError& e) {
        if (e.number() != err::DataConversion) throw;
        // The parameter's type or size refuses it: where the value goes into
        // a column, the column's refusal names the field.
        connection_->refuseAsItsColumn(text_, index, parameter.value());
        // Reached when refuseAsItsColumn finds no column or the column accepts the value: the
        // parameter's own refusal then stands.
        throw;
    }
}

std::vector<sqldb::StatementResult> Command::runText(int64_t* affected, const std::vector<Variant>& overrides,
                                                     int32_t kind) {
    std::vector<sqldb::Value> values;
    size_t next = 0;
    for (const auto& p : parameters_->items()) {
        // A return value has no marker in the text, so it takes neither a place nor one of the
        // given values.
        if (p->isReturnValue()) continue;
        if (next < overrides.size()) {
            // The given value goes into a copy with the same type and size, so the stored
            // parameter keeps its own value for the next call.
            Parameter copy(p->name(), p->type(), p->direction(), p->size(), overrides[next]);
            values.push_back(textValue(copy, next));
        } else {
            values.push_back(textValue(*p, next));
        }
        ++next;
    }
    // Without declared parameters the given values are bound in order as they come. With them,
    // given values beyond the last parameter are not used.
    if (parameters_->items().empty())
        for (const auto& v : overrides) values.push_back(storeValue(v, adVariant));
    std::string text = text_;
    if (kind == adCmdTable || kind == adCmdTableDirect) {
        std::string quoted = "[";
        for (char c : text_) {
            quoted += c;
            // A closing bracket inside the name is doubled so that it does not end the identifier:
            // a]b becomes [a]]b].
            if (c == ']') quoted += ']';
        }
        text = "select * from " + quoted + "]";
    }
    auto batch = connection_->run(text, values, timeout_);
    if (affected) *affected = batch.recordsAffected();
    return std::move(batch.results);
}

std::vector<sqldb::StatementResult> Command::runProcedure(const std::vector<Variant>& overrides) {
    std::vector<sqldb::ProcedureArgument> args;
    std::vector<std::shared_ptr<Parameter>> bound;
    size_t next = 0;
    for (const auto& p : parameters_->items()) {
        if (p->isReturnValue()) continue;
        sqldb::ProcedureArgument a;
        if (namedParameters_) a.name = p->name();
        // next also moves on for output-only parameters, so the given values need a slot for them:
        // for in A, out B, in C, the values 1, x, 3 set A to 1 and C to 3.
        if (next < overrides.size() && p->isInput()) {
            Parameter copy(p->name(), p->type(), p->direction(), p->size(), overrides[next]);
            a.value = copy.storedValue();
        } else if (p->isInput()) {
            a.value = p->storedValue();
        }
        a.output = p->isOutput();
        args.push_back(std::move(a));
        // bound stays parallel to args, so that after the call argument i can be handed back to
        // the parameter it came from.
        bound.push_back(p);
        ++next;
    }
    auto call = connection_->callProcedure(text_, args, timeout_);
    for (size_t i = 0; i < bound.size(); ++i) {
        if (!bound[i]->isOutput()) continue;
        if (namedParameters_) bound[i]->receive(call.argument(bound[i]->name()));
        else if (i < call.arguments.size()) bound[i]->receive(call.arguments[i]);
    }
    for (const auto& p : parameters_->items())
        if (p->isReturnValue()) p->receive(sqldb::Value(call.returnValue));
    std::vector<sqldb::StatementResult> results;
    for (auto& rs : call.resultSets) {
        sqldb::StatementResult r;
        r.resultSet = std::move(rs);
        results.push_back(std::move(r));
    }
    return results;
}

std::vector<sqldb::StatementResult> Command::run(int64_t* recordsAffected, const Variant& parameterValues,
                                                 int32_t options) {
    if (!connection_ || !connection_->isOpen()) raiseAdo(err::InvalidConnection, kCommandSource);
    if (text_.empty()) raiseAdo(err::IllegalOperation, kCommandSource, "The command has no command text.");
    int32_t kind = type_;
    // The command type sits in the low four bits and overrides the stored type when given. A
    // negative options means none were passed.
    if (options >= 0 && (options & 0x0F) != 0) kind = options & 0x0F;
    // adCmdTableDirect lies outside those four bits and needs its own test.
    if (options >= 0 && (options & adCmdTableDirect)) kind = adCmdTableDirect;
    auto overrides = valuesOf(parameterValues);
    // -1 stands for an unknown count. It remains for a stored procedure, as runProcedure has no
    // count to report.
    if (recordsAffected) *recordsAffected = -1;
    if (kind == adCmdStoredProc) return runProcedure(overrides);
    return runText(recordsAffected, overrides, kind);
}

std::shared_ptr<Recordset> Command::execute(int64_t* recordsAffected, const Variant& parameterValues, int32_t options) {
    auto results = run(recordsAffected, parameterValues, options);
    // The command has already run by this point; the option only drops its results.
    if (options >= 0 && (options & adExecuteNoRecords)) return nullptr;
    return Recordset::fromResults(connection_, std::move(results), text_, connection_->cursorLocation());
}

automation::Variant Command::executeLate(Variant& recordsAffected, const Variant& parameterValues,
                                         std::optional<int32_t> options) {
    int64_t affected = -1;
    auto rs = execute(&affected, parameterValues, options.value_or(-1));
    // The count goes back as a 32-bit number when it fits and as a 64-bit one otherwise.
    recordsAffected = affected >= INT32_MIN && affected <= INT32_MAX ? Variant(static_cast<int32_t>(affected))
                                                                     : Variant(static_cast<long long>(affected));
    if (!rs) return Variant::nothing();
    return Variant(rs);
}

// The table is built on the first call and shared by all commands. Execute leads to executeLate,
// which takes the Variant arguments of late-bound callers.
const automation::ClassInfo& Command::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Command>("Command", [](auto& c) {
        c.property("Parameters", &Command::parameters).asDefault();
        c.property("ActiveConnection", &Command::activeConnection, &Command::setActiveConnection);
        c.property("CommandText", &Command::commandText, &Command::setCommandText);
        c.property("CommandType", &Command::commandType, &Command::setCommandType);
        c.property("CommandTimeout", &Command::commandTimeout, &Command::setCommandTimeout);
        c.property("Prepared", &Command::prepared, &Command::setPrepared);
        c.property("NamedParameters", &Command::namedParameters, &Command::setNamedParameters);
        c.property("Name", &Command::name, &Command::setName);
        c.property("State", &Command::state);
        c.method("CreateParameter", &Command::createParameter);
        c.method("Execute", &Command::executeLate);
        c.method("Cancel", &Command::cancel);
    });
    return info;
}

}  // namespace ado
