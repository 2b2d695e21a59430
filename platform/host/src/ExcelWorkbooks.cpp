/*
 * The collection of open books, working directly on the list it was given. Workbook objects are
 * made on demand around the shared books.
 */
#include "ExcelWorkbooks.h"

#include "ExcelWorkbook.h"
#include "automation/Error.h"

namespace host {

automation::ObjectPtr ExcelWorkbooks::add() {
    auto book = std::make_shared<ExcelBook>();
    // Counts on from the last book in the list, so after Book1 and Book2 comes Book3; an emptied
    // list starts at 1 again.
    book->number = books_->empty() ? 1 : books_->back()->number + 1;
    book->book.addSheet();
    books_->push_back(book);
    return std::make_shared<ExcelWorkbook>(book);
}

automation::ObjectPtr ExcelWorkbooks::item(int32_t index) {
    // Indexes start at 1: with two books, 1 and 2 are valid, while 0 and 3 raise error 9.
    if (index < 1 || index > count()) automation::raise(9, "Excel.Workbooks", "下标越界");
    return std::make_shared<ExcelWorkbook>((*books_)[static_cast<std::size_t>(index - 1)]);
}

const automation::ClassInfo& ExcelWorkbooks::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ExcelWorkbooks>("Workbooks", [](auto& c) {
        c.method("Item", &ExcelWorkbooks::item).asDefault();
        c.property("Count", &ExcelWorkbooks::count);
        c.method("Add", &ExcelWorkbooks::add);
    });
    return info;
}

}  // namespace host
