#pragma once
// The SQLite SQL writer behind SqliteDialect: expressions and queries
// (SqliteGenerator.cpp), changes and definitions (SqliteStatements.cpp).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ast.h"
#include "BuiltinFunctions.h"
#include "Catalog.h"
#include "Dialect.h"
#include "Plan.h"
#include "sqldb/DbError.h"

namespace tsql {

// One generated expression: its SQL and what is known of its value.
struct GenValue {
    std::string sql;
    sqldb::TypeInfo type;
    bool caseInsensitive = false;   // compares under TEXTCI already
    bool isNull = false;            // the NULL literal
    const Expr* literal = nullptr;  // a string or number literal, for folding
    bool aggregate = false;
    std::string baseSchema, baseTable, baseColumn;
    bool key = false;
    bool identity = false;
    bool nullable = true;
    // The type's length holds for every value: a column or a variable (a
    // literal's length is that of the text it was first generated for).
    bool declaredSize = false;
    // A value bound at run time (a literal, variable or parameter), the same for every row.
    bool bound = false;
    std::optional<ParamSlot> slot;  // where a bound value comes from
};

struct SourceColumn {
    std::string name;
    GenValue value;  // type and base information (sql unused)
    // A derived table's column that calls the engine's or the system's functions, and how
    // many times the query over it names the column.
    bool computed = false;
    mutable std::size_t uses = 0;
};

struct Source {
    std::string refName;    // how the query names it: alias or table name
    std::string tableName;  // base table name (a qualifier too, while no alias hides it)
    std::string sqlName;    // name emitted in SQL (empty: unqualified)
    std::vector<SourceColumn> columns;
    bool baseTable = false;
    std::string schema;
    std::shared_ptr<const CatalogTable> table;
    bool derived = false;
    // Given an alias in its FROM: the table's own name then names it nowhere
    // in this scope, and a column qualified by it belongs to an outer query.
    bool aliased = false;

    // Whether a column's qualifier names this source in its own scope.
    bool namedBy(const std::string& qualifier) const;
};

struct Scope {
    Scope* parent = nullptr;
    std::vector<Source> sources;
    const std::vector<std::string>* outputNames = nullptr;  // select aliases, for ORDER BY
};

struct ResolvedTable {
    std::string schema;
    std::shared_ptr<const CatalogTable> table;
    std::string sqlRef;   // qualified SQL name
    std::string special;  // "sysobjects" / "syscolumns" when a system view is meant
};

struct QueryOutput {
    std::string sql;
    std::vector<GenValue> values;
    std::vector<std::string> names;
};

class SqliteGenerator {
public:
    SqliteGenerator(GenerationContext& ctx, Plan& plan) : ctx_(ctx), plan_(plan) {}
    virtual ~SqliteGenerator() = default;

    // queries and values
    void planSelect(const Query& query);
    void planValue(const Expr& expr);
    // statements
    void planInsert(const InsertStmt& s);
    void planUpdate(const UpdateStmt& s);
    void planMerge(const MergeStmt& s);
    // MERGE on a target whose primary key is not what its ON clause matches:
    // an UPDATE of the rows matched, then an INSERT of the source's others.
    void planMergeInTwo(const MergeStmt& s, const ResolvedTable& t, const std::string& targetName);
    // Whether the MERGE's source is a table whose own primary key is what
    // its ON clause matches the target's key to (so no target row can match
    // two of its rows).
    bool sourceKeyedAsMatched(const MergeStmt& s, const std::vector<std::pair<const CatalogColumn*, const Expr*>>& key);
    void planDelete(const DeleteStmt& s);
    void planCreateTable(const CreateTableStmt& s);
    void planCreateIndex(const CreateIndexStmt& s);
    void planCreateView(const CreateViewStmt& s);
    void planDrop(const DropStmt& s);
    void planAlter(const AlterTableStmt& s);
    void planTruncate(const TruncateStmt& s);
    // Any of the statements above, by its kind.
    void planStatement(const Stmt& stmt);

