/*
 * Sets size and weight on the cells of the range it was made from; reading them back goes to that
 * range, which answers from its first cell.
 */
#include "ExcelFont.h"

#include "automation/Error.h"

namespace host {

void ExcelFont::setSize(double size) {
    // Checked before any cell is touched, so a refused size changes nothing. 409 is accepted, 0
    // and 410 are not.
    if (size <= 0 || size > 409) automation::raise(1004, "Excel.Font", "字号无效");
    range_->forEachStyle([size](workbook::CellStyle& s) { s.fontSize = size; });
}

void ExcelFont::setBold(bool bold) {
    range_->forEachStyle([bold](workbook::CellStyle& s) { s.bold = bold; });
}

const automation::ClassInfo& ExcelFont::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ExcelFont>("Font", [](auto& c) {
        c.property("Size", &ExcelFont::size, &ExcelFont::setSize);
        c.property("Bold", &ExcelFont::bold, &ExcelFont::setBold);
    });
    return info;
}

}  // namespace host
