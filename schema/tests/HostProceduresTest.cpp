// The account set's stored procedures, called as the data-access layers call
// them: by name through the procedure registry, on an account set in a
// database file and on one on the throwaway PostgreSQL server, with the same
// results. They run on the caller's connection, inside its transaction.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "MemberCardCodec/AmountScrambler.h"
#include "schema/HostProcedures.h"
#include "sqldb/Database.h"
#include "sqldb/DbError.h"
#include "sqldb/PgConnection.h"
#include "sqldb/ProcedureRegistry.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ServerDatabase.h"
#include "testsupport/TestDatabase.h"
#include "tsql/Engine.h"

namespace {

using sqldb::ProcedureArgument;
using sqldb::Value;

// Calls the account set's stored procedures by name through the procedure registry and checks
// their outputs, return values and refusals on SQLite and on PostgreSQL. EitherAccountSet hides
// which backend is in use, and the fixture gives each test an account set of its own plus short
// helpers for calling. Tests of the fixture run once per backend; the report test at the end holds
// both backends at once and compares their answers as text. The procedures must be registered
// before the first call, which the fixture's constructor and the report test each do for
// themselves.
enum class Backend { Sqlite, Postgres };

// GoogleTest appends this to the test's name in place of a bare index, so a failure shows its
// backend. Such names may hold only letters, digits and underscores.
std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "SQLite" : "PostgreSQL";
}

// An account set on either backend: its connection (the T-SQL engine runs
// its texts), T-SQL run on it, and further connections of its own.
class EitherAccountSet {
public:
    // Exactly one of the two optionals is filled here. The other methods rely on it: they test
    // file_ and, if it is empty, use server_ without a further check.
    explicit EitherAccountSet(Backend backend) {
        if (backend == Backend::Sqlite) file_.emplace(testsupport::TestDatabase::accountSet());
        else server_.emplace(testsupport::ServerDatabase::accountSet(testsupport::PgCluster::shared()));
    }
    // On the server the executor is set at each call before the connection is handed out, while
    // the file's connection is returned as it is.
    sqldb::DbConnection& db() {
        if (file_) return file_->db();
        // Texts run on the connection itself (as procedures run theirs) go
        // to the engine, as they do on a component's connection.
        auto& c = server_->connection();
        c.setExecutor(tsql::Engine::shared());
        return c;
    }
    sqldb::BatchResult run(std::string_view tsql) { return file_ ? file_->run(tsql) : server_->run(tsql); }
    // The test's own rows (TestDatabase::seed).
    sqldb::BatchResult seed(std::string_view tsql) { return file_ ? file_->seed(tsql) : server_->seed(tsql); }
    // Opens a second connection to the same database, by file path or by database name, so that a
    // test can see what one connection's open transaction does to another. The caller owns it.
    std::unique_ptr<sqldb::DbConnection> another() {
        std::unique_ptr<sqldb::DbConnection> c;
        if (file_) c = std::make_unique<sqldb::Database>(file_->path().string());
        else c = std::make_unique<sqldb::PgConnection>(testsupport::PgCluster::shared().parameters(server_->name()));
        // A connection made directly like this gets the T-SQL engine here, for both backends.
        c->setExecutor(tsql::Engine::shared());
        return c;
    }

private:
    std::optional<testsupport::TestDatabase> file_;
    std::optional<testsupport::ServerDatabase> server_;
};

// The account set is a member, so it is made before the constructor's body registers the
// procedures. Registration runs again for every test in the process and so has to bear being
// repeated.
class HostProcedures : public ::testing::TestWithParam<Backend> {
protected:
    HostProcedures() { schema::registerHostProcedures(); }

