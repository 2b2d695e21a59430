// The POS sale-bill run over a small shop: bills per date, terminal and
// direction, their entries, stock, invoices, hook groups and ticket records;
// a failed bill leaves nothing and the rerun converts exactly what is missing.
#include <gtest/gtest.h>

#include "ExchangeFixture.h"
#include "SaleBillRun.h"
#include "SaleBillWriter.h"
#include "sqldb/Database.h"

namespace {

using namespace QelBusinessExchange;

class SaleRun : public exchangetest::ExchangeTest {
protected:
    SaleRun() : ExchangeTest(exchangetest::kSaleDay) {}

    RunCount convert(const std::string& from = "2024-05-02", const std::string& until = "2024-05-03",
                     bool refuse = true, std::vector<std::string>* failures = nullptr) {
        SaleBillChoices choices{500, 100, 600, 16394, 0};
        SaleBillRun run(props_, PosRange{from, until}, choices, refuse);
        RunCount count;
        run.run(count, [&](const SaleBillHead& head, const std::string& description) {
            if (failures) failures->push_back(head.FDate + " " + head.FExplanation + " " + description);
        });
        return count;
    }

    // POS rows, given as the values of their sale columns.
    void sell(const std::string& values) {
        run("insert into T_Pos_SaleList (FComNo, FFlowNo, FOperDate, FBranchId, FItemID, FUnitID, FSaleQty, "
            "FSalePrice, FSaleMoney, FSecSaleQty, FSecSalePrice, FSellWay) values " +
            values);
    }

