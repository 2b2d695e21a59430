// The same batches on an SQLite file and on the PostgreSQL server give the
// same answers: the engine's own tables, temp tables, cursors, transactions
// and identities, on a database with nothing else in it.

#include <gtest/gtest.h>

#include "Fixture.h"
#include "sqldb/DbError.h"
#include "testsupport/PgCluster.h"
#include "testsupport/TemporaryDirectory.h"

namespace {

enum class EmptyBackend { Sqlite, Postgres };

class EmptyDatabase : public ::testing::TestWithParam<EmptyBackend> {
protected:
    void SetUp() override {
        if (GetParam() == EmptyBackend::Sqlite) {
            sqlite = std::make_unique<sqldb::Database>((folder.path() / "empty.db").string());
            db = sqlite.get();
        } else {
            database = fixture::pgEmptyDatabase();
            pg = fixture::connectPg(database);
            db = pg.get();
        }
    }
    std::unique_ptr<sqldb::DbConnection> other() {
        if (GetParam() == EmptyBackend::Sqlite)
            return std::make_unique<sqldb::Database>((folder.path() / "empty.db").string());
        return fixture::connectPg(database);
    }
    // Every result set of the batch, one per line, and the messages.
    std::string answers(const std::string& batch) { return answersOn(*db, batch); }
    static std::string answersOn(sqldb::DbConnection& c, const std::string& batch) {
        auto r = fixture::run(c, batch);
        std::string out;
        for (const auto& s : r.results)
            if (s.resultSet) out += fixture::render(*s.resultSet) + "\n";
        for (const auto& m : r.messages) out += "print:" + m + "\n";
        return out;
    }

