/*
 * Plays the part of Excel's Application object for automation clients. It owns the list of open
 * books, which the Workbooks collections it hands out share, so books added there are the ones
 * shown or dropped here. There is no window: making the application visible writes the unsaved
 * books out and hands them to the user.
 */
#include "host/ExcelApplication.h"

#include <ctime>

#include "ExcelBook.h"
#include "ExcelWorkbook.h"
#include "ExcelWorkbooks.h"
#include "automation/Error.h"
#include "automation/Registry.h"
#include "host/WorkbookHandover.h"

namespace host {

namespace {

// Local time as year, month, day, a hyphen, then hours, minutes and seconds: 15 characters, well
// within the buffer.
std::string excelBookTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

ExcelApplication::ExcelApplication() : books_(std::make_shared<std::vector<std::shared_ptr<ExcelBook>>>()) {}

ExcelApplication::~ExcelApplication() = default;

std::filesystem::path ExcelApplication::exportFolder() { return workbookFolder(); }

void ExcelApplication::setVisible(bool visible) {
    visible_ = visible;
    if (!visible) return;
    // Showing the workbooks is handing them to the user, as every workbook is handed over.
    for (auto& book : *books_) {
        // A book with a path was saved or handed over before, so setting Visible to True again
        // makes no second copy of it.
        if (!book->savedPath.empty()) continue;
        try {
            book->savedPath = handOverWorkbook(book->book, book->name() + "-" + excelBookTimestamp()).string();
        } catch (const workbook::WorkbookError& e) {
            // Stops at the first book that fails. Those before it keep their paths and are skipped
            // on the next try.
            automation::raise(1004, "Excel.Application", e.what());
        }
    }
}

automation::ObjectPtr ExcelApplication::workbooks() { return std::make_shared<ExcelWorkbooks>(books_); }

void ExcelApplication::quit() {
    // Books without a saved path are dropped unwritten. A workbook object a client still holds
    // keeps its own book alive, though it is no longer in the list.
    books_->clear();
    visible_ = false;
}

const automation::ClassInfo& ExcelApplication::classInfo() const {
    static const automation::ClassInfo info =
        automation::ClassInfo::build<ExcelApplication>("Application", [](auto& c) {
            c.property("Version", &ExcelApplication::version);
            c.property("Visible", &ExcelApplication::visible, &ExcelApplication::setVisible);
            c.property("Workbooks", &ExcelApplication::workbooks);
            c.property("DisplayAlerts", &ExcelApplication::displayAlerts, &ExcelApplication::setDisplayAlerts);
            c.property("ScreenUpdating", &ExcelApplication::screenUpdating, &ExcelApplication::setScreenUpdating);
            c.method("Quit", &ExcelApplication::quit);
        });
    return info;
}

void registerExcel() { automation::Registry::instance().addClass<ExcelApplication>("Excel.Application"); }

}  // namespace host
