#pragma once
// The tree the parser builds: expressions, queries and statements of T-SQL.
// Statements keep the SQL generated for them (Plan) so that a cached text runs
// without generating again.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sqldb/ColumnType.h"

namespace tsql {

struct Query;
struct Plan;
struct WindowSpec;

// A dotted name as written: "dbo.T", "AcctCtl..T", "#t", "t.col". Empty parts
// stand for omitted ones ("AcctCtl..T" is {"AcctCtl", "", "T"}).
using Name = std::vector<std::string>;
std::string joinName(const Name& name);
// "#t" and "tempdb..#t" name the connection's temporary tables.
bool isTempName(const Name& name);

struct TypeName {
    std::string name;  // as written, lower-case
    int arg1 = -1;     // size or precision; 0 for (max)
    int arg2 = -1;     // scale
    sqldb::TypeInfo info() const;
};

enum class ExprKind {
    Literal,
    Column,
    Star,
    Variable,
    SystemVariable,
    Parameter,
    Unary,
    Binary,
    Compare,
    And,
    Or,
    Not,
    Like,
    Between,
    InList,
    InQuery,
    Exists,
    IsNull,
    Case,
    Function,
    Cast,
    Subquery
};

enum class LiteralKind { Null, Integer, Decimal, Float, String, Binary };

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct Expr {
    ExprKind kind = ExprKind::Literal;
    int line = 0;
    int column = 0;
    LiteralKind literal = LiteralKind::Null;
    bool national = false;
    std::string text;  // literal value, operator, function name, variable name, date part
    Name names;        // Column: name parts; Star: qualifier parts (maybe empty)
    std::vector<ExprPtr> args;
    std::shared_ptr<Query> query;  // Subquery, Exists, InQuery
    TypeName type;                 // Cast target
    bool negated = false;          // NOT LIKE / NOT IN / NOT BETWEEN / IS NOT NULL
    bool distinct = false;         // aggregate DISTINCT
    bool hasOperand = false;       // simple CASE
    bool hasElse = false;
    int paramIndex = -1;       // Parameter: 0-based position among the batch's "?" marks
    int style = -1;            // CONVERT style when given as a number
    int literalSlot = -1;      // Literal: its place among the text's literals when bound as a parameter
    bool slotNegated = false;  // "-5": the literal's token is 5 and the sign is the parser's
    std::shared_ptr<WindowSpec> over;  // Function: the rows it runs over (OVER (...)), null when not windowed
};

struct SelectItem {
    ExprPtr expr;  // Star for * and t.*
    std::string alias;
    bool hasAlias = false;
    std::string assignTo;  // SELECT @v = expr
};

enum class JoinType { Inner, Left, Right, Full, Cross };

struct TableRef {
    enum class Kind { Named, Derived, Join } kind = Kind::Named;
    int line = 0;
    int column = 0;
    Name name;
    std::string alias;
    std::shared_ptr<Query> query;
    JoinType join = JoinType::Inner;
    std::unique_ptr<TableRef> left;
    std::unique_ptr<TableRef> right;
    ExprPtr on;
};
using TableRefPtr = std::unique_ptr<TableRef>;

struct SelectCore {
    int line = 0;
    int column = 0;
    bool distinct = false;
    ExprPtr top;
    std::vector<SelectItem> items;
    Name into;  // SELECT ... INTO #t
    std::vector<TableRefPtr> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
};

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
};

// OVER ([PARTITION BY ...] [ORDER BY ...] [ROWS UNBOUNDED PRECEDING]).
struct WindowSpec {
    std::vector<ExprPtr> partitionBy;
    std::vector<OrderItem> orderBy;
    // ROWS UNBOUNDED PRECEDING: a running total counts the rows up to this
    // one, not the rows that order equal to it as well.
    bool rowsFrame = false;
    // ROWS BETWEEN UNBOUNDED PRECEDING AND n PRECEDING: the frame ends n rows
    // before this one (0: at this row).
    int rowsEndBefore = 0;
};

// Whether an expression calls a windowed function (not counting subqueries,
// which are queries of their own).
bool callsWindow(const Expr& e);

struct Query {
    int line = 0;
    int column = 0;
    std::vector<SelectCore> cores;
    std::vector<bool> unionAll;  // between cores[i] and cores[i+1]
    std::vector<OrderItem> orderBy;
};

// ---- statements ----------------------------------------------------------------