    std::string snapshot() {
        return rows("select FBillNo, FROB, FInterID from ICStockBill order by FInterID") + "/" +
               rows("select FItemID, FKFDate, FQty from ICInventory order by FItemID, FKFDate") + "/" +
               rows("select FFlowNo, FBillNo, FInvoice from T_Pos_Build_Bill order by FFlowNo, FBillNo") + "/" +
               rows("select FTableName, FMaxNum from ICMaxNum order by FTableName") + "/" +
               rows("select FBillType, FCurNo from t_BillNoRule where FSource=0 and FBillType in (21, 80)");
    }
};

TEST_F(SaleRun, BillsPerTerminalAndDirectionWithStockInvoicesAndHooks) {
    auto count = convert();
    EXPECT_TRUE(count.foundRows);
    EXPECT_EQ(count.written, 3);
    EXPECT_EQ(count.failed, 0);
    // Terminal 01's return bill first, then its sale bill, then terminal 02's.
    EXPECT_EQ(
        rows("select FBillNo, FROB, convert(varchar(10), FDate, 120), FSupplyID, FSaleStyle, FDeptID, FCheckerID, "
             "FStatus, FExplanation, FRelateInvoiceID>0, FHookStatus from ICStockBill order by FInterID"),
        "XOUT000001|-1|2024-05-02|500|100|600|16394|1|收银机:01|1|2;"
        "XOUT000002|1|2024-05-02|500|100|600|16394|1|收银机:01 现金:100.00,银行卡:27.00|1|2;"
        "XOUT000003|1|2024-05-02|500|100|600|16394|1|收银机:02|1|2");
    // The plain item stays one entry; the yoghurt splits over its two batches, first-expiring first.
    EXPECT_EQ(
        rows("select E.FEntryID, E.FItemID, E.FKFDate, E.FQty, E.FConsignAmount, E.FQtyInvoice from ICStockBillEntry E "
             "inner join ICStockBill B on B.FInterID=E.FInterID where B.FBillNo='XOUT000002' order by E.FEntryID"),
        "1|10|NULL|3|117|3;2|11|2024-04-01|4|8|4;3|11|2024-04-20|1|2|1");
    EXPECT_EQ(
        rows("select E.FItemID, E.FQty, E.FBatchNo, E.FConsignAmount from ICStockBillEntry E inner join ICStockBill B "
             "on B.FInterID=E.FInterID where B.FBillNo in ('XOUT000001', 'XOUT000003') order by B.FInterID"),
        "10|-1||-39;12|2|B1|10");
    EXPECT_EQ(rows("select FItemID, FKFDate, FBatchNo, FQty from ICInventory order by FItemID, FKFDate"),
              "10|||98;11|2024-04-01||0;11|2024-04-20||9;12||B1|18");
    // Invoices: 17 per cent tax inside the amount; the return's is red.
    EXPECT_EQ(rows("select S.FBillNo, S.FROB, S.FInvoiceAmount, S.FYearPeriod, S.FFromPos, S.FHookStatus from ICSale S "
                   "order by S.FInterID"),
              "ZSEFP000001|-1|-39|2024-05|1|2;ZSEFP000002|1|127|2024-05|1|2;ZSEFP000003|1|10|2024-05|1|2");
    EXPECT_EQ(
        rows("select E.FQty, E.FTaxPrice, E.FAmount, E.FTaxAmount, E.FAllAmount from ICSaleEntry E inner join ICSale S "
             "on S.FInterID=E.FInterID where S.FBillNo in ('ZSEFP000001', 'ZSEFP000002') and E.FItemID=10 "
             "order by S.FInterID"),
        "-1|39|-33.33|-5.67|-39;3|39|100|17|117");
    // One hook group per invoice; both sides record the amount without tax on the invoice side.
    EXPECT_EQ(rows("select FGroupNo, FIBTag, count(*), sum(FHookAmount) from ICHookRelations group by FGroupNo, FIBTag "
                   "order by FGroupNo, FIBTag"),
              "1|0|1|-33.33;1|1|1|0;2|0|3|108.55;2|1|3|0;3|0|1|8.55;3|1|1|0");
    EXPECT_EQ(rows("select FFlowNo, FBillNo, FInvoice from T_Pos_Build_Bill order by FFlowNo"),
              "0100001|XOUT000002|ZSEFP000002;0100002|XOUT000001|ZSEFP000001;0200001|XOUT000003|ZSEFP000003");

    // A second run over the same days finds nothing and changes nothing.
    std::string before = snapshot();
    EXPECT_FALSE(convert().foundRows);
    EXPECT_EQ(snapshot(), before);
    // The next day's ticket is still waiting.
    EXPECT_EQ(convert("2024-05-02", "2024-05-04").written, 1);
}

// The pay summary after each bill's terminal: per pay way of the bill's
// tickets (those with rows of its direction), the sum paid, in the order of
// the ways. A way without a name leaves the summary out; the summary keeps
// 255 characters (shown on a bill of no amount: an invoice's note holds
// less).
struct PayCase {
    const char* name;
    const char* rows;          // more pay ways and pay rows
    const char* explanations;  // of the bills in the order written
};

class SalePayNote : public SaleRun, public ::testing::WithParamInterface<PayCase> {};

TEST_P(SalePayNote, SumsEachWayOverTheBillsTicketsInTheOrderOfTheWays) {
    run(GetParam().rows);
    EXPECT_EQ(convert().written, 4);
    EXPECT_EQ(rows("select FExplanation from ICStockBill order by FInterID"), GetParam().explanations);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SalePayNote,
    ::testing::Values(
        // Two tickets on the sale bill, the return ticket's payment on its
        // own bill, and a way named after the others that sorts first.
        PayCase{"SeveralTicketsAndWays",
                "insert into T_Pos_PaymentType (FPayWay, FPayName) values ('00', '积分');"
                "insert into T_Pos_PayList (FFlowNo, FOperDate, FPayWay, FPayAmount) values "
                "('0100004', '2024-05-02 12:00', '02', 20), ('0100004', '2024-05-02 12:00', '00', 19), "
                "('0100002', '2024-05-02 10:00', '01', -39);"
                "insert into T_Pos_SaleList (FComNo, FFlowNo, FOperDate, FBranchId, FItemID, FUnitID, FSaleQty, "
                "FSalePrice, FSaleMoney, FSecSaleQty, FSecSalePrice, FSellWay) values "
                "(1, '0100004', '2024-05-02 12:00', 1, 10, 901, 1, 39, 39, 1, 39, 'A'), "
                "(1, '0300001', '2024-05-02 12:00', 1, 10, 901, 1, 39, 39, 1, 39, 'A')",
                "收银机:01 现金:-39.00;收银机:01 积分:19.00,现金:100.00,银行卡:47.00;收银机:02;收银机:03"},
        PayCase{"AWayWithoutANameLeavesTheSummaryOut",
                "insert into T_Pos_PayList (FFlowNo, FOperDate, FPayWay, FPayAmount) values "
                "('0200001', '2024-05-02 11:00', '01', 4), ('0200001', '2024-05-02 11:00', '09', 6);"
                "insert into T_Pos_SaleList (FComNo, FFlowNo, FOperDate, FBranchId, FItemID, FUnitID, FSaleQty, "
                "FSalePrice, FSaleMoney, FSecSaleQty, FSecSalePrice, FSellWay) values "
                "(1, '0300001', '2024-05-02 12:00', 1, 10, 901, 1, 39, 39, 1, 39, 'A')",
                "收银机:01;收银机:01 现金:100.00,银行卡:27.00;收银机:02;收银机:03"},
        PayCase{
            "TheSummaryKeeps255Characters",
            "insert into T_Pos_PaymentType (FPayWay, FPayName) values ('11', 'AAAAAAAAAAAAAAAAAA1'), "
            "('12', 'AAAAAAAAAAAAAAAAAAA2'), ('13', 'AAAAAAAAAAAAAAAAAAA3'), ('14', 'AAAAAAAAAAAAAAAAAAA4'), "
            "('15', 'AAAAAAAAAAAAAAAAAAA5'), ('16', 'AAAAAAAAAAAAAAAAAAA6'), ('17', 'AAAAAAAAAAAAAAAAAAA7'), "
            "('18', 'AAAAAAAAAAAAAAAAAAA8'), ('19', 'AAAAAAAAAAAAAAAAAAA9'), ('20', 'AAAAAAAAAAAAAAAAAAB0');"
            "insert into T_Pos_PayList (FFlowNo, FOperDate, FPayWay, FPayAmount) values "
            "('0300001', '2024-05-02 12:00', '11', 1), ('0300001', '2024-05-02 12:00', '12', 1), "
            "('0300001', '2024-05-02 12:00', '13', 1), ('0300001', '2024-05-02 12:00', '14', 1), "
            "('0300001', '2024-05-02 12:00', '15', 1), ('0300001', '2024-05-02 12:00', '16', 1), "
            "('0300001', '2024-05-02 12:00', '17', 1), ('0300001', '2024-05-02 12:00', '18', 1), "
            "('0300001', '2024-05-02 12:00', '19', 1), ('0300001', '2024-05-02 12:00', '20', 1234.5);"
            "insert into T_Pos_SaleList (FComNo, FFlowNo, FOperDate, FBranchId, FItemID, FUnitID, FSaleQty, "
            "FSalePrice, FSaleMoney, FSecSaleQty, FSecSalePrice, FSellWay) values "
            "(1, '0300001', '2024-05-02 12:00', 1, 10, 901, 1, 0, 0, 1, 0, 'A')",
            "收银机:01;收银机:01 现金:100.00,银行卡:27.00;收银机:02;收银机:03 AAAAAAAAAAAAAAAAAA1:1.00,"
            "AAAAAAAAAAAAAAAAAAA2:1.00,AAAAAAAAAAAAAAAAAAA3:1.00,AAAAAAAAAAAAAAAAAAA4:1.00,AAAAAAAAAAAAAAAAAAA5:1.00,"
            "AAAAAAAAAAAAAAAAAAA6:1.00,AAAAAAAAAAAAAAAAAAA7:1.00,AAAAAAAAAAAAAAAAAAA8:1.00,AAAAAAAAAAAAAAAAAAA9:1.00,"
            "AAAAAAAAAAAAAAAAAAB0:1"}),
    [](const ::testing::TestParamInfo<PayCase>& info) { return std::string(info.param.name); });

// A bill with an amount whose pay summary takes the explanation past the
// invoice note's 255 units is still written: the bill keeps the whole
// explanation, the invoice's note its start that the column holds (each of
// the three Chinese characters of "收银机" takes two units).
TEST_F(SaleRun, AnInvoiceNoteTakesTheStartOfALongExplanation) {
    std::string ways, pays, summary;
    for (int k = 11; k <= 20; ++k) {
        const std::string way = std::to_string(k), name = "PAY-WAY-LONG-NAME-" + way;  // the most a name holds
        ways += std::string(ways.empty() ? "" : ", ") + "('" + way + "', '" + name + "')";
        pays += std::string(pays.empty() ? "" : ", ") + "('0300001', '2024-05-02 12:00', '" + way + "', 3.9)";
        summary += (summary.empty() ? "" : ",") + name + ":3.90";
    }
    run("insert into T_Pos_PaymentType (FPayWay, FPayName) values " + ways +
        ";insert into T_Pos_PayList (FFlowNo, FOperDate, FPayWay, FPayAmount) values " + pays);
    sell("(1, '0300001', '2024-05-02 12:00', 1, 10, 901, 1, 39, 39, 1, 39, 'A')");
    ASSERT_GT(summary.size(), 255u);
    summary.resize(255);  // the summary's variable holds 255 characters

    std::vector<std::string> failures;
    auto count = convert("2024-05-02", "2024-05-03", true, &failures);
    EXPECT_EQ(count.failed, 0) << (failures.empty() ? "" : failures.front());
    EXPECT_EQ(count.written, 4);
    EXPECT_EQ(rows("select B.FExplanation, S.FNote, S.FInvoiceAmount from ICStockBill B inner join ICSale S on "
                   "S.FInterID=B.FRelateInvoiceID where B.FExplanation like '收银机:03%'"),
              "收银机:03 " + summary + "|收银机:03 " + summary.substr(0, 245) + "|39");
}

// A ticket sold in a larger unit (boxes of 12): the stock, its shortage
// check included, counts the base unit's quantity, not the boxes.
TEST_F(SaleRun, StockCountsTheBaseUnitOfATicketSoldInBoxes) {
    sell("(1, '0300001', '2024-05-02 12:00', 1, 10, 901, 24, 19.5, 468, 2, 234, 'A'),"
         "(1, '0400001', '2024-05-03 09:00', 1, 12, 901, 24, 5, 120, 2, 60, 'A')");
    std::vector<std::string> failures;
    EXPECT_EQ(convert("2024-05-02", "2024-05-04", true, &failures).written, 5);
    EXPECT_EQ(rows("select FQty from ICInventory where FItemID=10"), "73");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("仓库[一店仓]的货品[B12 饼干]库存不足：需要24.00，库存18.00"), std::string::npos)
        << failures[0];
    EXPECT_EQ(rows("select FQty from ICInventory where FItemID=12"), "18");
}

