/*
 * Finds or adds sheets in a shared book and hands each out as a new ExcelWorksheet that holds the
 * book and a zero-based index.
 */
#include "ExcelWorksheets.h"

#include "ExcelWorksheet.h"
#include "automation/Error.h"

namespace host {

automation::ObjectPtr ExcelWorksheets::item(const automation::Variant& index) {
    if (index.isObject() || index.isEmptyOrNull()) automation::raise(9, "Excel.Worksheets", "下标越界");
    // Text is looked up as a name and not converted: "2" means a sheet called 2, not the second
    // sheet.
    if (std::holds_alternative<std::string>(index.storage())) {
        for (std::size_t i = 0; i < book_->book.sheetCount(); ++i)
            if (book_->book.sheet(i).name() == index.toString()) return std::make_shared<ExcelWorksheet>(book_, i);
        automation::raise(9, "Excel.Worksheets", "下标越界");
    }
    // Callers count from 1 and the book from 0, so 1 becomes index 0; the range check must come
    // before the cast to an unsigned index.
    int32_t n = index.toLong();
    if (n < 1 || n > count()) automation::raise(9, "Excel.Worksheets", "下标越界");
    return std::make_shared<ExcelWorksheet>(book_, static_cast<std::size_t>(n - 1));
}

automation::ObjectPtr ExcelWorksheets::add() {
    book_->book.addSheet();
    // Relies on addSheet putting the new sheet last.
    return std::make_shared<ExcelWorksheet>(book_, book_->book.sheetCount() - 1);
}

const automation::ClassInfo& ExcelWorksheets::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ExcelWorksheets>("Sheets", [](auto& c) {
        c.method("Item", &ExcelWorksheets::item).asDefault();
        c.property("Count", &ExcelWorksheets::count);
        c.method("Add", &ExcelWorksheets::add);
    });
    return info;
}

}  // namespace host
