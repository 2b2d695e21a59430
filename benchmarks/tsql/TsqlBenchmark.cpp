// Costs of the T-SQL engine: parsing and generating a typical statement, a
// cached statement, and whole queries and batches against the same work
// written by hand for SQLite. Prints Google Benchmark figures, then ratios.
//
// TSQL_BENCH_ROWS sets the rows of the report table (default 1,000,000);
// TSQL_BENCH_BATCHES the number of top-up batches (default 2,000).

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sqldb/Database.h"
#include "sqldb/Statement.h"
#include "tsql/Engine.h"

namespace {

// Brings together distinct, isnull, charindex, both forms of CASE, joining of strings with + and
// two left joins, so that one text exercises many parts of the translation.
const char* kTypicalStatement =
    "select distinct a.FPayWay as FItemid,a.FPayWay as FNumber,FPayName as FName,a.FPayWay,FPayName,FDefaultAmt,"
    "isnull(a.FCurrencyID,0) as FCurrencyID,isnull(a.FIncomAcctID,0) as FAccountID, Case when charindex(a.FPayWay,"
    "'RMB,CHQ,CRD,HKD,USD,SAV,VIP,CHG,SHP,RPA,MOY,RTN,GIF,ORD')>0 then b.FExchangeRate else a.rate end as Rate, Case "
    "Is_Usesr When 1 then '是' Else '否' End as Is_Usesr,FIncomAcctID,FCostAcctID,b.FNumber+'-'+b.FName as Currrency,"
    "Isnull(d.FPayWay,'0') As HasUsed from T_Pos_PaymentType a left join t_Currency b on a.FCurrencyID=b.FCurrencyID "
    "Left Join T_Pos_casherdaysum d On a.FPayWay=d.FPayWay where FPayFlag='0'";

// Leaves T_Pos_casherdaysum empty and puts one row in each of the other two tables. The typical
// query therefore returns a single row, with HasUsed falling back to '0', and its time is mostly
// the cost of the statement rather than of reading data.
void createPaymentTables(sqldb::Database& db, tsql::Engine& engine) {
    engine.execute(
        db,
        "create table T_Pos_PaymentType (FPayWay varchar(10), FPayName varchar(50), FDefaultAmt decimal(18,2),"
        " FCurrencyID int, FIncomAcctID int, FCostAcctID int, rate decimal(18,4), Is_Usesr int, FPayFlag char(1))"
        " create table t_Currency (FCurrencyID int primary key, FNumber varchar(10), FName varchar(50),"
        " FExchangeRate decimal(18,4))"
        " create table T_Pos_casherdaysum (FPayWay varchar(10), foperdate datetime, fbranchno varchar(10))"
        " insert into T_Pos_PaymentType values ('RMB','人民币',0,1,1001,0,1,1,'0')"
        " insert into t_Currency values (1,'RMB','人民币',1)",
        {});
}

// Calls compile without running the result. The tables are made before the state loop, so their
// creation is not in the figure.
void BM_ParseAndGenerate(benchmark::State& state) {
    sqldb::Database db(":memory:");
    tsql::Engine engine;
    createPaymentTables(db, engine);
    for (auto _ : state) benchmark::DoNotOptimize(engine.compile(db, kTypicalStatement));
}
BENCHMARK(BM_ParseAndGenerate);

// Engine, database and text stay the same through the loop, so only the first iteration can meet
// the statement as new.
void BM_CachedStatement(benchmark::State& state) {
    sqldb::Database db(":memory:");
    tsql::Engine engine;
    createPaymentTables(db, engine);
    for (auto _ : state) benchmark::DoNotOptimize(engine.execute(db, kTypicalStatement, {}));
}
BENCHMARK(BM_CachedStatement);

// The SQLite counterpart of kTypicalStatement: isnull becomes ifnull, + becomes ||, and
// charindex(a, b) becomes instr(b, a) with its arguments swapped. The engine serves only to make
// the same tables. Keep the two texts in step, or the comparison loses its meaning.
void BM_CachedStatementByHand(benchmark::State& state) {
    sqldb::Database db(":memory:");
    tsql::Engine engine;
    createPaymentTables(db, engine);
    const char* sql =
        "select distinct a.FPayWay, a.FPayWay, FPayName, a.FPayWay, FPayName, FDefaultAmt, ifnull(a.FCurrencyID,0),"
        " ifnull(a.FIncomAcctID,0), case when instr('RMB,CHQ,CRD,HKD,USD,SAV,VIP,CHG,SHP,RPA,MOY,RTN,GIF,ORD', "
        "a.FPayWay)>0"
        " then b.FExchangeRate else a.rate end, case Is_Usesr when 1 then '是' else '否' end, FIncomAcctID, "
        "FCostAcctID,"
        " b.FNumber||'-'||b.FName, ifnull(d.FPayWay,'0') from T_Pos_PaymentType a left join t_Currency b on"
        " a.FCurrencyID=b.FCurrencyID left join T_Pos_casherdaysum d on a.FPayWay=d.FPayWay where FPayFlag='0'";
    for (auto _ : state) {
        // Acquiring inside the loop counts the statement lookup as part of the work, as it is for
        // the engine.
        auto st = db.statements().acquire(sql);
        benchmark::DoNotOptimize(st->readAll());
    }
}
BENCHMARK(BM_CachedStatementByHand);

// One row into a table of sized texts, as a form's save writes it: every
// text is held to its column's length.
void BM_InsertRowWithTexts(benchmark::State& state) {
    sqldb::Database db(":memory:");
    tsql::Engine engine;
    engine.execute(
        db,
        "create table t_ItemPrice (FItemID int not null, FUnitID int not null, FBarCode varchar(80) null,"
        " FName nvarchar(80) null, FNote varchar(255) null, FFlag char(1) null, FSalePrice decimal(28,10) null)",
        {});
    const char* sql =
        "insert into t_ItemPrice (FItemID, FUnitID, FBarCode, FName, FNote, FFlag, FSalePrice) "
        "values (?, ?, ?, ?, ?, ?, ?)";
    std::vector<sqldb::Value> params{sqldb::Value(1),
                                     sqldb::Value(1),
                                     sqldb::Value("6901234567890"),
                                     sqldb::Value("可口可乐 500ml"),
                                     sqldb::Value("a note of some length, not too long"),
                                     sqldb::Value("1"),
                                     sqldb::Value(3.5)};
    // One unit spans all iterations and is committed after the loop, so the figure shows the
    // insert and not a commit per row.
    sqldb::BatchUnit unit(db, sqldb::BatchUnit::Mode::Immediate);
    long long i = 0;
    for (auto _ : state) {
        // Only the item number changes, from 1 upwards; the SQL text stays the same, so new values
        // arrive as parameters and not as a new statement.
        params[0] = sqldb::Value(++i);
        engine.execute(db, sql, params);
    }
    unit.commit();
}
BENCHMARK(BM_InsertRowWithTexts);

// Returns the shortest of the repeated runs, the one least disturbed by other load.
double seconds(const std::function<void()>& work, int repeat) {
    double best = 1e30;
    for (int i = 0; i < repeat; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (s < best) best = s;
    }
    return best;
}

// The fallback applies only when the variable is unset; a value that does not start with a number
// reads as 0.
long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v ? std::atol(v) : fallback;
}