TEST_F(SaleRun, ATicketPastMidnightStaysWithTheDayItBegan) {
    sell(
        "(1, '0100009', '2024-05-02 23:58', 1, 10, 901, 1, 39, 39, 1, 39, 'A'), "
        "(2, '0100009', '2024-05-03 00:02', 1, 10, 901, 2, 39, 78, 2, 39, 'A')");
    EXPECT_EQ(convert("2024-05-02", "2024-05-04").written, 4);
    EXPECT_EQ(rows("select FBillNo from T_Pos_Build_Bill where FFlowNo='0100009'"), "XOUT000002");
    EXPECT_EQ(rows("select B.FBillNo, sum(E.FQty) from ICStockBill B inner join ICStockBillEntry E on "
                   "E.FInterID=B.FInterID where E.FItemID=10 and B.FROB=1 group by B.FBillNo order by B.FBillNo"),
              "XOUT000002|6;XOUT000004|1");
}

// The entries that stay whole keep the tickets' order and come first; the
// parts of the split ones follow, numbered in the order of their ids, and
// the ids of the split rows stay unused.
TEST_F(SaleRun, SplitEntriesFollowTheWholeOnesInTheOrderOfTheirIds) {
    sell(
        "(1, '0100009', '2024-05-05 09:00', 1, 11, 901, 5, 2, 10, 5, 2, 'A'), "
        "(2, '0100009', '2024-05-05 09:00', 1, 10, 901, 1, 39, 39, 1, 39, 'A'), "
        "(3, '0100009', '2024-05-05 09:00', 1, 12, 901, 1, 5, 5, 1, 5, 'A'), "
        "(4, '0100009', '2024-05-05 09:00', 1, 10, 901, 2, 39, 78, 2, 39, 'A'), "
        "(1, '0100010', '2024-05-05 09:30', 1, 10, 901, 4, 39, 156, 4, 39, 'A')");
    EXPECT_EQ(convert("2024-05-05", "2024-05-06").written, 1);
    EXPECT_EQ(rows("select E.FEntryID, E.FItemID, E.FQty, E.FKFDate, E.FDetailID-(select max(FDetailID) from "
                   "ICStockBillEntry) from ICStockBillEntry E order by E.FEntryID"),
              "1|10|1|NULL|-6;2|10|2|NULL|-4;3|10|4|NULL|-3;4|11|4|2024-04-01|-2;5|11|1|2024-04-20|-1;6|12|1|NULL|0");
    EXPECT_EQ(rows("select E.FEntryID, E.FQty from ICSaleEntry E order by E.FEntryID"), "1|1;2|2;3|4;4|4;5|1;6|1");
}

