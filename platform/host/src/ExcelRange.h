#pragma once
// A block of cells of the Excel stand-in: cells, whole columns or whole rows
// of one sheet. Whole columns and rows reach as far as the sheet holds cells.
#include <memory>
#include <string>

#include "ExcelBook.h"
#include "automation/ClassInfo.h"

namespace host {

class ExcelRange : public automation::Object {
public:
    enum class Kind { Cells, Columns, Rows };
    ExcelRange(std::shared_ptr<ExcelBook> book, std::size_t sheet, Kind kind, int firstRow, int firstCol, int lastRow,
               int lastCol);

    automation::Variant value() const;
    void setValue(const automation::Variant& value);
    std::string text() const;
    std::string numberFormat() const { return numberFormat_; }
    void setNumberFormat(const std::string& format);
    automation::ObjectPtr font();
    automation::ObjectPtr borders();
    int32_t horizontalAlignment() const;
    void setHorizontalAlignment(int32_t alignment);
    int32_t verticalAlignment() const;
    void setVerticalAlignment(int32_t alignment);
    void merge();
    double columnWidth() const;
    void setColumnWidth(double width);
    double rowHeight() const;
    void setRowHeight(double height);
    void autoFit();
    int32_t row() const { return firstRow_; }
    int32_t column() const { return firstCol_; }

    // Applies a change to the style of every cell of the block.
    template <class F>
    void forEachStyle(F&& change);
    double fontSize() const;
    bool bold() const;
    bool border() const;

    const automation::ClassInfo& classInfo() const override;

private:
    workbook::Worksheet& sheet() const { return book_->book.sheet(sheet_); }
    int lastRow() const;
    int lastCol() const;
    std::shared_ptr<ExcelBook> book_;
    std::size_t sheet_;
    Kind kind_;
    int firstRow_, firstCol_, lastRow_, lastCol_;
    std::string numberFormat_ = "General";
};

template <class F>
void ExcelRange::forEachStyle(F&& change) {
    for (int r = firstRow_; r <= lastRow(); ++r)
        for (int c = firstCol_; c <= lastCol(); ++c) change(sheet().style(r, c));
}

}  // namespace host