    // The procedure runs on the connection passed in, and so inside whatever transaction is open
    // on it. The transaction test depends on this.
    sqldb::ProcedureCall call(sqldb::DbConnection& db, const std::string& name, std::vector<ProcedureArgument> args) {
        return sqldb::ProcedureRegistry::instance().invoke(db, name, args);
    }
    sqldb::ProcedureCall call(const std::string& name, std::vector<ProcedureArgument> args) {
        return call(accountSet.db(), name, std::move(args));
    }
    // Each use really runs the procedure and then reads one of its parameters. For the numbering
    // procedures that means each call takes a number, so calling twice gives two different
    // results.
    Value output(const std::string& name, std::vector<ProcedureArgument> args, const std::string& parameter) {
        auto done = call(name, std::move(args));
        return done.argument(parameter);
    }
    // The empty names make the arguments go by position: first the type, then the id. The answer
    // is the procedure's return value, not an output parameter.
    int inUse(const std::string& procedure, int type, const std::string& id) {
        return call(procedure, {{"", type}, {"", id}}).returnValue;
    }

    // GoogleTest sets the parameter before it constructs the fixture, so GetParam can already be
    // used in this initialiser.
    EitherAccountSet accountSet{GetParam()};
};

// A table without a row in ICMaxNum starts at 1000, and each table has its own count, so ICSale is
// still at 1000 after ICStockBill has reached 1001.
TEST_P(HostProcedures, GetICMaxNumCountsFromAThousandPerTable) {
    EXPECT_EQ(output("GetICMaxNum", {{"@TableName", "ICStockBill"}}, "@FInterID").toInteger(), 1000);
    EXPECT_EQ(output("GetICMaxNum", {{"@TableName", "ICStockBill"}}, "@FInterID").toInteger(), 1001);
    EXPECT_EQ(output("GetICMaxNum", {{"@TableName", "ICSale"}}, "@FInterID").toInteger(), 1000);
    // A stored 0 must not lead to the number 1: the count is lifted to its start at 1000.
    accountSet.run("update ICMaxNum set FMaxNum = 0 where FTableName = 'ICSale'");
    EXPECT_EQ(output("GetICMaxNum", {{"@TableName", "ICSale"}}, "@FInterID").toInteger(), 1000);
    // A name of blanks only is refused, so no count is started under it.
    EXPECT_THROW(call("GetICMaxNum", {{"@TableName", "  "}}), sqldb::DbError);
}

TEST_P(HostProcedures, GetICMaxNumSharesItsCountWithTheBillWriters) {
    // FMaxNum is the last number given, not the next one: from 1500 the call returns 1501 and
    // leaves 1501 in the table, where the next caller finds it.
    accountSet.run("insert into ICMaxNum (FTableName, FMaxNum) values ('ICStockBill', 1500)");
    EXPECT_EQ(output("GetICMaxNum", {{"", "ICStockBill"}}, "@FInterID").toInteger(), 1501);
    auto stored = accountSet.run("select FMaxNum from ICMaxNum where FTableName = 'ICStockBill'");
    EXPECT_EQ(stored.firstResultSet()->at(0, 0).toInteger(), 1501);
}

// Each kind counts for itself, so kind 3 starts at DB000001 although kind 0 has already given two
// numbers.
TEST_P(HostProcedures, GetICBillNoNumbersEachBillKindByItsRule) {
    EXPECT_EQ(output("GetICBillNo", {{"@BillType", 0}}, "@BilliD").toText(), "RK000001");
    EXPECT_EQ(output("GetICBillNo", {{"@BillType", 0}}, "@BilliD").toText(), "RK000002");
    EXPECT_EQ(output("GetICBillNo", {{"@BillType", 3}}, "@BilliD").toText(), "DB000001");
    // FCurNo is the last number used and FLength the least number of digits. After 999 comes 1000,
    // which is longer than three digits and is written in full as PD-1000 rather than cut.
    accountSet.run(
        "update t_BillNoRule set FPrefix = 'PD-', FLength = 3, FCurNo = 999 where FSource = 1 and FBillType = 4");
    EXPECT_EQ(output("GetICBillNo", {{"@BillType", 4}}, "@BilliD").toText(), "PD-1000");
}

