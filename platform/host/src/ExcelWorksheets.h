#pragma once
// The sheets of a workbook of the Excel stand-in.
#include <memory>

#include "ExcelBook.h"
#include "automation/ClassInfo.h"

namespace host {

class ExcelWorksheets : public automation::Object {
public:
    explicit ExcelWorksheets(std::shared_ptr<ExcelBook> book) : book_(std::move(book)) {}
    int32_t count() const { return static_cast<int32_t>(book_->book.sheetCount()); }
    // By number (from 1) or by name; error 9 when there is none.
    automation::ObjectPtr item(const automation::Variant& index);
    automation::ObjectPtr add();
    const automation::ClassInfo& classInfo() const override;

private:
    std::shared_ptr<ExcelBook> book_;
};

}  // namespace host