// A batch item's negative row where no batch has stock takes nothing and is
// not split: it keeps its place among the others.
TEST_F(SaleRun, ABatchItemsRowLeftWholeKeepsItsPlace) {
    run("update ICInventory set FQty=0 where FItemID=11");
    sell(
        "(1, '0100009', '2024-05-05 09:00', 1, 11, 901, -1, 2, -2, -1, 2, 'A'), "
        "(2, '0100009', '2024-05-05 09:00', 1, 10, 901, 1, 39, 39, 1, 39, 'A')");
    EXPECT_EQ(convert("2024-05-05", "2024-05-06").written, 1);
    EXPECT_EQ(rows("select FEntryID, FItemID, FQty from ICStockBillEntry order by FDetailID"), "1|11|-1;2|10|1");
}

// A sale ticket's negative row of a batch item (a row taken back) gives its
// quantity back to the first-expiring batch, and the bill's other rows take
// theirs as usual.
TEST_F(SaleRun, ANegativeBatchRowOfASaleGoesBackOnTheFirstBatch) {
    sell(
        "(1, '0100009', '2024-05-05 09:00', 1, 11, 901, -2, 2, -4, -2, 2, 'A'), "
        "(2, '0100009', '2024-05-05 09:00', 1, 11, 901, 6, 2, 12, 6, 2, 'A')");
    EXPECT_EQ(convert("2024-05-05", "2024-05-06").written, 1);
    EXPECT_EQ(rows("select FKFDate, FQty from ICInventory where FItemID=11 order by FKFDate"), "2024-04-01|0;2024-04-20|10");
    EXPECT_EQ(rows("select FEntryID, FKFDate, FQty from ICStockBillEntry order by FEntryID"), "1|2024-04-01|-2;2|2024-04-01|6");
}