    static std::string quote(std::string_view identifier);
    static std::string stringLiteral(std::string_view text);

    // What the built-in functions that write their own calls use (SqliteBuiltinCalls.cpp).
    GenerationContext& context() { return ctx_; }
    GenValue gen(const Expr& e, Scope& scope);
    // The marker of a value bound at run time (type: what the value holds, when known).
    std::string param(const ParamSlot& slot, const sqldb::TypeInfo& type = {});
    GenValue genCompare(const GenValue& a, const std::string& op, const GenValue& b);
    std::string asNumber(const GenValue& v);
    // The value as the whole number a function of the backend takes.
    virtual std::string asWholeNumberArgument(const GenValue& v) { return asNumber(v); }
    // The value as a datetime (small: as a smalldatetime, whole minutes).
    std::string asDate(const GenValue& v, bool small = false);
    std::string asText(const GenValue& v);
    std::string convertImplicit(const GenValue& v, const sqldb::TypeInfo& to);
    // A result of CASE or COALESCE in the type of the whole (text into a number fails the row).
    std::string convertBranch(const GenValue& v, const sqldb::TypeInfo& to);

    // Where a windowed call (ROW_NUMBER() OVER ...) may stand: in a select
    // list and its query's ORDER BY, not in another window's terms nor in an
    // aggregate's argument, nowhere else.
    enum class WindowPlace { Refused, Allowed, Nested };
    // Sets the place for what is written until the value returned is gone.
    struct WindowPlaceScope {
        SqliteGenerator& g;
        WindowPlace saved;
        ~WindowPlaceScope() { g.windowPlace_ = saved; }
    };
    [[nodiscard]] WindowPlaceScope windowPlace(WindowPlace place) {
        const WindowPlace saved = windowPlace_;
        windowPlace_ = place;
        return WindowPlaceScope{*this, saved};
    }
    // Fails unless a windowed call may stand here.
    void checkWindowPlace(const Expr& call) const;
    // " OVER (...)" of a windowed call (its place checked before its
    // arguments were written): its partition as grouped, its order as
    // ORDER BY orders (NULL first), its frame.
    std::string overSql(const Expr& call, Scope& scope);

