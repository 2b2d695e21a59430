// Runs in other processes: two runs at once never convert a ticket twice,
// and a run killed mid-way and run again ends as one clean run would.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>

#include "ExchangeFixture.h"
#include "SaleBillRun.h"
#include "testsupport/ProcessRace.h"

namespace {

using namespace QelBusinessExchange;

// Ten days of two terminals with three tickets each: water (plain) and
// yoghurt (two batches), one return a day; 20 sale and 10 return bills.
const char* const kManyDays = R"(
insert into ICInventory (FItemID, FStockID, FBatchNo, FKFDate, FKFPeriod, FQty) values
    (10, 1, '', '', 0, 1000), (11, 1, '', '2024-04-01', 30, 100), (11, 1, '', '2024-04-20', 30, 1000);
declare @d int, @p int, @t int, @day datetime, @flow varchar(20)
set @d = 0
while @d < 10
begin
    set @day = dateadd(day, @d, '2024-05-01')
    set @p = 1
    while @p <= 2
    begin
        set @t = 1
        while @t <= 3
        begin
            set @flow = '0' + cast(@p as varchar(1)) + convert(varchar(8), @day, 112) + cast(@t as varchar(1))
            insert into T_Pos_SaleList (FComNo, FFlowNo, FOperDate, FBranchId, FItemID, FUnitID, FSaleQty, FSalePrice,
                FSaleMoney, FSecSaleQty, FSecSalePrice, FSellWay)
            values (1, @flow, dateadd(hour, 8 + @t, @day), 1, 10, 901, @t, 3, 3 * @t, @t, 3, 'A'),
                   (2, @flow, dateadd(hour, 8 + @t, @day), 1, 11, 901, 2, 5, 10, 2, 5, case when @t = 3 and @p = 1 then 'B' else 'A' end)
            set @t = @t + 1
        end
        set @p = @p + 1
    end
    set @d = @d + 1
end
)";

class Race : public exchangetest::ExchangeTest {
protected:
    Race() : ExchangeTest(kManyDays) {}

    // The range's end day is left out: the tickets run from 1 to 10 May, so an end of 2024-05-11
    // takes all ten days. The empty second argument to run means that a refused bill is not
    // reported here, so callers have to notice it through the count or the tables.
    static RunCount convert(const std::string& props, const SaleBillRun::WrittenReport& onWritten = {}) {
        SaleBillRun run(props, PosRange{"2024-05-01", "2024-05-11"}, SaleBillChoices{500, 100, 600, 16394, 0}, true);
        RunCount count;
        run.run(count, {}, onWritten);
        return count;
    }

    // Everything a run leaves, in a form two databases can be compared by.
    std::string outcome(testsupport::TestDatabase& db) {
        // Ends each cell with a bar and each row with a semicolon, so that values cannot run
        // together and look equal. A query without a result set gives an empty text.
        auto text = [&db](const std::string& sql) {
            auto result = db.run(sql);
            std::string out;
            auto* set = result.lastResultSet();
            for (std::size_t r = 0; set && r < set->rowCount(); ++r) {
                for (std::size_t c = 0; c < set->columnCount(); ++c) out += set->at(r, c).toText() + "|";
                out += ";";
            }
            return out;
        };
        // The queries are ordered because the texts are compared as they stand. Internal ids, bill
        // numbers and the counters behind them are included, so a killed run that used up a number
        // without leaving its bill would show as a difference.
        return text(
                   "select FInterID, FBillNo, FROB, convert(varchar(10), FDate, 120), FExplanation, FRelateInvoiceID "
                   "from ICStockBill order by FInterID") +
               text(
                   "select FInterID, FEntryID, FItemID, FQty, FKFDate from ICStockBillEntry order by FInterID, "
                   "FEntryID") +
               text("select FItemID, FKFDate, FQty from ICInventory order by FItemID, FKFDate") +
               text("select FFlowNo, FBillNo, FInvoice from T_Pos_Build_Bill order by FFlowNo, FBillNo") +
               text("select FBillNo, FInvoiceAmount, FHookInterID from ICSale order by FInterID") +
               text(
                   "select FGroupNo, FIBTag, FIBInterID, FEntryID from ICHookRelations order by FGroupNo, FIBTag, "
                   "FEntryID") +
               text("select FTableName, FMaxNum from ICMaxNum order by FTableName") +
               text("select FBillType, FCurNo from t_BillNoRule where FSource=0 order by FBillType");
    }
};

// A racer's process: one run over the shop that EXCHANGE_RACE_PROPS logs into.
TEST(ExchangeRaceRun, Run) {
    const char* props = std::getenv("EXCHANGE_RACE_PROPS");
    // In an ordinary run of the test program the variable is not set, and this test must not
    // convert anything then.
    if (!props) GTEST_SKIP() << "runs only as a process of the race test";
    exchangetest::registerOnce();
    // The gate comes after the setup, so that differences in setup time do not pull the two runs
    // apart.
    testsupport::waitAtStartingGate();
    // The count is not checked, since how the 30 bills divide between the two processes depends on
    // timing. The parent test checks the sum of their work in the database.
    RunCount count;
    SaleBillRun(props, PosRange{"2024-05-01", "2024-05-11"}, SaleBillChoices{500, 100, 600, 16394, 0}, true)
        .run(count, {});
}