// The batch item's amount, split over three batches, comes to 0.00 in each
// part: the bill gets no invoice, and none of its entries keeps an
// invoiced quantity or hook figures.
TEST_F(SaleRun, ABillWhoseSplitAmountsComeToNothingHasNoInvoicedQuantities) {
    run("update ICInventory set FQty=1 where FItemID=11");
    run("insert into ICInventory (FItemID, FStockID, FBatchNo, FKFDate, FKFPeriod, FQty) values "
        "(11, 1, '', '2024-04-25', 30, 1)");
    sell(
        "(1, '0100009', '2024-05-05 09:00', 1, 10, 901, 1, 0, 0, 1, 0, 'A'), "
        "(2, '0100009', '2024-05-05 09:00', 1, 11, 901, 3, 0.0033333, 0.01, 3, 0.0033333, 'A')");
    EXPECT_EQ(convert("2024-05-05", "2024-05-06").written, 1);
    EXPECT_EQ(rows("select count(*) from ICSale"), "0");
    EXPECT_EQ(rows("select FEntryID, FItemID, FQty, FConsignAmount, FQtyInvoice, FAuxQtyInvoice, FAllHookQTY, "
                   "FHookInterID, FHookStatus from ICStockBillEntry order by FEntryID"),
              "1|10|1|0|0|0|0|0|0;2|11|1|0|0|0|0|0|0;3|11|1|0|0|0|0|0|0;4|11|1|0|0|0|0|0|0");
    // Stored as the column's default is.
    auto stored = shop_.db().query(
        "select count(*) from ICStockBillEntry where typeof(FQtyInvoice)<>'integer' or typeof(FHookStatus)<>'integer'");
    EXPECT_EQ(stored.at(0, 0).toInteger(), 0);
}