    // ---- what another SQL dialect spells differently (PgGenerator) ----------
    // The marker of the step's n-th parameter (1-based).
    virtual std::string paramMarker(std::size_t n, const sqldb::TypeInfo&) const { return "?" + std::to_string(n); }
    // Appended to a text value so that it compares without case.
    virtual const char* collateSql() const;
    // a op b for two texts: without case and trailing blanks.
    virtual std::string textCompareSql(const std::string& a, const std::string& op, const std::string& b);
    // A text value in a comparison that must ignore its trailing blanks
    // where the collation does not (IN lists).
    virtual std::string blanksIgnoredSql(const std::string& sql) const { return sql; }
    // True where the backend builds an index of a short list of values for
    // each run of a statement (see shortListCompares).
    virtual bool comparesShortListsInPlace() const { return true; }
    // After an ORDER BY term (of a query or a window) whose value may be
    // NULL: NULL orders below every value, first ascending and last
    // descending. A term that cannot be NULL gets nothing, so that the
    // backend may still read an index in its order.
    virtual std::string nullsOrderSql(bool /*descending*/) const { return ""; }
    // " DESC" where descending, and where the term may be NULL where NULL orders.
    std::string directionSql(bool descending, bool nullable) const;
    // A GROUP BY term: texts equal without case and trailing blanks make one group.
    virtual std::string groupKeySql(const GenValue& key) const;
    // True where a grouped text is grouped in another form than it is
    // written (groupKeySql): the select list, HAVING and ORDER BY then name
    // it in that form, as the backend requires of a grouped query.
    virtual bool regroupsText() const { return false; }
    // value LIKE pattern (both text), without case.
    virtual std::string likeSql(const std::string& value, const std::string& pattern, bool negated);
    // " AS name" after a select item.
    virtual std::string itemAliasSql(const std::string& name) const { return " AS " + quote(name); }
    // A value that fails with the engine's error instead of being a value of model's type.
    virtual std::string errorValueSql(int code, const std::string& model) const {
        return "tsql_error(" + std::to_string(code) + ")";
    }
    // A whole number (0 or 1) as a condition.
    virtual std::string predicateSql(const std::string& sql) const { return sql; }
    // The result of one of the engine's functions that gives a date, as the backend holds dates.
    virtual std::string dateResultSql(const std::string& call) const { return call; }
    // A conversion of a value that is the same for every row (see GenValue::bound).
    virtual std::string onceSql(const std::string& sql) const { return sql; }
    // Ends a derived table's query so that the backend runs it as it stands,
    // its values worked out once a row, instead of copying its select list
    // into the query over it wherever that names a column.
    virtual const char* unflattenedSql() const { return " LIMIT -1 OFFSET 0"; }
    // A type argument of the engine's functions (tsql_cast): SQLite's
    // functions read it as a number (TypeCodes.h) in the statements run, as
    // a name in what the database keeps; the server's as a name.
    virtual std::string typeSpecSql(const std::string& name) const;
    // A literal, variable or parameter read as a date, converted by the engine
    // when it is bound (as tsql_date would), not by a function call of the
    // database for each row; empty for any other value.
    std::string boundDateSql(const GenValue& v);
    // A "?" value of unknown type on its way into a column of a number type,
    // converted when it is bound (as tsql_cast would); empty for any other value.
    std::string boundCastSql(const GenValue& v, const sqldb::TypeInfo& to);
    // The type name CAST writes for a whole number.
    virtual const char* integerCastSql() const { return "INTEGER"; }
    virtual std::string blobLiteral(const std::string& hex) const { return "X'" + hex + "'"; }
    // The hidden row identity that UPDATE ... FROM and DELETE ... FROM join on.
    virtual const char* rowidSql() const { return "rowid"; }
    // The schema under which a catalogue of a three-part name is reached.
    virtual std::string catalogSchema(const std::string& catalog);
    // A table or view of a schema ("main", "temp", a catalogue's) as SQL names it.
    virtual std::string tableSql(const std::string& schema, const std::string& name) const;
    // An index of a table as CREATE INDEX names it, and as DROP INDEX does.
    virtual std::string indexNameSql(const std::string& schema, const std::string& table,
                                     const std::string& name) const;
    virtual std::string dropIndexSql(const std::string& schema, const std::string& table, const std::string& name,
                                     bool ifExists) const;
    // sysobjects and syscolumns as rows of the backend's own catalogue.
    virtual std::string systemViewSql(const std::string& special) const;
    // The type of a created column (with the collation of a text).
    virtual std::string columnTypeSql(const sqldb::TypeInfo& type) const;
    virtual std::string identityColumnSql(long long seed) const;
    // What follows CREATE TABLE's column list when its primary key is
    // declared clustered: on SQLite the rows are then kept in the key's own
    // tree (one tree to write instead of the rowid's and the key's; such a
    // table has no rowid, so UPDATE and DELETE with FROM cannot target it).
    virtual const char* clusteredKeySql() const { return " WITHOUT ROWID"; }
    // Steps after the columns of a table were created or added (what the
    // backend must remember of them); the seed of its identity.
    virtual void afterColumnsCreated(const std::string& schema, const std::string& table,
                                     const std::vector<std::pair<std::string, sqldb::TypeInfo>>& columns);
    virtual void seedIdentity(const std::string& schema, const std::string& table, long long seed);
    // An INSERT step into a table with an identity column. A value given for
    // the column above the identity moves it on, and @@IDENTITY answers the
    // last value inserted: SQLite does both for an AUTOINCREMENT key.
    struct IdentityInsert {
        std::string column;
        bool given = false;      // the INSERT lists the identity column
        bool fromQuery = false;  // INSERT ... SELECT: any number of rows
    };
    virtual void identityInsertStep(PlanStep& step, const std::string& tableSql, const IdentityInsert& identity) {}
    // A column of an index as CREATE INDEX lists it.
    virtual std::string indexKeySql(const std::string& column, const sqldb::TypeInfo& type) const;
    // Steps after a table was created with a primary key or unique
    // constraint (the n-th of the table) on these columns.
    virtual void afterKeyCreated(const std::string& schema, const std::string& table, std::size_t n,
                                 const std::vector<std::pair<std::string, sqldb::TypeInfo>>& columns) {}
    // The steps that empty a table and start its identity again.
    virtual void truncateSteps(const std::string& schema, const CatalogTable& table);
    // A built-in's SQL function and its generation of its own (null: one call), in this dialect's column.
    virtual const char* functionOf(const BuiltinFunction& f) const { return f.sqlite.function; }
    virtual decltype(SqliteForm::generate) generationOf(const BuiltinFunction& f) const { return f.sqlite.generate; }
    // True while a column's DEFAULT is written (no parameters can be bound there).
    bool inDefinition() const { return inDefinition_; }
    // False while a column's DEFAULT or a CHECK is written: neither backend
    // takes a subquery there.
    bool subqueryAllowed() const { return !inDefinition_ && !inCheck_; }
    // A built-in function whose call is one SQL function call (see BuiltinFunctions.h).
    GenValue genBuiltinCall(const BuiltinFunction& f, const Expr& e, Scope& scope);
    // A registered function (see ProcedureRegistry) that the backend itself
    // holds, and how SQL calls it.
    virtual bool backendHasFunction(const std::string& name) { return false; }
    virtual std::string registeredFunctionSql(const std::string& name) const;
    // A random float in [0, 1).
    virtual std::string randomSql() const { return "((random() / 18446744073709551616.0) + 0.5)"; }
    // The name of the database this connection works in.
    virtual std::string databaseName();
    // An ORDER BY term for the select item at a position: under the collation that compares without case.
    virtual std::string orderByPositionSql(std::size_t position, const GenValue& item, bool compound, bool collate);

protected:
    // steps
    PlanStep& beginStep(bool returnsRows = false);

