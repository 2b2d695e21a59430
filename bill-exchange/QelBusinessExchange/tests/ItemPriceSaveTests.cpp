// Reading a price workbook and saving its rows at once: the rows checked on
// the reading thread are gathered in chunks while the file is still read,
// and only set once it has been read to its end. Every accepted row is
// saved once, whichever chunk it fell in; a file that turns out broken part
// way saves nothing, one that has to be read again whole saves its rows
// once; an item removed after the catalogue was read is refused at the write;
// the rows are gathered without holding the shop's tables. The file may be
// read while the catalogue is still loading: its rows are checked, in their
// order, once it is there, and a catalogue that cannot be loaded stops the
// reading and is what the clerk is told. The work table goes with a
// connection of its own; on one a save under way shares, it is dropped.
#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "ExchangeFixture.h"
#include "ItemPriceImport.h"
#include "ItemPriceWorkTable.h"
#include "host/AccountSet.h"
#include "host/WriteTransaction.h"
#include "modPublic.h"
#include "sqldb/Database.h"
#include "testsupport/TemporaryDirectory.h"
#include "workbook/Workbook.h"

namespace {

// Items 1000 to 1699 in unit group 9, each priced in 个 (01) and 箱 (02);
// item 1000 has a price row already.
std::string manyItemsShop() {
    std::string sql =
        "insert into t_MeasureUnit (FMeasureUnitID, FItemID, FUnitGroupID, FNumber, FName, FCoefficient) "
        "values (902, 902, 9, '02', '箱', 12);\n"
        "insert into t_ICItem (FItemID, FNumber, FName, FUnitID, FUnitGroupID) values ";
    for (int item = 1000; item < 1700; ++item)
        sql += (item > 1000 ? ",(" : "(") + std::to_string(item) + ", 'N" + std::to_string(item) + "', '品', 901, 9)";
    sql += ";\ninsert into t_ItemPrice (FItemID, FUnitID, FBarCode, FSalePrice, FVipPrice, FTradePrice) "
           "values (1000, 901, 'OLD', 9, 8, 7);\n";
    return sql;
}

std::string inlineCell(int row, char col, const std::string& text) {
    return "<c r=\"" + std::string(1, col) + std::to_string(row) + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// Sheet row `row` pricing item 1000 + (row - 2) / 2 in 个 or 箱 (alternately)
// at a sale price of its row number plus a half, or at "abc" (a rejected row).
std::string priceRow(int row, bool rejected = false) {
    const int item = 1000 + (row - 2) / 2;
    const std::string sale = rejected ? "abc" : std::to_string(row) + ".5";
    return "<row r=\"" + std::to_string(row) + "\">" + inlineCell(row, 'A', "N" + std::to_string(item)) +
           inlineCell(row, 'D', row % 2 ? "02" : "01") + inlineCell(row, 'F', "69" + std::to_string(row)) +
           inlineCell(row, 'G', sale) + inlineCell(row, 'H', "1") + "</row>";
}

// An .xlsx file whose one sheet holds `sheetData` (the rows' XML, or anything).
void writePriceBook(const std::filesystem::path& file, const std::string& sheetData) {
    const std::string ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::pair<std::string, std::string> parts[] = {
        {"xl/workbook.xml",
         "<?xml version=\"1.0\"?><workbook xmlns=\"" + ns +
             "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
             "<sheet name=\"价格\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", "<?xml version=\"1.0\"?><worksheet xmlns=\"" + ns + "\"><sheetData>" +
                                         inlineCell(1, 'A', "*商品编号").insert(0, "<row r=\"1\">") + "</row>" +
                                         sheetData + "</worksheet>"},
    };
    zipFile zip = zipOpen64(file.string().c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, xml] : parts) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, xml.data(), static_cast<unsigned>(xml.size())), ZIP_OK);
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

// Another desk holding the shop whole for 300 ms from the moment it is made.
class AnotherDeskHoldsTheShop {
public:
    explicit AnotherDeskHoldsTheShop(const std::string& path) : other_(path) {
        other_.exec("BEGIN EXCLUSIVE");
        release_ = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            other_.exec("COMMIT");
        });
    }
    ~AnotherDeskHoldsTheShop() { waitForRelease(); }
    void waitForRelease() {
        if (release_.joinable()) release_.join();
    }

private:
    sqldb::Database other_;
    std::thread release_;
};

