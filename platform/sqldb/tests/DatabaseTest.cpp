/*
 * Exercises the database layer through SQL text against a real SQLite engine: text comparison,
 * batches with parameters, the statement cache, nested transactions, attached catalogues, and
 * procedures and functions registered from C++. Tests that need no file open a private in-memory
 * database, so their tables vanish with the connection; the two about catalogues work on files in
 * a temporary directory. Results are mostly read back by running a count query on the same
 * connection. The procedure registry is reached through one shared instance, so what a test
 * registers there is not tied to its Database object.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "sqldb/Database.h"
#include "sqldb/Executor.h"
#include "sqldb/ProcedureRegistry.h"
#include "sqldb/Statement.h"
#include "sqldb/Text.h"

using namespace sqldb;

namespace {

// Reads column 0 of the first row and ignores what step() returns, so the query must yield a row,
// as an aggregate does even over an empty table. The statement is local and ends on return,
// leaving no open cursor to disturb a later commit or rollback.
std::int64_t count(Database& db, const std::string& sql) {
    Statement s(db, sql);
    s.step();
    return s.column(0).toInteger();
}

// Owns a directory for the length of a scope. Declare it before any Database that opens files in
// it: locals are destroyed in reverse order, so the connections close before the directory is
// removed.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // The process id keeps parallel test processes apart, and the counter keeps directories
        // within one process apart.
        path = std::filesystem::temp_directory_path() /
               ("sqldb-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    static int& counter() {
        static int n = 0;
        return n;
    }
};

}  // namespace

TEST(Database, TextCollationIgnoresCaseAndTrailingBlanks) {
    Database db(":memory:");
    db.exec("CREATE TABLE t(a TEXT COLLATE TEXTCI)");
    db.exec("INSERT INTO t VALUES('Abc  '),('abd'),('ABC')");
    // 'Abc  ' and 'ABC' both equal 'abc', while 'abd' does not. The collation governs equality,
    // DISTINCT and ordering alike, so the same two rows also form one distinct value and both sort
    // before 'ABD'.
    EXPECT_EQ(count(db, "SELECT count(*) FROM t WHERE a = 'abc'"), 2);
    EXPECT_EQ(count(db, "SELECT count(DISTINCT a) FROM t"), 2);
    EXPECT_EQ(count(db, "SELECT count(*) FROM t WHERE a < 'ABD'"), 2);
}

TEST(Database, TextComparesFromItsFirstDifferenceWithoutCase) {
    // Several pairs differ at or just past the eighth or sixteenth byte, where a comparison
    // working on blocks of bytes would change over to its remainder. Bytes above 0x7f must count
    // as unsigned: \xe4 sorts after 'a', though as a signed char it would be negative and sort
    // before.
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"BILL-0000000001", "bill-0000000002", -1},
        {"ABCDEFGHIJKLMNOPq", "abcdefghijklmnopQ", 0},
        {"abcdefgh", "ABCDEFGH   ", 0},
        {"abcdefghij", "abcdefghi", 1},
        {"abcdefgh ", "abcdefgh\x01", -1},  // the blank goes before comparing
        {"abcdefgh[", "ABCDEFGHZ", -1},     // 'Z' compares as 'z', after '['
        {"abcdefgh\xe4\xb8\xad", "abcdefgha", 1},
        {"abcdXfgh", "ABCDYFGH", -1},  // a difference before one of case only
        {"Abcde", "aBCDF", -1},
        {"ab", "AB", 0},
        {"", "   ", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compareText(c.a, c.b), c.order) << c.a << " / " << c.b;
        // Swapping the operands must flip the sign exactly, which catches a rule applied to one
        // side only, such as trimming blanks just from the left text.
        EXPECT_EQ(compareText(c.b, c.a), -c.order) << c.b << " / " << c.a;
    }
}

TEST(Database, PassThroughRunsStatementsInOrderWithParameters) {
    Database db(":memory:");
    // Parameters are handed out across the whole batch in the order of the question marks: the
    // INSERT takes "a" and "b", the SELECT takes the final "a" and so returns just the row named
    // "b".
    auto r = db.execute(
        "CREATE TABLE t(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT);"
        "INSERT INTO t(name) VALUES(?),(?); SELECT id, name FROM t WHERE name <> ?",
        std::vector<Value>{"a", "b", "a"});
    // Three statements give two results, as CREATE TABLE contributes none; index 0 is therefore
    // the INSERT. ASSERT stops the test here, before a missing entry could be indexed.
    ASSERT_EQ(r.results.size(), 2u);
    EXPECT_EQ(r.results[0].recordsAffected, 2);
    auto* rs = r.lastResultSet();
    ASSERT_NE(rs, nullptr);
    ASSERT_EQ(rs->rowCount(), 1u);
    EXPECT_EQ(rs->at(0, "name"), Value("b"));
    // Column details lead back to the table the column came from, so a plain SELECT still reports
    // that id is the key and is numbered automatically.
    EXPECT_EQ(rs->columns()[0].baseTable, "t");
    EXPECT_TRUE(rs->columns()[0].key);
    EXPECT_TRUE(rs->columns()[0].identity);
    EXPECT_EQ(r.recordsAffected(), 2);
}

// Long texts are hashed from a sample of their bytes: two statements that
// differ only where the hash reads nothing share a bucket, and each must
// still get its own prepared statement.
TEST(Database, KeptStatementsOfLongTextsDifferingOnlyBetweenSampledBytesStayApart) {
    Database db(":memory:");
    std::string first = "SELECT '" + std::string(592, 'x') + "'";
    std::string second = first;
    second[150] = 'y';  // past the head, between two sampled words, before the tail
    // Without equal hashes the test would prove nothing, so a change to the sampling has to stop
    // it here; the changed position must then be moved to a byte the hash skips.
    ASSERT_EQ(TextKeyHash{}(first), TextKeyHash{}(second));
    const std::size_t kept = db.statements().size();
    // The first round prepares both texts and the second must find them again. Each literal is
    // checked by its content, which starts after the 8 characters of SELECT and the opening quote;
    // growth by exactly two shows that nothing was prepared twice or shared.
    for (int round = 0; round < 2; ++round) {
        for (const std::string* sql : {&first, &second}) {
            auto st = db.statements().acquire(*sql);
            ASSERT_TRUE(st->step());
            EXPECT_EQ(st->column(0).text(), sql->substr(8, 592));
        }
    }
    EXPECT_EQ(db.statements().size(), kept + 2);
}

TEST(Database, FailingBatchLeavesNoChange) {
    Database db(":memory:");
    db.exec("CREATE TABLE t(id INTEGER PRIMARY KEY)");
    // The third INSERT repeats key 1. Rows 1 and 2 had already gone in, yet the count is 0
    // afterwards: a batch outside a transaction is undone as a whole.
    EXPECT_THROW(db.execute("INSERT INTO t VALUES(1); INSERT INTO t VALUES(2); INSERT INTO t VALUES(1)"), DbError);
    EXPECT_EQ(count(db, "SELECT count(*) FROM t"), 0);
    try {
        db.execute("INSERT INTO t VALUES(3);\nINSERT INTO t VALUES(3)");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), ErrorCode::Constraint);
        EXPECT_EQ(e.line(), 2);
    }
}

TEST(Database, ExplicitTransactionsNestAndBatchesInsideUseSavepoints) {
    Database db(":memory:");
    db.exec("CREATE TABLE t(id INTEGER PRIMARY KEY)");
    db.beginTransaction();
    db.beginTransaction();
    EXPECT_EQ(db.transactionLevel(), 2);
    db.execute("INSERT INTO t VALUES(1)");
    EXPECT_THROW(db.execute("INSERT INTO t VALUES(2); INSERT INTO t VALUES(1)"), DbError);
    // Going from level 2 to 1 writes nothing for good; the transaction stays open until the
    // outermost commit brings the level to 0.
    db.commitTransaction();
    EXPECT_TRUE(db.inTransaction());
    db.commitTransaction();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count(db, "SELECT count(*) FROM t"), 1);  // the failed batch's row 2 is gone, row 1 kept

    db.beginTransaction();
    db.execute("INSERT INTO t VALUES(5)");
    db.rollbackTransaction();
    EXPECT_EQ(db.transactionLevel(), 0);
    EXPECT_EQ(count(db, "SELECT count(*) FROM t"), 1);
    // With the level back at 0 there is nothing to commit, and that is an error rather than a
    // silent success.
    EXPECT_THROW(db.commitTransaction(), DbError);
}

TEST(Database, BatchUnitHonoursTransactionsBegunInside) {
    Database db(":memory:");
    db.exec("CREATE TABLE t(id INTEGER PRIMARY KEY)");
    {
        // The unit is itself a transaction around the batch, so a BEGIN TRAN in the text nests
        // within it. Rolling back the inner one must leave the unit and row 1 intact for
        // unit.commit().
        BatchUnit unit(db, BatchUnit::Mode::Immediate);
        db.exec("INSERT INTO t VALUES(1)");
        db.beginTransaction();  // BEGIN TRAN inside the batch
        db.exec("INSERT INTO t VALUES(2)");
        db.rollbackTransaction();  // undoes only row 2
        unit.commit();
    }
    EXPECT_EQ(count(db, "SELECT count(*) FROM t"), 1);
    {
        BatchUnit unit(db, BatchUnit::Mode::Immediate);
        db.beginTransaction();
        db.exec("INSERT INTO t VALUES(3)");
        // Committing the unit must not close what the batch itself began: the level stays 1 and
        // row 3 waits for the caller's commit. Rows 1 and 3 then make the final count of 2.
        unit.commit();  // transaction left open by the batch
    }
    EXPECT_EQ(db.transactionLevel(), 1);
    EXPECT_TRUE(db.inTransaction());
    db.commitTransaction();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count(db, "SELECT count(*) FROM t"), 2);
}

TEST(Database, FilesUseWalAndAttachCataloguesByName) {
    TempDir dir;
    auto main = (dir.path / "acct.db").string();
    auto ctl = (dir.path / "ctl.db").string();
    {
        // The inner scope closes this connection before the file is attached from another one.
        Database other(ctl);
        other.exec("CREATE TABLE T_AcctAllUser(FUserName TEXT); INSERT INTO T_AcctAllUser VALUES('x')");
    }
    Database db(main);
    Statement mode(db, "PRAGMA journal_mode");
    mode.step();
    EXPECT_EQ(mode.column(0), Value("wal"));
    db.setCatalogResolver([&](std::string_view name) -> std::optional<std::string> {
        if (name == "AcctCtl") return ctl;
        return std::nullopt;
    });
    // The resolver turns a catalogue name into a file path, and the alias returned is what SQL
    // must use as schema name. Asking again gives the same alias, and a name the resolver does not
    // know throws.
    auto alias = db.attachCatalog("AcctCtl");
    EXPECT_EQ(count(db, "SELECT count(*) FROM \"" + alias + "\".T_AcctAllUser"), 1);
    EXPECT_EQ(db.attachCatalog("AcctCtl"), alias);
    EXPECT_THROW(db.attachCatalog("Nowhere"), DbError);
    // The connection's own catalogue name, matched without regard to case, maps to SQLite's "main"
    // and needs no resolver; this one would return nothing for it.
    db.setCatalogName("AIS001");
    EXPECT_EQ(db.attachCatalog("ais001"), "main");
}

// A connection opened to read attaches a catalogue to read as well, its
// journal mode as the file has it; a unit whose savepoint went with the
// transaction around it (committed, or rolled back, by the text) ends
// without a word, as it has nothing left to end.
TEST(Database, AReadOnlyCatalogueAttachesAndAUnitWhoseSavepointWentEndsQuietly) {
    TempDir dir;
    auto main = (dir.path / "acct.db").string();
    auto ctl = (dir.path / "ctl.db").string();
    {
        Database other(ctl);
        other.exec("CREATE TABLE T_AcctAllUser(FUserName TEXT); INSERT INTO T_AcctAllUser VALUES('x')");
        Database(main).exec("CREATE TABLE t(a INTEGER)");
    }
    Database::Options reading;
    reading.readOnly = true;
    Database reader(main, reading);
    reader.setCatalogResolver([&](std::string_view) -> std::optional<std::string> { return ctl; });
    const auto alias = reader.attachCatalog("AcctCtl");
    EXPECT_EQ(count(reader, "SELECT count(*) FROM \"" + alias + "\".T_AcctAllUser"), 1);

    Database db(main);
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "rolled back");
        // The unit opens inside the transaction, so ending the transaction first takes the unit's
        // savepoint with it. The row stays in the committed round and goes in the other, hence the
        // final count of 1.
        db.beginTransaction();
        const auto unit = db.openUnit(DbConnection::UnitMode::Deferred);
        db.exec("INSERT INTO t VALUES (1)");
        if (commit) db.commitTransaction();
        else db.rollbackTransaction();
        EXPECT_NO_THROW(commit ? db.commitUnit(unit) : db.rollbackUnit(unit));
        EXPECT_FALSE(db.inTransaction());
    }
    EXPECT_EQ(count(db, "SELECT count(*) FROM t"), 1);
}

TEST(ProcedureRegistry, BindsArgumentsByPositionAndNameWithDefaults) {
    auto& reg = ProcedureRegistry::instance();
    reg.registerProcedure({"dbo.pr_Test",
                           {{"@a", TypeInfo::of(ColumnType::Integer), ParamDirection::Input, std::nullopt},
                            {"@b", TypeInfo::of(ColumnType::Integer), ParamDirection::Input, Value(10)},
                            {"@out", TypeInfo::of(ColumnType::Integer), ParamDirection::Output, std::nullopt}},
                           [](ProcedureCall& call) {
                               // Arguments are found by name with or without the @ and in any
                               // case. With @a = 1 by position and @b left to its default of 10,
                               // the sum is 11.
                               call.argument("out") = call.arguments[0].toInteger() + call.argument("@B").toInteger();
                               call.returnValue = 7;
                           }});
    Database db(":memory:");
    std::vector<ProcedureArgument> args{{"", Value(1), false}, {"@out", Value(), true}};
    // The name matches despite brackets, capitals and the missing dbo prefix. The call's arguments
    // follow the declared order, so @out, passed second, is read at index 2.
    auto call = reg.invoke(db, "[PR_TEST]", args);
    EXPECT_EQ(call.arguments[2], Value(std::int64_t{11}));
    EXPECT_EQ(call.returnValue, 7);
    std::vector<ProcedureArgument> none;
    // With nothing passed, @a has neither a value nor a default to fall back on, so the call is
    // refused.
    EXPECT_THROW(reg.invoke(db, "pr_test", none), DbError);
    try {
        reg.invoke(db, "pr_missing", none);
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), ErrorCode::NoSuchProcedure);
    }
}

TEST(ProcedureRegistry, RegisteredFunctionsAreCallableFromSql) {
    ProcedureRegistry::instance().registerFunction(
        {"dbo.f_twice", 1, [](std::span<const Value> a) { return Value(a[0].toInteger() * 2); }, true});
    ProcedureRegistry::instance().registerFunction(
        {"f_fail", 0, [](std::span<const Value>) -> Value { throw DbError(ErrorCode::Conversion, "bad value", 245); },
         true});
    Database db(":memory:");
    EXPECT_EQ(count(db, "SELECT f_twice(21)"), 42);
    try {
        // The exception thrown in the C++ function has to pass through SQLite's C code and come
        // out as a DbError with its code and native number intact, not as a general SQL error.
        count(db, "SELECT f_fail()");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), ErrorCode::Conversion);
        EXPECT_EQ(e.nativeError(), 245);
    }
}