    // names
    ResolvedTable resolveTable(const Name& name, int line, int column);
    Source sourceFor(const ResolvedTable& t, const std::string& alias);
    GenValue resolveColumn(const Expr& e, Scope& scope);

    // queries
    QueryOutput genQuery(const Query& q, Scope* parent, bool forceNames = false);
    QueryOutput genCore(const SelectCore& core, Scope* parent, const std::vector<OrderItem>* orderBy, bool forceNames);
    bool namesAComputedValueTwice(const SelectCore& core, const Scope* parent, const Scope& scope) const;
    std::string genFrom(const std::vector<TableRefPtr>& from, Scope& scope);
    std::string genTableRef(const TableRef& ref, Scope& scope);
    std::string genOrderBy(const std::vector<OrderItem>& items, Scope* scope, const QueryOutput& out, bool compound);
    GenValue genSubquery(const Query& q, Scope& scope);
    bool pinsWholeNumberKey(const SelectCore& core);

    // expressions
    GenValue genExpr(const Expr& e, Scope& scope);  // gen() but for grouped texts
    static std::string withoutParameterNumbers(const std::string& sql);
    GenValue genLiteral(const Expr& e);
    GenValue genBinary(const Expr& e, Scope& scope);
    GenValue genCase(const Expr& e, Scope& scope);
    GenValue genFunction(const Expr& e, Scope& scope);
    GenValue genCast(const Expr& e, Scope& scope);
    GenValue genIn(const Expr& e, Scope& scope);
    // left IN (values) as compares, one a value; empty where the list stays a list.
    std::string shortListCompares(const std::string& left, const std::vector<std::string>& values, bool negated) const;

