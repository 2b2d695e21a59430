// How the runs cut tickets and gift rows into bills.
#include <gtest/gtest.h>

#include "BillGrouping.h"

namespace {

using namespace QelBusinessExchange;

// Tickets as "date pos direction rows" and the bill each lands in.
struct SaleCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // characters googletest accepts there.
    const char* name;
    std::vector<PosTicket> tickets;
    // One number per ticket, in the order of the tickets, counted from 1.
    std::vector<int32_t> bills;
};

// The running number gives each ticket its own flow number, so two tickets of the same terminal
// are never taken for one. It runs on from case to case, so no test should expect a particular
// flow number.
PosTicket ticket(const char* date, const char* pos, int16_t inOut, int32_t rows) {
    static int n = 0;
    PosTicket t;
    t.FDate = date;
    t.FPosNo = pos;
    t.FFlowNo = std::string(pos) + std::to_string(++n);
    t.FInOut = inOut;
    t.FRows = rows;
    return t;
}

const char* const D1 = "2024-05-02";
const char* const D2 = "2024-05-03";

class SaleGrouping : public ::testing::TestWithParam<SaleCase> {};

// The tickets are copied because the grouping writes each one's FBillIndex into the vector it is
// given, while the parameter is const.
TEST_P(SaleGrouping, BillsPerDateTerminalAndDirectionWithoutDividingATicket) {
    auto tickets = GetParam().tickets;
    auto heads = BuildSaleBillHeads(tickets, SaleBillChoices{500, 100, 600, 16394, 700});
    std::vector<int32_t> bills;
    for (const auto& t : tickets) bills.push_back(t.FBillIndex);
    EXPECT_EQ(bills, GetParam().bills);
    // Asserted rather than expected, because the loop below indexes into the heads.
    ASSERT_FALSE(heads.empty());
    // Each head takes its first ticket's date, terminal and direction.
    for (std::size_t i = 0; i < tickets.size(); ++i) {
        // FBillIndex counts from 1, so bill 2 is heads[1]. Comparing every ticket with its head,
        // not just the first of each bill, also shows that no bill mixes dates, terminals or
        // directions.
        const auto& head = heads[tickets[i].FBillIndex - 1];
        EXPECT_EQ(head.FDate, tickets[i].FDate);
        EXPECT_EQ(head.FExplanation, "收银机:" + tickets[i].FPosNo);
        EXPECT_EQ(head.FROB, tickets[i].FInOut);
        EXPECT_EQ(head.FSellWay, tickets[i].FInOut == -1 ? "B" : "A");
        EXPECT_EQ(head.FEmpID, 700);
        EXPECT_EQ(head.FCheckDate, head.FDate);
    }
}

