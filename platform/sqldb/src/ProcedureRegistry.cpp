/*
 * Keeps named procedures and scalar functions in two maps behind one mutex and runs procedures
 * from it. Names are normalized on the way in and on every lookup, so different spellings meet at
 * the same key. Definitions are held as shared pointers to const: a lookup copies the pointer
 * under the lock, and the definition stays usable even if it is replaced or removed meanwhile.
 * Invoking binds the arguments to the parameters, fills in defaults and then calls the body with
 * the lock released.
 */
#include "sqldb/ProcedureRegistry.h"

#include "sqldb/DbConnection.h"
#include "sqldb/DbError.h"
#include "sqldb/Text.h"

namespace sqldb {

namespace {
// Makes "@Id", "id" and "ID" equal. Only one leading @ is removed.
std::string bareParameterName(std::string_view name) {
    if (!name.empty() && name.front() == '@') name.remove_prefix(1);
    return toLowerAscii(name);
}
}  // namespace

// Parameters and arguments run in parallel, so the position found in one indexes the other. The
// reference lets a body write a result into the call, and an unknown name throws.
Value& ProcedureCall::argument(std::string_view name) {
    auto wanted = bareParameterName(name);
    for (std::size_t i = 0; i < definition.parameters.size(); ++i)
        if (bareParameterName(definition.parameters[i].name) == wanted) return arguments[i];
    throw DbError(ErrorCode::Other,
                  "'" + std::string(name) + "' is not a parameter for procedure '" + definition.name + "'.", 8145);
}

ProcedureRegistry& ProcedureRegistry::instance() {
    static ProcedureRegistry registry;
    return registry;
}

// Blanks, brackets and case go first, so that the prefix test sees plain text: " [dbo].[GetUser] "
// becomes "dbo.getuser" and then "getuser". Any other schema prefix stays part of the key.
std::string ProcedureRegistry::normalizeName(std::string_view name) {
    std::string out;
    for (char c : trimBlanks(name))
        if (c != '[' && c != ']') out += c;
    out = toLowerAscii(out);
    if (out.rfind("dbo.", 0) == 0) out = out.substr(4);
    return out;
}

void ProcedureRegistry::registerProcedure(ProcedureDefinition definition) {
    // The key must be taken before the definition is moved from. Registering a name again replaces
    // the earlier entry.
    auto key = normalizeName(definition.name);
    auto ptr = std::make_shared<const ProcedureDefinition>(std::move(definition));
    std::lock_guard<std::mutex> lock(mutex_);
    procedures_[key] = std::move(ptr);
}

void ProcedureRegistry::unregisterProcedure(std::string_view name) {
    std::lock_guard<std::mutex> lock(mutex_);
    procedures_.erase(normalizeName(name));
}

std::shared_ptr<const ProcedureDefinition> ProcedureRegistry::findProcedure(std::string_view name) const {
    auto key = normalizeName(name);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = procedures_.find(key);
    return it == procedures_.end() ? nullptr : it->second;
}

ProcedureCall ProcedureRegistry::invoke(DbConnection& connection, std::string_view name,
                                        std::span<const ProcedureArgument> args) const {
    auto def = findProcedure(name);
    if (!def)
        throw DbError(ErrorCode::NoSuchProcedure, "Could not find stored procedure '" + std::string(name) + "'.", 2812);
    const auto& params = def->parameters;
    ProcedureCall call{connection, *def, std::vector<Value>(params.size()), 0, {}};
    std::vector<bool> given(params.size(), false);
    // Counts unnamed arguments only; named ones do not advance it. In a call with @b = 1 followed
    // by a plain 5, the 5 goes to the first parameter.
    std::size_t position = 0;
    for (const auto& a : args) {
        std::size_t index;
        if (a.name.empty()) {
            index = position++;
            if (index >= params.size())
                throw DbError(ErrorCode::Other,
                              "Procedure or function '" + def->name + "' has too many arguments specified.", 8144);
        } else {
            auto wanted = bareParameterName(a.name);
            // The parameter count serves as the mark for "not found".
            index = params.size();
            for (std::size_t i = 0; i < params.size(); ++i)
                if (bareParameterName(params[i].name) == wanted) index = i;
            if (index == params.size())
                throw DbError(ErrorCode::Other,
                              "'" + a.name + "' is not a parameter for procedure '" + def->name + "'.", 8145);
        }
        // A parameter given twice, by position and by name, keeps the later value.
        call.arguments[index] = a.value;
        given[index] = true;
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        // Being given is tracked apart from the value, so an explicit null is kept and not
        // replaced by the default.
        if (given[i]) continue;
        if (params[i].defaultValue) {
            call.arguments[i] = *params[i].defaultValue;
        } else if (params[i].direction == ParamDirection::Input) {
            throw DbError(ErrorCode::Other,
                          "Procedure or function '" + def->name + "' expects parameter '" + params[i].name +
                              "', which was not supplied.",
                          201);
        }
    }
    // findProcedure has already released the lock, so a body may itself invoke or register
    // procedures. Without a body the call returns with just its bound arguments.
    if (def->body) def->body(call);
    return call;
}

void ProcedureRegistry::registerFunction(ScalarFunctionDefinition definition) {
    auto key = normalizeName(definition.name);
    auto ptr = std::make_shared<const ScalarFunctionDefinition>(std::move(definition));
    std::lock_guard<std::mutex> lock(mutex_);
    functions_[key] = std::move(ptr);
    // Moves on with each change to the functions, not the procedures, so a holder of an earlier
    // function list can tell that it may be stale.
    ++generation_;
}

void ProcedureRegistry::unregisterFunction(std::string_view name) {
    std::lock_guard<std::mutex> lock(mutex_);
    functions_.erase(normalizeName(name));
    // Also raised when no function had that name.
    ++generation_;
}

std::shared_ptr<const ScalarFunctionDefinition> ProcedureRegistry::findFunction(std::string_view name) const {
    auto key = normalizeName(name);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = functions_.find(key);
    return it == functions_.end() ? nullptr : it->second;
}

// A snapshot: the list and its definitions stay valid while others register or unregister.
std::vector<std::shared_ptr<const ScalarFunctionDefinition>> ProcedureRegistry::functions() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::shared_ptr<const ScalarFunctionDefinition>> out;
    for (auto& [k, v] : functions_) out.push_back(v);
    return out;
}

std::uint64_t ProcedureRegistry::generation() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return generation_;
}

}  // namespace sqldb
