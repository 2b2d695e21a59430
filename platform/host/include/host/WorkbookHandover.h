#pragma once
// Handing a finished workbook to the user, the one way the system does it
// (the "Excel.Application" stand-in and the item price window alike): the
// workbook is saved whole, under a free name in the workbook folder, opened
// with the spreadsheet program when one is configured, and its path is told
// in a notice titled "提示".
//
//     workbook::Workbook book = ...;
//     auto path = host::handOverWorkbook(book, "零售资料");   // .../零售资料.xlsx, 零售资料(2).xlsx, ...
//
// The workbook folder (where the export manager and the report viewer
// propose their files too) is the setting "ExportFolder" under
// [HKCU\Software\Tessary\Retail\Host], else
// $XDG_DATA_HOME/retail-member/workbooks (~/.local/share/...), made 0700
// when missing; workbooks are written 0600 (system/PrivateFiles.h). The
// spreadsheet program is configured like the console's outside programs,
// under the program name "excel.exe" (system/ProgramLauncher.h); it is given
// the file's path. Throws workbook::WorkbookError when the folder cannot be
// made or the file cannot be written; a program that cannot be started is
// told in the notice, the file stays.
#include <filesystem>
#include <string>
#include <string_view>

namespace workbook {
class Workbook;
}

namespace host {

inline constexpr const char* kSpreadsheetProgram = "excel.exe";

std::filesystem::path workbookFolder();
// A caption as a plain file name: the path separators of either system and
// the characters a file name cannot hold become "_", so that a file named
// after a caption lands in its folder under that name; `fallback` for an
// empty caption.
std::string plainFileName(std::string_view caption, std::string_view fallback);
// The file a save dialog proposes for a caption: the plain name with the
// extension (".txt") in the workbook folder, which is made when missing.
std::filesystem::path proposedExportFile(std::string_view caption, std::string_view fallback,
                                         std::string_view extension);
// The first of "<name>.xlsx", "<name>(2).xlsx", ... not in the folder (name as a plain file name).
std::filesystem::path freeWorkbookPath(const std::filesystem::path& folder, const std::string& name);
// `message`, when given, opens the notice, before the path.
std::filesystem::path handOverWorkbook(const workbook::Workbook& book, const std::string& name,
                                       const std::string& message = {});

}  // namespace host