TEST_P(HostProcedures, GetICBillNoRefusesAKindWithoutRule) {
    EXPECT_THROW(call("GetICBillNo", {{"@BillType", 7}}), sqldb::DbError);
    // A null kind is refused like an unknown one, and not taken for kind 0.
    EXPECT_THROW(call("GetICBillNo", {{"@BillType", Value()}}), sqldb::DbError);
}

TEST_P(HostProcedures, PeriodFromDateFindsTheMonth) {
    EXPECT_EQ(output("sp_PeriodFromDate", {{"@Date", "2024-05-17 15:30:00"}}, "@Period").toInteger(), 5);
    // The last second of 29 February still belongs to period 2 and the next midnight to period 3,
    // so the time of day must not push a date over the month's end.
    EXPECT_EQ(output("sp_PeriodFromDate", {{"@Date", "2024-02-29 23:59:59"}}, "@Period").toInteger(), 2);
    EXPECT_EQ(output("sp_PeriodFromDate", {{"@Date", "2024-03-01"}}, "@Period").toInteger(), 3);
}

// A date before the periods, a text that is no date and a null all raise an error, so a caller
// never gets a period that was guessed.
TEST_P(HostProcedures, PeriodFromDateRefusesDatesOutsideEveryPeriod) {
    EXPECT_THROW(call("sp_PeriodFromDate", {{"@Date", "1999-12-31"}}), sqldb::DbError);
    EXPECT_THROW(call("sp_PeriodFromDate", {{"@Date", "not a date"}}), sqldb::DbError);
    EXPECT_THROW(call("sp_PeriodFromDate", {{"@Date", Value()}}), sqldb::DbError);
}

TEST_P(HostProcedures, PeriodStartEndGivesTheFirstAndLastDay) {
    // The parameter names are written without the @ sign here, both for passing values and for
    // reading the results.
    auto done = call("GetPeriodStartEnd", {{"aYear", 2024}, {"aPeriod", 2}});
    EXPECT_EQ(done.argument("aPeriodStart").toText().substr(0, 10), "2024-02-01");
    // 2024 is a leap year, so February ends on the 29th. Only the first ten characters are
    // compared, which leaves out any time part.
    EXPECT_EQ(done.argument("aPeriodEnd").toText().substr(0, 10), "2024-02-29");
    EXPECT_THROW(call("GetPeriodStartEnd", {{"aYear", 2024}, {"aPeriod", 13}}), sqldb::DbError);
}