enum class StmtKind {
    Select,
    Insert,
    Update,
    Delete,
    CreateTable,
    CreateIndex,
    CreateView,
    Drop,
    AlterTable,
    Truncate,
    Merge,
    Declare,
    DeclareCursor,
    SetVariable,
    SetOption,
    If,
    While,
    Block,
    Break,
    Continue,
    Return,
    OpenCursor,
    FetchCursor,
    CloseCursor,
    DeallocateCursor,
    Exec,
    BeginTran,
    CommitTran,
    RollbackTran,
    Raiserror,
    Print,
    Noop
};

struct Stmt {
    explicit Stmt(StmtKind k) : kind(k) {}
    virtual ~Stmt() = default;
    StmtKind kind;
    int line = 0;
    int column = 0;
    // Generated SQL (the statement's own, or of its conditions and values),
    // kept while the schema it relied on stays the same.
    mutable std::vector<std::shared_ptr<Plan>> plans;
};
using StmtPtr = std::unique_ptr<Stmt>;

struct SelectStmt : Stmt {
    SelectStmt() : Stmt(StmtKind::Select) {}
    std::shared_ptr<Query> query;
    // What the interpreter learns of the statement's own shape at its first
    // run (1 yes, 0 no, -1 not yet asked): a batch run again and again does
    // not walk its expressions again each time.
    mutable signed char assignsValuesAtHandOnly = -1;
    mutable signed char assignmentReadsItsVariables = -1;
};

struct InsertStmt : Stmt {
    InsertStmt() : Stmt(StmtKind::Insert) {}
    Name target;
    std::vector<std::string> columns;
    std::vector<std::vector<ExprPtr>> rows;  // VALUES
    std::shared_ptr<Query> query;            // INSERT ... SELECT
    std::unique_ptr<Stmt> exec;              // INSERT ... EXEC
    bool defaultValues = false;
};

struct Assignment {
    Name column;
    ExprPtr value;
};

struct UpdateStmt : Stmt {
    UpdateStmt() : Stmt(StmtKind::Update) {}
    Name target;
    std::vector<Assignment> sets;
    std::vector<TableRefPtr> from;
    ExprPtr where;
};

struct DeleteStmt : Stmt {
    DeleteStmt() : Stmt(StmtKind::Delete) {}
    Name target;
    std::vector<TableRefPtr> from;
    ExprPtr where;
};

// MERGE INTO target USING source ON key = source value ... WHEN MATCHED THEN
// UPDATE SET ... WHEN NOT MATCHED THEN INSERT (...) VALUES (...): the form
// that sets a row by its key, whether the target holds it or not.
struct MergeStmt : Stmt {
    MergeStmt() : Stmt(StmtKind::Merge) {}
    Name target;
    std::string targetAlias;
    std::vector<TableRefPtr> source;  // USING: one table or derived table
    ExprPtr on;
    std::vector<Assignment> sets;            // WHEN MATCHED THEN UPDATE SET
    std::vector<std::string> insertColumns;  // WHEN NOT MATCHED THEN INSERT (...)
    std::vector<ExprPtr> insertValues;       //   VALUES (...)
};

struct ColumnDef {
    std::string name;
    TypeName type;
    bool identity = false;
    long long seed = 1;
    long long increment = 1;
    bool notNull = false;
    ExprPtr defaultValue;
    bool primaryKey = false;
    bool clustered = false;  // PRIMARY KEY CLUSTERED said so
    bool unique = false;
    Name references;
    std::vector<std::string> referenceColumns;
    ExprPtr check;
};

struct TableConstraint {
    enum class Kind { PrimaryKey, Unique, ForeignKey, Check, Default } kind = Kind::PrimaryKey;
    std::string name;
    bool clustered = false;  // PRIMARY KEY CLUSTERED said so
    std::vector<std::string> columns;
    Name references;
    std::vector<std::string> referenceColumns;
    ExprPtr expr;  // CHECK or DEFAULT
};

struct CreateTableStmt : Stmt {
    CreateTableStmt() : Stmt(StmtKind::CreateTable) {}
    Name name;
    std::vector<ColumnDef> columns;
    std::vector<TableConstraint> constraints;
};

struct CreateIndexStmt : Stmt {
    CreateIndexStmt() : Stmt(StmtKind::CreateIndex) {}
    bool unique = false;
    std::string name;
    Name table;
    std::vector<std::pair<std::string, bool>> columns;  // name, descending
    ExprPtr where;                                      // a filtered index: the rows it holds (null: every row)
};

struct CreateViewStmt : Stmt {
    CreateViewStmt() : Stmt(StmtKind::CreateView) {}
    Name name;
    std::shared_ptr<Query> query;
};

struct DropStmt : Stmt {
    DropStmt() : Stmt(StmtKind::Drop) {}
    enum class What { Table, View, Index } what = What::Table;
    std::vector<Name> names;
    std::vector<Name> tables;  // DROP INDEX name ON table
    bool ifExists = false;
};

