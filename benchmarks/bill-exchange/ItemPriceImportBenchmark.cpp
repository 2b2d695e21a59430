// The item price import over a 50,000-row workbook (25,000 items in two
// units each): reading the file, checking every row against the items and
// units, and saving the prices in one transaction; against plain SQLite
// replacing the same price rows in one transaction with prepared
// statements. Prints rows per second of both and the ratio.
//
//   itemPriceImportBenchmark [rows]        default 50,000

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ItemPriceImport.h"
#include "QelBusinessExchange/Registration.h"
#include "hostui/HostWindows.h"
#include "schema/DatabaseCreator.h"
#include "sqldb/Database.h"
#include "tsql/Engine.h"
#include "workbook/Workbook.h"

namespace {

namespace fs = std::filesystem;

double priceBenchSeconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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
            sql += (i > first ? "," : "") + std::string("(") + id + ", 'N" + id + "', '商品" + id + "', 901, 9)";
        }
        db.execute(sql);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::max(2, std::atoi(argv[1])) : 50000;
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
        sheet.setText(row, 1, "N" + std::to_string(item));
        sheet.setText(row, 4, i % 2 ? "BOX" : "PCS");
        sheet.setText(row, 6, "69" + std::to_string(item) + std::to_string(i % 2));
        sheet.setNumber(row, 7, 1.5 + i % 100);
        sheet.setNumber(row, 8, 1.25 + i % 100);
    }
    fs::path file = folder / "prices.xlsx";
    book.save(file);

    const std::string props = "ConnectString={Provider=SQLite;Data Source=" + shop.string() + "}";
    auto start = std::chrono::steady_clock::now();
    QelBusinessExchange::ItemPriceImport import(props);
    if (!import.loadCatalog()) return 2;
    auto result = import.read(file.string());
    double readSeconds = priceBenchSeconds(start);
    import.save(result.accepted);
    double importSeconds = priceBenchSeconds(start);
    if (!result.rejected.empty()) std::fprintf(stderr, "%zu rows rejected\n", result.rejected.size());

    sqlite3* db = nullptr;
    sqlite3_open(shop.string().c_str(), &db);
    // The account set's text columns name the system's case-blind collation.
    sqlite3_create_collation(
        db, "TEXTCI", SQLITE_UTF8, nullptr, [](void*, int n1, const void* a, int n2, const void* b) {
            int c = sqlite3_strnicmp(static_cast<const char*>(a), static_cast<const char*>(b), std::min(n1, n2));
            return c != 0 ? c : n1 - n2;
        });
    start = std::chrono::steady_clock::now();
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "delete from t_ItemPrice where FItemID=? and FUnitID=?", -1, &del, nullptr);
    sqlite3_prepare_v2(db,
                       "insert into t_ItemPrice (FItemID, FBarCode, FUnitID, FSalePrice, FVipPrice) values (?,?,?,?,?)",
                       -1, &ins, nullptr);
    for (const auto& e : result.accepted) {
        sqlite3_bind_int(del, 1, e.FItemID);
        sqlite3_bind_int(del, 2, e.FUnitID);
        sqlite3_step(del);
        sqlite3_reset(del);
        sqlite3_bind_int(ins, 1, e.FItemID);
        sqlite3_bind_text(ins, 2, e.Barcode.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(ins, 3, e.FUnitID);
        sqlite3_bind_double(ins, 4, e.SalePrice);
        sqlite3_bind_double(ins, 5, e.VipPrice);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    if (sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) != SQLITE_OK || !del || !ins)
        std::fprintf(stderr, "plain SQLite failed: %s\n", sqlite3_errmsg(db));
    sqlite3_finalize(del);
    sqlite3_finalize(ins);
    double plainSeconds = priceBenchSeconds(start);
    sqlite3_close(db);

    const double n = static_cast<double>(result.accepted.size());
    std::printf("import of %d rows: %.2f s (reading and checking %.2f s), %.0f rows/s\n", rows, importSeconds,
                readSeconds, n / importSeconds);
    std::printf("plain SQLite, same rows in one transaction: %.3f s, %.0f rows/s\n", plainSeconds, n / plainSeconds);
    std::printf("ratio import / plain SQLite: %.1f\n", importSeconds / plainSeconds);
    fs::remove_all(folder);
    return 0;
}
