/*
 * Reads and changes a rectangular block of one sheet on behalf of automation clients. Reads of
 * cell content and style answer from the top left cell alone, while writes go over the whole
 * block, style changes by way of forEachStyle. Font and border objects are thin views that hold
 * the range and call back into it. The block stores positions, not cells, so several ranges over
 * the same cells see each other's changes.
 */
#include "ExcelRange.h"

#include <algorithm>

#include "ExcelBorders.h"
#include "ExcelFont.h"
#include "automation/Error.h"

namespace host {

namespace {

// Excel's alignment numbers, in both their forms.
workbook::HAlign hAlignOf(int32_t a) {
    // Several numbers fold into one alignment: 3, -4108 and 7 all become Center and read back as
    // -4108. An unknown number is taken as General and raises no error.
    switch (a) {
        case 2:
        case -4131: return workbook::HAlign::Left;
        case 3:
        case -4108:
        case 7: return workbook::HAlign::Center;
        case 4:
        case -4152: return workbook::HAlign::Right;
        default: return workbook::HAlign::General;
    }
}

// Answers in the long negative form whichever form was set: 4 is stored as Right and read back as
// -4152. General gives 1.
int32_t excelHAlign(workbook::HAlign a) {
    switch (a) {
        case workbook::HAlign::Left: return -4131;
        case workbook::HAlign::Center: return -4108;
        case workbook::HAlign::Right: return -4152;
        default: return 1;
    }
}

// Needs its own table because the short numbers differ by direction: 2 is Center here but Left in
// the horizontal one. Anything unknown becomes Bottom.
workbook::VAlign vAlignOf(int32_t a) {
    switch (a) {
        case 1:
        case -4160: return workbook::VAlign::Top;
        case 2:
        case -4108: return workbook::VAlign::Center;
        default: return workbook::VAlign::Bottom;
    }
}

int32_t excelVAlign(workbook::VAlign a) {
    switch (a) {
        case workbook::VAlign::Top: return -4160;
        case workbook::VAlign::Center: return -4108;
        default: return -4107;
    }
}

}  // namespace

ExcelRange::ExcelRange(std::shared_ptr<ExcelBook> book, std::size_t sheet, Kind kind, int firstRow, int firstCol,
                       int lastRow, int lastCol)
    : book_(std::move(book)),
      sheet_(sheet),
      kind_(kind),
      firstRow_(firstRow),
      firstCol_(firstCol),
      lastRow_(lastRow),
      lastCol_(lastCol) {}

// For whole columns the end follows the sheet and is worked out on each call, so it moves as cells
// are added. The floor of 1 keeps one row in the block on an empty sheet.
int ExcelRange::lastRow() const { return kind_ == Kind::Columns ? std::max(1, sheet().lastRow()) : lastRow_; }

// The counterpart for whole rows, where the last column follows the sheet.
int ExcelRange::lastCol() const { return kind_ == Kind::Rows ? std::max(1, sheet().lastCol()) : lastCol_; }

automation::Variant ExcelRange::value() const {
    const workbook::Cell* cell = sheet().find(firstRow_, firstCol_);
    // A missing cell and one with empty text both read as an Empty Variant, whereas the Text
    // property gives an empty string for them.
    return cell && !cell->text.empty() ? automation::Variant(cell->text) : automation::Variant();
}

void ExcelRange::setValue(const automation::Variant& value) {
    std::string text = value.textOrEmpty();
    // The bounds are fixed before writing starts, so cells added by the loop cannot extend a whole
    // column or row while it is being filled.
    const int rows = lastRow(), cols = lastCol();
    for (int r = firstRow_; r <= rows; ++r)
        for (int c = firstCol_; c <= cols; ++c) sheet().setText(r, c, text);
}

std::string ExcelRange::text() const {
    const workbook::Cell* cell = sheet().find(firstRow_, firstCol_);
    return cell ? cell->text : std::string();
}

void ExcelRange::setNumberFormat(const std::string& format) {
    numberFormat_ = format;
    // Only "@" has an effect on the cells, marking them as text; any other format clears that
    // mark. The format string itself stays in this range object, so a new range over the same
    // cells starts again at "General".
    bool text = format == "@";
    forEachStyle([text](workbook::CellStyle& s) { s.textFormat = text; });
}

// Passes a shared pointer to this range, so the font object stays usable after the client lets go
// of the range.
automation::ObjectPtr ExcelRange::font() { return std::make_shared<ExcelFont>(self<ExcelRange>()); }

automation::ObjectPtr ExcelRange::borders() { return std::make_shared<ExcelBorders>(self<ExcelRange>()); }

int32_t ExcelRange::horizontalAlignment() const {
    const workbook::Cell* cell = sheet().find(firstRow_, firstCol_);
    // A cell that does not exist yet answers with the default, General, which reads as 1.
    return excelHAlign(cell ? cell->style.hAlign : workbook::HAlign::General);
}

void ExcelRange::setHorizontalAlignment(int32_t alignment) {
    auto a = hAlignOf(alignment);
    forEachStyle([a](workbook::CellStyle& s) { s.hAlign = a; });
}

int32_t ExcelRange::verticalAlignment() const {
    const workbook::Cell* cell = sheet().find(firstRow_, firstCol_);
    return excelVAlign(cell ? cell->style.vAlign : workbook::VAlign::Bottom);
}

void ExcelRange::setVerticalAlignment(int32_t alignment) {
    auto a = vAlignOf(alignment);
    forEachStyle([a](workbook::CellStyle& s) { s.vAlign = a; });
}

void ExcelRange::merge() {
    try {
        // For whole columns or rows this merges as far as the sheet reaches now; cells added later
        // are not taken in.
        sheet().merge(firstRow_, firstCol_, lastRow(), lastCol());
    } catch (const workbook::WorkbookError& e) {
        automation::raise(1004, "Excel.Range", e.what());
    }
}

double ExcelRange::columnWidth() const { return sheet().columnWidth(firstCol_); }

void ExcelRange::setColumnWidth(double width) {
    for (int c = firstCol_; c <= lastCol(); ++c) sheet().setColumnWidth(c, width);
}

double ExcelRange::rowHeight() const { return sheet().rowHeight(firstRow_); }

void ExcelRange::setRowHeight(double height) {
    for (int r = firstRow_; r <= lastRow(); ++r) sheet().setRowHeight(r, height);
}

void ExcelRange::autoFit() {
    // Fits column by column whatever the kind of range; row heights are left alone.
    for (int c = firstCol_; c <= lastCol(); ++c) sheet().autoFitColumn(c);
}

double ExcelRange::fontSize() const {
    const workbook::Cell* cell = sheet().find(firstRow_, firstCol_);
    // Without a cell the size comes from a fresh CellStyle, so the answer follows the library's
    // default.
    return cell ? cell->style.fontSize : workbook::CellStyle{}.fontSize;
}

bool ExcelRange::bold() const {
    const workbook::Cell* cell = sheet().find(firstRow_, firstCol_);
    return cell && cell->style.bold;
}

bool ExcelRange::border() const {
    const workbook::Cell* cell = sheet().find(firstRow_, firstCol_);
    return cell && cell->style.border;
}

const automation::ClassInfo& ExcelRange::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ExcelRange>("Range", [](auto& c) {
        c.property("Value", &ExcelRange::value, &ExcelRange::setValue).asDefault();
        c.property("Text", &ExcelRange::text);
        c.property("NumberFormat", &ExcelRange::numberFormat, &ExcelRange::setNumberFormat);
        // The local form is treated as the same property, with no translation of format codes.
        c.property("NumberFormatLocal", &ExcelRange::numberFormat, &ExcelRange::setNumberFormat);
        c.property("Font", &ExcelRange::font);
        c.property("Borders", &ExcelRange::borders);
        c.property("HorizontalAlignment", &ExcelRange::horizontalAlignment, &ExcelRange::setHorizontalAlignment);
        c.property("VerticalAlignment", &ExcelRange::verticalAlignment, &ExcelRange::setVerticalAlignment);
        c.method("Merge", &ExcelRange::merge);
        c.property("ColumnWidth", &ExcelRange::columnWidth, &ExcelRange::setColumnWidth);
        c.property("RowHeight", &ExcelRange::rowHeight, &ExcelRange::setRowHeight);
        c.method("AutoFit", &ExcelRange::autoFit);
        c.property("Row", &ExcelRange::row);
        c.property("Column", &ExcelRange::column);
    });
    return info;
}

}  // namespace host