// A ticket belongs to the range of its first row and is converted whole,
// however the days are cut into runs and in whichever order they run.
TEST_F(SaleRun, ATicketAcrossTheEndOfARunsRangeIsConvertedWholeWithItsFirstDay) {
    sell(
        "(1, '0100009', '2024-05-02 23:58', 1, 10, 901, 1, 39, 39, 1, 39, 'A'), "
        "(2, '0100009', '2024-05-03 00:02', 1, 10, 901, 2, 39, 78, 2, 39, 'A')");
    const std::vector<std::vector<std::string>> orders = {{"2024-05-02", "2024-05-03"}, {"2024-05-03", "2024-05-02"}};
    for (const auto& days : orders) {
        SCOPED_TRACE(days[0] + " first");
        run("delete from ICStockBillEntry; delete from ICStockBill; delete from T_Pos_Build_Bill");
        // The form's question and the stock check see the ticket's rows only in its first day's range.
        EXPECT_EQ(rows("select sum(A.FSaleQty) from T_Pos_SaleList A where A.FItemID=10 and " +
                       PosSelection::unconverted("A", PosRange{"2024-05-03", "2024-05-04"})),
                  "1");
        for (const auto& day : days) convert(day, day == "2024-05-02" ? "2024-05-03" : "2024-05-04");
        EXPECT_EQ(rows("select convert(varchar(10), B.FDate, 120), sum(E.FQty) from ICStockBill B inner join "
                       "ICStockBillEntry E on E.FInterID=B.FInterID where E.FItemID=10 and B.FROB=1 "
                       "group by convert(varchar(10), B.FDate, 120) order by 1"),
                  "2024-05-02|6;2024-05-03|1");
        EXPECT_EQ(rows("select count(*) from T_Pos_Build_Bill where FFlowNo='0100009'"), "1");
    }
}

// The bills are cut by a ticket's rows up to the end of the day after its
// first row; a ticket that goes on longer still belongs to its first day only.
// A range holding most of the POS rows reads the whole table, one holding
// few of them reads its tickets by number: both find the same tickets, and
// neither takes a ticket begun before the range or one wholly after it.
TEST_F(SaleRun, ATicketCountsItsRowsUpToTheEndOfTheNextDay) {
    sell(
        "(1, '0100009', '2024-05-02 23:58', 1, 10, 901, 1, 39, 39, 1, 39, 'A'), "
        "(2, '0100009', '2024-05-03 00:02', 1, 10, 901, 1, 39, 39, 1, 39, 'A'), "
        "(3, '0100009', '2024-05-04 00:01', 1, 10, 901, 1, 39, 39, 1, 39, 'A'), "
        "(1, '0100008', '2024-05-01 23:59', 1, 10, 901, 1, 39, 39, 1, 39, 'A'), "
        "(2, '0100008', '2024-05-02 00:01', 1, 10, 901, 1, 39, 39, 1, 39, 'A'), "
        "(1, '0300001', '2024-05-10 09:00', 1, 10, 901, 1, 39, 39, 1, 39, 'A')");
    for (const char* reading : {"most rows in the range", "few rows in the range"}) {
        SCOPED_TRACE(reading);
        run(PosSelection::collectTickets(PosRange{"2024-05-02", "2024-05-06"}));
        EXPECT_EQ(rows(PosSelection::ticketDays()), "2024-05-02;2024-05-03");
        EXPECT_EQ(rows(PosSelection::ticketsOfDay("2024-05-02")),
                  "01|0100002|-1|1;01|0100001|1|2;01|0100009|1|2;02|0200001|1|1");
        EXPECT_EQ(rows(PosSelection::ticketsOfDay("2024-05-03")), "01|0100003|1|1");
        EXPECT_EQ(rows(PosSelection::ticketsOfDay("2024-05-04")), "");
        // The inventory period beginning on the range's first day: the ticket
        // begun the evening before belongs to that day, with all its rows; the
        // period beginning a day earlier, it is a ticket of the day before.
        run(PosSelection::collectTickets(PosRange{"2024-05-02", "2024-05-06", "2024-05-02"}));
        EXPECT_EQ(rows(PosSelection::ticketsOfDay("2024-05-02")),
                  "01|0100002|-1|1;01|0100001|1|2;01|0100008|1|2;01|0100009|1|2;02|0200001|1|1");
        run(PosSelection::collectTickets(PosRange{"2024-05-02", "2024-05-06", "2024-05-01"}));
        EXPECT_EQ(rows(PosSelection::ticketsOfDay("2024-05-02")),
                  "01|0100002|-1|1;01|0100001|1|2;01|0100009|1|2;02|0200001|1|1");
        // Tickets of a later day, outside the range, make its rows a few of the table's.
        for (int i = 0; i < 30; ++i)
            run("insert into T_Pos_SaleList (FComNo, FFlowNo, FOperDate, FBranchId, FItemID, FUnitID, FSaleQty, "
                "FSalePrice, FSaleMoney, FSecSaleQty, FSecSalePrice, FSellWay) values "
                "(1, '03" +
                std::to_string(20000 + i) + "', '2024-05-10 09:00', 1, 10, 901, 1, 39, 39, 1, 39, 'A')");
    }
}

