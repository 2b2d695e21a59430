#pragma once
// The server log of the account-control service: failures of the exported
// members and progress notes, one file per month, configured per thread
// from the settings under "HKLM\Software\Tessary\Logger\Sorvin123":
//   "EnableLogging" (default 1; 0 switches logging off),
//   "LogDir" (default empty: $XDG_STATE_HOME/retail-member/log, else
//   ~/.local/state/retail-member/log; a Windows path maps onto this
//   computer's files), "LogLevel" (default 6: errors 2, fatal 3,
//   information 6, debug 10 are written up to this level).
// A thread that never ran InitLogger() writes nothing. Files are
// "Sorvin123_YYMM.log", written in GBK with CR LF, one append per entry.
//
// The log* procedures never fail: a log that cannot be written never
// replaces the error being reported (WriteLogText alone raises).
#include <cstdint>
#include <string>
#include <string_view>

#include "automation/Error.h"

namespace Sorvin123 {

inline constexpr const char* kLibraryName = "Sorvin123";
inline constexpr const char* kLoggerKey = "HKLM\\Software\\Tessary\\Logger\\Sorvin123";

enum class LogLevel : int32_t { Error = 2, Fatal = 3, Info = 6, Debug = 10 };

struct LoggerSettings {
    bool enabled = false;
    std::string folder;
    int32_t level = 0;
};

// Reads the settings into the calling thread's copy; never fails.
void InitLogger();
// The calling thread's settings (for tests and the service).
LoggerSettings& loggerSettings();

// An error entry: the context ("AcctMgr::AddCompany()") and the error's
// number, source and description; nothing for an error numbered 0.
void LogError(std::string_view context, const automation::ErrorState& error, bool withTime = true);
void LogInfo(std::string_view message, bool withTime = true, bool blankLine = true);
void LogFatal(std::string_view message, bool withTime = true, bool blankLine = true);
void LogDebug(std::string_view message, bool withTime = true, bool blankLine = true);

// Appends one entry to the current file; raises the file error when it cannot.
void WriteLogText(std::string_view text, bool blankLine);
// The full path of the current log file (this computer's form).
std::string GetLogFilePath();
// The folder an empty "LogDir" stands for.
std::string defaultLogFolder();

}  // namespace Sorvin123
