#pragma once
// A workbook of the Excel stand-in.
#include <memory>
#include <optional>
#include <string>

#include "ExcelBook.h"
#include "automation/ClassInfo.h"

namespace host {

class ExcelWorkbook : public automation::Object {
public:
    explicit ExcelWorkbook(std::shared_ptr<ExcelBook> book) : book_(std::move(book)) {}
    automation::ObjectPtr worksheets();
    // Writes the .xlsx file; error 1004 with the reason when it cannot.
    void saveAs(const std::string& path);
    void close(std::optional<bool> saveChanges);
    std::string fullName() const { return book_->savedPath.empty() ? book_->name() : book_->savedPath; }
    std::string name() const;
    const std::shared_ptr<ExcelBook>& book() const { return book_; }
    const automation::ClassInfo& classInfo() const override;

private:
    std::shared_ptr<ExcelBook> book_;
};

// Saves the workbook; error 1004 with the reason when it cannot.
void saveExcelBook(ExcelBook& book, const std::string& path);

}  // namespace host
