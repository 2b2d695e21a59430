// The stock part of a bill's batch: batch by batch in order of expiry, the
// plain items' once-only deduction, put-backs of returns, and the refused
// shortage, each run on one bill of the fixture shop.
#include <gtest/gtest.h>

#include <functional>

#include "ExchangeFixture.h"
#include "StockTexts.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ServerDatabase.h"

namespace {

using namespace QelBusinessExchange;

enum class Text { OtherOut, Sale, SaleRefusing, Return };

struct Case {
    const char* name;
    Text text;
    const char* stock;            // ICInventory rows: (FItemID, FStockPlaceID, FBatchNo, FKFDate, FKFPeriod, FQty)
    const char* entries;          // ICStockBillEntry rows: (FEntryID, FItemID, FQty, FAmount)
    const char* expectedStock;    // FItemID|FBatchNo|FKFDate|FQty by item, place, batch, date
    const char* expectedEntries;  // FEntryID|FItemID|FQty|FAmount|FBatchNo|FKFDate|FDCSPID
    const char* error = nullptr;  // a refused bill: what the error says, nothing changed
};

const Case kCases[] = {
    {"TenFromFourExpiringFirstAndTen", Text::OtherOut, "(11,0,'','2024-04-01',30,4),(11,0,'','2024-04-20',30,10)",
     "(1,11,10,100)", "11||2024-04-01|0;11||2024-04-20|4", "1|11|4|40||2024-04-01|0;2|11|6|60||2024-04-20|0"},
    {"ARowHoldingExactlyTheRest", Text::OtherOut, "(11,0,'','2024-04-01',30,4),(11,0,'','2024-04-20',30,10)",
     "(1,11,4,40)", "11||2024-04-01|0;11||2024-04-20|10", "1|11|4|40||2024-04-01|0"},
    {"ShortageFallsOnTheRowExpiringLast", Text::Sale, "(11,0,'','2024-04-01',30,4),(11,0,'','2024-04-20',30,0)",
     "(1,11,10,100)", "11||2024-04-01|0;11||2024-04-20|-6", "1|11|4|40||2024-04-01|0;2|11|6|60||2024-04-20|0"},
    {"RowsWithoutProductionDateGoFirst", Text::OtherOut, "(11,0,'','2024-04-01',30,5),(11,0,'','',0,5)", "(1,11,6,60)",
     "11|||0;11||2024-04-01|4", "1|11|5|50||NULL|0;2|11|1|10||2024-04-01|0"},
    {"BatchItemWithoutStockTakesTheTemporaryBatch", Text::Sale, "(10,0,'','',0,1)", "(1,12,2,20)", "10|||1",
     "1|12|2|20|202405100001|NULL|0"},
    {"PlainItemTwoEntriesLowerItsRowOnce", Text::Sale, "(10,0,'','',0,20)", "(1,10,3,30),(2,10,5,50)", "10|||12",
     "1|10|3|30||NULL|0;2|10|5|50||NULL|0"},
    {"PlainItemWithoutStockGetsANegativeRow", Text::Sale, "(11,0,'','2024-04-01',30,1)", "(1,10,3,30),(2,10,5,50)",
     "10|||-8;11||2024-04-01|1", "1|10|3|30||NULL|0;2|10|5|50||NULL|0"},
    {"PlainItemOnSeveralRowsIsTakenFirstBatchFirstUnsplit", Text::Sale, "(10,1,'A','',0,5),(10,2,'B','',0,10)",
     "(1,10,8,80)", "10|A||0;10|B||7", "1|10|8|80||NULL|0"},
    {"AnEntryOfQuantityZeroTakesNoStock", Text::OtherOut, "(11,0,'','2024-04-01',30,4)", "(1,11,0,0),(2,11,1,10)",
     "11||2024-04-01|3", "1|11|0|0||NULL|0;2|11|1|10||2024-04-01|0"},
    {"AShortageIsRefusedWithItemAndWarehouse", Text::SaleRefusing, "(11,0,'','2024-04-01',30,4),(10,0,'','',0,50)",
     "(1,10,5,50),(2,11,10,100)", "10|||50;11||2024-04-01|4", "1|10|5|50||NULL|0;2|11|10|100||NULL|0",
     "仓库[一店仓]的货品[S11 酸奶]库存不足：需要10.00，库存4.00"},
    {"TheOtherIssueAlwaysRefusesAShortage", Text::OtherOut, "(11,0,'','2024-04-01',30,4)", "(1,11,10,100)",
     "11||2024-04-01|4", "1|11|10|100||NULL|0", "库存不足"},
    {"RowsAlikeInDatesAndBatchGoByStockPlace", Text::OtherOut,
     "(11,2,'','2024-04-01',30,3),(11,1,'','2024-04-01',30,3)", "(1,11,4,40)", "11||2024-04-01|0;11||2024-04-01|2",
     "1|11|3|30||2024-04-01|1;2|11|1|10||2024-04-01|2"},
    // The second entry takes what the first left of the later batch; its rest
    // lands on that batch too and joins the part already taken from it.
    {"EntriesOfOneItemShareTheBatchesInTurn", Text::Sale, "(11,0,'','2024-04-01',30,4),(11,0,'','2024-04-20',30,3)",
     "(1,11,5,50),(2,11,4,40)", "11||2024-04-01|0;11||2024-04-20|-2",
     "1|11|4|40||2024-04-01|0;2|11|1|10||2024-04-20|0;3|11|4|40||2024-04-20|0"},
    // A split entry ahead of one that stays whole: that one moves up, the
    // split parts follow it.
    {"ASplitEntryAheadOfAWholeOneEndsAfterIt", Text::Sale,
     "(10,0,'','',0,20),(11,0,'','2024-04-01',30,4),(11,0,'','2024-04-20',30,10)", "(1,11,6,60),(2,10,3,30)",
     "10|||17;11||2024-04-01|0;11||2024-04-20|8", "1|10|3|30||NULL|0;2|11|4|40||2024-04-01|0;3|11|2|20||2024-04-20|0"},
    {"ShelfLifeItemWithoutStockTakesToday", Text::Sale, "(10,0,'','',0,1)", "(1,11,2,20)", "10|||1",
     "1|11|2|20||{today}|0"},
    // A negative entry gives its quantity to the first-expiring batch.
    {"ANegativeEntryGoesBackOnTheFirstBatch", Text::OtherOut, "(11,0,'','2024-04-01',30,4),(11,0,'','2024-04-20',30,1)",
     "(1,11,-2,-20),(2,11,5,50)", "11||2024-04-01|1;11||2024-04-20|1",
     "1|11|-2|-20||2024-04-01|0;2|11|5|50||2024-04-01|0"},
    {"AReturnGoesBackOnTheRowExpiringLast", Text::Return, "(11,0,'','2024-04-01',30,4),(11,0,'','2024-04-20',30,0)",
     "(1,11,-5,-50)", "11||2024-04-01|4;11||2024-04-20|5", "1|11|-5|-50||2024-04-20|0"},
    {"AReturnWithoutStockMakesItsRow", Text::Return, "(10,0,'','',0,1)", "(1,12,-5,-50)", "10|||1;12|202405100001||5",
     "1|12|-5|-50|202405100001|NULL|0"},
};

// "(a,b),(c,d)" with a first value added to each row.
std::string withLeading(std::string rows, const std::string& value) {
    for (std::size_t at = rows.find('('); at != std::string::npos; at = rows.find('(', at + 1))
        rows.insert(at + 1, value + ",");
    return rows;
}

// One case on a database the two functions reach: run a text, the rows of a
// query ("|" between fields, ";" between rows).
void checkCase(const Case& c, const std::function<void(const std::string&)>& run,
               const std::function<std::string(const std::string&)>& rows) {
    int tranType = c.text == Text::OtherOut ? 29 : 21;
    run("insert into ICStockBill (FInterID, FTranType, FBillNo, FDate, FROB, FCheckerID) values (5001, " +
        std::to_string(tranType) + ", 'T5001', '2024-05-10', " + (c.text == Text::Return ? "-1" : "1") + ", 16394)");
    run("insert into ICInventory (FStockID, FItemID, FStockPlaceID, FBatchNo, FKFDate, FKFPeriod, FQty) values " +
        withLeading(c.stock, "1"));
    run("insert into ICStockBillEntry (FInterID, FEntryID, FItemID, FQty, FAmount) values " +
        withLeading(c.entries, "5001"));
    run("update ICStockBillEntry set FAuxQty=FQty, FDCStockID=1 where FInterID=5001");
    std::string text = c.text == Text::OtherOut ? BuildOtherOutStockSql(5001)
                       : c.text == Text::Return ? BuildReturnStockSql(5001)
                                                : BuildSaleStockSql(5001, c.text == Text::SaleRefusing);
    std::string batch = "SET XACT_ABORT ON\r\n\r\n" + text + "\r\nSET XACT_ABORT OFF";
    if (c.error) {
        try {
            run(batch);
            FAIL() << "the bill was not refused";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    } else {
        run(batch);
    }
    EXPECT_EQ(
        rows("select FItemID, FBatchNo, FKFDate, FQty from ICInventory order by FItemID, FStockPlaceID, FBatchNo, "
             "FKFDate"),
        c.expectedStock);
    std::string expectedEntries = c.expectedEntries;
    if (auto at = expectedEntries.find("{today}"); at != std::string::npos)
        expectedEntries.replace(at, 7, rows("select convert(varchar(10), getdate(), 120)"));
    EXPECT_EQ(rows("select FEntryID, FItemID, FQty, FAmount, FBatchNo, FKFDate, FDCSPID from ICStockBillEntry "
                   "where FInterID=5001 order by FEntryID"),
              expectedEntries);
}

class StockText : public exchangetest::ExchangeTest, public ::testing::WithParamInterface<Case> {};

TEST_P(StockText, ChangesStockAndEntries) {
    checkCase(
        GetParam(), [&](const std::string& sql) { run(sql); }, [&](const std::string& sql) { return rows(sql); });
}

// The same texts on the server: the engine writes them for PostgreSQL, with
// its own forms of the updates through work tables.
class StockTextOnServer : public ::testing::TestWithParam<Case> {};

TEST_P(StockTextOnServer, ChangesStockAndEntries) {
    auto shop = testsupport::ServerDatabase::accountSet(testsupport::PgCluster::shared(), exchangetest::kShop);
    checkCase(
        GetParam(), [&](const std::string& sql) { shop.run(sql); },
        [&](const std::string& sql) { return exchangetest::joinedRows(shop.run(sql)); });
}

INSTANTIATE_TEST_SUITE_P(Cases, StockTextOnServer, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Cases, StockText, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