// Fills one table, then runs the same report over it as T-SQL through the engine and as SQLite
// text, taking the best of three for each. Only the row counts of the two results are compared,
// not their values.
void reportQueryRatio() {
    long rows = envNumber("TSQL_BENCH_ROWS", 1000000);
    sqldb::Database db(":memory:");
    tsql::Engine engine;
    engine.execute(db,
                   "create table T_Pos_SaleList (FFlowNo varchar(30), FBranchNo varchar(10), FItemID int, "
                   "FQty decimal(18,2), FAmount decimal(18,2), FOperDate datetime)",
                   {});
    {
        // A single unit for the whole fill avoids a transaction per row.
        sqldb::BatchUnit unit(db, sqldb::BatchUnit::Mode::Immediate);
        sqldb::Statement insert(db, "INSERT INTO T_Pos_SaleList VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        char date[32];
        for (long i = 0; i < rows; ++i) {
            // Days stop at 28, so each date is valid in every month: i = 30 gives 2024-07-03. The
            // fixed width makes the order of the texts the order of the dates, which the
            // hand-written query's comparison relies on.
            std::snprintf(date, sizeof date, "2024-%02ld-%02ld 10:00:00.000", i % 12 + 1, i % 28 + 1);
            insert.bind(1, sqldb::Value("F" + std::to_string(i)));
            // Twenty branches, "00" to "19": i = 7 gives "07", i = 13 gives "13" and i = 25 gives
            // "05". As 500 is a multiple of 20, an item always falls in the same branch, so the
            // report has at most 500 groups, not 10,000.
            insert.bind(2, sqldb::Value(i % 20 < 10 ? "0" + std::to_string(i % 10) : std::to_string(i % 20)));
            insert.bind(3, sqldb::Value(static_cast<long long>(i % 500)));
            insert.bind(4, sqldb::Value(static_cast<double>(i % 7 + 1)));
            insert.bind(5, sqldb::Value((i % 1000) / 10.0));
            insert.bind(6, sqldb::Value(std::string(date)));
            insert.run();
            // SQLite takes no new bindings on a statement that has been stepped and not reset.
            insert.reset();
        }
        unit.commit();
    }
    // The two date literals are written differently on purpose of neither matching the stored
    // form, while the hand-written text spells out the full one. Both select March to September,
    // seven of every twelve rows.
    const char* tsqlText =
        "select FBranchNo, FItemID, sum(FQty) as FQty, sum(FAmount) as FAmount, count(*) as FRows "
        "from T_Pos_SaleList where FOperDate >= '2024-03-01' and FOperDate < '2024/10/01' "
        "group by FBranchNo, FItemID order by FBranchNo, FItemID";
    const char* handText =
        "select FBranchNo, FItemID, sum(FQty) as FQty, sum(FAmount) as FAmount, count(*) as FRows "
        "from T_Pos_SaleList where FOperDate >= '2024-03-01 00:00:00.000' and FOperDate < '2024-10-01 00:00:00.000' "
        "group by FBranchNo, FItemID order by FBranchNo, FItemID";
    std::size_t engineRows = 0, handRows = 0;
    double engineTime = seconds([&] { engineRows = engine.execute(db, tsqlText, {}).lastResultSet()->rowCount(); }, 3);
    double handTime = seconds(
        [&] {
            auto st = db.statements().acquire(handText);
            handRows = st->readAll().rowCount();
        },
        3);
    std::printf(
        "\nGROUP BY report over %ld rows: engine %.3f s, hand-written SQLite %.3f s, ratio %.3f (aim < 1.2)%s\n", rows,
        engineTime, handTime, engineTime / handTime, engineRows == handRows ? "" : "  ROW COUNTS DIFFER");
}

// For i = 7 the card is C7, the amount 107 and the balance 1007. The balance grows with i, so no
// two batches of a run share a text. The T-SQL form leaves out the semicolon, the "into" and the
// milliseconds; the SQLite form needs the first two and writes the date in full.
std::string topUpBatch(long i, bool tsqlForm) {
    // One card's top-up as the stored-value form builds it; the values change per batch.
    std::string amount = std::to_string(100 + i % 50), balance = std::to_string(1000 + i);
    std::string date = tsqlForm ? "2024-05-15 10:30:00" : "2024-05-15 10:30:00.000";
    std::string card = "C" + std::to_string(i % 100);
    return "\r\n update T_Pos_VipRecord set FResidualAmt='" + balance + "' where FCardId='" + card + "'" +
           std::string(tsqlForm ? "" : ";") + "\r\ninsert " + std::string(tsqlForm ? "" : "into ") +
           "T_Pos_AddMoneyList(FCardId, FPlusAmt, fuserid, FOperDate, FOldAmt, Fbranchid,FBranchno,other1,FPlusRealAmt,"
           "FResidualAmt,FBalanceStyle,FComFlag)\r\nselect '" +
           card + "'," + amount + ",16394,'" + date + "',900,3,'01',''," + amount + ",'" + balance + "',1,'1'";
}

void reportBatchRatio() {
    long batches = envNumber("TSQL_BENCH_BATCHES", 2000);
    auto dir = std::filesystem::temp_directory_path() / ("tsql-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // The inner block closes the database before its folder is removed.
        sqldb::Database db((dir / "acct.db").string());
        auto engine = std::make_shared<tsql::Engine>();
        // With the engine as executor, execute() takes T-SQL; the hand-written batches go to
        // exec() as SQLite text.
        db.setExecutor(engine);
        db.execute(
            "create table T_Pos_VipRecord (FCardId varchar(30) not null primary key, FResidualAmt varchar(50))"
            " create table T_Pos_AddMoneyList (FID int identity(1,1) primary key, FCardId varchar(30) not null,"
            " FPlusAmt money null, fuserid int null, FOperDate datetime null, FOldAmt money null, Fbranchid int null,"
            " FBranchno varchar(10) null, other1 nvarchar(50) null, FPlusRealAmt money null,"
            " FResidualAmt varchar(50) null, FBalanceStyle int null, FComFlag char(1) default '0')");
        // Cards C0 to C99 cover all that topUpBatch can name (i % 100), so each update finds its
        // row.
        for (int c = 0; c < 100; ++c)
            db.execute("insert into T_Pos_VipRecord values ('C" + std::to_string(c) + "', '900')");
        // One pass without repeats, since each batch changes the data. All four runs work on the
        // same tables, and each adds one T_Pos_AddMoneyList row per batch.
        auto timeIt = [&](const std::function<void(long)>& one) {
            auto start = std::chrono::steady_clock::now();
            for (long i = 0; i < batches; ++i) one(i);
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        // Each batch through Connection.Execute: the engine runs it as one unit and commits.
        double engineVarying = timeIt([&](long i) { db.execute(topUpBatch(i, true)); });
        // Built once outside the clock, whereas the varying runs include the building of their
        // texts, on both sides alike.
        std::string fixed = topUpBatch(7, true);
        double engineSame = timeIt([&](long) { db.execute(fixed); });
        // The same statements by hand for SQLite, one transaction per batch.
        double handVarying = timeIt([&](long i) { db.exec("BEGIN IMMEDIATE;" + topUpBatch(i, false) + ";COMMIT"); });
        std::string fixedHand = "BEGIN IMMEDIATE;" + topUpBatch(7, false) + ";COMMIT";
        double handSame = timeIt([&](long) { db.exec(fixedHand); });
        std::printf("Top-up batch, %ld batches, a commit each:\n", batches);
        // The rates are batches per second but the ratio is of times, so above 1 the engine is
        // slower: 2,000 batches in 2 s against 1 s print 1000, 2000 and 2.00.
        std::printf(
            "  new text per batch:  engine %.0f batches/s, hand-written %.0f batches/s, ratio %.2f (aim < 1.5)\n",
            batches / engineVarying, batches / handVarying, engineVarying / handVarying);
        std::printf("  same text repeated:  engine %.0f batches/s, hand-written %.0f batches/s, ratio %.2f\n",
                    batches / engineSame, batches / handSame, engineSame / handSame);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
    // Initialize takes the library's own flags out of argv. The two reports below run whatever
    // benchmarks those flags select, and are steered by the environment variables alone.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    reportQueryRatio();
    reportBatchRatio();
    return 0;
}