    testsupport::TemporaryDirectory folder;
    std::unique_ptr<sqldb::Database> sqlite;
    std::unique_ptr<sqldb::PgConnection> pg;
    std::string database;
    sqldb::DbConnection* db = nullptr;
};

TEST_P(EmptyDatabase, BatchesGiveTheSameAnswers) {
    if (pg) SKIP_ON_SERVER_WITHOUT_ENGINE_FUNCTIONS();
    fixture::run(*db,
                 "create table T_Shelf (FID int identity(10,1) primary key, FName varchar(20) not null, "
                 "FQty int null, FNote nvarchar(40) null)\n"
                 "insert into T_Shelf (FName, FQty, FNote) values ('Apple', 3, 'red'), ('banana  ', 7, null), "
                 "('Cherry', null, 'dark')\n"
                 "create table T_Sold (FName varchar(20) not null, FQty int null)\n"
                 "insert into T_Sold values ('pear', 1), ('PEAR  ', 2), ('Plum', 4), ('pear ', null), ('plum', 8)");
    struct {
        const char* batch;
        const char* expected;
    } cases[] = {
        // text compares without case and trailing blanks; + joins text
        {"select FID, FName + '|' from T_Shelf where FName = 'BANANA' order by FID", "11|banana  |\n"},
        {"select count(*) from T_Shelf where FName in ('apple', 'CHERRY')", "2\n"},
        {"select FName from T_Shelf where FName like 'ch%'", "Cherry\n"},
        {"select FName from T_Shelf order by FName desc", "Cherry;banana  ;Apple\n"},
        {"select top 2 FID from T_Shelf order by FID desc", "12;11\n"},
        // DISTINCT, UNION and count(DISTINCT) take rows equal without case
        // and trailing blanks as one; the row kept shows its text trimmed
        {"select distinct s.FName from T_Shelf s order by s.FName", "Apple;banana;Cherry\n"},
        {"select FName + '|' from (select FName from T_Shelf where FID = 11 union select 'banana') u", "banana|\n"},
        {"select count(*), count(distinct FName) from (select FName from T_Shelf union all select 'APPLE  ' "
         "union all select 'Banana') u",
         "5|3\n"},
        {"select count(*) from (select distinct FName from (select FName from T_Shelf union all select 'CHERRY ') "
         "a) d",
         "3\n"},
        {"select count(*) from (select 'x' v union select 'X  ' union all select 'x') u", "2\n"},
        // GROUP BY puts texts equal without case and trailing blanks in one
        // group, by a column or an expression; HAVING and ORDER BY name the
        // grouped text (len() leaves trailing blanks out: a group's text
        // shows them on one backend)
        {"select upper(rtrim(FName)), len(FName), count(*), sum(FQty) from T_Sold group by FName order by FName desc",
         "PLUM|4|2|12;PEAR|4|3|3\n"},
        {"select upper(rtrim(FName)) + '.', count(*) from T_Sold s group by s.FName having s.FName = 'PEAR'",
         "PEAR.|3\n"},
        {"select upper(rtrim(FName)) from T_Sold group by FName having sum(FQty) > 5 or min(FName) = 'x'", "PLUM\n"},
        {"select upper(rtrim(substring(FName, 2, 10))) + '.', count(*) from T_Sold group by substring(FName, 2, 10) "
         "order by substring(FName, 2, 10)",
         "EAR.|3;LUM.|2\n"},
        {"select count(*) from (select FName + 'x' k from T_Sold group by FName + 'x') g", "4\n"},
        // a grouped text in subqueries, in DISTINCT, beside another key
        {"select top 1 upper(rtrim(FName)) + 'x', (select count(*) from T_Shelf h where h.FName <> s.FName) from "
         "T_Sold s group by FName order by 1",
         "PEARx|3\n"},
        {"select upper(rtrim(FName)), (select max(FQty) from T_Sold t where t.FName = s.FName) from T_Sold s group by "
         "FName order by 1",
         "PEAR|2;PLUM|8\n"},
        {"select count(*) from T_Sold s group by FName having exists (select 1 from T_Shelf h join T_Sold t on t.FName "
         "= s.FName where h.FQty > 5) order by 1 desc",
         "3;2\n"},
        {"select distinct upper(rtrim(g.FName)), g.n from (select FName, count(*) n from T_Sold group by FName) g "
         "order by 1",
         "PEAR|3;PLUM|2\n"},
        {"select count(*) from T_Sold group by FName, FQty having FName = 'plum' order by 1", "1;1\n"},
        // a constant key splits no group; alone it still groups (no row over no rows)
        {"select '' k, upper(rtrim(FName)), count(*) from T_Sold group by '', FName, 0 order by 2",
         "|PEAR|3;|PLUM|2\n"},
        {"select count(*) from T_Sold group by 'all'", "5\n"},
        {"select count(*) from T_Sold where FQty > 100 group by 'all', 1", "\n"},
        {"select upper(rtrim(u.FName)), sum(u.FQty) from (select FName, FQty from T_Sold union all select 'Plum  ', 1) "
         "u group by u.FName order by 2",
         "PEAR|3;PLUM|13\n"},
        // min() and max() compare texts without trailing blanks
        {"select upper(max(FName)), len(min(FName)), len(min(v)), len(max(v)) from T_Sold, "
         "(select 'pear  ' v union all select 'pear\t') u",
         "PLUM|4|4|5\n"},
        // integer division, NULL rules
        {"select 7/2, -7/2, 7 % 3, 'ab' + 'cd'", "3|-3|1|abcd\n"},
        {"select isnull(FQty, -1), FQty + 1 from T_Shelf order by FID", "3|4;7|8;-1|NULL\n"},
        {"select count(FQty), sum(FQty), max(FName) from T_Shelf", "2|10|Cherry\n"},
        // variables, control flow, messages
        {"declare @n int, @s varchar(50)\nset @n = 0\nset @s = ''\n"
         "while @n < 3 begin set @n = @n + 1 set @s = @s + 'x' end\n"
         "if @s = 'XXX' print 'three' else print 'other'\nselect @n, @s",
         "3|xxx\nprint:three\n"},
        // identity
        {"insert into T_Shelf (FName) values ('Date')\nselect @@identity, FID from T_Shelf where FName = 'date'",
         "13|13\n"},
        // a cursor over a temp table
        {"create table #t (k int, v varchar(10))\ninsert into #t select FID, FName from T_Shelf where FQty is not "
         "null\n"
         "declare @k int, @v varchar(10), @all varchar(100)\nset @all = ''\n"
         "declare c cursor for select k, v from #t order by k\nopen c\nfetch next from c into @k, @v\n"
         "while @@fetch_status = 0 begin set @all = @all + @v + ';' fetch next from c into @k, @v end\n"
         "close c\ndeallocate c\ndrop table #t\nselect @all",
         "Apple;banana  ;\n"},
        // changes through joins
        {"update s set FQty = s.FQty + 10 from T_Shelf s where s.FName = 'apple'\n"
         "delete T_Shelf from T_Shelf where FQty is null\nselect FID, FQty from T_Shelf order by FID",
         "10|13;11|7\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(answers(c.batch), c.expected) << c.batch;
}

TEST_P(EmptyDatabase, GivenIdentityValuesMoveTheIdentityOn) {
    if (pg) SKIP_ON_SERVER_WITHOUT_ENGINE_FUNCTIONS();
    fixture::run(*db,
                 "create table T_Log (FID int identity(1,1) primary key, FText varchar(10) null)\n"
                 "create table T_Seeded (FID int identity(100,1) primary key, FText varchar(10) null)");
    struct {
        const char* batch;
        const char* expected;
    } cases[] = {
        // the session's first insert gives the value; the next default follows it
        {"set identity_insert T_Log on\ninsert into T_Log (FID, FText) values (5, 'five')\n"
         "set identity_insert T_Log off\nselect @@identity, scope_identity(), ident_current('T_Log')",
         "5|5|5\n"},
        {"insert into T_Log (FText) values ('six')\nselect @@identity", "6\n"},
        // a value below the identity leaves it where it was
        {"set identity_insert T_Log on\ninsert into T_Log (FID, FText) values (2, 'two')\n"
         "set identity_insert T_Log off\nselect @@identity\ninsert into T_Log (FText) values ('seven')\n"
         "select @@identity",
         "2\n7\n"},
        // below the seed of a table that has drawn nothing yet, then above it
        {"set identity_insert T_Seeded on\ninsert into T_Seeded (FID, FText) values (50, 'low')\n"
         "set identity_insert T_Seeded off\ninsert into T_Seeded (FText) values ('seed')\nselect @@identity\n"
         "set identity_insert T_Seeded on\ninsert into T_Seeded (FID, FText) values (150, 'high')\n"
         "set identity_insert T_Seeded off\ninsert into T_Seeded (FText) values ('next')\n"
         "select FID from T_Seeded order by FID",
         "100\n50;100;150;151\n"},
        // several rows at once: the highest moves the identity, the last is @@IDENTITY
        {"set identity_insert T_Log on\n"
         "insert into T_Log (FID, FText) select FID + 20, FText from T_Log where FID < 7 order by FID\n"
         "select @@rowcount, @@identity\nset identity_insert T_Log off\n"
         "insert into T_Log (FText) values ('more')\nselect @@identity",
         "3|26\n27\n"},
        {"set identity_insert T_Log on\ninsert into T_Log (FID, FText) values (40, 'a'), (30, 'b')\n"
         "set identity_insert T_Log off\nselect @@identity\ninsert into T_Log (FText) values ('c')\n"
         "select @@identity",
         "30\n41\n"},
        // rows that a batch of its own gives
        {"set identity_insert T_Log on\ninsert into T_Log (FID, FText) exec ('select 45, ''x'' union all select 49, "
         "''y''')\n"
         "set identity_insert T_Log off\nselect @@rowcount, @@identity\ninsert into T_Log (FText) values ('z')\n"
         "select @@identity",
         "2|49\n50\n"},
        // nothing inserted leaves @@IDENTITY as it was
        {"set identity_insert T_Log on\ninsert into T_Log (FID, FText) select FID + 100, FText from T_Log where 1 = 0\n"
         "set identity_insert T_Log off\nselect @@rowcount, @@identity",
         "0|50\n"},
        // emptied, a table starts again, and a given value still moves it on
        {"truncate table T_Log\ninsert into T_Log (FText) values ('again')\nselect @@identity, FID from T_Log",
         "1|1\n"},
        {"set identity_insert T_Log on\ninsert into T_Log (FID, FText) values (8, 'eight')\n"
         "set identity_insert T_Log off\ninsert into T_Log (FText) values ('nine')\n"
         "select FID from T_Log order by FID",
         "1;8;9\n"},
        // a temp table's identity is its connection's own
        {"create table #w (FID int identity(1,1) primary key, FText varchar(10) null)\n"
         "set identity_insert #w on\ninsert into #w (FID, FText) values (9, 'x')\nset identity_insert #w off\n"
         "insert into #w (FText) values ('y')\nselect FID, @@identity from #w order by FID\ndrop table #w",
         "9|10;10|10\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(answers(c.batch), c.expected) << c.batch;
    // A value already taken is refused as before, and moves nothing.
    EXPECT_THROW(fixture::run(*db, "set identity_insert T_Log on\ninsert into T_Log (FID, FText) values (9, 'twice')"),
                 sqldb::DbError);
    EXPECT_EQ(answers("insert into T_Log (FText) values ('ten')\nselect @@identity"), "10\n");
    if (!pg) return;
    // An insert answers its identity itself: it costs what an update does.
    auto tripsOf = [&](const char* batch) {
        auto before = pg->roundTrips();
        fixture::run(*db, batch);
        return pg->roundTrips() - before;
    };
    const auto update = tripsOf("update T_Log set FText = 'x' where FID = 1");
    EXPECT_EQ(tripsOf("insert into T_Log (FText) values ('x')"), update);
    EXPECT_EQ(tripsOf("insert into T_Log default values"), update);
    EXPECT_EQ(tripsOf("set identity_insert T_Log on insert into T_Log (FID, FText) values (500, 'x')"), update);
    EXPECT_EQ(answers("insert into T_Log default values\nselect @@identity"), "501\n");
}

TEST_P(EmptyDatabase, TransactionsNestAndRollBackAsOnTheServer) {
    if (pg) SKIP_ON_SERVER_WITHOUT_ENGINE_FUNCTIONS();
    fixture::run(*db, "create table T_Log (FText varchar(10))");
    EXPECT_EQ(answers("begin tran\ninsert into T_Log values ('a')\nbegin tran\nselect @@trancount\n"
                      "commit\nrollback\nselect count(*), @@trancount from T_Log"),
              "2\n0|0\n");
    // A failing batch leaves nothing of its work.
    EXPECT_THROW(fixture::run(*db, "insert into T_Log values ('b')\ninsert into T_Missing values (1)"), sqldb::DbError);
    EXPECT_EQ(answers("select count(*) from T_Log"), "0\n");
    try {
        fixture::run(*db, "select * from T_Nothing");
        FAIL();
    } catch (const sqldb::DbError& e) {
        EXPECT_EQ(e.nativeError(), 208);
        EXPECT_EQ(e.message(), "Invalid object name 'T_Nothing'.");
    }
}

TEST_P(EmptyDatabase, KeysIgnoreCaseAndTrailingBlanksAndServeLookups) {
    if (pg) SKIP_ON_SERVER_WITHOUT_ENGINE_FUNCTIONS();
    fixture::run(*db,
                 "create table T_Key (FCode varchar(10) not null primary key, FName varchar(20) null)\n"
                 "create table T_Coded (FNo varchar(10) null, FQty int null)\n"
                 "create unique index IX_Coded_No on T_Coded (FNo)\n"
                 "insert into T_Key values ('k1', 'one')\ninsert into T_Coded values ('k1', 1)");
    for (const char* refused :
         {"insert into T_Key values ('K1  ', 'again')", "insert into T_Coded values ('K1 ', 2)"}) {
        try {
            fixture::run(*db, refused);
            ADD_FAILURE() << refused << " was taken";
        } catch (const sqldb::DbError& e) {
            EXPECT_EQ(e.code(), sqldb::ErrorCode::Constraint) << refused;
        }
    }
    EXPECT_EQ(fixture::render(fixture::query(*db, "select FName from T_Key where FCode = ?", {sqldb::Value("K1 ")})),
              "one");
    EXPECT_EQ(fixture::render(fixture::query(*db, "select FQty from T_Coded where FNo = ?", {sqldb::Value("K1")})),
              "1");
    // A join on keys written otherwise finds its rows, however the backend joins them.
    fixture::run(*db,
                 "create table #Asked (FNo varchar(10) null, FQty int null)\n"
                 "insert into #Asked values ('K1  ', 1), ('k2', 1)\n"
                 "create table T_Loose (FNo varchar(10) null, FQty int null)\ninsert into T_Loose values ('k1', 1)");
    EXPECT_EQ(answers("select count(*) from #Asked a join T_Loose l on a.FNo = l.FNo and a.FQty = l.FQty"), "1\n");
    if (!pg) return;
    // The server looks keys up through an index (the table is too small for
    // the planner to choose one on its own: scans are priced out).
    pg->exec("SET enable_seqscan = off");
    for (const char* table : {"T_Key", "T_Coded"}) {
        auto statement = pg->query(
            "SELECT name FROM pg_catalog.pg_prepared_statements WHERE statement LIKE '%FROM \"' || $1::text || '\"%'",
            std::vector<sqldb::Value>{sqldb::Value(table)});
        ASSERT_EQ(statement.rowCount(), 1u) << table;
        auto plan = fixture::render(pg->query("EXPLAIN EXECUTE " + statement.at(0, 0).toText() + "('K1 ')"));
        EXPECT_NE(plan.find("Index"), std::string::npos) << table << ": " << plan;
    }
    pg->exec("RESET enable_seqscan");
}

// On the server text compares under the engine's collation: case and
// trailing blanks ignored, accents not.
TEST_P(EmptyDatabase, ServerTextComparesWithoutCaseButWithAccents) {
    if (!pg) return;
    SKIP_ON_SERVER_WITHOUT_ENGINE_FUNCTIONS();
    fixture::run(*db,
                 "create table T_Word (FWord varchar(10) null)\n"
                 "insert into T_Word values ('abc')\ninsert into T_Word values ('caf\xc3\xa9')");
    struct Case {
        const char* word;
        const char* found;
    };
    for (const auto& c : {Case{"ABC", "abc"}, Case{"aBc  ", "abc"}, Case{"CAF\xc3\x89", "caf\xc3\xa9"},
                          Case{"cafe", ""}, Case{"ab", ""}}) {
        EXPECT_EQ(
            fixture::render(fixture::query(*db, "select FWord from T_Word where FWord = ?", {sqldb::Value(c.word)})),
            c.found)
            << c.word;
    }
}

// A primary key declared clustered holds the rows (on SQLite the table has
// no rowid then) and keeps its keys unique like any other; beside an
// identity the identity stays the table's own key.
TEST_P(EmptyDatabase, AClusteredKeyHoldsTheRowsAndStaysUnique) {
    if (pg) SKIP_ON_SERVER_WITHOUT_ENGINE_FUNCTIONS();
    fixture::run(
        *db,
        "create table T_Op (FId varchar(40) not null primary key clustered, FNo varchar(10) null)\n"
        "create table T_Pair (FA int not null, FB int not null, constraint PK_Pair primary key clustered (FA, FB))\n"
        "create table T_Numbered (FRow int identity(1,1) not null, FCode varchar(10) not null primary key "
        "clustered)\n"
        "insert into T_Op values ('a1', 'x')\ninsert into T_Pair values (1, 2)\n"
        "insert into T_Numbered (FCode) values ('n1')");
    for (const char* refused : {"insert into T_Op values ('A1', 'y')", "insert into T_Pair values (1, 2)",
                                "insert into T_Numbered (FCode) values ('N1')"})
        EXPECT_THROW(fixture::run(*db, refused), sqldb::DbError) << refused;
    EXPECT_EQ(answers("select FNo from T_Op where FId = 'A1'\nselect count(*) from T_Pair where FA = 1 and FB = 2\n"
                      "insert into T_Numbered (FCode) values ('n2') select count(*) from T_Numbered where FRow > 0"),
              "x\n1\n2\n");
    if (pg) return;
    for (const char* table : {"T_Op", "T_Pair", "T_Numbered"}) {
        const std::string sql =
            sqlite
                ->query("select sql from sqlite_master where name = ?", std::vector<sqldb::Value>{sqldb::Value(table)})
                .at(0, 0)
                .toText();
        EXPECT_EQ(sql.find("WITHOUT ROWID") != std::string::npos, std::string(table) != "T_Numbered") << sql;
    }
}

TEST_P(EmptyDatabase, DefinitionsAnotherConnectionChangesAreSeen) {
    if (pg) SKIP_ON_SERVER_WITHOUT_ENGINE_FUNCTIONS();
    // On the server also where the changes are not counted (the event
    // triggers need a superuser): the catalogue is read instead.
    for (bool counted : {true, false}) {
        if (!counted && !pg) break;
        if (!counted) pg->exec("ALTER EVENT TRIGGER tsqlrt_schema_changed DISABLE");
        auto first = other(), second = other();
        fixture::run(*first, "create table T_Probe (a int)\ninsert into T_Probe values (1)");
        EXPECT_EQ(answersOn(*first, "select * from T_Probe"), "1\n");
        fixture::run(*second, "alter table T_Probe add b int null\nupdate T_Probe set b = 2");
        EXPECT_EQ(answersOn(*first, "select * from T_Probe"), "1|2\n");
        // A write after the first look: on the server the connection now
        // reads the counter with its write lock, and a transaction's lock
        // goes with its first statement, the look with it.
        fixture::run(*first, "update T_Probe set a = 1");
        // Another connection's temporary table of the same name is its own.
        fixture::run(*second, "create table #T_Probe (z int)");
        fixture::run(*second, "alter table T_Probe add c int null");
        first->beginTransaction();
        EXPECT_EQ(answersOn(*first, "update T_Probe set a = 3\nselect * from T_Probe"), "3|2|NULL\n");
        first->commitTransaction();
        if (pg) {
            // Outside the engine; a dropped column only the counter tells of.
            pg->exec(counted ? "ALTER TABLE \"T_Probe\" DROP COLUMN b" : "ALTER TABLE \"T_Probe\" ADD COLUMN d int");
            EXPECT_EQ(answersOn(*first, "select * from T_Probe"), counted ? "3|NULL\n" : "3|2|NULL|NULL\n");
        }
        fixture::run(*first, "drop table T_Probe");
    }
}

// A text that ends the transaction it runs in, sent first in a transaction
// whose write lock is still to be taken, after another connection changed a
// definition: it runs once, and its end is told as it went.
TEST_P(EmptyDatabase, ATextThatEndsItsTransactionRunsOnceAfterAnotherConnectionsChange) {
    if (pg) SKIP_ON_SERVER_WITHOUT_ENGINE_FUNCTIONS();
    struct {
        const char* end;
        const char* written;
    } cases[] = {{"commit tran", "1\n"}, {"rollback tran", "0\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        auto first = other(), second = other();
        fixture::run(*first, "create table T_Probe (a int)\ninsert into T_Probe values (1)");
        EXPECT_EQ(answersOn(*first, "select * from T_Probe"), "1\n");
        fixture::run(*first, "update T_Probe set a = 1");
        fixture::run(*second, "alter table T_Probe add b int null");
        first->beginTransaction();
        std::string error = "(none)";
        try {
            fixture::run(*first, std::string("insert into T_Probe (a) values (5)\n") + c.end);
        } catch (const sqldb::DbError& e) {
            error = e.message();
        }
        EXPECT_EQ(error, "(none)");
        EXPECT_FALSE(first->inTransaction());
        EXPECT_EQ(answersOn(*second, "select count(*) from T_Probe where a = 5"), c.written);
        fixture::run(*first, "drop table T_Probe");
    }
}

// A query on its own reads the other connections' changes of definitions in
// its own round trip on the server; what it was made from before they
// changed is thrown away and it runs again, answering or failing as a fresh
// connection would.
TEST_P(EmptyDatabase, AQueryMadeBeforeAnotherConnectionsChangeRunsAgain) {
    if (pg) SKIP_ON_SERVER_WITHOUT_ENGINE_FUNCTIONS();
    auto first = other(), second = other();
    auto errorOf = [](sqldb::DbConnection& c, const char* text) {
        try {
            answersOn(c, text);
        } catch (const sqldb::DbError& e) {
            return e.message();
        }
        return std::string("(answered)");
    };
    fixture::run(*first, "create table T_Probe (a int, b int)\ninsert into T_Probe values (1, 2)");
    EXPECT_EQ(answersOn(*first, "select * from T_Probe"), "1|2\n");
    EXPECT_EQ(answersOn(*first, "select b from T_Probe"), "2\n");
    EXPECT_EQ(errorOf(*first, "select * from T_Later"), "Invalid object name 'T_Later'.");
    EXPECT_EQ(answersOn(*first, "select b from T_Probe"), "2\n");  // the catalogue read again after the error
    if (auto* server = dynamic_cast<sqldb::PgConnection*>(first.get())) {
        const auto before = server->roundTrips();
        EXPECT_EQ(answersOn(*first, "select b from T_Probe"), "2\n");
        EXPECT_EQ(server->roundTrips() - before, 1u);
    }
    fixture::run(*second, "create table T_Later (c int)\ninsert into T_Later values (3)");
    fixture::run(*second, "alter table T_Probe drop column b");
    fixture::run(*second, "alter table T_Probe add c varchar(5) null");
    EXPECT_EQ(answersOn(*first, "select * from T_Later"), "3\n");
    EXPECT_EQ(errorOf(*first, "select b from T_Probe"), errorOf(*other(), "select b from T_Probe"));
    EXPECT_EQ(answersOn(*first, "select * from T_Probe"), "1|NULL\n");
}

// Several changes of definitions in one transaction of another connection
// are all seen once it commits, and none of a transaction rolled back.
TEST_P(EmptyDatabase, AnotherConnectionsTransactionOfChangesIsSeenWhole) {
    if (pg) SKIP_ON_SERVER_WITHOUT_ENGINE_FUNCTIONS();
    auto first = other(), second = other();
    fixture::run(*first, "create table T_Probe (a int)\ninsert into T_Probe values (1)");
    EXPECT_EQ(answersOn(*first, "select * from T_Probe"), "1\n");
    second->beginTransaction();
    fixture::run(*second, "alter table T_Probe add b int null");
    fixture::run(*second, "create table T_Later (c int)\ninsert into T_Later values (3)");
    fixture::run(*second, "alter table T_Probe add c int null\nupdate T_Probe set b = 2, c = 4");
    second->commitTransaction();
    EXPECT_EQ(answersOn(*first, "select * from T_Probe"), "1|2|4\n");
    EXPECT_EQ(answersOn(*first, "select * from T_Later"), "3\n");
    second->beginTransaction();
    fixture::run(*second, "alter table T_Probe drop column b");
    second->rollbackTransaction();
    EXPECT_EQ(answersOn(*first, "select b from T_Probe"), "2\n");
    fixture::run(*second, "alter table T_Probe drop column b");
    EXPECT_EQ(answersOn(*first, "select * from T_Probe"), "1|4\n");
}

TEST_P(EmptyDatabase, ParametersIntoNumberColumnsConvertAsCastDoes) {
    if (pg) SKIP_ON_SERVER_WITHOUT_ENGINE_FUNCTIONS();
    fixture::run(*db,
                 "create table T_Num (FInt int null, FAmount decimal(18,2) null, FFlag bit null, FRate float null)");
    using sqldb::Value;
    struct {
        std::vector<Value> values;
        const char* stored;  // or the error's code
    } cases[] = {
        {{Value(7), Value(2.675), Value(5), Value(1)}, "7|2.68|1|1"},
        {{Value(" 12 "), Value("3.14159"), Value("0"), Value("1e3")}, "12|3.14|0|1000"},
        {{Value(""), Value(std::int64_t{5}), Value(), Value(0.5)}, "0|5|NULL|0.5"},
        // Refused by the column before anything is written.
        {{Value("abc"), Value(1), Value(1), Value(1)}, "Refused"},
        {{Value(std::int64_t{3000000000}), Value(1), Value(1), Value(1)}, "Refused"},
        {{Value(1), Value("12345678901234567"), Value(1), Value(1)}, "Refused"},
    };
    for (const auto& c : cases) {
        fixture::run(*db, "delete from T_Num");
        std::string got;
        try {
            fixture::change(*db, "insert into T_Num (FInt, FAmount, FFlag, FRate) values (?, ?, ?, ?)", c.values);
            got = fixture::render(fixture::query(*db, "select FInt, FAmount, FFlag, FRate from T_Num"));
        } catch (const sqldb::DbError& e) {
            got = e.code() == sqldb::ErrorCode::Conversion ? "Conversion"
                  : e.code() == sqldb::ErrorCode::Refused  ? "Refused"
                                                           : e.message();
        }
        EXPECT_EQ(got, c.stored) << c.stored;
    }
}

// MERGE that sets rows by their key: a row the target holds under the key is
// updated, the others inserted; what the update leaves out keeps its value;
// the key matches as text compares. On a target keyed as the ON clause
// matches it is one statement, on one without that key (an earlier version's
// table) two, with the same outcome. What is refused (a target row matched
// twice, a value its column refuses) leaves every row as it was, and the
// forms not covered are named.
TEST_P(EmptyDatabase, MergeSetsEachRowByItsKey) {
    if (pg) SKIP_ON_SERVER_WITHOUT_ENGINE_FUNCTIONS();
    const std::string merge =
        "merge into T_Price as P using #New as N on P.FItem = N.FItem and P.FUnit = N.FUnit "
        "when matched then update set FCode = N.FCode, FSale = N.FSale * 2 "
        "when not matched then insert (FItem, FUnit, FCode, FSale) values (N.FItem, N.FUnit, N.FCode, N.FSale);";
    for (const char* key : {", primary key (FItem, FUnit)", ""}) {
        SCOPED_TRACE(*key ? "keyed" : "without a key");
        fixture::run(*db, std::string("if object_id('T_Price') is not null drop table T_Price\n"
                                      "create table T_Price (FItem int not null, FUnit varchar(4) not null, "
                                      "FCode varchar(6) null, FSale decimal(18,2) null, "
                                      "FTrade decimal(18,2) null default 0") +
                              key +
                              ")\ninsert into T_Price values (1, 'pcs', 'old1', 9, 7), (2, 'box', 'old2', 9, 7)\n"
                              "if object_id('tempdb..#New') is not null drop table #New\n"
                              "create table #New (FItem int not null, FUnit varchar(4) not null, "
                              "FCode varchar(20) null, FSale decimal(18,2) null)\n"
                              "insert into #New values (1, 'PCS ', 'new1', 1.5), (3, 'pcs', 'new3', 2.25)");
        EXPECT_EQ(answers(merge + "\nselect @@rowcount"), "2\n");
        const std::string merged = "1|pcs|new1|3|7;2|box|old2|9|7;3|pcs|new3|2.25|0\n";
        EXPECT_EQ(answers("select FItem, FUnit, FCode, FSale, FTrade from T_Price order by FItem"), merged);
        struct {
            const char* rows;
            int native;  // 0: any refusal of the value
            bool keyed;  // refused only where the target is keyed (two new rows of one key)
        } refused[] = {
            {"(2, 'box', 'a', 1), (2, 'BOX', 'b', 1)", 8672, false},
            {"(4, 'pcs', 'a', 1), (4, 'pcs', 'b', 1)", 8672, true},
            // A code longer than its column, in a row updated and in a row inserted.
            {"(1, 'pcs', 'toolong', 1)", 0, false},
            {"(5, 'pcs', 'toolong', 1)", 0, false},
        };
        for (const auto& r : refused) {
            if (r.keyed && !*key) continue;
            fixture::run(*db, std::string("delete from #New\ninsert into #New values ") + r.rows);
            try {
                fixture::run(*db, merge);
                ADD_FAILURE() << r.rows << " was taken";
            } catch (const sqldb::DbError& e) {
                if (r.native) EXPECT_EQ(e.nativeError(), r.native) << r.rows << ": " << e.message();
            }
            EXPECT_EQ(answers("select FItem, FUnit, FCode, FSale, FTrade from T_Price order by FItem"), merged)
                << r.rows;
        }
    }
    for (const char* other : {"merge T_Price P using #New N on P.FItem = N.FItem and P.FUnit = N.FUnit "
                              "when matched then update set FCode = N.FCode;",
                              "merge T_Price P using #New N on P.FItem = N.FItem and P.FUnit = N.FUnit "
                              "when matched and N.FSale > 0 then update set FCode = N.FCode "
                              "when not matched then insert (FItem, FUnit) values (N.FItem, N.FUnit);",
                              "merge T_Price P using #New N on P.FItem = N.FItem and P.FUnit = N.FUnit "
                              "when matched then update set FUnit = N.FUnit "
                              "when not matched then insert (FItem, FUnit) values (N.FItem, N.FUnit);"}) {
        try {
            fixture::run(*db, other);
            ADD_FAILURE() << other << " was taken";
        } catch (const sqldb::DbError& e) {
            EXPECT_EQ(e.code(), sqldb::ErrorCode::Unsupported) << other << ": " << e.message();
        }
    }
}

// A table given an alias is known by the alias alone in its FROM's scope:
// its own name there names the same table of an outer query, or nothing.
// A running total that compares a row with the others of its own table
// relies on it, on a temp table as on a stored one.
TEST_P(EmptyDatabase, AnAliasedTablesOwnNameNamesTheOuterQuerysTable) {
    if (pg) SKIP_ON_SERVER_WITHOUT_ENGINE_FUNCTIONS();
    fixture::run(*db,
                 "create table T_Run (FK int not null, FIndex int not null, FQ int not null, FB int null)\n"
                 "create table #Run (FK int not null, FIndex int not null, FQ int not null, FB int null)\n"
                 "create table T_Other (FK int not null, FQ int not null)\ninsert into T_Other values (1, 9)");
    struct {
        const char* batch;  // X stands for the table
        const char* expected;
    } cases[] = {
        // the subquery in an UPDATE's SET and WHERE, in a DELETE's WHERE
        {"update X set FB = isnull((select sum(N.FQ) from X N where N.FK = X.FK and N.FIndex < X.FIndex), 0)\n"
         "select FB from X order by FK, FIndex",
         "0;5;8;0\n"},
        {"update X set FB = 1 where X.FQ > (select min(N.FQ) from X N where N.FK = X.FK)\n"
         "select FB from X order by FK, FIndex",
         "1;0;1;0\n"},
        {"delete from X where X.FQ = (select max(N.FQ) from X N where N.FK = X.FK)\n"
         "select FK, FIndex from X order by FK, FIndex",
         "1|2;1|3\n"},
        // the target named by its table's name, aliased in the FROM
        {"update X set FB = 1 from X N where N.FK = 2\nselect FB from X order by FK, FIndex", "0;0;0;1\n"},
        {"update X set FB = M.FQ from X N join T_Other M on M.FK = N.FK\nselect FB from X order by FK, FIndex",
         "9;9;9;0\n"},
        {"delete X from X N where N.FQ = 5\nselect FK, FIndex from X order by FK, FIndex", "1|2;1|3;2|1\n"},
        // in a SELECT's list and WHERE, and through a derived table
        {"select X.FIndex, (select count(*) from X N where N.FK = X.FK and N.FIndex <= X.FIndex) from X "
         "order by X.FK, X.FIndex",
         "1|1;2|2;3|3;1|1\n"},
        {"select X.FQ from X where exists (select 1 from X N where N.FK = X.FK and N.FIndex > X.FIndex) order by 1",
         "3;5\n"},
        {"select X.FK, (select d.s from (select sum(N.FQ) s from X N where N.FK = X.FK) d) from X "
         "where X.FIndex = 1 order by 1",
         "1|12;2|7\n"},
        // named by an alias and by its name in one FROM, and joined to itself
        {"select count(*) from X N join X on X.FIndex = N.FIndex + 1", "3\n"},
        {"select count(*) from X join X N on N.FIndex = X.FIndex + 1 where X.FK = 1", "2\n"},
        {"select a.FIndex, b.FQ from X a join X b on b.FK = a.FK and b.FIndex = a.FIndex + 1 order by 1", "1|3;2|4\n"},
    };
    const std::string rows = "(1, 1, 5, 0), (1, 2, 3, 0), (1, 3, 4, 0), (2, 1, 7, 0)";
    auto named = [](std::string text, const std::string& table) {
        for (std::size_t at = 0; (at = text.find('X', at)) != std::string::npos; at += table.size())
            text.replace(at, 1, table);
        return text;
    };
    for (const std::string table : {"#Run", "T_Run"}) {
        for (const auto& c : cases) {
            fixture::run(*db, "delete from " + table + "\ninsert into " + table + " values " + rows);
            std::string got;
            try {
                got = answers(named(c.batch, table));
            } catch (const sqldb::DbError& e) {
                got = "refused: " + e.message();
            }
            EXPECT_EQ(got, c.expected) << named(c.batch, table);
        }
        // Where the name then names no table, it is refused as the server does.
        // So is a target that names the table the FROM gives twice under aliases.
        struct {
            const char* batch;
            int native;
        } refused[] = {
            {"select count(*) from X N where X.FK = 1", 4104},
            {"select (select count(*) from X N where N.FK = X.FK) from (select 1 FK) o", 4104},
            {"select count(*) from X a where a.FQ < (select max(X.FQ) from X b)", 4104},
            {"update X set FB = 1 from X N where X.FK = 1", 4104},
            {"delete X from X N where X.FQ = 5", 4104},
            {"select X.* from X N", 107},
            {"update X set FB = 1 from X N join X M on M.FK = N.FK", 8154},
            {"delete X from X N join X M on M.FK = N.FK", 8154},
        };
        for (const auto& r : refused) {
            fixture::run(*db, "delete from " + table + "\ninsert into " + table + " values " + rows);
            try {
                fixture::run(*db, named(r.batch, table));
                ADD_FAILURE() << named(r.batch, table) << " was taken";
            } catch (const sqldb::DbError& e) {
                EXPECT_EQ(e.nativeError(), r.native) << named(r.batch, table) << ": " << e.message();
                if (r.native == 4104) EXPECT_NE(e.message().find("could not be bound"), std::string::npos);
            }
            EXPECT_EQ(answers(named("select count(*), sum(FB) from X", table)), "4|0\n");
        }
    }
}

TEST_P(EmptyDatabase, TempTablesBelongToTheirConnection) {
    auto second = other();
    fixture::run(*db, "create table #work (a int)\ninsert into #work values (1)");
    fixture::run(*second, "create table #work (a int)\ninsert into #work values (2)\ninsert into #work values (3)");
    EXPECT_EQ(answers("select sum(a) from #work"), "1\n");
    EXPECT_EQ(answersOn(*second, "select sum(a) from #work"), "5\n");
}

// OBJECT_ID in a table's own definition: its DEFAULT and its CHECK, where
// neither backend takes a subquery, and in a statement over many rows.
TEST_P(EmptyDatabase, ObjectIdInADefinitionAndAStatement) {
    if (pg) SKIP_ON_SERVER_WITHOUT_ENGINE_FUNCTIONS();
    fixture::run(*db,
                 "create table T_Owner (FID int not null, "
                 "FOwner int null default object_id('T_Owner') check (FOwner = object_id('t_owner')), "
                 "constraint CK_Owner check (object_id('T_OWNER') is not null))\n"
                 "insert into T_Owner (FID) values (1)\ninsert into T_Owner (FID) select FID + 1 from T_Owner");
    EXPECT_EQ(answers("select count(*) from T_Owner o join sysobjects s on s.id = o.FOwner "
                      "where o.FOwner = object_id('[dbo].[T_Owner]') and s.name = 'T_Owner'"),
              "2\n");
    EXPECT_THROW(fixture::run(*db, "insert into T_Owner (FID, FOwner) values (3, 0)"), sqldb::DbError);
}

// ROW_NUMBER() and SUM() over a window number and total the same rows in the
// same order on both backends: partitions and order as GROUP BY and ORDER BY
// take texts (without case and trailing blanks), NULL ordered first.
TEST_P(EmptyDatabase, WindowsNumberAndTotalRowsAlike) {
    if (pg) SKIP_ON_SERVER_WITHOUT_ENGINE_FUNCTIONS();
    fixture::run(*db,
                 "create table T_Line (FBill int not null, FLine int not null, FItem varchar(10) not null, "
                 "FQty decimal(18,2) null, FNote varchar(10) null)\n"
                 "insert into T_Line values (1, 1, 'pen', 1.5, 'b'), (1, 2, 'Apple', 2, null), "
                 "(1, 3, 'PEN  ', 0.25, 'a'), (2, 1, 'banana', 4, 'c'), (2, 2, 'pen', null, null), "
                 "(3, 1, 'apple', 3, 'A')\n"
                 "create table T_Numbered (FNo bigint not null, FBill int not null, FLine int not null, "
                 "FRun decimal(18,2) null)");
    struct {
        const char* batch;
        const char* expected;
    } cases[] = {
        {"select FBill, FLine, row_number() over (order by FBill desc, FLine) from T_Line order by 3",
         "3|1|1;2|1|2;2|2|3;1|1|4;1|2|5;1|3|6\n"},
        {"select FBill, FLine, row_number() over (partition by FBill order by FLine desc) n from T_Line "
         "order by FBill, n",
         "1|3|1;1|2|2;1|1|3;2|2|1;2|1|2;3|1|1\n"},
        // texts partition and order without case and trailing blanks
        {"select FBill, FLine, row_number() over (partition by FItem order by FBill, FLine) from T_Line "
         "order by FBill, FLine",
         "1|1|1;1|2|1;1|3|2;2|1|1;2|2|3;3|1|2\n"},
        {"select upper(rtrim(FItem)), FBill, FLine, row_number() over (order by FItem, FBill desc, FLine) n from "
         "T_Line order by n",
         "APPLE|3|1|1;APPLE|1|2|2;BANANA|2|1|3;PEN|2|2|4;PEN|1|1|5;PEN|1|3|6\n"},
        // NULL orders first, and last when descending
        {"select FBill, FLine, row_number() over (order by FNote, FBill, FLine) n from T_Line order by n",
         "1|2|1;2|2|2;1|3|3;3|1|4;1|1|5;2|1|6\n"},
        {"select FBill, FLine, row_number() over (order by FNote desc, FBill, FLine) n from T_Line order by n",
         "2|1|1;1|1|2;1|3|3;3|1|4;1|2|5;2|2|6\n"},
        // running totals by rows, by peers, and a partition's total
        {"select FBill, FLine, sum(FQty) over (partition by FBill order by FLine rows unbounded preceding) "
         "from T_Line order by FBill, FLine",
         "1|1|1.5;1|2|3.5;1|3|3.75;2|1|4;2|2|4;3|1|3\n"},
        {"select FBill, FLine, sum(FQty) over (order by FItem, FBill, FLine rows between unbounded preceding and "
         "current row), sum(FQty) over (order by FItem) from T_Line where FItem <> 'banana' and FQty is not null "
         "order by FItem, FBill, FLine",
         "1|2|2|5;3|1|5|5;1|1|6.5|6.75;1|3|6.75|6.75\n"},
        // the total before the row, and before the one before it (a text of its own)
        {"select FBill, FLine, isnull(sum(FQty) over (partition by FBill order by FLine rows between unbounded "
         "preceding and 1 preceding), 0) from T_Line order by FBill, FLine",
         "1|1|0;1|2|1.5;1|3|3.5;2|1|0;2|2|4;3|1|0\n"},
        {"select FBill, FLine, isnull(sum(FQty) over (partition by FBill order by FLine rows between unbounded "
         "preceding and 2 preceding), 0) from T_Line order by FBill, FLine",
         "1|1|0;1|2|0;1|3|1.5;2|1|0;2|2|0;3|1|0\n"},
        {"select FBill, FLine, sum(FQty) over (partition by FBill) from T_Line order by FBill, FLine",
         "1|1|3.75;1|2|3.75;1|3|3.75;2|1|4;2|2|4;3|1|3\n"},
        // numbered after WHERE, within a grouped query, through a derived table
        {"select FLine, row_number() over (order by FLine desc) from T_Line where FBill = 1 and FLine > 1 "
         "order by FLine",
         "2|2;3|1\n"},
        {"select FBill, sum(FQty), row_number() over (order by sum(FQty) desc) from T_Line group by FBill "
         "order by FBill",
         "1|3.75|2;2|4|1;3|3|3\n"},
        {"select b.FBill, b.FItem from (select FBill, FItem, row_number() over (partition by FBill order by FQty "
         "desc) n from T_Line) b where b.n = 1 order by b.FBill",
         "1|Apple;2|banana;3|apple\n"},
        // written as numbered, in one INSERT ... SELECT
        {"insert into T_Numbered (FNo, FBill, FLine, FRun) select row_number() over (order by FBill, FLine) + 100, "
         "FBill, FLine, sum(FQty) over (partition by FBill order by FLine rows unbounded preceding) from T_Line "
         "where FBill < 3\nselect @@rowcount\nselect FNo, FBill, FLine, FRun from T_Numbered order by FNo",
         "5\n101|1|1|1.5;102|1|2|3.5;103|1|3|3.75;104|2|1|4;105|2|2|4\n"},
        // and numbered again in an UPDATE, through a numbered derived table
        {"update t set FNo = n.k from T_Numbered t inner join (select FBill, FLine, row_number() over (order by "
         "FBill desc, FLine desc) k from T_Numbered) n on n.FBill = t.FBill and n.FLine = t.FLine where t.FNo <> "
         "n.k\nselect @@rowcount\nselect FNo, FBill, FLine from T_Numbered order by FNo",
         "5\n1|2|2;2|2|1;3|1|3;4|1|2;5|1|1\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(answers(c.batch), c.expected) << c.batch;
    // Every form either backend would take otherwise, refused alike.
    struct {
        const char* batch;
        int native;  // 0: refused as not supported
    } refused[] = {
        {"select FLine from T_Line where row_number() over (order by FLine) = 1", 4108},
        {"update T_Line set FLine = row_number() over (order by FLine)", 4108},
        {"select FBill from T_Line group by FBill having sum(FQty) over (partition by FBill) > 1", 4108},
        {"select sum(row_number() over (order by FLine)) from T_Line", 4109},
        {"select row_number() over (partition by sum(FQty) over (order by FLine) order by FLine) from T_Line", 4109},
        {"select row_number() over (partition by FBill) from T_Line", 4112},
        {"select row_number() from T_Line", 4112},
        {"select row_number() over (order by FLine rows unbounded preceding) from T_Line", 10752},
        {"select sum(FQty) over (partition by FBill rows unbounded preceding) from T_Line", 10756},
        {"select sum(distinct FQty) over (partition by FBill) from T_Line", 10759},
        {"select row_number() over (order by 1) from T_Line", 5309},
        {"select sum(FQty) over (order by FLine rows between 1 preceding and current row) from T_Line", 0},
        {"select sum(FQty) over (order by FLine rows 2 preceding) from T_Line", 0},
        {"select sum(FQty) over (order by FLine range between unbounded preceding and 1 preceding) from T_Line", 0},
        {"select sum(FQty) over (order by FLine rows between unbounded preceding and 0 preceding) from T_Line", 0},
        {"select count(*) over (partition by FBill) from T_Line", 0},
        {"select rank() over (order by FLine) from T_Line", 0},
    };
    for (const auto& r : refused) {
        try {
            fixture::run(*db, r.batch);
            ADD_FAILURE() << r.batch << " was taken";
        } catch (const sqldb::DbError& e) {
            if (r.native) EXPECT_EQ(e.nativeError(), r.native) << r.batch << ": " << e.message();
            else EXPECT_EQ(e.code(), sqldb::ErrorCode::Unsupported) << r.batch << ": " << e.message();
        }
    }
}

// NULL orders first ascending and last descending on both backends, in
// every form an order takes: the rows shown, the rows TOP keeps and the
// identities an INSERT ... SELECT draws all follow it.
TEST_P(EmptyDatabase, NullOrdersFirstAscendingAndLastDescending) {
    if (pg) SKIP_ON_SERVER_WITHOUT_ENGINE_FUNCTIONS();
    fixture::run(*db,
                 "create table T_Item (FID int identity(1,1) primary key, FCode varchar(10) not null, "
                 "FQty int null, FNote varchar(10) null, FDate datetime null)\n"
                 "insert into T_Item (FCode, FQty, FNote, FDate) values ('b', 3, 'x', '2026-01-02'), "
                 "('a', null, null, null), ('c', 1, 'y', '2026-01-01'), ('d', null, 'x', null)\n"
                 "create table T_Price (FItemID int not null, FPrice int not null)\n"
                 "insert into T_Price values (1, 10), (3, 30)");
    struct {
        const char* batch;
        const char* expected;
    } cases[] = {
        // a column, an alias, a position, an expression, of numbers, texts and dates
        {"select FID from T_Item order by FQty, FID", "2;4;3;1\n"},
        {"select FID from T_Item order by FQty desc, FID", "1;3;2;4\n"},
        {"select FID, FQty q from T_Item order by q desc, FID", "1|3;3|1;2|NULL;4|NULL\n"},
        {"select FQty, FID from T_Item order by 1, 2", "NULL|2;NULL|4;1|3;3|1\n"},
        {"select FID from T_Item order by FQty * 2 desc, FID", "1;3;2;4\n"},
        {"select FID from T_Item order by FNote, FID", "2;1;4;3\n"},
        {"select FID from T_Item order by FNote desc, FID", "3;1;4;2\n"},
        {"select FID from T_Item order by FDate, FID", "2;4;3;1\n"},
        {"select distinct FQty from T_Item order by FQty desc", "3;1;NULL\n"},
        {"select FNote, count(*) from T_Item group by FNote order by FNote desc", "y|1;x|2;NULL|1\n"},
        // TOP keeps the rows the order puts first, in a derived table too
        {"select top 2 FID from T_Item order by FQty, FID", "2;4\n"},
        {"select top 1 FCode from T_Item order by FNote desc", "c\n"},
        {"select count(*), min(d.FID) from (select top 2 FID from T_Item order by FQty desc) d", "2|1\n"},
        // UNION orders by position; a NULL of a later select counts
        {"select FQty from T_Item union select 2 order by 1", "NULL;1;2;3\n"},
        {"select FID from T_Item union all select null order by 1 desc", "4;3;2;1;NULL\n"},
        // a column that holds no NULL may give one through an outer join or a subquery
        {"select i.FID, p.FPrice from T_Item i left join T_Price p on p.FItemID = i.FID order by p.FPrice desc, "
         "i.FID",
         "3|30;1|10;2|NULL;4|NULL\n"},
        {"select p.FPrice, i.FID from T_Price p right join T_Item i on i.FID = p.FItemID order by p.FPrice, i.FID",
         "NULL|2;NULL|4;10|1;30|3\n"},
        {"select FID from T_Item i order by (select p.FPrice from T_Price p where p.FItemID = i.FID), FID",
         "2;4;1;3\n"},
        // identities drawn in the order of the rows inserted
        {"create table #n (k int identity(1,1), v int null)\ninsert into #n (v) select FQty from T_Item order by "
         "FQty desc\nselect k, v from #n order by k\ndrop table #n",
         "1|3;2|1;3|NULL;4|NULL\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(answers(c.batch), c.expected) << c.batch;
}

INSTANTIATE_TEST_SUITE_P(Backends, EmptyDatabase, ::testing::Values(EmptyBackend::Sqlite, EmptyBackend::Postgres),
                         [](const auto& info) { return info.param == EmptyBackend::Sqlite ? "SQLite" : "PostgreSQL"; });

}  // namespace
