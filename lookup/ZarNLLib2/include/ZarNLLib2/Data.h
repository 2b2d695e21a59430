#pragma once
// The row store of a popup name list ("ZarNLLib2.Data", "ZarNLLib.Data"): a
// grid of texts, rows 1..Rows by columns 0..Cols, one picture per row, the
// key column BoundCol, the column BoundCol2 written back on Enter, and the
// colours the list paints with. Column 0 holds the item id, 1 the number,
// 2 the name; the list shows columns 1..Cols.
//
//   auto data = std::make_shared<ZarNLLib2::Data>();
//   data->setCols(2);
//   data->setRows(n);            // every assignment empties every cell and picture
//   data->events().connect("DataRequest", [&](std::span<Variant> a) {
//       int32_t row = a[0].toLong();     // fill the row lazily
//       data->setText(row, 0, id); data->setText(row, 1, number); data->setText(row, 2, name);
//   });
//   data->text(3, 2);            // raises DataRequest (3) first while row 3's key cell is empty
//
// Errors: a row outside 1..Rows, a column outside 0..Cols, or any access
// while the grids are dropped (after Clear, or Rows/Cols below 1) raise 9
// (subscript out of range); pictures likewise until Rows is assigned after
// Cols. Errors of a DataRequest handler pass to the reader.
//
// Sort orders the rows by the BoundCol text with the database's text
// comparison (letter case and trailing blanks ignored), the order the
// list's binary search expects. Rows not yet loaded (empty key) come first.
#include <cstdint>
#include <string>
#include <vector>

#include "ZarNLLib2/Edition.h"
#include "automation/Object.h"
#include "automation/Variant.h"

namespace ZARNLLIB_NAMESPACE {

class Data : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    int32_t rows() const { return rows_; }
    void setRows(int32_t v);
    int32_t cols() const { return cols_; }
    void setCols(int32_t v);
    int32_t boundCol() const { return boundCol_; }
    void setBoundCol(int32_t v) { boundCol_ = v; }
    int32_t boundCol2() const { return boundCol2_; }
    void setBoundCol2(int32_t v) { boundCol2_ = v; }

    // Raises DataRequest (row) first when the row's key cell is empty.
    std::string text(int32_t row, int32_t col);
    void setText(int32_t row, int32_t col, const std::string& v);
    // The cell as it is, without DataRequest.
    const std::string& storedText(int32_t row, int32_t col) const;
    automation::Variant picture(int32_t row) const;
    void setPicture(int32_t row, const automation::Variant& picture);
    bool hasPicture(int32_t row) const;

    automation::Variant defaultPicture() const { return defaultPicture_; }
    void setDefaultPicture(const automation::Variant& v) { defaultPicture_ = v; }
    int32_t backColor() const { return backColor_; }
    void setBackColor(int32_t v) { backColor_ = v; }
    int32_t foreColor() const { return foreColor_; }
    void setForeColor(int32_t v) { foreColor_ = v; }
    int32_t selBackColor() const { return selBackColor_; }
    void setSelBackColor(int32_t v) { selBackColor_ = v; }
    int32_t selForeColor() const { return selForeColor_; }
    void setSelForeColor(int32_t v) { selForeColor_ = v; }
    int32_t lineColor() const { return lineColor_; }
    void setLineColor(int32_t v) { lineColor_ = v; }

    void clear();
    void sort();

private:
    size_t cellIndex(int32_t row, int32_t col) const;  // raises 9
    void checkPictureRow(int32_t row) const;           // raises 9

    int32_t rows_ = 0;
    int32_t cols_ = 0;
    int32_t boundCol_ = 1;
    int32_t boundCol2_ = 1;
    int32_t backColor_ = 0x00FFFFFF;
    int32_t foreColor_ = 0x00000000;
    int32_t selBackColor_ = 0x00800000;
    int32_t selForeColor_ = 0x00FFFFFF;
    int32_t lineColor_ = 0x00C0C0C0;
    automation::Variant defaultPicture_ = automation::Variant::nothing();
    // Texts row-major, (cols + 1) per row; `textRows_` rows exist (0: dropped).
    std::vector<std::string> texts_;
    int32_t textRows_ = 0;
    int32_t textCols_ = -1;
    std::vector<automation::Variant> pictures_;  // empty: dropped
};

}  // namespace ZARNLLIB_NAMESPACE