    // conversions (the engine's tsql_cast)
    virtual std::string castSql(const GenValue& v, const sqldb::TypeInfo& to, int style);
    // The value as a column stores it; fit: texts are held to the column's length.
    std::string convertForStore(const GenValue& v, const CatalogColumn& column, bool fit = true);
    std::string fittedText(const std::string& sql, const GenValue& v, const sqldb::TypeInfo& column);
    // A value of an INSERT's VALUES or SELECT list or an UPDATE's SET on its
    // way into a column of `table`: one bound at run time (a literal, a
    // variable, a parameter) is checked when it is bound, a literal written
    // in the SQL now.
    void checkStored(const GenValue& v, const CatalogTable& table, const CatalogColumn& column);
    // The query that finds a code column's value among the codes of its
    // table, with the value as its one parameter (or `code`, the SQL of the
    // value, where given); empty for a column of no codes, or where the
    // table of codes is missing.
    std::string codeLookupSql(const sqldb::StoredColumn& stored, const std::string& schema,
                              const std::string& code = {});
    // The same in one table of codes (codeTable or alsoTable), with the
    // conditions a referenced record meets; empty where the catalogue lacks it.
    std::string codeTableLookupSql(const sqldb::StoredColumn& stored, const std::string& table,
                                   const std::string& schema, const std::string& code);
    // A key of numbers compared with a text that holds one.
    virtual std::string keyAsTextSql(const std::string& key, const std::string& text) const;
    // What a lookup of a record a write names adds, so that the record stays
    // as found until the writing transaction ends (a delete of it waits or
    // finds the write); nothing where the one writer of a file gives that.
    virtual std::string heldForTheWriteSql(const CatalogTable&) const { return {}; }
    // The value of a column that refers to another record (its note's
    // reference), as the statement stores it: itself where it names no
    // record, where it is `held` (the SQL of what the row holds: an UPDATE
    // that leaves a reference as it is chooses nothing), or where its record
    // is there and may be chosen, which the statement looks up as it runs,
    // inside the write's transaction; else refused naming the field. As it
    // stands for another column, or where the catalogue lacks the records' table.
    // A unique column's value (its note's unique) likewise: itself where it is
    // blank, `held`, or no other row holds it (`self`: the SQL of the row an
    // UPDATE writes, which is no other).
    // `source`: where the value comes from, where it is read as it stands
    // (carriedFromTheSameKind).
    std::string referenceCheckedSql(const std::string& sql, const CatalogColumn& column, const std::string& held = {},
                                    const std::string& self = {}, const GenValue* source = nullptr);
    bool carriedFromTheSameKind(const GenValue* source, const sqldb::StoredColumn& to) const;
    // The reference's value as the backend looks its record up: on SQLite a
    // call of the engine's (tsql_ref); on a server the statement's own CASE
    // (referenceCaseSql).
    virtual std::string referenceLookedUpSql(const std::string& sql, const sqldb::StoredColumn& stored,
                                             const CatalogColumn& column, const std::string& held);
    std::string referenceCaseSql(const std::string& sql, const sqldb::StoredColumn& stored, const CatalogColumn& column,
                                 const std::string& held);
    std::string uniqueCheckedSql(const std::string& sql, const sqldb::StoredColumn& stored, const CatalogColumn& column,
                                 const std::string& held, const std::string& self);
    // The SQL that refuses a reference's value (the record gone) or a unique
    // column's (another row's), unless the connection takes what it writes as
    // it stands (CopiedAsHeld).
    virtual std::string referenceRefusedSql(const std::string& value, const sqldb::StoredColumn& column);
    // What SQL computes for a column of numbers or dates (a sum with a
    // parameter, a row of INSERT ... SELECT) is checked as it is stored: the
    // value's SQL wrapped in the call that checks it, or as it stands where
    // checkStored checks it already or the column is no table's own.
    GenValue checkedAsStored(const GenValue& v, const CatalogColumn& column);
    // Whether a value needs no check for the column: read from a column of
    // a table whose type the target's holds wholly.
    bool heldByItsSource(const GenValue& v, const sqldb::StoredColumn& to);
    // The call that refuses a computed value the column cannot hold, naming
    // the field; the value as it stands where the backend has none.
    virtual std::string storeCheckSql(const std::string& sql, const std::string& table,
                                      const CatalogColumn& column) const;
    // The SQL that refuses a code SQL computes for a code column of a table
    // of `schema` when the table of its codes lacks it, naming the field,
    // looked up row by row; empty where the table of codes is missing.
    virtual std::string storeCodeSql(const std::string& sql, const sqldb::StoredColumn& column,
                                     const std::string& schema);
    // Whether a text read as it stands needs no check of its characters for
    // the column it is stored into (storeTable_, storeColumn_): a variable's
    // (checked as bound), or a table's column that took no character this
    // column refuses.
    bool heldAsChecked(const GenValue& v) const;
    // The call that holds a text to a column's length (and, on SQLite, to
    // the characters GBK holds, naming the column the value goes into).
    virtual std::string fitSql(const std::string& sql, std::size_t size, bool unicode);