class ItemPriceSaving : public exchangetest::ExchangeTest {
protected:
    ItemPriceSaving() : ExchangeTest(manyItemsShop()) {}

    // The price rows of items 1000 on: their number and the sum of their sale prices.
    std::string savedPrices() {
        return rows("select count(*), coalesce(sum(FSalePrice), 0) from t_ItemPrice where FItemID >= 1000");
    }

    testsupport::TemporaryDirectory books_;
};

// Rows are handed over 500 accepted rows at a time and gathered 100 to a
// statement: around each of those counts, with rejected rows among them,
// every accepted row is saved once and no other.
TEST_F(ItemPriceSaving, EveryAcceptedRowIsSavedOnceWhateverChunkItFallsIn) {
    for (const int accepted : {1, 499, 500, 501, 1000, 1001}) {
        SCOPED_TRACE(accepted);
        run("delete from t_ItemPrice where FItemID >= 1000");
        // Every 97th row (from row 50) is rejected; the accepted rows are counted up to `accepted`.
        std::string sheet;
        int row = 2, taken = 0, rejected = 0;
        long long doubledSum = 0;
        for (; taken < accepted; ++row) {
            const bool refused = row % 97 == 50;
            sheet += priceRow(row, refused);
            if (refused) ++rejected;
            else ++taken, doubledSum += 2LL * row + 1;
        }
        sheet += "</sheetData>";
        const auto file = books_.path() / ("rows-" + std::to_string(accepted) + ".xlsx");
        writePriceBook(file, sheet);
        QelBusinessExchange::ItemPriceImport import;
        ASSERT_TRUE(import.loadCatalog());
        const auto result = import.readAndSave(file.string());
        EXPECT_EQ(result.accepted.size(), static_cast<std::size_t>(accepted));
        EXPECT_EQ(result.rejected.size(), static_cast<std::size_t>(rejected));
        EXPECT_EQ(result.endRow, row);
        EXPECT_EQ(savedPrices(), std::to_string(accepted) + "|" + std::to_string(doubledSum / 2) +
                                     (doubledSum % 2 ? ".5" : ""));
    }
}

