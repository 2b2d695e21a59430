#pragma once
// Stored procedures and scalar database functions that the system calls but
// does not define in SQL, written in C++ and registered by name. Names are
// case-insensitive and may be written with or without "dbo." and brackets.
// The ADO layer's stored-procedure Command and the engine's EXEC both run
// procedures through invoke(); registered functions are installed on every
// connection and are callable from SQL text as name(...) or dbo.name(...).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sqldb/ColumnType.h"
#include "sqldb/ResultSet.h"
#include "sqldb/Value.h"

namespace sqldb {

class DbConnection;

enum class ParamDirection { Input, Output, InputOutput };

struct ProcedureParameter {
    std::string name;  // "@FCardId" (the "@" is optional when registering)
    TypeInfo type;
    ParamDirection direction = ParamDirection::Input;
    std::optional<Value> defaultValue;  // a parameter without default must be given
};

struct ProcedureDefinition;

// One call in progress: arguments in declaration order (defaults filled in),
// which the body may change for output parameters; the return value; result sets.
// The body works on the caller's connection (inside the caller's transaction,
// whatever the backend), through connection.execute() with T-SQL texts.
struct ProcedureCall {
    DbConnection& connection;
    const ProcedureDefinition& definition;
    std::vector<Value> arguments;
    int returnValue = 0;
    std::vector<ResultSet> resultSets;

    // By declared name, with or without "@", case-insensitive. Throws DbError when unknown.
    Value& argument(std::string_view name);
};

using ProcedureBody = std::function<void(ProcedureCall&)>;

struct ProcedureDefinition {
    std::string name;
    std::vector<ProcedureParameter> parameters;
    ProcedureBody body;
};

// An argument as a caller passes it: by position (empty name) or by name.
struct ProcedureArgument {
    std::string name;
    Value value;
    bool output = false;  // the caller wants the value back (OUTPUT)
};

using ScalarFunctionBody = std::function<Value(std::span<const Value> args)>;

struct ScalarFunctionDefinition {
    std::string name;
    int arity = -1;  // -1: any number of arguments
    ScalarFunctionBody body;
    bool deterministic = true;
};

class ProcedureRegistry {
public:
    static ProcedureRegistry& instance();

    void registerProcedure(ProcedureDefinition definition);
    void unregisterProcedure(std::string_view name);
    std::shared_ptr<const ProcedureDefinition> findProcedure(std::string_view name) const;

    // Binds the arguments (positional first, then named), fills defaults, runs
    // the body. Throws DbError (NoSuchProcedure, or Other for bad arguments);
    // errors thrown by the body pass through.
    ProcedureCall invoke(DbConnection& connection, std::string_view name,
                         std::span<const ProcedureArgument> args) const;

    void registerFunction(ScalarFunctionDefinition definition);
    void unregisterFunction(std::string_view name);
    std::shared_ptr<const ScalarFunctionDefinition> findFunction(std::string_view name) const;
    std::vector<std::shared_ptr<const ScalarFunctionDefinition>> functions() const;

    // Changes whenever a function is registered or removed.
    std::uint64_t generation() const;

    // "[dbo].[Name]" -> "name".
    static std::string normalizeName(std::string_view name);

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const ProcedureDefinition>> procedures_;
    std::unordered_map<std::string, std::shared_ptr<const ScalarFunctionDefinition>> functions_;
    std::uint64_t generation_ = 1;
};

}  // namespace sqldb