TEST_F(SaleRun, AFailedBillLeavesNothingAndTheRerunConvertsExactlyItsRows) {
    shop_.db().exec(
        "create trigger t_fail before insert on ICStockBillEntry when NEW.FItemID=12 "
        "begin select raise(abort, '模拟的数据库故障'); end");
    std::vector<std::string> failures;
    auto count = convert("2024-05-02", "2024-05-03", true, &failures);
    EXPECT_EQ(count.written, 2);
    EXPECT_EQ(count.failed, 1);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("2024-05-02 收银机:02"), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("模拟的数据库故障"), std::string::npos) << failures[0];
    // The failed bill took no id, number, stock or ticket record.
    EXPECT_EQ(rows("select FBillNo from ICStockBill order by FInterID"), "XOUT000001;XOUT000002");
    EXPECT_EQ(rows("select FQty from ICInventory where FItemID=12"), "20");
    EXPECT_EQ(rows("select count(*) from T_Pos_Build_Bill where FFlowNo='0200001'"), "0");
    EXPECT_EQ(rows("select FCurNo from t_BillNoRule where FSource=0 and FBillType in (21, 80) order by FBillType"),
              "2;2");

    shop_.db().exec("drop trigger t_fail");
    count = convert();
    EXPECT_EQ(count.written, 1);
    EXPECT_EQ(rows("select B.FBillNo, E.FItemID, E.FQty from ICStockBill B inner join ICStockBillEntry E on "
                   "E.FInterID=B.FInterID where B.FBillNo='XOUT000003'"),
              "XOUT000003|12|2");
    EXPECT_EQ(rows("select FQty from ICInventory where FItemID=12"), "18");
    EXPECT_EQ(rows("select count(*), count(distinct FFlowNo) from T_Pos_Build_Bill"), "3|3");
}

TEST_F(SaleRun, ABillWhoseTicketsAnotherRunConvertedMeanwhileIsRefused) {
    // This run's reading: terminal 02's ticket, as a bill of its own.
    SaleBillHead head;
    head.FDate = "2024-05-02";
    head.FCheckDate = head.FDate;
    head.FExplanation = "收银机:02";
    head.FSupplyID = 500;
    // Another run converts everything first.
    EXPECT_EQ(convert().written, 3);
    std::string before = snapshot();
    SaleBillWriter writer(props_, true);
    try {
        writer.write(head, {"0200001"});
        FAIL() << "the bill was written twice";
    } catch (const automation::AutomationError& e) {
        EXPECT_NE(e.description().find("已生成过单据"), std::string::npos) << e.description();
    }
    EXPECT_EQ(head.FBillNo, "");
    EXPECT_EQ(snapshot(), before);
}

// A bill's rows are read through an In list chosen by its number of
// tickets: at each list's edge, every row of every ticket is taken, and every
// ticket recorded, once.
TEST_F(SaleRun, ABillTakesEveryRowOfEachOfItsTicketsWhateverTheirNumber) {
    SaleBillWriter writer(props_, false);
    int next = 0;
    for (int tickets : {1, 8, 9, 32, 33, 128, 129, 256, 257, 513}) {
        SCOPED_TRACE(tickets);
        std::vector<std::string> flowNos;
        for (int i = 0; i < tickets; ++i, ++next) {
            flowNos.push_back("05" + std::to_string(10000 + next));
            sell("(1, '" + flowNos.back() + "', '2024-05-02 12:00', 1, 10, 901, 1, 39, 39, 1, 39, 'A'), (2, '" +
                 flowNos.back() + "', '2024-05-02 12:00', 1, 10, 901, 2, 39, 78, 2, 39, 'A')");
        }
        SaleBillHead head;
        head.FDate = "2024-05-02";
        head.FCheckDate = head.FDate;
        head.FExplanation = "收银机:05";
        head.FSupplyID = 500;
        writer.write(head, flowNos);
        const std::string id = std::to_string(head.FInterID);
        EXPECT_EQ(rows("select count(*), sum(FQty), min(FEntryID), max(FEntryID) from ICStockBillEntry where FInterID=" +
                       id),
                  std::to_string(2 * tickets) + "|" + std::to_string(3 * tickets) + "|1|" + std::to_string(2 * tickets));
        EXPECT_EQ(rows("select count(*), count(distinct FFlowNo), min(FFlowNo), max(FFlowNo) from T_Pos_Build_Bill "
                       "where FBillNo='" +
                       head.FBillNo + "'"),
                  std::to_string(tickets) + "|" + std::to_string(tickets) + "|" + flowNos.front() + "|" +
                      flowNos.back());
    }
}