// The rows of the file up to row 1201 are read, checked and handed over
// before what follows them is seen.
TEST_F(ItemPriceSaving, TheEndOfTheFileDecidesWhetherTheRowsBeforeItAreSaved) {
    struct Case {
        const char* name;
        std::string after;  // what follows row 1201
        bool broken;
        const char* saved;  // savedPrices() afterwards
    };
    const std::string before = "1|9";
    const Case cases[] = {
        // An element closed by another's end tag: the file is broken, no row is saved.
        {"broken part way", priceRow(1202) + "<row r=\"1203\"></sheetData></worksheet>", true, nullptr},
        // The file is cut off inside its last row.
        {"cut off", priceRow(1202).substr(0, 40), true, nullptr},
        // Row 1203 before row 1202: the file is read again whole and its 1202 rows saved once each.
        {"rows out of order", priceRow(1203) + priceRow(1202) + "</sheetData>", false, "1202|724806"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run("delete from t_ItemPrice where FItemID > 1000 or FUnitID <> 901");
        run("update t_ItemPrice set FSalePrice = 9 where FItemID = 1000");
        std::string sheet;
        for (int row = 2; row <= 1201; ++row) sheet += priceRow(row);
        const auto file = books_.path() / (std::string(c.name) + ".xlsx");
        writePriceBook(file, sheet + c.after);
        QelBusinessExchange::ItemPriceImport import;
        ASSERT_TRUE(import.loadCatalog());
        if (c.broken) {
            EXPECT_THROW(import.readAndSave(file.string()), workbook::WorkbookError);
            EXPECT_EQ(savedPrices(), before);
            EXPECT_EQ(rows("select FBarCode, FSalePrice, FVipPrice, FTradePrice from t_ItemPrice where FItemID = 1000"), "OLD|9|8|7");
        } else {
            EXPECT_EQ(import.readAndSave(file.string()).accepted.size(), 1202u);
            EXPECT_EQ(savedPrices(), c.saved);
        }
    }
}

// The catalogue is read before the file; an item another desk removes in
// between passes the sheet's checks and is still refused as the prices are
// set, and no row of the import is saved.
TEST_F(ItemPriceSaving, AnItemRemovedAfterTheCatalogueWasReadIsRefusedAtTheWrite) {
    std::string sheet;
    for (int row = 2; row <= 1201; ++row) sheet += priceRow(row);
    const auto file = books_.path() / "prices.xlsx";
    writePriceBook(file, sheet + "</sheetData>");
    QelBusinessExchange::ItemPriceImport import;
    ASSERT_TRUE(import.loadCatalog());
    run("delete from t_ICItem where FItemID = 1500");
    EXPECT_ANY_THROW(import.readAndSave(file.string()));
    EXPECT_EQ(savedPrices(), "1|9");
}

// The work table is the connection's own (temporary): filling it takes no
// lock on the shop's tables, so it goes on while another desk writes; only
// setting the prices waits for the shop.
TEST_F(ItemPriceSaving, TheWorkTableIsFilledWhileAnotherDeskHoldsTheShop) {
    sqldb::Database other(shop_.path().string());
    other.exec("BEGIN IMMEDIATE");
    other.exec("update t_ItemPrice set FTradePrice = 6 where FItemID = 1000");
    QelBusinessExchange::ItemPriceWorkTable table("");
    const std::vector<QelBusinessExchange::ItemPriceEntry> prices{{1001, 901, "6901", 3, 2}, {1001, 902, "6902", 30, 20}};
    EXPECT_NO_THROW(table.gather(prices));
    other.exec("COMMIT");
    table.setAll();
    EXPECT_EQ(rows("select FItemID, FUnitID, FBarCode, FSalePrice, FVipPrice, FTradePrice from t_ItemPrice order by 1, 2"),
              "1000|901|OLD|9|8|6;1001|901|6901|3|2|0;1001|902|6902|30|20|0");
}

// Another desk holds the shop whole for a moment, so that the catalogue
// waits for it while the reader reads every row: the rows kept meanwhile
// are checked against the catalogue once it is there, in the file's order,
// and saved as if it had been loaded first.
TEST_F(ItemPriceSaving, RowsReadBeforeTheCatalogueIsThereAreCheckedOnceItIs) {
    std::string sheet;
    long long doubledSum = 0;
    for (int row = 2; row <= 1201; ++row) {
        const bool refused = row % 97 == 50;
        sheet += priceRow(row, refused);
        if (!refused) doubledSum += 2LL * row + 1;
    }
    const auto file = books_.path() / "prices.xlsx";
    writePriceBook(file, sheet + "</sheetData>");
    AnotherDeskHoldsTheShop holder(shop_.path().string());
    QelBusinessExchange::ItemPriceImport import;
    std::optional<QelBusinessExchange::ItemPriceReadResult> result;
    EXPECT_NO_THROW(result = import.importFile(file.string()));
    holder.waitForRelease();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->accepted.size(), 1188u);
    ASSERT_EQ(result->rejected.size(), 12u);
    for (std::size_t i = 0; i < result->rejected.size(); ++i)
        EXPECT_EQ(result->rejected[i].col(6), "69" + std::to_string(50 + 97 * i));
    EXPECT_EQ(result->endRow, 1202);
    EXPECT_EQ(savedPrices(), "1188|" + std::to_string(doubledSum / 2) + (doubledSum % 2 ? ".5" : ""));
}

// Another desk holds the shop's write lock while a file longer than the
// rows kept for the catalogue is read, or one broken part way: every row is
// checked once the catalogue is there, or the file's fault is told once it
// is; nothing of a broken file is saved.
TEST_F(ItemPriceSaving, AFileReadWhileAnotherDeskHoldsTheShopWaitsOrFailsWhole) {
    std::string longSheet;
    for (int row = 2; row <= 25001; ++row) longSheet += priceRow(row);
    std::string good;
    for (int row = 2; row <= 1201; ++row) good += priceRow(row);
    const struct {
        const char* name;
        std::string sheetData;
        bool broken;
    } files[] = {
        {"broken part way", good + "<row r=\"1202\"><c r=\"A1202\" t=\"inlineStr\"><is><t>N1</is></c></row>", true},
        {"longer than the rows kept", longSheet + "</sheetData>", false},
    };
    for (const auto& [name, sheetData, broken] : files) {
        SCOPED_TRACE(name);
        const auto file = books_.path() / (std::string(name) + ".xlsx");
        writePriceBook(file, sheetData);
        AnotherDeskHoldsTheShop holder(shop_.path().string());
        QelBusinessExchange::ItemPriceImport import;
        if (broken) {
            EXPECT_THROW(import.importFile(file.string()), workbook::WorkbookError);
            holder.waitForRelease();
            EXPECT_EQ(savedPrices(), "1|9");
            continue;
        }
        std::optional<QelBusinessExchange::ItemPriceReadResult> result;
        EXPECT_NO_THROW(result = import.importFile(file.string()));
        holder.waitForRelease();
        ASSERT_TRUE(result);
        // Items 1000 to 1699 in two units each: rows 2 to 1401; the rest name no item.
        EXPECT_EQ(result->accepted.size(), 1400u);
        EXPECT_EQ(result->rejected.size(), 23600u);
        EXPECT_EQ(savedPrices(), "1400|" + std::to_string((2 + 1401) * 1400 / 2 + 700));
    }
}

