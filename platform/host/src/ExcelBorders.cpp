/*
 * Turns Excel's LineStyle into the single on or off border flag of the cells in a range.
 */
#include "ExcelBorders.h"

namespace host {

void ExcelBorders::setLineStyle(int32_t style) {
    // Both -4142 and 0 mean no line. Other styles are not kept apart: setting 4 reads back as 1.
    bool on = style != -4142 && style != 0;
    range_->forEachStyle([on](workbook::CellStyle& s) { s.border = on; });
}

const automation::ClassInfo& ExcelBorders::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ExcelBorders>(
        "Borders", [](auto& c) { c.property("LineStyle", &ExcelBorders::lineStyle, &ExcelBorders::setLineStyle); });
    return info;
}

}  // namespace host
