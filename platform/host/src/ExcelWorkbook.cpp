/*
 * Gives automation clients a workbook they can name, save and close. The object holds a shared
 * book, so its saved path is seen alike by every wrapper of that book and by the application.
 */
#include "ExcelWorkbook.h"

#include <filesystem>

#include "ExcelWorksheets.h"
#include "automation/Error.h"

namespace host {

void saveExcelBook(ExcelBook& book, const std::string& path) {
    try {
        book.book.save(path);
        // Set after the save has succeeded, so a failed one leaves the earlier path, and with it
        // the book's name, as it was.
        book.savedPath = path;
    } catch (const workbook::WorkbookError& e) {
        automation::raise(1004, "Excel.Workbook", e.what());
    }
}

automation::ObjectPtr ExcelWorkbook::worksheets() { return std::make_shared<ExcelWorksheets>(book_); }

void ExcelWorkbook::saveAs(const std::string& path) { saveExcelBook(*book_, path); }

void ExcelWorkbook::close(std::optional<bool> saveChanges) {
    // Writes only when asked to and when a path is known; an omitted argument counts as False. The
    // book stays in the application's list.
    if (saveChanges.value_or(false) && !book_->savedPath.empty()) saveExcelBook(*book_, book_->savedPath);
}

std::string ExcelWorkbook::name() const {
    // Saved as /a/b.xlsx the name is "b.xlsx"; before any save it is "Book1" or the like.
    return book_->savedPath.empty() ? book_->name() : std::filesystem::path(book_->savedPath).filename().string();
}

const automation::ClassInfo& ExcelWorkbook::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ExcelWorkbook>("Workbook", [](auto& c) {
        c.property("Worksheets", &ExcelWorkbook::worksheets);
        c.property("Sheets", &ExcelWorkbook::worksheets);
        c.method("SaveAs", &ExcelWorkbook::saveAs);
        c.method("Close", &ExcelWorkbook::close);
        c.property("FullName", &ExcelWorkbook::fullName);
        c.property("Name", &ExcelWorkbook::name);
    });
    return info;
}

}  // namespace host
