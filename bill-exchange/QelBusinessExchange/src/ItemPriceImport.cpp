#include "ItemPriceImport.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <span>
#include <thread>

#include "ItemPriceCatalogGate.h"
#include "ItemPriceChecker.h"
#include "ItemPriceSheet.h"
#include "ItemPriceRowHandover.h"
#include "ItemPriceWorkTable.h"
#include "ui/Texts.h"
#include "workbook/Reading.h"
#include "workbook/Workbook.h"

namespace QelBusinessExchange {

namespace {

constexpr int kReasonColumn = 9;

// Rows read ahead of the catalogue at most. Reading this many takes about
// as long as loading a catalogue of some 25,000 items (the reading runs
// about twice as many instructions a second as the database's), so the
// reader seldom waits; yet a catalogue kept waiting by another desk holds
// no more than these rows (some 10 MB), and on one processor the reader
// takes no more than that from the load's statement and its time limit.
constexpr std::size_t kRowsKeptForTheCatalogue = 20000;

}  // namespace

bool ItemPriceImport::loadCatalog() { return catalog_.load(props_); }

namespace {

// The source's font size (of cell (1, 1)), widths and column formats, which
// the sheet of rejected rows takes over.
void keepItemPriceSourceLook(const workbook::Worksheet& sheet, ItemPriceReadResult& result) {
    for (int col = 1; col <= kItemPriceColumns; ++col) {
        if (sheet.hasColumnWidth(col)) result.widths.emplace_back(col, sheet.columnWidth(col));
        if (const workbook::CellStyle* format = sheet.findColumnStyle(col))
            result.columnFormats.emplace_back(col, *format);
    }
}

}  // namespace

namespace {

bool holdsAnything(const SheetRow& row) {
    return std::any_of(row.cells.begin(), row.cells.end(), [](const std::string& cell) { return !cell.empty(); });
}

}  // namespace

ItemPriceReadResult ItemPriceImport::read(const std::string& path) const { return readRows(path, {}, nullptr); }

ItemPriceReadResult ItemPriceImport::readRows(const std::string& path, const AcceptedRowsWatcher& watch,
                                             bool* readWhole, ItemPriceCatalogGate* gate) const {
    // Row by row, holding one row of the sheet at a time: the rows from 2
    // down to the first without an item number are checked; below it, rows
    // are only looked at for anything left unread.
    ItemPriceReadResult result;
    // Made once the catalogue is there; until then the rows to check wait
    // in `waiting`, in their order, and are checked first once it is.
    std::optional<ItemPriceChecker> checker;
    std::vector<std::pair<SheetRow, int>> waiting;
    auto checkRow = [&](SheetRow& r, int row) {
        if (!checker->check(r, row)) result.rejected.push_back(std::move(r));
        else if (watch) watch(checker->accepted());
    };
    auto startChecking = [&] {
        checker.emplace(catalog_);
        checker->reserve(catalog_.itemCount());
        for (auto& [r, row] : waiting) checkRow(r, row);
        waiting = {};
    };
    // Whether the rows can be checked now (without waiting for the catalogue).
    auto canCheck = [&] {
        if (checker) return true;
        if (gate) {
            const auto state = gate->state();
            if (state == ItemPriceCatalogGate::State::Failed) throw ItemPriceCatalogGate::Shut{};
            if (state == ItemPriceCatalogGate::State::Loading) return false;
        }
        startChecking();
        return true;
    };
    auto waitForCatalogue = [&] {
        if (gate && !gate->wait()) throw ItemPriceCatalogGate::Shut{};
    };
    int next = 2;  // the row to check next
    auto book = workbook::readFirstSheetRows(path, [&](const workbook::RowCells& cells, int row) {
        if (row == 1) {
            if (const workbook::Cell* first = cells.find(1)) result.sourceFontSize = first->style.fontSize;
            return;
        }
        SheetRow r = readItemPriceRow(cells);
        if (result.endRow == 0) {
            // A row missing from the file holds no item number.
            if (row != next) result.endRow = next;
            else if (r.col(1).empty()) result.endRow = row;
        }
        if (result.endRow != 0) {
            if (result.firstUnreadRow == 0 && holdsAnything(r)) result.firstUnreadRow = row;
            return;
        }
        ++next;
        if (!canCheck() && waiting.size() >= kRowsKeptForTheCatalogue) {
            waitForCatalogue();
            startChecking();
        }
        if (checker) checkRow(r, row);
        else {
            // Room for all it may keep at once: the kept rows are not moved again as it grows.
            if (waiting.empty()) waiting.reserve(kRowsKeptForTheCatalogue);
            waiting.emplace_back(std::move(r), row);
        }
    });
    waitForCatalogue();
    if (!book) {
        if (readWhole) *readWhole = true;
        return this->readWhole(path);
    }
    if (!checker) startChecking();
    if (result.endRow == 0) result.endRow = next;
    keepItemPriceSourceLook(book->sheet(0), result);
    result.accepted = checker->takeAccepted();
    return result;
}

ItemPriceReadResult ItemPriceImport::readWhole(const std::string& path) const {
    workbook::Workbook book = workbook::readFirstSheet(path);
    const workbook::Worksheet& sheet = book.sheet(0);
    ItemPriceReadResult result;
    if (const workbook::Cell* first = sheet.find(1, 1)) result.sourceFontSize = first->style.fontSize;
    keepItemPriceSourceLook(sheet, result);
    ItemPriceChecker checker(catalog_);
    checker.reserve(static_cast<std::size_t>(std::max(0, sheet.lastRow() - 1)));
    int row = 2;
    for (;; ++row) {
        SheetRow r = readItemPriceRow(sheet, row);
        if (r.col(1).empty()) break;
        if (!checker.check(r, row)) result.rejected.push_back(std::move(r));
    }
    result.endRow = row;
    for (; row <= sheet.lastRow() && result.firstUnreadRow == 0; ++row)
        if (holdsAnything(readItemPriceRow(sheet, row))) result.firstUnreadRow = row;
    result.accepted = checker.takeAccepted();
    return result;
}

std::string ItemPriceImport::outcomeText(const ItemPriceReadResult& result) {
    const std::string imported = std::to_string(result.accepted.size());
    std::string text =
        result.rejected.empty()
            ? ui::uiText("导入完成，共导入{}行零售资料。", {imported})
            : ui::uiText("共导入{}行零售资料，{}行没有通过检查、没有导入：这些行和原因在“未导入记录列表”里。",
                         {imported, std::to_string(result.rejected.size())});
    if (result.firstUnreadRow != 0)
        text += "\r\n" + ui::uiText("第{}行没有商品编号，读到这一行为止：从第{}行起的内容没有读入。",
                                    {std::to_string(result.endRow), std::to_string(result.firstUnreadRow)});
    return text;
}

namespace {

// The checked rows go to the saving thread this many at a time.
constexpr std::size_t kPriceRowsPerHandover = 500;

// Joins the reading thread however the saving thread leaves.
class JoinedReader {
public:
    explicit JoinedReader(std::thread& reader) : reader_(reader) {}
    ~JoinedReader() {
        if (reader_.joinable()) reader_.join();
    }
    JoinedReader(const JoinedReader&) = delete;
    JoinedReader& operator=(const JoinedReader&) = delete;

private:
    std::thread& reader_;
};

}  // namespace

ItemPriceReadResult ItemPriceImport::readAndSave(const std::string& path) const {
    return *readAndSave(path, nullptr, {});
}

std::optional<ItemPriceReadResult> ItemPriceImport::importFile(const std::string& path) {
    ItemPriceCatalogGate gate;
    return readAndSave(path, &gate, [&] { return catalog_.load(props_); });
}

std::optional<ItemPriceReadResult> ItemPriceImport::readAndSave(const std::string& path, ItemPriceCatalogGate* gate,
                                                                const std::function<bool()>& loadCatalogue) const {
    ItemPriceRowHandover handover;
    ItemPriceReadResult result;
    std::exception_ptr readFailure;
    bool readWhole = false;
    std::thread reader([&] {
        try {
            std::size_t handed = 0;
            result = readRows(
                path,
                [&](const std::vector<ItemPriceEntry>& accepted) {
                    handover.checkGoingOn();
                    if (accepted.size() - handed < kPriceRowsPerHandover) return;
                    handover.give({accepted.begin() + static_cast<std::ptrdiff_t>(handed), accepted.end()});
                    handed = accepted.size();
                },
                &readWhole, gate);
        } catch (...) {
            // A stop asked by the saver comes here too; the saver's own
            // failure is the one raised then, and this one is never read.
            readFailure = std::current_exception();
        }
        handover.finish();
    });
    std::optional<ItemPriceWorkTable> table;
    std::size_t taken = 0;
    {
        JoinedReader joined(reader);
        try {
            // The catalogue is loaded on this thread (it uses the connection)
            // while the reader reads on; it checks rows once it is there.
            if (gate) {
                if (!loadCatalogue()) {
                    gate->shut();
                    return std::nullopt;
                }
                gate->open();
            }
            while (auto rows = handover.take()) {
                if (!table) table.emplace(props_);
                table->gather(*rows);
                taken += rows->size();
            }
        } catch (...) {
            handover.stop();
            if (gate) gate->shut();
            throw;
        }
    }
    // A broken file saves nothing, whatever rows it gave before.
    if (readFailure) std::rethrow_exception(readFailure);
    if (readWhole && taken > 0) {
        // The file was read again whole: its rows come again, all of them.
        table->clear();
        taken = 0;
    }
    if (taken < result.accepted.size()) {
        if (!table) table.emplace(props_);
        table->gather(std::span(result.accepted).subspan(taken));
    }
    if (table) table->setAll();
    return result;
}

workbook::Workbook ItemPriceImport::rejectBook(const ItemPriceReadResult& result) {
    workbook::Workbook book;
    workbook::Worksheet& sheet = addItemPriceSheet(book, kItemPriceRejectName);
    writeItemPriceHeader(sheet);
    sheet.setText(1, kReasonColumn, "未导入原因");
    // The rows line up as they did in the source; the reasons read from the left.
    for (const auto& [col, format] : result.columnFormats) {
        sheet.columnStyle(col).hAlign = format.hAlign;
        sheet.columnStyle(col).vAlign = format.vAlign;
    }
    sheet.columnStyle(kReasonColumn).hAlign = workbook::HAlign::Left;
    int row = 1;
    for (const SheetRow& r : result.rejected) {
        ++row;
        // A number of the source stays a number; a text, whatever it starts with, stays a text.
        for (int col = 1; col <= kItemPriceColumns; ++col) {
            if (const auto& number = r.numbers.at(static_cast<std::size_t>(col - 1)))
                sheet.setNumber(row, col, *number, r.col(col));
            else sheet.setText(row, col, r.col(col));
        }
        sheet.setText(row, kReasonColumn, r.reason);
    }
    for (int r = 1; r <= row; ++r)
        for (int col = 1; col <= kReasonColumn; ++col) sheet.style(r, col).fontSize = result.sourceFontSize;
    for (int col = 1; col <= kReasonColumn; ++col) {
        sheet.style(1, col).hAlign = workbook::HAlign::Center;
        sheet.style(1, col).vAlign = workbook::VAlign::Center;
    }
    for (const auto& [col, width] : result.widths) sheet.setColumnWidth(col, width);
    sheet.setColumnWidth(kReasonColumn, 40);
    return book;
}

}  // namespace QelBusinessExchange
