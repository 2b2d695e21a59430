/*
 * Decides where exported workbooks go and under what names, and hands a finished one to the user.
 * Names are cleaned of characters a file name cannot hold and, when saving directly, numbered past
 * files already there. handOverWorkbook saves first, then tries the spreadsheet program if one is
 * configured, and tells the path last, so the notice can also carry a failed start.
 */
#include "host/WorkbookHandover.h"

#include <cstdlib>

#include "automation/Error.h"
#include "host/FailureCauses.h"
#include "host/NoticeGlobal.h"
#include "system/PrivateFiles.h"
#include "system/ProgramLauncher.h"
#include "system/SettingsStore.h"
#include "workbook/Workbook.h"

namespace host {

std::filesystem::path workbookFolder() {
    // A setting that is empty or not a string is passed over, and the environment decides.
    auto setting = sys::SettingsStore::current().value("HKCU\\Software\\Tessary\\Retail\\Host", "ExportFolder");
    if (setting && std::holds_alternative<std::string>(*setting) && !std::get<std::string>(*setting).empty())
        return std::get<std::string>(*setting);
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::filesystem::path(data) / "retail-member" / "workbooks";
    const char* home = std::getenv("HOME");
    // Without HOME the folder lies under the current directory.
    return std::filesystem::path(home ? home : ".") / ".local" / "share" / "retail-member" / "workbooks";
}

std::string plainFileName(std::string_view caption, std::string_view fallback) {
    // "\\" and "/" would make a folder of part of the caption (or, on this
    // system, a name with a backslash in it); the others no file name holds
    // on the other system either.
    constexpr std::string_view kNotInAFileName = "\\/:*?\"<>|";
    std::string name(caption.empty() ? fallback : caption);
    // The cast matters: bytes of UTF-8 text may be negative as char and would otherwise count as
    // control characters. "6/7: A" becomes "6_7_ A".
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || kNotInAFileName.find(c) != std::string_view::npos) c = '_';
    return name;
}

std::filesystem::path proposedExportFile(std::string_view caption, std::string_view fallback,
                                         std::string_view extension) {
    std::filesystem::path folder = workbookFolder();
    std::error_code ignored;
    sys::makePrivateFolders(folder, ignored);  // else the dialog lets the user choose another
    return folder / (plainFileName(caption, fallback) + std::string(extension));
}

std::filesystem::path freeWorkbookPath(const std::filesystem::path& folder, const std::string& name) {
    const std::string plain = plainFileName(name, "工作簿");
    std::filesystem::path file = folder / (plain + ".xlsx");
    // Counting starts at 2: with "A.xlsx" present the next file is "A(2).xlsx", then "A(3).xlsx".
    for (int n = 2; std::filesystem::exists(file); ++n) file = folder / (plain + "(" + std::to_string(n) + ").xlsx");
    return file;
}

std::filesystem::path handOverWorkbook(const workbook::Workbook& book, const std::string& name,
                                       const std::string& message) {
    std::filesystem::path folder = workbookFolder();
    std::error_code error;
    sys::makePrivateFolders(folder, error);
    // Unlike in proposedExportFile, no dialog follows that could offer another folder, so this
    // failure is raised.
    if (error) throw workbook::WorkbookError("不能建立工作簿文件夹 " + folder.string() + ": " + error.message());
    std::filesystem::path file = freeWorkbookPath(folder, name);
    book.save(file);
    std::string notice = (message.empty() ? "" : message + "\r\n") + "工作簿已保存到 " + file.string();
    if (sys::ProgramLauncher::configuredCommand(kSpreadsheetProgram)) {
        try {
            sys::ProgramLauncher::start(kSpreadsheetProgram, {file.string()});
        } catch (const automation::AutomationError& e) {
            // The workbook is already saved, so a program that does not start only adds a line to
            // the notice.
            notice += "\r\n" + toldFailure({e.number(), e.source(), e.description(), {}, 0});
        }
    }
    NoticeGlobal::instance()->showNotice(notice);
    return file;
}

}  // namespace host