    // definitions
    std::string columnDefinition(const ColumnDef& c, bool identityKey);
    std::string defaultSql(const Expr& e, const CatalogColumn& column);
    // A CHECK's condition.
    std::string checkSql(const Expr& e, Scope& scope);
    // What `write` answers, with `flag` set while it runs and cleared
    // however it ends: the DEFAULT and CHECK flags above.
    template <class Write>
    static auto whileSet(bool& flag, Write write) {
        struct Clear {
            bool& flag;
            ~Clear() { flag = false; }
        } clear{flag};
        flag = true;
        return write();
    }
    void noteChange(const std::string& schema, const std::string& name);

    GenerationContext& ctx_;
    Plan& plan_;
    PlanStep* step_ = nullptr;
    const TableRef* rowidSource_ = nullptr;  // UPDATE ... FROM: the target's copy exposes its rowid
    const SelectCore* rowidCore_ = nullptr;  // ... also through a derived table over one table
    WindowPlace windowPlace_ = WindowPlace::Refused;
    bool distinctTextItems_ = false;         // the next select core's text items are compared to remove duplicates
    bool inDefinition_ = false;
    bool inCheck_ = false;
    // Writing SQL the database keeps (a view): type arguments by name, which
    // stay readable whatever the engine's numbering of types becomes.
    bool inStoredText_ = false;
    // The table an INSERT or UPDATE writes and the column being written.
    const CatalogTable* storeTable_ = nullptr;
    const CatalogColumn* storeColumn_ = nullptr;
    // While a grouped query's select list, HAVING and ORDER BY are written
    // (and its subqueries): each grouped text, its SQL and its group key.
    struct GroupedText {
        const Expr* expr;
        const Scope* scope;  // the grouped query's
        std::string sql;     // withoutParameterNumbers()
        std::string key;
    };
    std::vector<GroupedText> groupedTexts_;
};

// A decimal or money result of arithmetic rounded to its scale (doubles carry binary rests).
std::string atDecimalScale(const std::string& sql, const sqldb::TypeInfo& type);
// A column's type as SQLite DDL writes it, read back by sqldb::parseTypeName.
std::string declaredTypeSql(const sqldb::TypeInfo& type);
sqldb::TypeInfo arithmeticType(const sqldb::TypeInfo& a, const sqldb::TypeInfo& b, char op);
int typePrecedence(const sqldb::TypeInfo& t);
// The type of a CASE or COALESCE: that of highest precedence among the values
// (NULL constants aside), wide enough for every text or exact number among them.
sqldb::TypeInfo resultTypeOf(const std::vector<const GenValue*>& values);
[[noreturn]] void failAt(const Expr& e, sqldb::ErrorCode code, const std::string& message, int native = 0);

}  // namespace tsql