// The row counts stand on both sides of the limit: 250 + 250 = 500 rows share a bill, while 300 +
// 250 = 550 open a second. A ticket of 600 is over the limit by itself and still stays whole, on a
// bill of its own, so 3, 600 and 3 rows give bills 1, 2 and 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaleGrouping,
    ::testing::Values(
        SaleCase{"TicketsOf300And250", {ticket(D1, "01", 1, 300), ticket(D1, "01", 1, 250)}, {1, 2}},
        SaleCase{"TicketsOf250And250FitOneBill", {ticket(D1, "01", 1, 250), ticket(D1, "01", 1, 250)}, {1, 1}},
        SaleCase{"ATicketOf600First", {ticket(D1, "01", 1, 600), ticket(D1, "01", 1, 3)}, {1, 2}},
        SaleCase{
            "ATicketOf600Later", {ticket(D1, "01", 1, 3), ticket(D1, "01", 1, 600), ticket(D1, "01", 1, 3)}, {1, 2, 3}},
        SaleCase{"TwoTerminalsOneDay", {ticket(D1, "01", 1, 3), ticket(D1, "02", 1, 3)}, {1, 2}},
        SaleCase{"OneTerminalTwoDays", {ticket(D1, "01", 1, 3), ticket(D2, "01", 1, 3)}, {1, 2}},
        SaleCase{
            "ReturnsThenSales", {ticket(D1, "01", -1, 2), ticket(D1, "01", -1, 1), ticket(D1, "01", 1, 4)}, {1, 1, 2}},
        SaleCase{"ReturnsOnly", {ticket(D1, "01", -1, 2), ticket(D1, "02", -1, 1)}, {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaleGroupingEmpty, NoTicketsNoBills) {
    std::vector<PosTicket> none;
    EXPECT_TRUE(BuildSaleBillHeads(none, SaleBillChoices{}).empty());
}

// The second quantity follows from the coefficient 2, so a quantity of 3 gives 6. Fields not set
// here keep their defaults.
GiftDetailRow gift(int32_t flowId, const char* date, int32_t stock, int32_t item, double qty) {
    GiftDetailRow r;
    r.FFlowID = std::to_string(flowId);
    r.FDate = date;
    r.FStockID = stock;
    r.FItemID = item;
    r.FQty = r.FAuxQty = qty;
    r.FSecCoefficient = 2;
    r.FSecQty = 2 * qty;
    return r;
}

TEST(GiftGrouping, RedemptionsMergePerWarehouseAndGiftAndPerDayWhenAsked) {
    std::vector<GiftDetailRow> raw{gift(1, D1, 1, 12, 1), gift(2, D1, 2, 12, 1), gift(3, D2, 1, 12, 2),
                                   gift(4, D2, 1, 12, 3)};
    // Without the split by day, rows 1, 3 and 4 share warehouse 1 and gift 12 and merge across
    // both dates: 1 + 2 + 3 = 6, and 12 in the second unit. Row 2 lies in warehouse 2 and stays
    // apart. The merged rows take the date passed in, not that of a redemption, and both
    // warehouses go on one bill.
    auto merged = MergeGiftRows(raw, false, "2024-05-09");
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].FFlowID, "1,3,4");
    EXPECT_EQ(merged[0].FQty, 6);
    EXPECT_EQ(merged[0].FSecQty, 12);
    EXPECT_EQ(merged[0].flowCount, 3);
    EXPECT_EQ(merged[0].FDate, "2024-05-09");
    auto heads = BuildGiftBillHeads(merged, false, 500, 600);
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0].FDate, "2024-05-09");
    EXPECT_EQ(heads[0].FSupplyID, 500);
    EXPECT_EQ(heads[0].FDeptID, 600);
    EXPECT_EQ(heads[0].FUse, "积分换礼品自动生成其他出库单");

    // By day, row 1 no longer merges with 3 and 4, which leaves three entries: two on the first
    // date and "3,4" on the second. The date passed in gives way to the redemptions' own, and each
    // date gets its bill.
    auto byDay = MergeGiftRows(raw, true, "2024-05-09");
    ASSERT_EQ(byDay.size(), 3u);
    EXPECT_EQ(byDay[2].FFlowID, "3,4");
    heads = BuildGiftBillHeads(byDay, true, 500, 600);
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(heads[1].FDate, D2);
    EXPECT_EQ(byDay[2].FBillIndex, 2);
}

// The merged entry adds each summed column of its redemptions; everything
// else is the first redemption's.
TEST(GiftGrouping, AMergedEntryAddsEverySummedColumn) {
    // The summands 1, 10 and 100 times a digit peculiar to the column show in the total which
    // redemption was left out or added twice, and whether columns were swapped. The prices 10, 20
    // and 30 and the batch numbers differ, so a value summed or taken from a later row would show
    // too.
    auto redemption = [](int32_t flowId, double auxQty, double qty, double amount, double secQty) {
        GiftDetailRow r = gift(flowId, D1, 1, 12, 0);
        r.FAuxQty = auxQty;
        r.FQty = qty;
        r.FAmount = amount;
        r.FSecQty = secQty;
        r.FPrice = r.FAuxPrice = 10.0 * flowId;
        r.FBatchNo = "B" + std::to_string(flowId);
        return r;
    };
    const auto merged =
        MergeGiftRows({redemption(1, 1, 2, 30, 4), redemption(2, 10, 20, 300, 40), redemption(3, 100, 200, 3000, 400)},
                      true, "2024-05-09");
    ASSERT_EQ(merged.size(), 1u);
    const GiftDetailRow& m = merged[0];
    EXPECT_EQ(m.FFlowID, "1,2,3");
    EXPECT_EQ(m.flowCount, 3);
    EXPECT_EQ(m.FAuxQty, 111);
    EXPECT_EQ(m.FQty, 222);
    EXPECT_EQ(m.FAmount, 3330);
    EXPECT_EQ(m.FSecQty, 444);
    EXPECT_EQ(m.FPrice, 10);
    EXPECT_EQ(m.FAuxPrice, 10);
    EXPECT_EQ(m.FBatchNo, "B1");
    EXPECT_EQ(m.FDate, D1);
}

TEST(GiftGrouping, The501stRowOpensASecondBill) {
    std::vector<GiftDetailRow> rows;
    // Each row has its own item number, so these are 501 distinct entries as they would stand
    // after merging. Index 499 is the 500th row, the last that fits the first bill.
    for (int i = 0; i < 501; ++i) rows.push_back(gift(i + 1, D1, 1, 1000 + i, 1));
    auto heads = BuildGiftBillHeads(rows, false, 500, 600);
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(rows[499].FBillIndex, 1);
    EXPECT_EQ(rows[500].FBillIndex, 2);
}

}  // namespace
