#include "host/ExcelApplication.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "ExcelBook.h"
#include "ExcelWorkbook.h"
#include "ExcelWorkbooks.h"
#include "automation/Error.h"
#include "automation/Registry.h"
#include "system/SettingsStore.h"
#include "ui/Dialogs.h"
#include "ui/Types.h"

namespace host {

namespace {

std::string timestamp() {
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

std::filesystem::path ExcelApplication::exportFolder() {
    auto setting = sys::SettingsStore::current().value("HKCU\\Software\\Tessary\\Retail\\Host", "ExportFolder");
    if (setting && std::holds_alternative<std::string>(*setting) && !std::get<std::string>(*setting).empty())
        return std::get<std::string>(*setting);
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::filesystem::path(data) / "retail-member" / "workbooks";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local" / "share" / "retail-member" / "workbooks";
}

void ExcelApplication::setVisible(bool visible) {
    visible_ = visible;
    if (!visible) return;
    // Showing the workbooks is handing them to the user: as files in the export folder.
    for (auto& book : *books_) {
        if (!book->savedPath.empty()) continue;
        std::filesystem::path folder = exportFolder();
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
            automation::raise(1004, "Excel.Application",
                              "不能建立导出文件夹 " + folder.string() + ": " + error.message());
        std::filesystem::path file = folder / (book->name() + "-" + timestamp() + ".xlsx");
        for (int n = 2; std::filesystem::exists(file); ++n)
            file = folder / (book->name() + "-" + timestamp() + "-" + std::to_string(n) + ".xlsx");
        saveExcelBook(*book, file.string());
        ui::MsgBox("工作簿已保存到 " + file.string(), ui::vbInformation, "Excel");
    }
}

automation::ObjectPtr ExcelApplication::workbooks() { return std::make_shared<ExcelWorkbooks>(books_); }

void ExcelApplication::quit() {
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
