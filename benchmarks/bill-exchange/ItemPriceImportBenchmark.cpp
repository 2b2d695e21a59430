// The item price import over a 50,000-row workbook (25,000 items in two
// units each, half of them priced already, with trade prices the workbook
// does not carry): reading the items and units, reading the file, checking
// every row and saving the prices in one transaction (the file read on a
// thread of its own, begun while the catalogue is read, while the rows it
// hands over are gathered), as the clerk
// waits for it; against plain SQLite setting the same price rows (update, or insert
// where the row is missing) in one transaction with prepared statements.
// Every round starts from the same price table. Prints the medians of the
// rounds, rows per second and the ratio with the aim it is measured against,
// then whether the two left the same price rows (outside the timings); a
// difference fails the program.
//
//   itemPriceImportBenchmark [rows] [rounds]        default 50,000 and 9

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ItemPriceImport.h"
#include "QelBusinessExchange/Registration.h"
#include "benchsupport/Timing.h"
#include "hostui/HostWindows.h"
#include "schema/DatabaseCreator.h"
#include "sqldb/Database.h"
#include "tsql/Engine.h"
#include "workbook/Workbook.h"

namespace {

namespace fs = std::filesystem;

// The import's time against plain SQLite's.
constexpr double kImportAim = 1.5;

// Items 100000 on, in units PCS and BOX; every other item has its two price
// rows already (kept in bench_prices_start, which each round starts from).
void priceBenchShop(const fs::path& file, int items) {
    sqldb::Database db(file.string());
    schema::createAccountSet(db, schema::AccountSetOptions{});
    db.execute(
        "insert into t_MeasureUnit (FMeasureUnitID, FItemID, FUnitGroupID, FNumber, FName, FCoefficient) "
        "values (901, 901, 9, 'PCS', '个', 1), (902, 902, 9, 'BOX', '箱', 12)");
    for (int first = 0; first < items; first += 500) {
        std::string sql = "insert into t_ICItem (FItemID, FNumber, FName, FUnitID, FUnitGroupID) values ";
        for (int i = first; i < std::min(items, first + 500); ++i) {
            std::string id = std::to_string(100000 + i);
            if (i > first) sql += ",";
            sql += "(" + id + ", 'N" + id + "', '商品" + id + "', 901, 9)";
        }
        db.execute(sql);
    }
    db.execute(
        "insert into t_ItemPrice (FItemID, FUnitID, FBarCode, FSalePrice, FVipPrice, FTradePrice) "
        "select I.FItemID, U.FItemID, 'OLD' + Cast(I.FItemID As varchar(10)), 9, 8, 7 from t_ICItem I cross join "
        "t_MeasureUnit U "
        "where I.FItemID % 2 = 0");
    db.execute("select * into bench_prices_start from t_ItemPrice");
}

void restorePrices(const fs::path& file) {
    sqldb::Database db(file.string());
    db.execute("delete from t_ItemPrice");
    db.execute("insert into t_ItemPrice select * from bench_prices_start");
}

// The same rows set with prepared statements on a plain connection.
double plainSave(const fs::path& file, const std::vector<QelBusinessExchange::ItemPriceEntry>& rows) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    // The account set's text columns name the system's case-blind collation.
    sqlite3_create_collation(
        db, "TEXTCI", SQLITE_UTF8, nullptr, [](void*, int n1, const void* a, int n2, const void* b) {
            int c = sqlite3_strnicmp(static_cast<const char*>(a), static_cast<const char*>(b), std::min(n1, n2));
            return c != 0 ? c : n1 - n2;
        });
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "update t_ItemPrice set FBarCode=?, FSalePrice=?, FVipPrice=? where FItemID=? and FUnitID=?",
                       -1, &update, nullptr);
    sqlite3_prepare_v2(db,
                       "insert into t_ItemPrice (FItemID, FBarCode, FUnitID, FSalePrice, FVipPrice) values (?,?,?,?,?)",
                       -1, &insert, nullptr);
    double took = benchsupport::seconds([&] {
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        for (const auto& e : rows) {
            sqlite3_bind_text(update, 1, e.Barcode.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(update, 2, e.SalePrice);
            sqlite3_bind_double(update, 3, e.VipPrice);
            sqlite3_bind_int(update, 4, e.FItemID);
            sqlite3_bind_int(update, 5, e.FUnitID);
            sqlite3_step(update);
            sqlite3_reset(update);
            if (sqlite3_changes(db) > 0) continue;
            sqlite3_bind_int(insert, 1, e.FItemID);
            sqlite3_bind_text(insert, 2, e.Barcode.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 3, e.FUnitID);
            sqlite3_bind_double(insert, 4, e.SalePrice);
            sqlite3_bind_double(insert, 5, e.VipPrice);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        if (sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) != SQLITE_OK || !update || !insert)
            std::fprintf(stderr, "plain SQLite failed: %s\n", sqlite3_errmsg(db));
    });
    sqlite3_finalize(update);
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return took;
}