TEST_P(HostProcedures, ObjectInUseFollowsTheBusinessTables) {
    // One id of most kinds is put to use in these rows and its neighbour is not: card V001 has a
    // gift entry and V002 none, type 01 has cards and type 02 none, counter G1 has a sale and G2
    // none.
    accountSet.seed(
        "insert into T_Pos_SaleList (FFlowNo, FOperDate, FBranchId, FItemID, FCashierNo, FSaleMan, FCounterNo) "
        "values ('0320240501000001', '2024-05-01', 11, 10001, '0101', '0002', 'G1')\n"
        "insert into T_Pos_Counter (FItemID, FNumber, FName) values (5, 'G1', '水果专柜')\n"
        "insert into T_Pos_Counter (FItemID, FNumber, FName) values (6, 'G2', '珠宝专柜')\n"
        "insert into T_Pos_PayList (FFlowNo, FOperDate, FPayWay, FPayAmount) values ('0320240501000001', '2024-05-01', "
        "'CRD', 10)\n"
        "insert into T_Pos_VipType (FTypeId, type_name) values ('01', '金卡')\n"
        "insert into T_Pos_VipType (FTypeId, type_name) values ('02', '银卡')\n"
        "insert into T_Pos_VipRecord (FCardId, FCardType) values ('V001', '01')\n"
        "insert into T_Pos_VipRecord (FCardId, FCardType) values ('V002', '01')\n"
        "insert into T_Pos_VipGiftList (FCardId, flag, FVipNum) values ('V001', '3', 10)\n"
        "insert into ICStockBill (FInterID, FTranType, FBillNo, FDate, FSupplyID, FDeptID) "
        "values (1000, 21, 'XOUT000001', '2024-05-01', 101, 301)\n"
        "insert into ICStockBillEntry (FInterID, FEntryID, FItemID, FDCStockID) values (1000, 1, 10002, 12)\n");
    struct Case {
        const char* procedure;
        int type;
        const char* id;
        int expected;
    };
    // Terminal "03" is in use because the ticket number 0320240501000001 begins with it. Type 621
    // is asked by the counter's id 5, while the sale holds its number G1, so the answer needs the
    // step from id to number. Item 10002 is used by a stock bill entry and item 10001 by a sale;
    // either is enough.
    const Case cases[] = {
        {"sp_ObjectInUsed", 47, "03", 1},          {"sp_ObjectInUsed", 47, "04", 0},
        {"sp_ObjectInUsed", 49, "0101", 1},        {"sp_ObjectInUsed", 49, "0102", 0},
        {"sp_ObjectInUsed", 621, "5", 1},          {"sp_ObjectInUsed", 621, "6", 0},
        {"sp_ObjectInUsed", 622, "0002", 1},       {"sp_ObjectInUsed", 622, "0003", 0},
        {"sp_ObjectInUsed", 624, "CRD", 1},        {"sp_ObjectInUsed", 624, "CHQ", 0},
        {"sp_ObjectInUsed", 623, "1", 0},          {"sp_ObjectInUsed", 626, "1", 0},
        {"sp_ObjectInUsed", 1, "101", 1},          {"sp_ObjectInUsed", 1, "102", 0},
        {"sp_ObjectInUsed", 2, "301", 1},          {"sp_ObjectInUsed", 4, "10002", 1},
        {"sp_ObjectInUsed", 4, "10001", 1},        {"sp_ObjectInUsed", 4, "10003", 0},
        {"sp_ObjectInUsed", 5, "12", 1},           {"sp_ObjectInUsed", 5, "13", 0},
        {"sp_ObjectInUsed_Retail", 50, "V001", 1}, {"sp_ObjectInUsed_Retail", 50, "V002", 0},
        {"sp_ObjectInUsed_Retail", 51, "01", 1},   {"sp_ObjectInUsed_Retail", 51, "02", 0},
        {"sp_ObjectInUsed_Retail", 49, "0101", 1},
    };
    for (const auto& c : cases) {
        // The message names the case, because a failed EXPECT goes on with the next one and the
        // line alone would not tell which it was.
        EXPECT_EQ(inUse(c.procedure, c.type, c.id), c.expected) << c.procedure << " " << c.type << " " << c.id;
    }
}

TEST_P(HostProcedures, ObjectInUseFailsClosed) {
    // Neither an unknown type, nor an id of the wrong form, nor a broken
    // database may read as "not in use".
    EXPECT_THROW(call("sp_ObjectInUsed", {{"", 9999}, {"", "1"}}), sqldb::DbError);
    // Type 621 takes a numeric id, so the counter's number G1 is an error here and not an id that
    // nobody uses.
    EXPECT_THROW(call("sp_ObjectInUsed", {{"", 621}, {"", "G1"}}), sqldb::DbError);
    EXPECT_THROW(call("sp_ObjectInUsed", {{"", 49}, {"", Value()}}), sqldb::DbError);
    // Cashier 0199 has no rows, so nothing answers "in use" before the missing table matters. The
    // failed lookup must come out as an error and not as 0.
    accountSet.run("drop table T_Pos_CasherDaysum");
    EXPECT_THROW(call("sp_ObjectInUsed", {{"", 49}, {"", "0199"}}), sqldb::DbError);
}