struct AlterTableStmt : Stmt {
    AlterTableStmt() : Stmt(StmtKind::AlterTable) {}
    enum class Action { AddColumns, DropColumns, AddConstraint, DropConstraint } action = Action::AddColumns;
    Name table;
    std::vector<ColumnDef> columns;
    std::vector<std::string> dropNames;
    TableConstraint constraint;
};

struct TruncateStmt : Stmt {
    TruncateStmt() : Stmt(StmtKind::Truncate) {}
    Name table;
};

struct VariableDecl {
    std::string name;  // with "@"
    TypeName type;
    ExprPtr initial;
};

struct DeclareStmt : Stmt {
    DeclareStmt() : Stmt(StmtKind::Declare) {}
    std::vector<VariableDecl> variables;
};

struct DeclareCursorStmt : Stmt {
    DeclareCursorStmt() : Stmt(StmtKind::DeclareCursor) {}
    std::string name;
    std::shared_ptr<Query> query;
};

struct SetVariableStmt : Stmt {
    SetVariableStmt() : Stmt(StmtKind::SetVariable) {}
    std::string name;
    char compound = 0;  // '+' for SET @v += x, and so on; 0 for plain "="
    ExprPtr value;
};

struct SetOptionStmt : Stmt {
    SetOptionStmt() : Stmt(StmtKind::SetOption) {}
    std::string option;  // lower-case: "nocount", "xact_abort", "rowcount", ...
    bool on = false;
    long long number = 0;
};

struct IfStmt : Stmt {
    IfStmt() : Stmt(StmtKind::If) {}
    ExprPtr condition;
    StmtPtr then;
    StmtPtr otherwise;
};

struct WhileStmt : Stmt {
    WhileStmt() : Stmt(StmtKind::While) {}
    ExprPtr condition;
    StmtPtr body;
};

struct BlockStmt : Stmt {
    BlockStmt() : Stmt(StmtKind::Block) {}
    std::vector<StmtPtr> statements;
};

struct ReturnStmt : Stmt {
    ReturnStmt() : Stmt(StmtKind::Return) {}
    ExprPtr value;
};

struct CursorStmt : Stmt {
    explicit CursorStmt(StmtKind k) : Stmt(k) {}
    std::string name;
};

struct FetchStmt : Stmt {
    FetchStmt() : Stmt(StmtKind::FetchCursor) {}
    std::string direction = "next";  // next, prior, first, last, absolute, relative
    ExprPtr offset;
    std::string cursor;
    std::vector<std::string> into;
};

struct ExecArgument {
    std::string name;  // "@p" when passed by name
    ExprPtr value;     // null for DEFAULT
    bool output = false;
};

struct ExecStmt : Stmt {
    ExecStmt() : Stmt(StmtKind::Exec) {}
    std::string returnVariable;
    Name procedure;
    std::vector<ExecArgument> arguments;
    ExprPtr dynamicSql;  // EXEC('...') / EXEC(@sql)
};

struct TranStmt : Stmt {
    explicit TranStmt(StmtKind k) : Stmt(k) {}
};

struct RaiserrorStmt : Stmt {
    RaiserrorStmt() : Stmt(StmtKind::Raiserror) {}
    std::vector<ExprPtr> args;
};

struct PrintStmt : Stmt {
    PrintStmt() : Stmt(StmtKind::Print) {}
    ExprPtr value;
};

struct NoopStmt : Stmt {
    NoopStmt() : Stmt(StmtKind::Noop) {}
};

// A parsed text: its statements and what the interpreter needs to know before
// running them.
struct Program {
    std::vector<StmtPtr> statements;
    std::vector<std::pair<std::string, TypeName>> variables;  // every DECLAREd variable, in text order
    int parameterCount = 0;                                   // "?" marks
    bool writesDatabase = false;                              // changes something other than #temp tables
    bool writesTemp = false;                                  // changes #temp tables only
    bool controlsTransactions = false;                        // BEGIN TRAN / COMMIT / ROLLBACK inside
    std::vector<std::string> catalogs;                        // three-part names to attach before running
    bool settingsOnly = false;                                // only SET options and DBCC: reads and writes no table
    // Literals the generated SQL depends on by value (ORDER BY 1, varchar(10),
    // definitions ...): a text with other values there needs its own program.
    std::vector<std::pair<int, std::string>> pinnedLiterals;
    // The DECLAREd variables by lower-case name with the type each holds,
    // read once for every run of the program.
    std::vector<std::pair<std::string, sqldb::TypeInfo>> variableTypes;
};

}  // namespace tsql