// The price rows of the shop, each as the values it stores (quoted with
// their kind, so that a number stored as text differs from the number),
// ordered by their key: every column of the table, those the import and the
// plain road write and the trade price both keep.
std::vector<std::string> priceRows(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* rows = nullptr;
    std::vector<std::string> lines;
    if (sqlite3_prepare_v2(db,
                           "select quote(FItemID) || '|' || quote(FUnitID) || '|' || quote(FBarCode) || '|' || "
                           "quote(FSalePrice) || '|' || quote(FVipPrice) || '|' || quote(FTradePrice) "
                           "from t_ItemPrice order by FItemID, FUnitID",
                           -1, &rows, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "reading the price rows failed: %s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    while (sqlite3_step(rows) == SQLITE_ROW)
        lines.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)));
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return lines;
}

// Whether the import and the plain road left the same price rows; prints
// their number, or the first difference.
bool sameRows(const std::vector<std::string>& imported, const std::vector<std::string>& plain) {
    const std::size_t n = std::min(imported.size(), plain.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (imported[i] == plain[i]) continue;
        std::printf("rows: differ at row %zu: import %s, plain SQLite %s\n", i + 1, imported[i].c_str(),
                    plain[i].c_str());
        return false;
    }
    if (imported.size() != plain.size()) {
        std::printf("rows: differ in number: import %zu, plain SQLite %zu (first extra: %s)\n", imported.size(),
                    plain.size(), (imported.size() > n ? imported[n] : plain[n]).c_str());
        return false;
    }
    std::printf("rows: the same (%zu)\n", imported.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::max(2, std::atoi(argv[1])) : 50000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    const int items = rows / 2;
    tsql::installAsDefaultExecutor();
    hostui::registerPlatform();
    QelBusinessExchange::registerClasses();

    fs::path folder = fs::temp_directory_path() / ("item-price-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::path shop = folder / "shop.db";
    priceBenchShop(shop, items);

    workbook::Workbook book;
    auto& sheet = book.addSheet();
    sheet.sheetStyle().textFormat = true;
    for (int col = 1; col <= 8; ++col) sheet.setText(1, col, "h");
    for (int i = 0; i < items * 2; ++i) {
        int item = 100000 + i / 2, row = i + 2;
        const std::string number = std::to_string(item);
        sheet.setText(row, 1, "N" + number);
        sheet.setText(row, 4, i % 2 ? "BOX" : "PCS");
        sheet.setText(row, 6, "69" + number + (i % 2 ? "1" : "0"));
        sheet.setNumber(row, 7, 1.5 + i % 100);
        sheet.setNumber(row, 8, 1.25 + i % 100);
    }
    fs::path file = folder / "prices.xlsx";
    book.save(file);

    const std::string props = "ConnectString={Provider=SQLite;Data Source=" + shop.string() + "}";
    std::vector<double> imports, readings, plains;
    std::vector<QelBusinessExchange::ItemPriceEntry> accepted;
    std::vector<std::string> imported, plainRows;  // the price rows each road left, in the last round
    for (int round = 0; round < rounds; ++round) {
        restorePrices(shop);
        imports.push_back(benchsupport::seconds([&] {
            QelBusinessExchange::ItemPriceImport import(props);
            auto loaded = import.importFile(file.string());
            if (!loaded) std::exit(2);
            QelBusinessExchange::ItemPriceReadResult& result = *loaded;
            if (!result.rejected.empty()) std::fprintf(stderr, "%zu rows rejected\n", result.rejected.size());
            accepted = std::move(result.accepted);
        }));
        // The reading overlaps the save in the import: timed on its own, outside it.
        {
            QelBusinessExchange::ItemPriceImport import(props);
            if (!import.loadCatalog()) std::exit(2);
            readings.push_back(benchsupport::seconds([&] { (void)import.read(file.string()); }));
        }
        if (round == rounds - 1) imported = priceRows(shop);
        restorePrices(shop);
        plains.push_back(plainSave(shop, accepted));
        if (round == rounds - 1) plainRows = priceRows(shop);
    }

    const double n = static_cast<double>(accepted.size());
    const double import = benchsupport::median(imports), reading = benchsupport::median(readings),
                 plain = benchsupport::median(plains);
    std::printf(
        "item price import of %d rows, median of %d rounds: %.3f s (reading and checking the workbook, "
        "on a thread of its own beside the save, alone %.3f s), "
        "%.0f rows/s\n",
        rows, rounds, import, reading, n / import);
    std::printf("plain SQLite, same rows in one transaction: %.3f s, %.0f rows/s\n", plain, n / plain);
    std::printf("ratio import / plain SQLite: %.2f (aim: under %.2f, %s)\n", import / plain, kImportAim,
                import / plain < kImportAim ? "met" : "missed");
    const bool same = sameRows(imported, plainRows);
    fs::remove_all(folder);
    return same ? 0 : 1;
}