TEST_P(HostProcedures, ProceduresRunFromTsqlBatches) {
    // The batch mixes arguments by position and by name, and each output parameter has to arrive
    // in its variable for the closing select to show it.
    auto result = accountSet.run(
        "declare @id int, @no varchar(30), @period int\n"
        "exec GetICMaxNum 'ICSale', @id output\n"
        "exec GetICBillNo @BillType = 1, @BilliD = @no output\n"
        "exec sp_PeriodFromDate '2024-07-04', @period output\n"
        "select @id, @no, @period");
    auto* row = result.lastResultSet();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->at(0, 0).toInteger(), 1000);
    EXPECT_EQ(row->at(0, 1).toText(), "CK000001");
    EXPECT_EQ(row->at(0, 2).toInteger(), 7);
}

// The helpers call on accountSet.db(), the connection whose transaction is opened here, so the
// numbers are taken inside it.
TEST_P(HostProcedures, ANumberTakenInsideTheCallersTransactionIsTakenThere) {
    auto& db = accountSet.db();
    db.beginTransaction();
    EXPECT_EQ(output("GetICBillNo", {{"@BillType", 0}}, "@BilliD").toText(), "RK000001");
    EXPECT_EQ(output("GetICMaxNum", {{"@TableName", "ICStockBill"}}, "@FInterID").toInteger(), 1000);
    // Another connection cannot take the next number while the transaction
    // holds it: it would hand out the same one.
    auto other = accountSet.another();
    // The second connection is expected to run into the lock, so its wait is kept to 200
    // milliseconds.
    other->setBusyTimeout(std::chrono::milliseconds(200));
    try {
        call(*other, "GetICBillNo", {{"@BillType", 0}});
        ADD_FAILURE() << "a second connection took a number under an open transaction";
    } catch (const sqldb::DbError& e) {
        // Any other error would also stop the call but would not show that the open transaction
        // was the cause, so the code must be Busy.
        EXPECT_EQ(e.code(), sqldb::ErrorCode::Busy) << e.message();
    }
    // Rolled back, the numbers are given again; committed, they stay taken.
    db.rollbackTransaction();
    db.beginTransaction();
    // The rollback has undone both counts, so the same bill number and the same id come again.
    EXPECT_EQ(output("GetICBillNo", {{"@BillType", 0}}, "@BilliD").toText(), "RK000001");
    EXPECT_EQ(output("GetICMaxNum", {{"@TableName", "ICStockBill"}}, "@FInterID").toInteger(), 1000);
    db.commitTransaction();
    // After the commit the second connection gets through and receives the following number. Its
    // refused attempt used none up, or this would not be RK000002.
    EXPECT_EQ(call(*other, "GetICBillNo", {{"@BillType", 0}}).argument("@BilliD").toText(), "RK000002");
}