// Two desks import the same items' prices at once, at other prices: each
// import saves all its rows, and the shop ends with one file's prices
// whole, never some of each.
TEST_F(ItemPriceSaving, TwoImportsAtOnceLeaveOneFilesPricesWhole) {
    std::string sheet;
    for (int row = 2; row <= 1401; ++row) sheet += priceRow(row);
    std::string other = sheet;
    for (std::size_t at = 0; (at = other.find(".5</t>", at)) != std::string::npos; at += 7)
        other.replace(at, 6, ".25</t>");
    const auto first = books_.path() / "first.xlsx", second = books_.path() / "second.xlsx";
    writePriceBook(first, sheet + "</sheetData>");
    writePriceBook(second, other + "</sheetData>");
    std::optional<QelBusinessExchange::ItemPriceReadResult> a, b;
    std::thread desk([&] {
        QelBusinessExchange::ItemPriceImport import;
        EXPECT_NO_THROW(a = import.importFile(second.string()));
    });
    QelBusinessExchange::ItemPriceImport import;
    EXPECT_NO_THROW(b = import.importFile(first.string()));
    desk.join();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->accepted.size(), 1400u);
    EXPECT_EQ(b->accepted.size(), 1400u);
    const std::string saved = savedPrices();
    const long long rows = (2 + 1401) * 1400 / 2;
    EXPECT_TRUE(saved == "1400|" + std::to_string(rows + 700) || saved == "1400|" + std::to_string(rows + 350))
        << saved;
}

// A catalogue that cannot be loaded (no units) stops the reading, whatever
// the file holds: nothing is saved, and a broken file's fault is not what
// the clerk is told, as the file would not have been read at all.
TEST_F(ItemPriceSaving, ACatalogueThatCannotBeLoadedStopsTheReading) {
    run("delete from t_MeasureUnit");
    std::string good;
    for (int row = 2; row <= 1201; ++row) good += priceRow(row);
    const struct {
        const char* name;
        std::string sheetData;
    } files[] = {
        {"good", good + "</sheetData>"},
        {"broken part way", good + "<row r=\"1202\"><c r=\"A1202\" t=\"inlineStr\"><is><t>N1</is></c></row>"},
    };
    for (const auto& [name, sheetData] : files) {
        SCOPED_TRACE(name);
        const auto file = books_.path() / (std::string(name) + ".xlsx");
        writePriceBook(file, sheetData);
        QelBusinessExchange::ItemPriceImport import;
        EXPECT_FALSE(import.importFile(file.string()));
        EXPECT_EQ(savedPrices(), "1|9");
    }
    QelBusinessExchange::ItemPriceImport import;
    EXPECT_FALSE(import.importFile((books_.path() / "no such file.xlsx").string()));
}

// An import inside a save under way gathers and sets its rows on that
// save's connection, which lives on after it: the work table is dropped
// there, not left holding the rows till the connection closes.
TEST_F(ItemPriceSaving, AnImportInsideASaveUnderWayLeavesNoWorkTableBehind) {
    std::string sheet;
    for (int row = 2; row <= 601; ++row) sheet += priceRow(row);
    const auto file = books_.path() / "prices.xlsx";
    writePriceBook(file, sheet + "</sheetData>");
    auto connection = host::AccountSet::open(GetPropsString());
    host::WriteTransaction unit(connection);
    QelBusinessExchange::ItemPriceImport import;
    ASSERT_TRUE(import.loadCatalog());
    EXPECT_EQ(import.readAndSave(file.string()).accepted.size(), 600u);
    EXPECT_NO_THROW(host::runSql(*connection, "Create Table #ItemPrices(FItemID int)"));
    unit.commit();
    EXPECT_EQ(savedPrices(), "600|" + std::to_string((2 + 601) * 600 / 2 + 300));
}

}  // namespace
