#pragma once
// Importing a filled item price workbook: every row of its first sheet,
// from row 2 down to the first row whose item number is empty, is read and
// checked (ItemPriceChecker); what stands at or below that row is not read,
// and the clerk is told so (outcomeText). The accepted rows set the barcode
// and prices of their item and unit in one transaction, so a failure leaves
// t_ItemPrice as it was; the rejected rows come back with their reasons.
// Each row replaces only its own item and unit, so importing the corrected
// rows afterwards is harmless.
//
//     ItemPriceImport import(props);
//     auto result = import.importFile(path);           // throws workbook::WorkbookError; raises;
//                                                      // nothing saved then
//     if (!result) return;                             // catalogue query failed (shown) or no items/units
//     tell(ItemPriceImport::outcomeText(*result));     // rows imported and not, rows not read
//
// importFile() is loadCatalog() and then readAndSave(path), the reading begun
// while the catalogue is loaded on the calling thread: the reader inflates
// and scans the rows meanwhile and checks them once the catalogue is there.
//
// readAndSave() reads as read() does and saves the accepted rows, the two
// at once: the file is read and checked on a thread of its own, which only
// reads the catalogue and hands the rows it accepts over in chunks, while
// the calling thread (the only one using the connection) gathers them in
// the work table; the prices are set once the reading has ended.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ItemPriceCatalog.h"
#include "ItemPriceRecords.h"
#include "workbook/Workbook.h"

namespace QelBusinessExchange {

class ItemPriceCatalogGate;

struct ItemPriceReadResult {
    std::vector<ItemPriceEntry> accepted;
    std::vector<SheetRow> rejected;
    double sourceFontSize = 11;                  // of cell (1, 1)
    std::vector<std::pair<int, double>> widths;  // columns 1 to 8 whose width the source gives
    // Columns 1 to 8 that the source formats as a whole (their alignment).
    std::vector<std::pair<int, workbook::CellStyle>> columnFormats;
    // The row without an item number that ended the reading (0: the sheet
    // ended), and the first row from it down that holds anything in columns
    // 1 to 8, which was therefore not read (0: none).
    int endRow = 0;
    int firstUnreadRow = 0;
};

class ItemPriceImport {
public:
    explicit ItemPriceImport(std::string props = {}) : props_(std::move(props)) {}

    bool loadCatalog();
    const ItemPriceCatalog& catalog() const { return catalog_; }
    ItemPriceCatalog& catalog() { return catalog_; }

    ItemPriceReadResult read(const std::string& path) const;
    // The same from the sheet read whole, for a file whose rows are out of order.
    ItemPriceReadResult readWhole(const std::string& path) const;
    // Reads the file and saves its accepted rows in one transaction,
    // reading and gathering at once: gathered 100 rows to a statement in a
    // work table, then set with one statement that changes or makes each
    // row (ItemPriceWorkTable). A file that turns out broken part way
    // (workbook::WorkbookError) or any other failure saves nothing and goes
    // on as it was thrown; the outcome is read()'s.
    ItemPriceReadResult readAndSave(const std::string& path) const;
    // Loads the catalogue and reads and saves the file, the reading begun
    // beside the load. Nothing when the catalogue could not be loaded (as
    // loadCatalog() tells it; the file's own faults are not told then);
    // otherwise readAndSave()'s outcome and failures.
    std::optional<ItemPriceReadResult> importFile(const std::string& path);

    // What the clerk is told of an import: how many rows were imported and,
    // when any were rejected, how many and where they are; in either case,
    // when something stands at or below
    // the row that ended the reading, that it was not read, from which row.
    static std::string outcomeText(const ItemPriceReadResult& result);

    // The sheet of rejected rows: the headers, "未导入原因" in column 9, the
    // rows as read with their reasons, the source's font size, widths and
    // column alignments.
    static workbook::Workbook rejectBook(const ItemPriceReadResult& result);

private:
    // Called after each accepted row with the rows accepted so far.
    using AcceptedRowsWatcher = std::function<void(const std::vector<ItemPriceEntry>&)>;
    // read(), telling `watch` of the rows as they are accepted; *readWhole is
    // set when the file turned out to need reading whole, its rows then
    // accepted again from the first. With a gate, the catalogue is being
    // loaded meanwhile: rows are kept until it is there and checked then;
    // a shut gate stops the reading (ItemPriceCatalogGate::Shut).
    ItemPriceReadResult readRows(const std::string& path, const AcceptedRowsWatcher& watch, bool* readWhole,
                                 ItemPriceCatalogGate* gate = nullptr) const;
    // readAndSave(); with a gate, `loadCatalogue` is called on this thread
    // once the reader has begun and opens or shuts it; nothing when it failed.
    std::optional<ItemPriceReadResult> readAndSave(const std::string& path, ItemPriceCatalogGate* gate,
                                                   const std::function<bool()>& loadCatalogue) const;

    std::string props_;
    ItemPriceCatalog catalog_;
};

}  // namespace QelBusinessExchange