TEST_F(Race, TwoRunsAtOnceConvertEachTicketOnce) {
    testsupport::ProcessRace race("ExchangeRaceRun.Run");
    // Both processes get the same props, so they compete for the same tickets in one database.
    for (int i = 0; i < 2; ++i) race.add({{"EXCHANGE_RACE_PROPS", props_}});
    ASSERT_EQ(race.run(), std::vector<int>({0, 0}));
    // Ten days with a sale bill for each of two terminals and one return bill make 10 * (2 + 1) =
    // 30 bills, 10 of them with FROB -1.
    EXPECT_EQ(rows("select count(*), sum(case when FROB=-1 then 1 else 0 end) from ICStockBill"), "30|10");
    // Grouped by direction as well as ticket, because a ticket with both a sold and a returned row
    // rightly stands on two bills. Only a second bill of the same direction is a double
    // conversion.
    EXPECT_EQ(rows("select count(*) from (select P.FFlowNo, S.FROB from T_Pos_Build_Bill P inner join ICStockBill S on "
                   "S.FBillNo=P.FBillNo group by P.FFlowNo, S.FROB having count(*)>1) x"),
              "0");
    // 10 days * 2 terminals * 3 tickets = 60 records, and the 10 tickets with rows in both
    // directions have one more each.
    EXPECT_EQ(rows("select count(*) from T_Pos_Build_Bill"), "70");
    // Every POS row moved stock once: 12 water a day, 10 yoghurt sold and 2 returned.
    EXPECT_EQ(rows("select FItemID, FKFDate, FQty from ICInventory order by FItemID, FKFDate"),
              "10||880;11|2024-04-01|0;11|2024-04-20|1020");
    EXPECT_EQ(rows("select count(*) from ICStockBill where FInterID not in (select FSourceInterId from ICSaleEntry)"),
              "0");
    // As many groups as bills: no two bills share a hook group.
    EXPECT_EQ(rows("select count(distinct FGroupNo), count(distinct FIBInterID) from ICHookRelations where FIBTag=1"),
              "30|30");
}

TEST_F(Race, ARunKilledMidWayAndRunAgainEndsAsOneCleanRun) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit on each path, so it never returns into the test framework or
    // runs the fixture's cleanup on the database it shares with the parent.
    if (pid == 0) {
        ::close(pipeEnds[0]);
        try {
            // Sends one byte for each bill reported as written, which lets the parent follow the
            // progress without querying the database.
            convert(props_, [&](const SaleBillHead&) {
                char written = 1;
                if (::write(pipeEnds[1], &written, 1) != 1) ::_exit(2);
            });
        } catch (...) {}
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    // Kill it while it writes its sixth bill.
    char buffer[5];
    std::size_t got = 0;
    // A read may return fewer bytes than asked for, so the loop goes on until five have come.
    while (got < sizeof buffer) {
        ssize_t n = ::read(pipeEnds[0], buffer + got, sizeof buffer - got);
        // A read of 0 means that the child ended before its fifth bill. The parent can see this
        // only because it closed its own write end; otherwise the read would wait forever.
        ASSERT_GT(n, 0);
        got += static_cast<std::size_t>(n);
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    // Waits until the child is gone, so that nothing still writes when the bills are counted.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(pipeEnds[0]);
    // A child that had already finished would have exited normally, and the test would then say
    // nothing about an interrupted run.
    EXPECT_TRUE(WIFSIGNALED(status));
    // The exact number is open, as the child may write further bills between its fifth byte and
    // the signal.
    auto partial = std::stoi(rows("select count(*) from ICStockBill"));
    EXPECT_GE(partial, 5);
    EXPECT_LT(partial, 30);

    // The rerun makes only what is missing: after 7 bills, for example, it writes 23.
    EXPECT_EQ(convert(props_).written, 30 - partial);
    std::string afterKill = outcome(shop_);

    // The same shop converted in one run.
    auto clean = testsupport::TestDatabase::accountSet(std::string(exchangetest::kShop) + kManyDays);
    // The fixture's session belongs to the killed shop, so it is ended before one begins on the
    // clean database.
    host::HostSession::end();
    host::ShopConnection connection;
    connection.connectString = "Provider=SQLite;Data Source=" + clean.path().string();
    // The same user id as in the choices convert passes, so both shops are converted for the same
    // user.
    auto admin =
        host::RightsTable(*host::AccountSet::open("ConnectString={" + connection.connectString + "}")).findUser(16394);
    std::string cleanProps = host::HostSession::begin(connection, *admin);
    EXPECT_EQ(convert(cleanProps).written, 30);
    EXPECT_EQ(outcome(clean), afterKill);
}

}  // namespace
