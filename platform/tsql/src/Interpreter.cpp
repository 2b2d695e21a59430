/*
 * Runs a parsed T-SQL batch, statement by statement, against a database connection. run walks the
 * program's list and execute picks the work by statement kind; a handler either answers from
 * values already in memory or takes a plan cached on the statement, fills its slots and runs its
 * steps. Steps go one of two ways: as prepared statements when the connection is a
 * sqldb::Database, or as SQL text with a vector of values otherwise. Variables belong to the
 * interpreter, while row count, fetch status, identity, cursors and catalog sit in the session.
 * BREAK, CONTINUE and RETURN travel upward as Flow values, failures as DbError.
 */
#include "Interpreter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "Conversions.h"
#include "Parser.h"
#include "automation/ErrorTrap.h"
#include "sqldb/DbError.h"
#include "sqldb/ProcedureRegistry.h"
#include "sqldb/Statement.h"
#include "sqldb/Text.h"

namespace tsql {

using sqldb::ColumnType;
using sqldb::DbError;
using sqldb::ErrorCode;
using sqldb::TypeInfo;
using sqldb::Value;

namespace {

// NULL and text count as false, so an IF whose comparison comes out unknown takes its ELSE branch
// and a WHILE ends.
bool truthy(const Value& v) {
    if (v.isInteger()) return v.integer() != 0;
    if (v.isReal()) return v.real() != 0;
    return false;
}

DbError at(const DbError& e, const Stmt& s) { return e.at(s.line, s.column); }

// Whether an expression reads one of the variables a SELECT assigns.
bool readsAny(const Expr& e, const std::vector<SelectItem>& items) {
    if (e.kind == ExprKind::Variable)
        for (const auto& item : items)
            if (sqldb::equalsIgnoreCase(item.assignTo, e.text)) return true;
    // Operands are searched at any depth, so the @s in (@s + 1) * 2 is found. An operand may be
    // null and is passed over.
    for (const auto& a : e.args)
        if (a && readsAny(*a, items)) return true;
    return false;
}

// A value the batch holds already: a "?" parameter, or a string, whole
// number or NULL written in (bound as a parameter too).
bool valueAtHand(const Expr& e) {
    if (e.kind == ExprKind::Parameter) return true;
    if (e.kind != ExprKind::Literal) return false;
    // NULL needs no stored value, while a string or whole number must have a literal slot, because
    // runSelect reads it from there by index. Other literals, such as reals, take the way through
    // the database.
    if (e.literal == LiteralKind::Null) return true;
    return (e.literal == LiteralKind::String || e.literal == LiteralKind::Integer) && e.literalSlot >= 0;
}

// SELECT @a = ?, @b = 'x' with nothing else: no table, no condition, no
// value to work out.
bool assignsValuesAtHandOnly(const Query& q) {
    // Whatever could change the number of rows or their values rules the shortcut out, since
    // runSelect then takes for granted exactly one row and sets the row count to 1 without asking
    // the database.
    if (q.cores.size() != 1 || !q.orderBy.empty()) return false;
    const SelectCore& c = q.cores.front();
    if (c.distinct || c.top || !c.into.empty() || !c.from.empty() || c.where || !c.groupBy.empty() || c.having ||
        c.items.empty())
        return false;
    for (const auto& item : c.items)
        if (item.assignTo.empty() || !item.expr || !valueAtHand(*item.expr)) return false;
    return true;
}
}  // namespace

// The cast decides the path for the whole run: sqlite_ is null for other kinds of connection, and
// the helpers test it. Every variable of the program is declared here, holding NULL, before the
// first statement runs, so a DECLARE statement has only initial values left to compute. The run
// number marks the cursors this run declares, so that run can find them again after a failure.
Interpreter::Interpreter(sqldb::DbConnection& db, Session& session, Dialect& dialect, std::shared_ptr<Program> program,
                         std::span<const Value> params, std::span<const Value> literals, sqldb::BatchResult& out,
                         NestedRunner nested)
    : db_(db),
      sqlite_(dynamic_cast<sqldb::Database*>(&db)),
      session_(session),
      dialect_(dialect),
      program_(std::move(program)),
      params_(params),
      literals_(literals),
      out_(out),
      nested_(std::move(nested)) {
    variables_.reserve(program_->variableTypes.size());
    for (const auto& [key, type] : program_->variableTypes) variables_.declare(key, type);
    run_ = ++session_.runCounter;
}

namespace {
// A name's first eight bytes as one word: a batch's names are mostly that
// long or shorter, so that comparing the words of two names of one length
// tells them apart without comparing their bytes one by one.
std::uint64_t headOf(std::string_view name) {
    // The word starts at zero, so a name under eight bytes leaves the rest zero: "@total" fills
    // six bytes and two stay 0. The word is compared for equality only, so the byte order of the
    // machine does not matter.
    std::uint64_t head = 0;
    std::memcpy(&head, name.data(), std::min<std::size_t>(name.size(), sizeof head));
    return head;
}
}  // namespace

// The name must already be in lower case, since it is stored as given and find compares against it
// that way. Declaring a name twice keeps one entry, with the later type and its value back at
// NULL, which agrees with the lookup in context().
void Interpreter::Variables::declare(const std::string& lowered, const TypeInfo& type) {
    if (Variable* held = find(lowered)) {
        *held = Variable{type, Value()};
        return;
    }
    held_.emplace_back(lowered, headOf(lowered), Variable{type, Value()});
}

const Interpreter::Variable* Interpreter::Variables::find(std::string_view name) const {
    // Names are held in lower case, and plans name them so. A name written
    // otherwise (as a statement spells it) is compared in lower case: a
    // short one is lowered on the stack, a long one compared without regard
    // to case.
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    // The buffer sets the limit between the two ways: a name of up to 64 bytes with a capital is
    // lowered here, a longer one is compared in the loop below. A name without capitals skips both
    // and is used as it stands.
    char lowered[64];
    if (std::any_of(name.begin(), name.end(), upper)) {
        if (name.size() > sizeof lowered) {
            for (const auto& held : held_)
                if (held.name.size() == name.size() && sqldb::equalsIgnoreCase(held.name, name))
                    return &held.variable;
            return nullptr;
        }
        for (std::size_t i = 0; i < name.size(); ++i)
            lowered[i] = upper(name[i]) ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
        name = std::string_view(lowered, name.size());
    }
    // From here on name is in lower case, like the held names, so plain byte comparison is enough.
    const std::uint64_t head = headOf(name);
    constexpr std::size_t kHead = sizeof head;
    // Head and length together settle names of up to eight bytes. Longer ones also compare what
    // follows: for "@customer", nine bytes, the head covers "@custome" and memcmp looks at the one
    // byte left. The length test must come before memcmp, which would otherwise read past a
    // shorter held name.
    for (const auto& held : held_)
        if (held.head == head && held.name.size() == name.size() &&
            (name.size() <= kHead ||
             std::memcmp(held.name.data() + kHead, name.data() + kHead, name.size() - kHead) == 0))
            return &held.variable;
    return nullptr;
}

Interpreter::Variable* Interpreter::Variables::find(std::string_view name) {
    // as_const selects the const overload; without it this method would call itself forever.
    // Casting the const away is allowed because this object is not const here.
    return const_cast<Variable*>(std::as_const(*this).find(name));
}

// The Flow that comes back is dropped: a RETURN, or a BREAK outside a loop, simply ends the batch.
// After a failure the error goes on to the caller once the cursors are cleared up.
void Interpreter::run() {
    try {
        executeList(program_->statements);
    } catch (...) {
        // Cursors declared by a failed batch go with it, so that running the
        // batch again does not find them declared.
        for (auto it = session_.cursors.begin(); it != session_.cursors.end();) {
            // Cursors of earlier runs on the same session stay, as their number differs. erase
            // hands back the next iterator, so the loop steps forward only when nothing was
            // removed.
            if (it->second.declaredByRun == run_) it = session_.cursors.erase(it);
            else ++it;
        }
        throw;
    }
}

// The first statement that answers something other than Normal ends the list, and its Flow is
// passed up until a WHILE takes it or the batch ends.
Interpreter::Flow Interpreter::executeList(const std::vector<StmtPtr>& list) {
    for (const auto& s : list) {
        Flow f = execute(*s);
        if (f != Flow::Normal) return f;
    }
    return Flow::Normal;
}

// ---- plans -----------------------------------------------------------------

GenerationContext Interpreter::context() {
    // The declared types are read from the program, only when a statement is
    // planned (a run does not copy them): the last declaration of a name wins.
    return GenerationContext{db_, session_.catalog, [this](const std::string& name) -> std::optional<TypeInfo> {
                                 // This lookup captures the interpreter, so a context must not
                                 // outlive it; the callers here build one as a local for a single
                                 // planning call. Names are compared exactly, unlike in
                                 // Variables::find, so the spelling must match the program's key.
                                 const auto& types = program_->variableTypes;
                                 for (auto it = types.rbegin(); it != types.rend(); ++it)
                                     if (it->first == name) return it->second;
                                 return std::nullopt;
                             }};
}

// A plan is good while the catalog stands as it did at planning. The epoch is one number for the
// whole catalog, the versions go by key: a plan that noted version 3 of a table is made anew once
// the catalog reports 4, while plans on other tables are kept.
bool Interpreter::valid(const Plan& plan) {
    if (plan.epoch != session_.catalog.epoch()) return false;
    for (const auto& d : plan.dependencies)
        if (session_.catalog.versionOf(d.key) != d.version) return false;
    return true;
}

// Plans are kept on the statement itself, so a loop body or a program run again plans once and
// then only checks validity. The index separates the expressions of one statement, and two
// different expressions must not share one. The reference stays good until the same slot is
// planned again; growing the vector moves only the pointers, not the plans.
const Plan& Interpreter::planOf(const Stmt& s, std::size_t index, const std::function<std::shared_ptr<Plan>()>& make) {
    if (s.plans.size() <= index) s.plans.resize(index + 1);
    auto& slot = s.plans[index];
    if (!slot || !valid(*slot)) slot = make();
    return *slot;
}

const Plan& Interpreter::valuePlan(const Stmt& s, std::size_t index, const Expr& e) {
    return planOf(s, index, [&] {
        auto ctx = context();
        return dialect_.planValue(e, ctx);
    });
}

// ---- running ---------------------------------------------------------------

Value Interpreter::slotValue(const ParamSlot& slot) {
    // An unknown variable or a literal index out of range gives NULL, while a "?" without a value
    // is an error, because the caller of the batch left it out.
    switch (slot.kind) {
        case ParamSlot::Kind::Variable: {
            const Variable* held = variables_.find(slot.name);
            return held ? held->value : Value();
        }
        case ParamSlot::Kind::BatchParameter:
            if (slot.index < 0 || static_cast<std::size_t>(slot.index) >= params_.size())
                throw DbError(ErrorCode::Other, "No value given for one or more required parameters.", 0);
            return params_[static_cast<std::size_t>(slot.index)];
        case ParamSlot::Kind::Literal: {
            if (slot.index < 0 || static_cast<std::size_t>(slot.index) >= literals_.size()) return Value();
            const Value& v = literals_[static_cast<std::size_t>(slot.index)];
            // For a literal, a slot name that is not empty means a minus sign stood before it. The
            // literal is stored without the sign: for -5 the slot holds 5 and the value returned
            // is -5. Whole numbers stay whole, and other values are negated as reals.
            if (slot.name.empty()) return v;
            if (v.isInteger()) return Value(-v.integer());
            return Value(-v.toReal());
        }
        case ParamSlot::Kind::System: {
            const std::string& n = slot.name;
            // System names are compared exactly, so they must arrive in lower case. The counters
            // come from the session at the moment of binding, which is why a statement sees the
            // row count its predecessor left.
            if (n == "@@rowcount") return Value(static_cast<std::int64_t>(session_.rowCount));
            if (n == "@@fetch_status") return Value(static_cast<std::int64_t>(session_.fetchStatus));
            if (n == "@@identity") return session_.identity;
            if (n == "@@trancount") return Value(static_cast<std::int64_t>(db_.transactionLevel()));
            if (n == "@@error" || n == "@@nestlevel" || n == "@@procid" || n == "@@options")
                return Value(std::int64_t{0});
            if (n == "@@spid") return Value(std::int64_t{51});
            if (n == "@@getdate") return Value(sqldb::formatDateTime(roundToDatetime(sqldb::now())));
            if (n == "@@datefirst") return Value(std::int64_t{7});
            if (n == "@@max_precision") return Value(std::int64_t{38});
            if (n == "@@language") return Value("us_english");
            if (n == "@@servername") return Value("LOCAL");
            // A system variable not named above gets this text, so supporting another one means
            // adding its case before this line.
            return Value("SQLite T-SQL engine");
        }
    }
    return Value();
}

// A cast asked for by the plan takes precedence over asDate; the two are not applied together. The
// source type is passed as unknown, since a slot carries no type of its own value.
Value Interpreter::boundValue(const ParamSlot& slot) {
    Value v = slotValue(slot);
    if (slot.castTo.isKnown()) return convertValue(v, TypeInfo{}, slot.castTo);
    return slot.asDate ? toDate(v) : v;
}

// Points to the value in its own storage, or gives null when there is nothing to point to: a
// negated literal, a system value, or an index or name not found. Callers then turn to slotValue
// or boundValue, which work the value out or throw for a missing parameter. A pointer to a
// variable shows whatever is assigned to it later; bind has to allow for that.
const Value* Interpreter::keptValue(const ParamSlot& slot) const {
    switch (slot.kind) {
        case ParamSlot::Kind::Variable: {
            const Variable* held = variables_.find(slot.name);
            return held ? &held->value : nullptr;
        }
        case ParamSlot::Kind::BatchParameter:
            if (slot.index < 0 || static_cast<std::size_t>(slot.index) >= params_.size()) return nullptr;
            return &params_[static_cast<std::size_t>(slot.index)];
        case ParamSlot::Kind::Literal:
            if (!slot.name.empty() || slot.index < 0 || static_cast<std::size_t>(slot.index) >= literals_.size())
                return nullptr;
            return &literals_[static_cast<std::size_t>(slot.index)];
        case ParamSlot::Kind::System: return nullptr;
    }
    return nullptr;
}

// Answers whether the query finds at least one row for the code, which is bound as its single
// parameter.
bool Interpreter::codeHeld(const std::string& sql, const Value& code) {
    if (sqlite_) {
        auto st = sqlite_->statements().acquire(sql);
        st->bind(1, code);
        const bool found = st->step();
        // One row settles the question, so the read is ended at once instead of leaving the cached
        // statement halfway through its rows.
        st->reset();
        return found;
    }
    return db_.query(sql, std::span<const Value>(&code, 1)).rowCount() > 0;
}

// Tests the values a step is about to store against the rules of their columns. It runs before
// anything is bound or sent, so a refused value stops the step before it touches the database.
void Interpreter::checkStored(const PlanStep& step) {
    for (const auto& check : step.checks) {
        // The value where it is kept, without a copy; one worked out (a
        // negated literal, a system value) or missing is made.
        Value made;
        const Value* value = check.written ? &*check.written : keptValue(check.slot);
        if (!value) value = &(made = slotValue(check.slot));
        sqldb::checkStoredValue(*value, check.column);
        // NULL names no code and is not looked up; whether the column takes NULL is left to the
        // check above. The lookup costs a query, so it comes after the check that needs none.
        if (!check.codeSql.empty() && !value->isNull() && !codeHeld(check.codeSql, *value))
            sqldb::refuseCode(*value, check.column);
    }
}

// Fills the parameters of a prepared statement, pointing at values in place where possible and
// putting the rest into held. The held vector must outlive the statement's use, so callers declare
// it before acquiring the statement: locals are destroyed in reverse order, and the statement goes
// first. Pass variablesChange when variables are assigned while rows are still being read.
void Interpreter::bind(sqldb::Statement& st, const PlanStep& step, std::vector<Value>& held, bool variablesChange) {
    checkStored(step);
    // A value the generator folded away (NULL + x) leaves its slot unused.
    std::size_t used = std::min(step.params.size(), static_cast<std::size_t>(st.parameterCount()));
    // Room for every value worked out: the ones bound never move.
    held.reserve(used);
    for (std::size_t i = 0; i < used; ++i) {
        const ParamSlot& slot = step.params[i];
        // A cast or date value differs from the stored one and has to be made. A variable that may
        // change between rows is copied, so that the running query keeps the value it started
        // with.
        const bool workedOut =
            slot.castTo.isKnown() || slot.asDate || (variablesChange && slot.kind == ParamSlot::Kind::Variable);
        const Value* kept = workedOut ? nullptr : keptValue(slot);
        if (!kept) kept = &held.emplace_back(boundValue(slot));
        // SQLite numbers parameters from 1, so slot 0 goes to parameter 1.
        st.bindKept(static_cast<int>(i + 1), *kept);
    }
}

// The counterpart of bind for connections that take SQL text: the same checks, but each value is
// copied into the vector, in slot order.
std::vector<Value> Interpreter::slotValues(const PlanStep& step) {
    checkStored(step);
    std::vector<Value> values;
    values.reserve(step.params.size());
    for (const auto& slot : step.params) values.push_back(boundValue(slot));
    return values;
}

std::int64_t Interpreter::runStep(const PlanStep& step) {
    if (sqlite_) {
        std::vector<Value> held;
        auto st = sqlite_->statements().acquire(step.sql, step.prepared);
        bind(*st, step, held);
        return st->run();
    }
    auto values = slotValues(step);
    return runOnServer(step, values);
}

// Runs one step on a connection that is not a sqldb::Database. A step marked answersIdentity
// returns a row with the count first and the identity second: a row of 3 and 41 returns 3 and
// keeps 41 for afterChange. The kept identity is cleared first, so that one from an earlier step
// cannot pass for this one's.
std::int64_t Interpreter::runOnServer(const PlanStep& step, std::span<const sqldb::Value> values) {
    answeredIdentity_ = Value();
    if (!step.answersIdentity) return db_.run(step.sql, values);
    sqldb::ResultSet rs = db_.query(step.sql, values);
    std::int64_t count = rs.rowCount() ? rs.at(0, 0).toInteger() : 0;
    if (count > 0) answeredIdentity_ = Value(rs.at(0, 1).toInteger());
    return count;
}

// On the server path the plan's columns replace the backend's only when their number agrees. The
// empty list that runSelect passes for assignments therefore leaves the backend's columns alone.
sqldb::ResultSet Interpreter::readStep(const PlanStep& step, const std::vector<sqldb::Column>& columns) {
    if (sqlite_) {
        std::vector<Value> held;
        auto st = sqlite_->statements().acquire(step.sql, step.prepared);
        bind(*st, step, held);
        return st->readAll(columns);
    }
    auto values = slotValues(step);
    sqldb::ResultSet rs = db_.query(step.sql, values);
    // The plan knows the T-SQL types; the backend only its own.
    if (rs.columnCount() == columns.size()) rs.columns() = columns;
    return rs;
}

// Has the database compute one expression and takes the first column of the first row; no row
// gives NULL. The optional type receives the T-SQL type from the plan, which callers need to
// convert the value to its target. The index picks the plan slot within the statement, see planOf.
Value Interpreter::evaluate(const Stmt& s, std::size_t index, const Expr& e, TypeInfo* type) {
    const Plan& plan = valuePlan(s, index, e);
    const PlanStep& step = plan.steps.front();
    Value v;
    if (sqlite_) {
        std::vector<Value> held;
        auto st = sqlite_->statements().acquire(step.sql, step.prepared);
        bind(*st, step, held);
        if (st->step()) v = st->column(0);
    } else {
        auto values = slotValues(step);
        sqldb::ResultSet rs = db_.query(step.sql, values);
        if (rs.rowCount() && rs.columnCount()) v = rs.at(0, 0).value();
    }
    if (type) *type = plan.valueTypes.front();
    return v;
}

// An empty answer means "ask the database", not NULL. It is thus fine to give up on anything
// unclear: condition then falls back to evaluate.
std::optional<std::int64_t> Interpreter::wholeNumberAtHand(const Expr& e) {
    if (e.kind == ExprKind::SystemVariable) {
        if (e.text == "@@rowcount") return static_cast<std::int64_t>(session_.rowCount);
        if (e.text == "@@fetch_status") return static_cast<std::int64_t>(session_.fetchStatus);
        return std::nullopt;
    }
    if (e.kind == ExprKind::Variable) {
        // A whole-number variable that holds a value (NULL compares as unknown: the database says so).
        const Variable* held = integerVariable(e);
        if (!held) return std::nullopt;
        // The declared type is tested as well as the value. A variable of another type may hold a
        // whole number and still compare by the rules of its type, which are left to the database.
        switch (held->type.type) {
            case ColumnType::Integer:
            case ColumnType::SmallInt:
            case ColumnType::TinyInt:
            case ColumnType::BigInt:
            case ColumnType::Bit: return held->value.integer();
            default: return std::nullopt;
        }
    }
    if (e.kind == ExprKind::Function && e.text == "abs" && e.args.size() == 1 && e.args[0]) {
        const auto v = wholeNumberAtHand(*e.args[0]);
        // The smallest 64-bit number has no positive counterpart, so negating it would overflow.
        // Otherwise abs(@d) with @d at -150 finds -150 inside and gives 150.
        if (!v || *v == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
        return *v < 0 ? -*v : *v;
    }
    if (e.kind != ExprKind::Literal || e.literal != LiteralKind::Integer || e.literalSlot < 0 ||
        static_cast<std::size_t>(e.literalSlot) >= literals_.size())
        return std::nullopt;
    const Value& v = literals_[static_cast<std::size_t>(e.literalSlot)];
    if (!v.isInteger()) return std::nullopt;
    // The literal is stored without its sign, as in slotValue: for a written -5 the slot holds 5
    // and the minus is put back here.
    return e.slotNegated ? -v.integer() : v.integer();
}

// Looks at the value alone, not at the declared type, so callers test the type themselves. NULL is
// not an integer and gives null too.
const Interpreter::Variable* Interpreter::integerVariable(const Expr& e) const {
    if (e.kind != ExprKind::Variable) return nullptr;
    const Variable* held = variables_.find(e.text);
    if (!held || !held->value.isInteger()) return nullptr;
    return held;
}

std::optional<std::int64_t> Interpreter::bigintSumAtHand(const Expr& e, const Variable& target) {
    // "SET @new = @old + @cents" of a batch's whole-cent figures: the sum the
    // database would give, without a statement of its own. NULL, other types
    // and a sum beyond bigint go to the database, which answers them as ever.
    if (target.type.type != ColumnType::BigInt || e.kind != ExprKind::Binary || e.text != "+" || e.args.size() != 2 ||
        !e.args[0] || !e.args[1])
        return std::nullopt;
    // Both operands must be variables declared bigint. A mixed type would bring in conversion
    // rules, and a nested sum or a literal is not looked into.
    auto operand = [&](const Expr& a) -> std::optional<std::int64_t> {
        const Variable* held = integerVariable(a);
        if (!held || held->type.type != ColumnType::BigInt) return std::nullopt;
        return held->value.integer();
    };
    const auto left = operand(*e.args[0]);
    const auto right = left ? operand(*e.args[1]) : std::nullopt;
    std::int64_t sum = 0;
    // The builtin reports overflow instead of wrapping around: 250 and -100 give 150, while the
    // largest bigint plus 1 gives no answer here and leaves the sum to the database.
    if (!left || !right || __builtin_add_overflow(*left, *right, &sum)) return std::nullopt;
    return sum;
}

bool Interpreter::condition(const Stmt& s, std::size_t index, const Expr& e) {
    // "If @@RowCount=0", "While @@Fetch_Status=0", "if abs(@new) > 100":
    // counters of the engine's, whole-number variables and whole numbers
    // compared need no statement of the database.
    if (e.kind == ExprKind::Compare && e.args.size() == 2) {
        const auto left = wholeNumberAtHand(*e.args[0]);
        const auto right = left ? wholeNumberAtHand(*e.args[1]) : std::nullopt;
        // Both sides have to be known. An operator not listed falls through to the database like
        // everything else.
        if (left && right) {
            if (e.text == "=") return *left == *right;
            if (e.text == "<>" || e.text == "!=") return *left != *right;
            if (e.text == "<") return *left < *right;
            if (e.text == ">") return *left > *right;
            if (e.text == "<=") return *left <= *right;
            if (e.text == ">=") return *left >= *right;
        }
    }
    // "If @x Is Null": the variable's value is at hand.
    if (e.kind == ExprKind::IsNull && e.args.size() == 1 && e.args[0] && e.args[0]->kind == ExprKind::Variable) {
        // The two flags differ exactly when the test holds. For a NULL variable, IS NULL compares
        // true with false and gives true; IS NOT NULL compares true with true and gives false. An
        // undeclared name goes on to evaluate.
        if (const Variable* held = variables_.find(e.args[0]->text)) return held->value.isNull() != e.negated;
    }
    return truthy(evaluate(s, index, e));
}

// Runs the steps in order and returns the rows changed: the sum where the plan asks for it,
// otherwise the count of the last step. With steps changing 2 and 3 rows that is 5 or 3. A failing
// step ends the loop, and steps already run are not undone here.
std::int64_t Interpreter::runSteps(const Plan& plan) {
    std::int64_t count = 0;
    for (const auto& step : plan.steps) {
        try {
            const std::int64_t changed = runStep(step);
            count = plan.sumsRows ? count + changed : changed;
        } catch (const DbError& e) {
            // Say it the way the server does for what definitions commonly meet.
            const std::string& m = e.message();
            // The name is cut out between the first two quotes. In table "Orders" already exists
            // they stand at 6 and 13, so 13 - 6 - 1 = 6 characters are taken. A message without a
            // quote is passed on unchanged.
            auto q = m.find('"');
            if (m.rfind("table ", 0) == 0 && m.find("already exists") != std::string::npos && q != std::string::npos) {
                auto q2 = m.find('"', q + 1);
                throw DbError(ErrorCode::Other,
                              "There is already an object named '" + m.substr(q + 1, q2 - q - 1) + "' in the database.",
                              2714);
            }
            // The 23 below is the length of this prefix, so what follows it is the column name;
            // change the two together.
            if (m.rfind("duplicate column name: ", 0) == 0)
                throw DbError(ErrorCode::Other,
                              "Column names in each table must be unique. Column name '" + m.substr(23) +
                                  "' is specified more than once.",
                              2705);
            throw;
        }
    }
    return count;
}

// Does the bookkeeping after a change. The catalog is told first, even for statements that count
// no rows, because plans on the changed tables must be checked against the new state.
void Interpreter::afterChange(const Plan& plan, std::int64_t count, const Stmt& s) {
    for (const auto& [schema, name] : plan.changesTables) session_.catalog.tableChanged(schema, name);
    if (!plan.countsRows) return;
    session_.rowCount = count;
    // An insert that wrote no row leaves the previous identity standing. An identity the step
    // itself answered is preferred; the connection is asked only when there is none.
    if (plan.setsIdentity && count > 0)
        session_.identity = answeredIdentity_.isNull() ? Value(db_.lastIdentity()) : answeredIdentity_;
    // With noCount on, the count is not reported as a result, but @@rowcount has already been set
    // above.
    if (!session_.noCount) {
        sqldb::StatementResult r;
        r.recordsAffected = count;
        r.line = s.line;
        out_.results.push_back(std::move(r));
    }
}

// For callers that need the variable itself or want a missing name reported with the statement's
// position. assign makes the same check without a position, which execute adds.
Interpreter::Variable& Interpreter::variable(const std::string& name, const Stmt& s) {
    Variable* held = variables_.find(name);
    if (!held)
        throw DbError(ErrorCode::Syntax, "Must declare the scalar variable \"" + name + "\".", 137, s.line, s.column);
    return *held;
}

// Converts from the type the value was computed in to the declared type, so a variable holds
// values of its own type whatever was assigned.
void Interpreter::assign(const std::string& name, const Value& v, const TypeInfo& from) {
    Variable* held = variables_.find(name);
    if (!held) throw DbError(ErrorCode::Syntax, "Must declare the scalar variable \"" + name + "\".", 137);
    held->value = convertValue(v, from, held->type);
}

// ---- statements ------------------------------------------------------------

Interpreter::Flow Interpreter::execute(const Stmt& s) {
    try {
        switch (s.kind) {
            case StmtKind::Select: runSelect(static_cast<const SelectStmt&>(s)); break;
            case StmtKind::Insert:
                // INSERT ... EXEC takes its rows from a procedure and has its own handler; a plain
                // INSERT falls through to the changes below.
                if (static_cast<const InsertStmt&>(s).exec) {
                    runInsertExec(static_cast<const InsertStmt&>(s));
                    break;
                }
                [[fallthrough]];
            case StmtKind::Update:
            case StmtKind::Delete:
            case StmtKind::CreateTable:
            case StmtKind::CreateIndex:
            case StmtKind::CreateView:
            case StmtKind::Drop:
            case StmtKind::AlterTable:
            case StmtKind::Truncate:
            case StmtKind::Merge: runChange(s); break;
            case StmtKind::Declare: {
                const auto& d = static_cast<const DeclareStmt&>(s);
                for (std::size_t i = 0; i < d.variables.size(); ++i) {
                    // Without an initial value there is nothing to do, as the variable exists
                    // since construction. A DECLARE passed again in a loop thus keeps the value
                    // the variable has.
                    if (!d.variables[i].initial) continue;
                    TypeInfo type;
                    Value v = evaluate(s, i, *d.variables[i].initial, &type);
                    assign(d.variables[i].name, v, type);
                }
                break;
            }
            case StmtKind::SetVariable: {
                const auto& d = static_cast<const SetVariableStmt&>(s);
                // The target is looked up first, so an undeclared name fails before the expression
                // is computed.
                Variable& target = variable(d.name, s);
                if (const auto sum = bigintSumAtHand(*d.value, target)) {
                    // No conversion is needed: the shortcut answers only when target and operands
                    // are all bigint.
                    target.value = Value(*sum);
                } else {
                    TypeInfo type;
                    Value v = evaluate(s, 0, *d.value, &type);
                    assign(d.name, v, type);
                }
                session_.rowCount = 1;
                break;
            }
            case StmtKind::SetOption: {
                const auto& o = static_cast<const SetOptionStmt&>(s);
                // An option without a flag in the session gives null and is passed over without an
                // error.
                if (bool* flag = session_.flagSetBy(o)) *flag = o.on;
                break;
            }
            case StmtKind::If: {
                const auto& i = static_cast<const IfStmt&>(s);
                // The Flow of the branch is returned, not dropped, so that a BREAK inside an IF
                // reaches the loop around it.
                if (condition(s, 0, *i.condition)) return execute(*i.then);
                if (i.otherwise) return execute(*i.otherwise);
                break;
            }
            case StmtKind::While: {
                const auto& w = static_cast<const WhileStmt&>(s);
                while (condition(s, 0, *w.condition)) {
                    Flow f = execute(*w.body);
                    // BREAK ends this loop alone and is used up here, while RETURN goes on upward.
                    // CONTINUE needs no test of its own: it has already cut the body short, and
                    // the condition is checked next.
                    if (f == Flow::Break) break;
                    if (f == Flow::Return) return f;
                }
                break;
            }
            case StmtKind::Block: return executeList(static_cast<const BlockStmt&>(s).statements);
            case StmtKind::Break: return Flow::Break;
            case StmtKind::Continue: return Flow::Continue;
            case StmtKind::Return: return Flow::Return;
            case StmtKind::DeclareCursor: runDeclareCursor(static_cast<const DeclareCursorStmt&>(s)); break;
            case StmtKind::OpenCursor: runOpen(static_cast<const CursorStmt&>(s)); break;
            case StmtKind::FetchCursor: runFetch(static_cast<const FetchStmt&>(s)); break;
            case StmtKind::CloseCursor: {
                auto& c = cursor(static_cast<const CursorStmt&>(s).name, s);
                if (!c.open) throw DbError(ErrorCode::Cursor, "The cursor is not open.", 16917);
                c.open = false;
                // Closing gives up the rows but keeps the declaration, so the cursor can be opened
                // again and then reads afresh.
                c.rows.clearRows();
                break;
            }
            case StmtKind::DeallocateCursor: {
                const auto& name = static_cast<const CursorStmt&>(s).name;
                // Called for its error when the name is unknown. An open cursor may be removed
                // without a CLOSE.
                cursor(name, s);
                session_.cursors.erase(sqldb::toLowerAscii(name));
                break;
            }
            case StmtKind::Exec: {
                auto sets = runExec(static_cast<const ExecStmt&>(s));
                for (auto& rs : sets) {
                    sqldb::StatementResult r;
                    r.resultSet = std::move(rs);
                    r.line = s.line;
                    out_.results.push_back(std::move(r));
                }
                break;
            }
            case StmtKind::BeginTran: db_.beginTransaction(); break;
            case StmtKind::CommitTran: db_.commitTransaction(); break;
            case StmtKind::RollbackTran:
                db_.rollbackTransaction();
                // The rollback may have undone tables created or altered in the transaction, so
                // what the catalog and the plans know can no longer be relied on.
                session_.catalog.invalidateAll();
                break;
            case StmtKind::Raiserror: runRaiserror(static_cast<const RaiserrorStmt&>(s)); break;
            case StmtKind::Print: {
                TypeInfo type;
                Value v = evaluate(s, 0, *static_cast<const PrintStmt&>(s).value, &type);
                out_.messages.push_back(convertValue(v, type, TypeInfo::text(0)).toText());
                break;
            }
            case StmtKind::Noop: break;
        }
    } catch (const DbError& e) {
        // With xactAbort on, a failing statement takes the open transaction with it. An error
        // inside nested blocks passes here once for each enclosing statement, and the level test
        // keeps the outer ones from rolling back when nothing is open any more.
        if (session_.xactAbort && db_.transactionLevel() > 0) {
            try {
                db_.rollbackTransaction();
            } catch (const DbError&) {
                // The statement's failure goes on; the connection tells its state at the next use.
                automation::DropError(automation::Dropped::Cleanup);
            }
            session_.catalog.invalidateAll();
        }
        throw at(e, s);
    }
    return Flow::Normal;
}

// Takes one of four ways: SELECT INTO runs as a change, values at hand are assigned without a
// query, other assignments read rows into variables, and the rest returns a result set. The plan
// is needed in each of them, if only for its value types.
void Interpreter::runSelect(const SelectStmt& s) {
    const Plan& plan = planOf(s, 0, [&] {
        auto ctx = context();
        return dialect_.planQuery(*s.query, ctx);
    });
    const SelectCore& first = s.query->cores.front();
    if (!first.into.empty()) {
        std::int64_t count = runSteps(plan);
        afterChange(plan, count, s);
        return;
    }
    const PlanStep& step = plan.steps.back();
    // The answer is kept on the statement, with a negative number meaning not looked at yet. It
    // depends on the text of the query alone, so later runs can reuse it.
    if (s.assignsValuesAtHandOnly < 0) s.assignsValuesAtHandOnly = assignsValuesAtHandOnly(*s.query);
    if (s.assignsValuesAtHandOnly) {
        // "SELECT @a = ?, @b = 'x'" sets a batch's values into its variables:
        // the one row the database would hand back holds the values bound.
        for (std::size_t i = 0; i < first.items.size(); ++i) {
            Variable& target = variable(first.items[i].assignTo, s);
            const Expr& e = *first.items[i].expr;
            // Slots are made up by hand so that slotValue applies the same range check and minus
            // sign as for a bound statement.
            const Value bound = e.kind == ExprKind::Parameter
                                    ? slotValue({ParamSlot::Kind::BatchParameter, "", e.paramIndex})
                                : e.literal == LiteralKind::Null
                                    ? Value()
                                    : slotValue({ParamSlot::Kind::Literal, e.slotNegated ? "-" : "", e.literalSlot});
            target.value = convertValue(bound, plan.valueTypes[i], target.type);
        }
        session_.rowCount = 1;
        return;
    }
    if (!first.items.empty() && !first.items.front().assignTo.empty()) {
        // SELECT @a = x, @b = y FROM ...: the last row wins; no row leaves the values.
        for (const auto& item : first.items) variable(item.assignTo, s);
        if (s.assignmentReadsItsVariables < 0) {
            bool reads = false;
            for (const auto& item : first.items) reads = reads || readsAny(*item.expr, first.items);
            s.assignmentReadsItsVariables = reads;
        }
        // Reading its own variables is harmless while there is a single row: SELECT @n = @n + x
        // with one row is answered, and the second row raises the error in takeRow.
        const bool accumulates = s.assignmentReadsItsVariables;
        long long rows = 0;
        std::size_t n = first.items.size();
        std::vector<Value> last(n);
        auto takeRow = [&](auto&& valueAt) {
            // Every row is computed from the values the variables had when the
            // query began: "SELECT @s = @s + x" over several rows would not
            // accumulate as the server does, so it is refused, not answered wrongly.
            if (++rows > 1 && accumulates)
                throw DbError(ErrorCode::Unsupported,
                              "The construct 'SELECT @variable = expression reading @variable over several rows' "
                              "is not supported; use a cursor.",
                              0, s.line, s.column);
            // The whole row is read before the first assignment, so no column is fetched after a
            // variable has changed.
            for (std::size_t i = 0; i < n; ++i) last[i] = valueAt(i);
            for (std::size_t i = 0; i < n; ++i) assign(first.items[i].assignTo, last[i], plan.valueTypes[i]);
        };
        if (sqlite_) {
            std::vector<Value> held;
            auto st = sqlite_->statements().acquire(step.sql, step.prepared);
            // The last argument asks for copies of the variables: takeRow assigns them between
            // steps, while the statement still uses its bound values.
            bind(*st, step, held, true);
            while (st->step()) takeRow([&](std::size_t i) { return st->column(static_cast<int>(i)); });
        } else {
            sqldb::ResultSet rs = readStep(step, {});
            for (std::size_t r = 0; r < rs.rowCount(); ++r) takeRow([&](std::size_t i) { return rs.at(r, i).value(); });
        }
        session_.rowCount = rows;
        return;
    }
    sqldb::StatementResult r;
    r.resultSet = readStep(step, plan.columns);
    r.line = s.line;
    session_.rowCount = static_cast<long long>(r.resultSet->rowCount());
    out_.results.push_back(std::move(r));
}

void Interpreter::runChange(const Stmt& s) {
    // The two hooks frame the planning: this one runs before the plan exists, beforeSteps_
    // receives the finished plan while nothing has been executed.
    if (beforeWriting_) beforeWriting_();
    const Plan& plan = planOf(s, 0, [&] {
        auto ctx = context();
        return dialect_.planStatement(s, ctx);
    });
    if (beforeSteps_) beforeSteps_(plan);
    std::int64_t count = 0;
    try {
        count = runSteps(plan);
    } catch (...) {
        // A statement of several steps may fail after some have run, so its tables are reported as
        // changed even on failure. Without this, plans could go on describing a table as it was
        // before.
        for (const auto& [schema, name] : plan.changesTables) session_.catalog.tableChanged(schema, name);
        throw;
    }
    afterChange(plan, count, s);
}

void Interpreter::runInsertExec(const InsertStmt& s) {
    // Planning comes before the procedure is called, so a statement that cannot be planned fails
    // before the procedure has done any work.
    const Plan& plan = planOf(s, 0, [&] {
        auto ctx = context();
        return dialect_.planStatement(s, ctx);
    });
    auto sets = runExec(static_cast<const ExecStmt&>(*s.exec));
    std::int64_t count = 0;
    const PlanStep& step = plan.steps.front();
    // Rows come from the first result set alone. A procedure that returns none inserts nothing and
    // counts 0, which afterChange still records.
    if (!sets.empty()) {
        const auto& rs = sets.front();
        // Checked once before the first row, so a mismatch leaves the table untouched by the
        // insert.
        if (rs.columnCount() != plan.valueTypes.size())
            throw DbError(ErrorCode::Syntax,
                          "Column name or number of supplied values does not match table definition.", 213);
        std::vector<Value> row(rs.columnCount());
        for (std::size_t r = 0; r < rs.rowCount(); ++r) {
            // The row vector is reused; each value is converted from the type of its source column
            // to that of the target.
            for (std::size_t c = 0; c < rs.columnCount(); ++c)
                row[c] = valueForColumn(rs.at(r, c), rs.columns()[c].type, plan.valueTypes[c]);
            if (sqlite_) {
                auto st = sqlite_->statements().acquire(step.sql, step.prepared);
                for (std::size_t c = 0; c < row.size(); ++c) st->bind(static_cast<int>(c + 1), row[c]);
                count += st->run();
            } else {
                count += runOnServer(step, row);
            }
        }
    }
    afterChange(plan, count, s);
}

// ---- cursors ---------------------------------------------------------------

CursorState& Interpreter::cursor(const std::string& name, const Stmt& s) {
    // Cursor names are kept in lower case, so declaring, finding and removing one must lower the
    // name alike. The reference returned points into the session's map and ends with the cursor.
    auto it = session_.cursors.find(sqldb::toLowerAscii(name));
    if (it == session_.cursors.end())
        throw DbError(ErrorCode::Cursor, "A cursor with the name '" + name + "' does not exist.", 16916, s.line,
                      s.column);
    return it->second;
}

void Interpreter::runDeclareCursor(const DeclareCursorStmt& s) {
    auto key = sqldb::toLowerAscii(s.name);
    if (session_.cursors.count(key))
        throw DbError(ErrorCode::Cursor, "A cursor with the name '" + s.name + "' already exists.", 16915);
    CursorState c;
    // The declaration belongs to the program's statements. Holding the program keeps that pointer
    // good when a later batch opens a cursor declared by this one.
    c.program = program_;
    c.declaration = &s;
    // Lets run remove the cursor if this batch fails.
    c.declaredByRun = run_;
    session_.cursors.emplace(key, std::move(c));
}

void Interpreter::runOpen(const CursorStmt& s) {
    auto& c = cursor(s.name, s);
    if (c.open) throw DbError(ErrorCode::Cursor, "The cursor is already open.", 16905);
    const DeclareCursorStmt& decl = *c.declaration;
    // The plan is kept on the DECLARE statement, not on the OPEN, so a cursor opened repeatedly is
    // planned once while the catalog stands still.
    const Plan& plan = planOf(decl, 0, [&] {
        auto ctx = context();
        return dialect_.planQuery(*decl.query, ctx);
    });
    // The rows are read when the cursor opens (the variables of the query take
    // their values at that moment), so changes made while fetching do not
    // disturb the walk.
    c.rows = readStep(plan.steps.back(), plan.columns);
    c.types = plan.valueTypes;
    // The position stands before the first row, so that FETCH NEXT arrives at row 0.
    c.position = -1;
    c.open = true;
    session_.rowCount = static_cast<long long>(c.rows.rowCount());
}

void Interpreter::runFetch(const FetchStmt& s) {
    auto& c = cursor(s.cursor, s);
    if (!c.open) throw DbError(ErrorCode::Cursor, "The cursor is not open.", 16917);
    long long n = static_cast<long long>(c.rows.rowCount());
    long long target = c.position;
    const std::string& d = s.direction;
    if (d == "next") target = c.position + 1;
    else if (d == "prior") target = c.position - 1;
    else if (d == "first") target = 0;
    else if (d == "last") target = n - 1;
    else {
        long long k = toNumber(evaluate(s, 0, *s.offset)).toInteger();
        // Absolute positions count from 1, negative ones from the end. With five rows, 1 gives
        // index 0, -1 gives 5 - 1 = 4, and 0 lands before the first row. What remains is a
        // relative move from the current position.
        if (d == "absolute") target = k > 0 ? k - 1 : k < 0 ? n + k : -1;
        else target = c.position + k;
    }
    if (target < 0 || target >= n) {
        // A fetch past either end parks just outside the rows, however far it aimed. After running
        // off the end of five rows the position is 5, and PRIOR finds index 4. INTO variables keep
        // their values, and the status of -1 ends the usual loop.
        c.position = target < 0 ? -1 : n;
        session_.fetchStatus = -1;
        return;
    }
    c.position = target;
    session_.fetchStatus = 0;
    auto row = c.rows.rowValues(static_cast<std::size_t>(target));
    // Without INTO the row goes to the client as a result set of one row, with the cursor's own
    // columns.
    if (s.into.empty()) {
        sqldb::ResultSet rs(c.rows.columns());
        rs.appendRow(std::vector<Value>(row.begin(), row.end()));
        sqldb::StatementResult r;
        r.resultSet = std::move(rs);
        r.line = s.line;
        out_.results.push_back(std::move(r));
        return;
    }
    if (s.into.size() != row.size())
        throw DbError(ErrorCode::Cursor,
                      "Cursorfetch: The number of variables declared in the INTO list must match that of selected "
                      "columns.",
                      16924);
    for (std::size_t i = 0; i < row.size(); ++i) {
        // Called for its error alone, which names the statement's position; the assignment then
        // converts from the type of the cursor's column.
        variable(s.into[i], s);
        assign(s.into[i], row[i], c.types[i]);
    }
}

// ---- procedures and errors -------------------------------------------------

std::vector<sqldb::ResultSet> Interpreter::runExec(const ExecStmt& s) {
    if (beforeWriting_) beforeWriting_();
    if (s.dynamicSql) {
        TypeInfo type;
        Value text = evaluate(s, 0, *s.dynamicSql, &type);
        // Dynamic text runs as a batch with a result of its own. Its result sets go back to the
        // caller, which reports or inserts them, and its messages join this batch's; plain row
        // counts are left behind.
        sqldb::BatchResult nested;
        nested_(convertValue(text, type, TypeInfo::text(0)).toText(), nested);
        std::vector<sqldb::ResultSet> sets;
        for (auto& r : nested.results)
            if (r.resultSet) sets.push_back(std::move(*r.resultSet));
        for (auto& m : nested.messages) out_.messages.push_back(std::move(m));
        return sets;
    }
    std::string name = joinName(s.procedure);
    std::vector<sqldb::ProcedureArgument> args;
    std::vector<std::pair<std::size_t, std::string>> outputs;  // argument index -> variable
    for (std::size_t i = 0; i < s.arguments.size(); ++i) {
        const auto& a = s.arguments[i];
        sqldb::ProcedureArgument pa;
        pa.name = a.name;
        pa.output = a.output;
        if (a.value) {
            if (a.output) {
                if (a.value->kind != ExprKind::Variable)
                    throw DbError(ErrorCode::Syntax, "An OUTPUT argument must be a variable.", 179);
                // An OUTPUT argument goes in with the variable's current value, and the variable's
                // name is noted for the way back.
                pa.value = variable(a.value->text, s).value;
                outputs.emplace_back(i, a.value->text);
            } else {
                // Plan slot 0 is the one used for dynamic text, so the arguments start at 1.
                pa.value = evaluate(s, i + 1, *a.value);
            }
        }
        args.push_back(std::move(pa));
    }
    // Procedures registered in C++ run on the client over this same
    // connection, so that their work joins the batch's transaction.
    auto call = sqldb::ProcedureRegistry::instance().invoke(db_, name, args);
    // Output arguments go back into the caller's variables.
    const auto& params = call.definition.parameters;
    std::size_t position = 0;
    std::vector<int> argToParam(args.size(), -1);
    // Works out which parameter each argument filled. Unnamed ones take positions in order and
    // named ones do not use up a position: for (1, @b = 2, 3) the unnamed arguments go to 0 and 1.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].name.empty()) {
            argToParam[i] = static_cast<int>(position++);
            continue;
        }
        // Names are matched without regard to case or a leading @, on both sides.
        std::string wanted = sqldb::toLowerAscii(args[i].name[0] == '@' ? args[i].name.substr(1) : args[i].name);
        for (std::size_t p = 0; p < params.size(); ++p) {
            std::string pn = sqldb::toLowerAscii(params[p].name);
            if (!pn.empty() && pn[0] == '@') pn = pn.substr(1);
            if (pn == wanted) argToParam[i] = static_cast<int>(p);
        }
    }
    for (const auto& [argIndex, varName] : outputs) {
        int p = argToParam[argIndex];
        // An argument whose name matches no parameter has nothing to bring back, and its variable
        // stays as it was.
        if (p < 0) continue;
        assign(varName, call.arguments[static_cast<std::size_t>(p)], params[static_cast<std::size_t>(p)].type);
    }
    if (!s.returnVariable.empty()) assign(s.returnVariable, Value(call.returnValue), TypeInfo::of(ColumnType::Integer));
    // A member of a local object is not moved out by itself on return, so without the move the
    // result sets would be copied.
    return std::move(call.resultSets);
}

