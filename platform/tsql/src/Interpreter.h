#pragma once
// Runs a parsed batch: control flow, variables, cursors, transactions,
// procedure calls and RAISERROR here; every query and change through the
// dialect's generated SQL with variables bound as parameters. On an SQLite
// file the steps run on its cached statements, values bound and read one by
// one; on any other backend through DbConnection's query and run, one call
// per statement.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Ast.h"
#include "Dialect.h"
#include "Session.h"
#include "sqldb/BatchResult.h"
#include "sqldb/Database.h"

namespace sqldb {
class Statement;
}

namespace tsql {

class Interpreter {
public:
    // runText runs a nested text (EXEC('...')) on the same connection.
    using NestedRunner = std::function<void(const std::string& text, sqldb::BatchResult& out)>;

    // literals: the values of the text's literals that the program binds as parameters.
    Interpreter(sqldb::DbConnection& db, Session& session, Dialect& dialect, std::shared_ptr<Program> program,
                std::span<const sqldb::Value> params, std::span<const sqldb::Value> literals, sqldb::BatchResult& out,
                NestedRunner nested);
    // Throws sqldb::DbError placed at the failing statement.
    void run();
    // Called before each statement that may write (a change, a procedure):
    // where a batch takes the write lock only when it first writes.
    void beforeWriting(std::function<void()> take) { beforeWriting_ = std::move(take); }
    // Called with the plan of each change before its steps run: where a lone
    // change takes a unit only when its plan has more than one step.
    void beforeSteps(std::function<void(const Plan&)> take) { beforeSteps_ = std::move(take); }

private:
    enum class Flow { Normal, Break, Continue, Return };
    struct Variable {
        sqldb::TypeInfo type;
        sqldb::Value value;
    };
    // A batch's variables, a few dozen at most: kept in one block, in the
    // order declared, and found by a look along them, so that a run makes no
    // node and hashes no name for each.
    class Variables {
    public:
        // Room for that many, so that the values stay where they are bound (Interpreter::bind).
        void reserve(std::size_t count) { held_.reserve(count); }
        // Declares a variable under its lower-case name (again: the last declaration wins).
        void declare(const std::string& lowered, const sqldb::TypeInfo& type);
        // The variable of that name in any case, or null.
        Variable* find(std::string_view name);
        const Variable* find(std::string_view name) const;

    private:
        struct Held {
            std::string name;    // lower case
            std::uint64_t head;  // its first eight bytes, compared first
            Variable variable;
        };
        std::vector<Held> held_;
    };

    Flow execute(const Stmt& s);
    Flow executeList(const std::vector<StmtPtr>& list);

    // plans
    GenerationContext context();
    bool valid(const Plan& plan);
    const Plan& planOf(const Stmt& s, std::size_t index, const std::function<std::shared_ptr<Plan>()>& make);
    const Plan& valuePlan(const Stmt& s, std::size_t index, const Expr& e);

    // running plans
    // The step's values that go into columns, each against its column (throws DbError Refused).
    void checkStored(const PlanStep& step);
    // Where a slot's value is kept (a variable, a parameter, a literal as
    // written), or null where it is worked out or missing.
    const sqldb::Value* keptValue(const ParamSlot& slot) const;
    // Whether a code column's query (codeLookupSql) finds the code.
    bool codeHeld(const std::string& sql, const sqldb::Value& code);
    // Binds the step's values where they are kept (variables, parameters,
    // literals), without a copy; a value worked out for the step goes into
    // `held`, which the caller keeps until the statement is reset. Where the
    // rows read set variables (`variablesChange`), the variables are copied.
    void bind(sqldb::Statement& st, const PlanStep& step, std::vector<sqldb::Value>& held,
              bool variablesChange = false);
    std::vector<sqldb::Value> slotValues(const PlanStep& step);
    sqldb::Value slotValue(const ParamSlot& slot);
    // The slot's value as the step binds it.
    sqldb::Value boundValue(const ParamSlot& slot);
    // One step: the rows it changed; its rows in the plan's columns.
    std::int64_t runStep(const PlanStep& step);
    // A step on the server with these values: the rows it changed (and the
    // identity value it answers, if it does).
    std::int64_t runOnServer(const PlanStep& step, std::span<const sqldb::Value> values);
    sqldb::ResultSet readStep(const PlanStep& step, const std::vector<sqldb::Column>& columns);
    sqldb::Value evaluate(const Stmt& s, std::size_t index, const Expr& e, sqldb::TypeInfo* type = nullptr);
    bool condition(const Stmt& s, std::size_t index, const Expr& e);
    // The value of a row or fetch counter, or of a whole-number literal, for
    // a condition that compares them; nothing for any other expression.
    std::optional<std::int64_t> wholeNumberAtHand(const Expr& e);
    // The variable an expression names, when it is one holding a whole
    // number; nothing for any other expression.
    const Variable* integerVariable(const Expr& e) const;
    // "@a + @b" of two bigint variables holding values, for a bigint
    // variable: their sum; nothing for anything else, or a sum beyond bigint.
    std::optional<std::int64_t> bigintSumAtHand(const Expr& e, const Variable& target);
    std::int64_t runSteps(const Plan& plan);
    void afterChange(const Plan& plan, std::int64_t count, const Stmt& s);
    void assign(const std::string& name, const sqldb::Value& v, const sqldb::TypeInfo& from);
    Variable& variable(const std::string& name, const Stmt& s);

    // statements
    void runSelect(const SelectStmt& s);
    void runChange(const Stmt& s);
    void runInsertExec(const InsertStmt& s);
    void runDeclareCursor(const DeclareCursorStmt& s);
    void runOpen(const CursorStmt& s);
    void runFetch(const FetchStmt& s);
    CursorState& cursor(const std::string& name, const Stmt& s);
    std::vector<sqldb::ResultSet> runExec(const ExecStmt& s);
    void runRaiserror(const RaiserrorStmt& s);

    sqldb::DbConnection& db_;
    sqldb::Database* sqlite_;  // db_ when it is an SQLite file
    Session& session_;
    Dialect& dialect_;
    std::shared_ptr<Program> program_;
    std::span<const sqldb::Value> params_;
    std::span<const sqldb::Value> literals_;
    sqldb::BatchResult& out_;
    NestedRunner nested_;
    std::function<void()> beforeWriting_;
    std::function<void(const Plan&)> beforeSteps_;
    Variables variables_;
    std::uint64_t run_ = 0;
    sqldb::Value answeredIdentity_;  // by the last step run on the server
};

}  // namespace tsql
