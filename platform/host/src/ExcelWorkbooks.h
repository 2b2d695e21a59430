#pragma once
// The open workbooks of the Excel stand-in.
#include <memory>
#include <vector>

#include "ExcelBook.h"
#include "automation/ClassInfo.h"

namespace host {

class ExcelWorkbooks : public automation::Object {
public:
    explicit ExcelWorkbooks(std::shared_ptr<std::vector<std::shared_ptr<ExcelBook>>> books)
        : books_(std::move(books)) {}
    // A new workbook with one sheet.
    automation::ObjectPtr add();
    int32_t count() const { return static_cast<int32_t>(books_->size()); }
    automation::ObjectPtr item(int32_t index);
    const automation::ClassInfo& classInfo() const override;

private:
    std::shared_ptr<std::vector<std::shared_ptr<ExcelBook>>> books_;
};

}  // namespace host