// Builds the message and then either reports or throws it, depending on severity. The first three
// arguments are message, severity and state; those after them fill the placeholders.
void Interpreter::runRaiserror(const RaiserrorStmt& s) {
    std::vector<Value> args;
    std::vector<TypeInfo> types;
    for (std::size_t i = 0; i < s.args.size(); ++i) {
        TypeInfo t;
        args.push_back(evaluate(s, i, *s.args[i], &t));
        types.push_back(t);
    }
    // A number in place of the text becomes both the message, as in "Error 50010", and the error
    // number further down.
    std::string format = args[0].isInteger() ? "Error " + std::to_string(args[0].integer())
                                             : convertValue(args[0], types[0], TypeInfo::text(0)).toText();
    int severity = static_cast<int>(toNumber(args[1]).toInteger());
    int state = static_cast<int>(toNumber(args[2]).toInteger());
    // printf-style substitution of the further arguments.
    std::string message;
    std::size_t next = 3;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            message += format[i];
            continue;
        }
        // A doubled percent sign stands for one and uses up no argument.
        if (i + 1 < format.size() && format[i + 1] == '%') {
            message += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        std::string spec = "%";
        while (j < format.size() && std::string_view("-+ 0#").find(format[j]) != std::string_view::npos)
            spec += format[j++];
        while (j < format.size() && ((format[j] >= '0' && format[j] <= '9') || format[j] == '.')) spec += format[j++];
        // A length letter is read but not kept, since numbers are always passed as long long:
        // "%-5ld" becomes "%-5lld", and "%05d" with 42 becomes "%05lld" and prints 00042.
        if (j < format.size() && (format[j] == 'l' || format[j] == 'h' || format[j] == 'I')) ++j;
        // The text ended before a conversion letter, so the unfinished placeholder is copied as
        // written.
        if (j >= format.size()) {
            message += format.substr(i);
            break;
        }
        char conv = format[j];
        // A placeholder beyond the arguments given is treated as NULL, which prints 0 for a number
        // and (null) for text.
        Value a = next < args.size() ? args[next] : Value();
        TypeInfo t = next < types.size() ? types[next] : TypeInfo();
        ++next;
        // One substituted piece holds at most 511 characters; snprintf cuts off the rest and still
        // terminates the text.
        char buf[512];
        if (conv == 'd' || conv == 'i' || conv == 'u' || conv == 'x' || conv == 'X' || conv == 'o') {
            spec += "ll";
            spec += conv == 'i' ? 'd' : conv;
            std::snprintf(buf, sizeof buf, spec.c_str(),
                          static_cast<long long>(a.isNull() ? 0 : toNumber(a).toInteger()));
            message += buf;
        } else {
            // Letters other than the number conversions are printed as text, after conversion from
            // the argument's own type.
            spec += 's';
            std::string text = a.isNull() ? "(null)" : convertValue(a, t, TypeInfo::text(0)).toText();
            std::snprintf(buf, sizeof buf, spec.c_str(), text.c_str());
            message += buf;
        }
        i = j;
    }
    // Up to severity 10 the text is a message and the batch goes on. From 11 it is an error, which
    // ends the batch and, with xactAbort on, rolls back in execute.
    if (severity <= 10) {
        out_.messages.push_back(message);
        return;
    }
    // A message given as text has no number of its own and gets 50000, the number T-SQL uses for
    // such errors.
    DbError e(ErrorCode::Raised, message, args[0].isInteger() ? static_cast<int>(args[0].integer()) : 50000);
    e.setSeverity(severity, state);
    throw e;
}

}  // namespace tsql