TEST_F(SaleRun, StockTakenBetweenCheckAndWriteRefusesTheBillNamingItemAndWarehouse) {
    // The shortage check passed; then someone else takes the biscuits.
    run("update ICInventory set FQty=1 where FItemID=12");
    std::vector<std::string> failures;
    auto count = convert("2024-05-02", "2024-05-03", true, &failures);
    EXPECT_EQ(count.written, 2);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("仓库[一店仓]的货品[B12 饼干]库存不足"), std::string::npos) << failures[0];
    EXPECT_EQ(rows("select count(*) from ICInventory where FQty<0"), "0");
    EXPECT_EQ(rows("select FQty from ICInventory where FItemID=12"), "1");

    // Where negative stock is allowed, the shortage lands on the batch and the bill is written.
    EXPECT_EQ(convert("2024-05-02", "2024-05-03", false).written, 1);
    EXPECT_EQ(rows("select FQty from ICInventory where FItemID=12"), "-1");
}

// Every column of every row that a run over two days writes, table by
// table, as one digest: a change in how the bills are written (their
// batches, their transactions) shows as a change of the digest. The digests
// are those of the bills written one transaction each, with the day's
// return bill, its first sale bill or its last one refused by the database:
// a failing bill leaves the others exactly as they were.
struct WrittenCase {
    const char* failing;  // the condition of a trigger that refuses entries; empty for none
    int32_t written;
    std::uint64_t digest;
};

class SaleRunOutcome : public SaleRun, public ::testing::WithParamInterface<WrittenCase> {};

TEST_P(SaleRunOutcome, EveryColumnOfEveryRowIsWrittenAsBefore) {
    const WrittenCase& c = GetParam();
    if (*c.failing)
        shop_.db().exec(std::string("create trigger t_fail before insert on ICStockBillEntry when ") + c.failing +
                        " begin select raise(abort, '模拟的数据库故障'); end");
    EXPECT_EQ(convert("2024-05-02", "2024-05-04").written, c.written);
    std::string dump;
    for (const char* table :
         {"select * from ICStockBill order by FInterID", "select * from ICStockBillEntry order by FInterID, FEntryID",
          "select * from ICSale order by FInterID", "select * from ICSaleEntry order by FInterID, FEntryID",
          "select * from ICHookRelations order by FGroupNo, FIBTag, FEntryID",
          "select * from T_Pos_Build_Bill order by FFlowNo",
          "select * from ICInventory order by FItemID, FStockID, FKFDate, FBatchNo",
          "select * from ICMaxNum order by FTableName",
          "select * from t_BillNoRule where FSource=0 order by FBillType"})
        dump += rows(table) + "\n";
    std::uint64_t digest = 14695981039346656037ull;  // FNV-1a
    for (unsigned char ch : dump) digest = (digest ^ ch) * 1099511628211ull;
    EXPECT_EQ(digest, c.digest) << dump;
}

INSTANTIATE_TEST_SUITE_P(Bills, SaleRunOutcome,
                         ::testing::Values(WrittenCase{"", 4, 14867819778878484857ull},
                                           WrittenCase{"NEW.FQty<0", 3, 10009397675495676500ull},
                                           WrittenCase{"NEW.FItemID=11", 3, 15971976807583585979ull},
                                           WrittenCase{"NEW.FItemID=12", 3, 13113889994246675271ull}));

}  // namespace
