/*
 * Runs the J8Funs members that use a database against a test account set, and openAccessDSN
 * against files written on the spot. Each database test seeds its own set with kRows and passes a
 * connection to every call. Failures are expected as return values (-1, 0 or an empty string),
 * with the reason left in Err. The tests also feed in SQL fragments as keys, names and ids to show
 * that they are treated as plain data, and draw numbers from two processes at once.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "AccountSetFixture.h"
#include "ZarFunction/J8Funs.h"
#include "ado/Connection.h"
#include "ado/Constants.h"
#include "ado/Recordset.h"
#include "automation/Convert.h"
#include "testsupport/TemporaryDirectory.h"

using automation::Variant;
using ZarFunction::J8Funs;

namespace {
// The doubled quote is SQL for a single one, so the second switch's key is it's. The unit's factor
// 12 and the quantity 3.5 give the stock figure expected further down.
constexpr const char* kRows = R"(
insert into ICSwitch (FID, FShortCut, FOperate) values (7, 'NEGSTOCK', 1);
insert into ICSwitch (FID, FShortCut, FOperate) values (8, 'it''s', 4);
insert into t_MeasureUnit (FMeasureUnitID, FItemID, FNumber, FName, FCoefficient) values (31, 31, 'BOX', 'box', 12);
insert into ICInventory (FBrNo, FItemID, FStockID, FQty) values ('0', 5, 2, 3.5);
)";

std::string scalar(const std::shared_ptr<ado::Connection>& cn, const std::string& sql) {
    auto rs = cn->execute(sql);
    return rs->eof() ? "<none>" : rs->value(size_t{0}).toString();
}
}  // namespace

TEST(J8FunsDatabase, SwitchesAnswerTheirValueOrMinusOne) {
    LoggedInAccountSet set(kRows);
    J8Funs funs;
    auto cn = set.connection();
    EXPECT_EQ(funs.getFOperate("NEGSTOCK", cn), 1);
    EXPECT_EQ(funs.getFOperate("  NEGSTOCK ", cn), 1) << "the key is trimmed";
    EXPECT_EQ(funs.getFOperate("MISSING", cn), -1);
    EXPECT_EQ(funs.getFOperate("it's", cn), 4) << "a quote is part of the key";
    EXPECT_EQ(funs.getFOperate("x' or '1'='1", cn), -1) << "and never part of the SQL";
    EXPECT_EQ(funs.getFOperate("   ", nullptr), -1) << "a blank key asks no database";

    // The id is an output argument: a key that is not found must leave the caller's text as it
    // was.
    std::string fid = "kept";
    EXPECT_EQ(funs.getFOperateNew("MISSING", cn, fid), -1);
    EXPECT_EQ(fid, "kept");
    EXPECT_EQ(funs.getFOperateNew("NEGSTOCK", cn, fid), 1);
    EXPECT_EQ(fid, "7");
    // This must run before the call that fails below, because that one leaves its error number in
    // Err.
    EXPECT_EQ(funs.getFOperate("   ", nullptr), -1);
    EXPECT_EQ(automation::Err().number(), 0) << "a blank key is no failure";
    EXPECT_EQ(funs.getFOperate("NEGSTOCK", nullptr), -1);
    EXPECT_EQ(automation::Err().number(), automation::err::ObjectNotSet) << "why it answers -1 stays for the caller";
}

// In this account set the periods follow the months, so a day in July gives 7 and the first of
// January gives 1.
TEST(J8FunsDatabase, PeriodsAndStockInAUnit) {
    LoggedInAccountSet set(kRows);
    J8Funs funs;
    auto cn = set.connection();
    auto date = [](const char* text) { return *automation::parseDate(text); };
    EXPECT_EQ(funs.periodFromDate(date("2013-07-15"), cn), 7);
    EXPECT_EQ(funs.periodFromDate(date("2013-01-01"), cn), 1);
    EXPECT_EQ(funs.periodFromDate(date("1990-07-15"), cn), -1) << "outside every period";

    // Branch, stock, item and unit, in that order. The quantity 3.5 in a unit of factor 12 is
    // expected as 42.
    EXPECT_DOUBLE_EQ(funs.getStockNumberByID("0", "2", "5", "31", cn), 42.0);
    EXPECT_DOUBLE_EQ(funs.getStockNumberByID("0", "2", "5", "99", cn), 0.0) << "no such unit";
    EXPECT_DOUBLE_EQ(funs.getStockNumberByID("0'--", "2", "5", "31", cn), 0.0) << "a quoted branch changes no SQL";
    EXPECT_DOUBLE_EQ(funs.getStockNumberByID("0", "2 or 1=1", "5", "31", cn), 0.0) << "an id that is no number";
    EXPECT_DOUBLE_EQ(funs.getStockNumberByID("0", "2", "5", "31; delete from ICInventory", cn), 0.0);
    // The row is still there, so the delete text passed as a unit id was not run.
    EXPECT_EQ(scalar(cn, "select count(*) from ICInventory"), "1");
}

// First draws numbers in one process, then tries a database that cannot be opened, then lets two
// processes draw at the same time.
TEST(J8FunsDatabase, BillAndTableNumbersAreDistinctAcrossProcesses) {
    LoggedInAccountSet set(kRows);
    auto cn = set.connection();
    J8Funs funs;
    std::string first = funs.getICBillNo(ZarFunction::BillOutStock, cn);
    EXPECT_EQ(first.substr(0, 2), "CK");
    EXPECT_NE(funs.getICBillNo(ZarFunction::BillOutStock, cn), first);
    int32_t table = funs.getICMaxNum("ICStockBill", cn);
    EXPECT_GT(table, 0);
    // Numbers for one table name go up by one with each call.
    EXPECT_EQ(funs.getICMaxNum("ICStockBill", cn), table + 1);
    EXPECT_EQ(funs.getICMaxNum("x'); drop table ICMaxNum; --", cn) > 0, true) << "a name is only a name";
    // Two draws must leave a single row for the name. The query also shows that the table survived
    // the drop text given as a name just before.
    EXPECT_EQ(scalar(cn, "select count(*) from ICMaxNum where FTableName = 'ICStockBill'"), "1");

    // Handed over unopened, with a path whose directory does not exist. The error text checked
    // below comes from the attempt to open it.
    auto broken = std::make_shared<ado::Connection>();
    broken->setConnectionString("Provider=SQLite;Data Source=/nonexistent/dir/x.db");
    EXPECT_EQ(funs.getICBillNo(ZarFunction::BillOutStock, broken), "");
    EXPECT_EQ(funs.getICMaxNum("ICStockBill", broken), -1);
    EXPECT_EQ(funs.periodFromDate(*automation::parseDate("2013-07-15"), broken), -1);
    EXPECT_NE(automation::Err().description().find("unable to open database file"), std::string::npos)
        << "why it answers -1 stays for the caller: " << automation::Err().description();

    // Two processes drawing numbers at once never get the same one.
    const std::string connectString = cn->connectionString();
    // Closed before the children are forked, so that they don't inherit it open; each opens its
    // own from the copied connection string.
    cn->close();
    auto draw = [connectString](int process) {
        return [connectString, process]() -> int {
            auto own = std::make_shared<ado::Connection>();
            own->open(connectString);
            J8Funs funs;
            std::string bills, tables;
            for (int i = 0; i < 10; ++i) {
                std::string bill = funs.getICBillNo(ZarFunction::BillInstock, own);
                int32_t number = funs.getICMaxNum("ICStockBill", own);
                // Any code other than 0 makes inChildProcesses report a failure in the parent.
                if (bill.empty() || number < 0) return 1;
                // The numbers go into a table because a child's memory is not visible to the
                // parent.
                own->execute("insert into T_Drawn (FProcess, FBill, FNumber) values (" + std::to_string(process) +
                             ", '" + bill + "', " + std::to_string(number) + ")");
            }
            return 0;
        };
    };
    // Created before the children start, since both insert into it.
    set.set().run("create table T_Drawn (FProcess int, FBill varchar(30), FNumber int)");
    ASSERT_TRUE(inChildProcesses({draw(1), draw(2)}));
    auto check = set.connection();
    // Two processes with ten draws each make 20 rows. As many distinct bills and numbers mean that
    // none was given out twice.
    EXPECT_EQ(scalar(check, "select count(*) from T_Drawn"), "20");
    EXPECT_EQ(scalar(check, "select count(distinct FBill) from T_Drawn"), "20");
    EXPECT_EQ(scalar(check, "select count(distinct FNumber) from T_Drawn"), "20");
}

namespace {

// The first page of an Access database file as its engine writes it: the
// page's type, the engine's name and its version; the rest of the page and
// a second one empty.
void writeAccessFile(const std::filesystem::path& file, const char* engine, uint8_t version, size_t pageSize) {
    std::string pages(2 * pageSize, '\0');
    pages[1] = 1;
    pages.replace(4, std::strlen(engine), engine);
    pages[0x14] = static_cast<char>(version);
    std::ofstream(file, std::ios::binary) << pages;
}

}  // namespace

// A Jet 3 file opens with the 3.51 provider, a Jet 4 file (where 3.51 fails)
// with the 4.0 one; a file neither opens answers Empty.
TEST(J8FunsDatabase, AnAccessFileOpensWithTheProviderOfItsEngine) {
    testsupport::TemporaryDirectory dir("access-files");
    const auto jet3 = dir.path() / "jet3.mdb", jet4 = dir.path() / "jet4.mdb", ace = dir.path() / "ace.accdb",
               text = dir.path() / "text.mdb", cut = dir.path() / "cut.mdb";
    writeAccessFile(jet3, "Standard Jet DB", 0, 2048);
    writeAccessFile(jet4, "Standard Jet DB", 1, 4096);
    writeAccessFile(ace, "Standard ACE DB", 2, 4096);
    // Contains the engine's name, but at byte 0 instead of byte 4, so it is turned away by its
    // first bytes.
    std::ofstream(text) << "Standard Jet DB, says the text";
    writeAccessFile(cut, "Standard Jet DB", 1, 4096);
    // 4196 bytes hold one full page of 4096 and 100 bytes more, and a size that is not a multiple
    // of the page is refused.
    std::filesystem::resize_file(cut, 4096 + 100);  // no whole second page

    J8Funs funs;
    EXPECT_EQ(funs.openAccessDSN(jet3.string()).toString(),
              "Provider=Microsoft.Jet.OLEDB.3.51;Data Source=" + jet3.string());
    EXPECT_EQ(funs.openAccessDSN(jet4.string(), true).toString(),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + jet4.string());
    // With false the answer is a connection object that carries the string but is closed.
    Variant connection = funs.openAccessDSN(jet4.string(), false);
    ASSERT_TRUE(connection.isObject());
    auto* cn = dynamic_cast<ado::Connection*>(connection.toObject().get());
    ASSERT_NE(cn, nullptr);
    EXPECT_EQ(cn->state(), ado::adStateClosed);
    EXPECT_EQ(cn->connectionString(), "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + jet4.string());
    // Each of these must give Empty in both forms, not an empty string or an unusable connection.
    for (const auto& none : {ace, text, cut, dir.path() / "nowhere.mdb"}) {
        EXPECT_TRUE(funs.openAccessDSN(none.string()).isEmpty()) << none;
        EXPECT_TRUE(funs.openAccessDSN(none.string(), false).isEmpty()) << none;
    }
    // A Windows path is mapped to a native one before the file is looked for.
    EXPECT_TRUE(funs.openAccessDSN("C:\\nowhere\\none.mdb").isEmpty());
}
