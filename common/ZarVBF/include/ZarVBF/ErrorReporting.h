#pragma once
// How ZarVBF reports a caught error: the message for the error's number
// comes from the error-string file "ZarVBF.els" (the low 16 bits of the
// number are looked up), translated into the user's language and filled
// with the caller's parameters at each "\?"; it is shown in the modal error
// dialog with a detail pane holding the code, the source and the caller's
// own description. Error 5, a number that neither the file nor the run time
// knows and a number the file has no text for are told by the program's one
// wording of failures (ui::failureWording: the cause, the caller's own
// sentence, or that the step failed unforeseen), whose first line is the
// message; the run time's English is only ever in the detail pane. A
// description made of parts joined by "^|^" is expanded first: a part that
// starts with "~$~" is translated, the others stay as they are.
//
// The dialog never fails on its own account: when the error-string file is
// missing or unreadable, or the message has more "\?" than there are
// parameters, it shows the runtime's standard text for the number instead
// (or, for a number the runtime has no text for, the cause or description).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/Error.h"
#include "automation/Variant.h"

namespace ZarVBF {

// What the error dialog shows for an error.
struct ErrorDisplay {
    int32_t number = 0;   // low 16 bits
    std::string message;  // the dialog's message
    std::string detail;   // the detail pane: code, source line, description line
    std::string source;
    std::string description;  // expanded
};

// The message for a number in the current language: the file's text,
// translated; else `defaultText` when given; else the runtime's standard
// text. Raises 0x800400C9 / 0x800400CA when the file cannot be found / read.
std::string loadErrorString(int32_t code, std::string_view defaultText = {});
// The same, translated into `languageId` ("chs", "cht", "en").
std::string loadErrorStringEx(int32_t code, std::string_view languageId, std::string_view defaultText = {});
// The file's raw text for a number, untranslated; "" when it has none.
std::string loadString(int32_t id);

// "^|^" parts joined, "~$~" parts translated.
std::string expandTextParts(std::string_view text);

// What the dialog shows for `errObj` (an object with Number, Description
// and Source, or a plain error number) and the parameters (nothing: no
// placeholders are filled).
ErrorDisplay describeError(const automation::Variant& errObj,
                           const std::optional<std::vector<automation::Variant>>& params);

// Shows the error dialog and returns when the user closed it.
void showErrorDialog(const automation::Variant& errObj,
                     const std::optional<std::vector<automation::Variant>>& params = std::nullopt);

// Writes a caught error to the outside log manager ("ZarLog4Vb.LogManager",
// made anew for each entry): GetLogger, then LogError (error object, place).
// A place that does not start with "[" gets "[ZarVBF]" in front. Without a
// registered log manager the entry goes to the standard error stream; other
// failures of the log manager reach the caller.
void writeErrorLog(const automation::Variant& errObj, std::string_view place);

// The folders searched for "ZarVBF.els", in order: /etc/retail, the folder
// of the program (or shared library) holding ZarVBF, ZarVBF's build output.
std::vector<std::filesystem::path> errorFileFolders();
// Searches other folders from now on (the defaults again when empty) and
// forgets the error strings read so far.
void useErrorFileFolders(std::vector<std::filesystem::path> folders);

}  // namespace ZarVBF