// Every TEST_P above runs once for each value listed here, so a further backend would need its own
// branch in EitherAccountSet and in backendName.
INSTANTIATE_TEST_SUITE_P(Backends, HostProcedures, ::testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

// ---- the member-report procedures ---------------------------------------------------------------

// Two cards of two types, their top-ups (one after the month, one before),
// card payments, gifts (one on the month's last second) and sales.
std::string memberRows() {
    // Both account sets are filled from this one text, so a difference between their answers
    // cannot come from the data. The dates sit around May 2024: top-ups on 28 April and 2 June
    // fall outside it, and a gift at 23:59:59 on the 31st falls just inside. The balance goes
    // through the codec because the card's column holds encoded text.
    return "insert into t_MeasureUnit (FMeasureUnitID, FNumber, FName) values (901, 'PCS', '个')\n"
           "insert into t_ICItem (FItemID, FNumber, FName, FModel, FUnitID, FSalePrice) "
           "values (9001, 'G01', '保温杯', '500ml', 901, 59)\n"
           "insert into t_Stock (FItemID, FNumber, FName) values (9011, 'S01', '旗舰店')\n"
           "insert into T_Pos_VipType (FTypeId, type_name) values ('91', '金卡')\n"
           "insert into T_Pos_VipType (FTypeId, type_name) values ('92', '银卡')\n"
           "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FCardStatus, FAccNum, FDecNum, FResidualAmt, "
           "Fbranchid, mobile) values ('M001', '91', '张三', '0', 120, 20, '" +
           MemberCardCodec::EncryptAmount("250.5") +
           "', 9011, '13800000001')\n"
           "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FCardStatus, FAccNum, FDecNum, Fbranchid) "
           "values ('M002', '92', '李四', '0', 30, 0, 9011)\n"
           "insert into T_Pos_AddMoneyList (FCardId, Fbranchid, FBranchno, other1, FPlusAmt, FPlusRealAmt, FOperDate) "
           "values ('M001', 9011, 'S01', '充值', 200, 200, '2024-05-03 10:00')\n"
           "insert into T_Pos_AddMoneyList (FCardId, Fbranchid, FBranchno, other1, FPlusAmt, FPlusRealAmt, FOperDate) "
           "values ('M001', 9011, 'S01', '', 100, 95, '2024-06-02 09:00')\n"
           "insert into T_Pos_AddMoneyList (FCardId, Fbranchid, FBranchno, other1, FPlusAmt, FPlusRealAmt, FOperDate) "
           "values ('M002', 9011, 'S01', '充值', 50, 50, '2024-04-28 18:00')\n"
           "insert into T_Pos_CardPaylist (FFlowNo, FCardId, fcardtype, FPayWay, AMOUNT, vip_acc, FBranchID, "
           "FOperDate) "
           "values ('F0001', 'M001', '3', 'CRD', 49.5, 0, 9011, '2024-05-10 12:00')\n"
           "insert into T_Pos_CardPaylist (FFlowNo, FCardId, fcardtype, FPayWay, AMOUNT, vip_acc, FBranchID, "
           "FOperDate) "
           "values ('F0001', 'M001', '1', 'CRD', 0, 5, 9011, '2024-05-10 12:00')\n"
           "insert into T_Pos_VipGiftList (Fbranchid, FBranchno, FCardId, flag, Fitemid, FItemNum, FVipNum, FOperDate) "
           "values (9011, 'S01', 'M001', '2', 9001, 1, 20, '2024-05-31 23:59:59')\n"
           "insert into T_Pos_VipGiftList (Fbranchid, FBranchno, FCardId, flag, Fitemid, FItemNum, FVipNum, FOperDate) "
           "values (9011, 'S01', 'M002', '3', 0, 0, 30, '2024-05-01')\n"
           "insert into T_Pos_SaleList (FComNo, FFlowNo, FOperDate, FBranchId, FBranchNo, FPosNo, FItemID, FUnitID, "
           "FBarCode, FSaleQty, FSalePrice, FSaleMoney, FPrice, FAmount, FDiscountAmount, FCashierNo, FSellWay, "
           "FCardId) values (1, 'F0001', '2024-05-10 12:00', 9011, 'S01', '01', 9001, 901, '690001', 1, 59, 49.5, "
           "59, 59, 9.5, '0101', 'A', 'M001')\n"
           "insert into T_Pos_SaleList (FComNo, FFlowNo, FOperDate, FBranchId, FBranchNo, FPosNo, FItemID, FUnitID, "
           "FBarCode, FSaleQty, FSalePrice, FSaleMoney, FPrice, FAmount, FDiscountAmount, FCashierNo, FSellWay, "
           "FCardId) values (1, 'F0002', '2024-05-31 20:00', 9011, 'S01', '01', 9001, 901, '690001', 1, 59, 59, 59, "
           "59, 0, '0101', 'B', 'M001')\n";
}

// What a report call answered, as one text: its message, then each result
// set's columns and rows.
std::string answerOf(const sqldb::ProcedureCall& done) {
    // Column names and the order of rows go into the text too, so the backends must agree on
    // headings and sorting as well as on values.
    std::ostringstream out;
    out << "msg=" << done.arguments[0].toText();
    for (const auto& rows : done.resultSets) {
        out << "\n";
        for (const auto& column : rows.columns()) out << column.name << "|";
        for (std::size_t r = 0; r < rows.rowCount(); ++r) {
            out << "\n";
            // A null is written as the word NULL, so that it differs from an empty text when two
            // answers are compared.
            for (std::size_t c = 0; c < rows.columnCount(); ++c)
                out << (rows.at(r, c).isNull() ? std::string("NULL") : rows.at(r, c).toText()) << "|";
        }
    }
    return out.str();
}

TEST(MemberReportProcedures, EachReportAnswersTheSameOnBothBackends) {
    // This test does not use the fixture, so it registers the procedures itself.
    schema::registerHostProcedures();
    EitherAccountSet file(Backend::Sqlite), server(Backend::Postgres);
    file.run(memberRows());
    server.run(memberRows());
    struct Case {
        const char* procedure;
        const char* filter;
        std::size_t rows;  // of the last result set; 0: refused with a message
    };
    // A filter is a chain of $name$value| pairs. With ShowSumOnly set, the first report shrinks
    // from 7 rows to 2 over the same month; month 13 does not exist and must be refused.
    const Case cases[] = {
        {"pr_GetReportData10901", "$Year$2024|$Month$5|", 7},
        {"pr_GetReportData10901", "$Year$2024|$Month$5|$ShowSumOnly$1|", 2},
        {"pr_GetReportData10901", "$Year$2024|$Month$13|", 0},
        {"pr_GetReportData10902", "$BDate$2024-05-01|$EDate$2024-06-01|$GroupBy$0|", 1},
        {"pr_GetReportData10902", "$BDate$2024-05-01|$EDate$2024-06-01|$GroupBy$2|$SumOnly$1|", 1},
        {"pr_GetReportData10903", "$BDate$2024-05-01|$EDate$2024-05-31 23:59:59|", 2},
        {"pr_GetReportData10904", "$BDate$2024-05-01|$EDate$2024-05-31 23:59:59|$GroupBy$1|", 1},
        {"pr_GetReportData10904", "$BDate$2024-05-01|$EDate$2024-05-31 23:59:59|$GroupBy$0|$SumOnly$1|", 1},
        {"pr_GetReportData10905", "$BDate$2024-04-01|$EDate$2024-06-30|$GroupBy$1|", 3},
        {"pr_GetReportData10905", "$BDate$2024-04-01|$EDate$2024-06-30|$GroupBy$0|$SumOnly$1|", 2},
        {"pr_GetReportData10906", "$BItemNumber$G01|", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.procedure) + " " + c.filter);
        const std::vector<ProcedureArgument> args{{"@ParaString", std::string(c.filter)}};
        // Both backends get the same arguments. Nothing is called in between, so a difference lies
        // in how the backend ran the procedure.
        auto onFile = sqldb::ProcedureRegistry::instance().invoke(file.db(), c.procedure, args);
        auto onServer = sqldb::ProcedureRegistry::instance().invoke(server.db(), c.procedure, args);
        // The two texts have to be equal, so the checks below need to look only at the file's
        // answer.
        EXPECT_EQ(answerOf(onServer), answerOf(onFile));
        if (c.rows == 0) {
            // A refusal of this kind is not an exception: the call returns normally and gives its
            // reason in @ReturnMsg.
            EXPECT_FALSE(onFile.argument("@ReturnMsg").toText().empty());
        } else {
            // back() on an empty list would be undefined, so this check has to stop the test
            // before the next line.
            ASSERT_FALSE(onFile.resultSets.empty());
            // A report may return more than one result set, and the expected count is that of the
            // last. On a mismatch the whole answer is printed.
            EXPECT_EQ(onFile.resultSets.back().rowCount(), c.rows) << answerOf(onFile);
        }
    }
}

}  // namespace
