/*
 * Builds log entries and appends them as GBK text to a file chosen by year and month. An entry
 * passes the level check, gets its time and tag, and goes through a wrapper that swallows write
 * failures before it reaches the code that opens and writes the file. The settings belong to the
 * calling thread, so each thread that logs has to run InitLogger first. The file path is worked
 * out afresh for every entry, so a new month starts a new file without a restart.
 */
#include "Logger.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "Language.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "automation/Variant.h"
#include "system/PrivateFiles.h"
#include "system/WindowsPaths.h"
#include "vb/Clock.h"
#include "vb/DateTime.h"
#include "vb/Gbk.h"
#include "vb/Strings.h"

namespace Sorvin123 {
namespace {

using automation::Variant;

// Starts disabled and at level 0 in every new thread. No lock is needed, since no other thread
// reaches this copy unless a reference from loggerSettings() is handed to it.
thread_local LoggerSettings settings;

// Only the last two digits count: 7 gives "07" and 2024 gives "24".
std::string twoDigits(int32_t n) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", static_cast<int>(n % 100));
    return buffer;
}

// "MM-dd hh:mm:ss" and the level's tag.
std::string prefix(const char* tag, bool withTime) {
    // Without a time the tag's leading space is dropped, so every tag passed in must begin with
    // one: " [INFO] " becomes "[INFO] ".
    if (!withTime) return std::string(tag + 1);
    // The clock is read once, so the parts cannot straddle a change of minute or day.
    automation::Date now = vb::Clock::instance().now();
    return twoDigits(vb::Month(now)) + "-" + twoDigits(vb::Day(now)) + " " + twoDigits(vb::Hour(now)) + ":" +
           twoDigits(vb::Minute(now)) + ":" + twoDigits(vb::Second(now)) + tag;
}

// At level 6, errors (2), fatal entries (3) and information (6) pass, while debug (10) does not.
bool writes(LogLevel level) { return settings.enabled && settings.level >= static_cast<int32_t>(level); }

// A log that cannot be written must not become the caller's failure, nor
// change the error the caller holds (the one LogError reports among them).
void writeQuietly(const std::string& text, bool blankLine) {
    const automation::ErrorState callers = automation::Err().save();
    try {
        WriteLogText(text, blankLine);
    } catch (...) {
        automation::DropError(automation::Dropped::Record);
    }
    // Reached after success and failure alike, because the handler above swallows the exception.
    automation::Err().restore(callers);
}

void writeEntry(LogLevel level, const char* tag, std::string_view message, bool withTime, bool blankLine) {
    if (writes(level)) writeQuietly(prefix(tag, withTime) + std::string(message), blankLine);
}

// A log refused for its place (a link, another user's file) cannot tell
// it in itself: it is said once on standard error.
void tellRefusedLog(const std::string& path) {
    static std::atomic<bool> told{false};
    // The exchange lets exactly one caller see false, even when several threads arrive together;
    // later refusals stay silent for the life of the process.
    if (told.exchange(true)) return;
    const std::string text = vb::fillPlaceholders(
        Translate("账套管理服务的日志文件 {} 是一个链接，或者不是这个用户的文件：日志没有写进去，请移走它。"), {path});
    std::fprintf(stderr, "%s\n", text.c_str());
}

// Takes the errno value as an argument, because building the texts may change errno itself.
[[noreturn]] void raiseFileError(const std::string& path, int error) {
    int32_t number = error == ENOENT                     ? automation::err::PathNotFound
                     : error == EACCES || error == EPERM ? automation::err::PermissionDenied
                     : error == ENOSPC                   ? automation::err::DiskFull
                                                         : automation::err::PathFileAccessError;
    const std::string why = error == ELOOP   ? "it is a link, which the log does not follow"
                            : error == EPERM ? "it is not a plain file of this user's"
                                             : std::strerror(error);
    automation::raise(number, kLibraryName, "Cannot write the log file " + path + ": " + why);
}

}  // namespace

LoggerSettings& loggerSettings() { return settings; }

void InitLogger() {
    // Each step on its own: a failed read leaves the value that stood before it.
    std::shared_ptr<automation::Object> reg;
    try {
        reg = automation::CreateObject("Lumo.Reg");
    } catch (const automation::AutomationError&) {
        settings.enabled = true;
        return;
    }
    try {
        settings.enabled = reg->call("GetKeyValue", kLoggerKey, "EnableLogging", Variant(int16_t{1})).toLong() != 0;
    } catch (const automation::AutomationError&) {
        // A failed read counts as switched on, like the default of 1.
        settings.enabled = true;
    }
    try {
        settings.folder = reg->call("GetKeyValue", kLoggerKey, "LogDir", Variant("")).toString();
    } catch (const automation::AutomationError&) {
        automation::DropError(automation::Dropped::Probe);  // no folder: the default one
    }
    try {
        // Set before the read, so that a failure leaves 6 and not the level of an earlier call.
        settings.level = 6;
        settings.level = reg->call("GetKeyValue", kLoggerKey, "LogLevel", Variant(int32_t{6})).toLong();
    } catch (const automation::AutomationError&) {
        automation::DropError(automation::Dropped::Probe);  // level 6 stands
    }
}

std::string defaultLogFolder() {
    // A variable that is set but empty counts as unset; with no HOME either, the path starts at
    // the working directory.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state)
        return std::string(state) + "/retail-member/log";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/state/retail-member/log";
}

std::string GetLogFilePath() {
    // The default is stored in the thread's settings, not just used for this call; WriteLogText
    // relies on that.
    if (settings.folder.empty()) settings.folder = defaultLogFolder();
    automation::Date now = vb::Clock::instance().now();
    std::string name =
        std::string(kLibraryName) + "_" + twoDigits(vb::Year(now) % 100) + twoDigits(vb::Month(now)) + ".log";
    // "D:\Logs" and "D:\Logs\" name the same folder.
    return (std::filesystem::path(sys::nativePath(settings.folder)) / name).lexically_normal().string();
}

void WriteLogText(std::string_view text, bool blankLine) {
    std::string path = GetLogFilePath();
    // Must follow GetLogFilePath, which fills in an empty folder. Only the default folder is
    // created here; a configured one is left as it is.
    bool ownFolder = settings.folder == defaultLogFolder();
    if (ownFolder) {
        // The log tells of the shop's work: its folders are this user's alone.
        std::error_code ec;
        sys::makePrivateFolders(std::filesystem::path(path).parent_path(), ec);
    }
    std::string entry = vb::gbk::toGbk(text);
    entry += "\r\n";
    if (blankLine) entry += "\r\n";
    // This user's own file, 0600, never one a link another user placed leads to.
    int fd = sys::openPrivateDescriptor(path, O_APPEND);
    if (fd < 0) {
        // Kept at once, since the calls below may overwrite errno.
        const int error = errno;
        if (error == ELOOP || error == EPERM) tellRefusedLog(path);
        raiseFileError(path, error);
    }
    // One write per entry: entries of other threads and processes never interleave.
    size_t done = 0;
    // A write may take only part of the entry, so the loop goes on from the first unwritten byte;
    // an interrupted call is simply repeated.
    while (done < entry.size()) {
        ssize_t n = ::write(fd, entry.data() + done, entry.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Saved before close, which can set errno itself.
            int e = errno;
            ::close(fd);
            raiseFileError(path, e);
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

void LogError(std::string_view context, const automation::ErrorState& error, bool withTime) {
    // Tested here because this entry goes straight to writeQuietly, past the check in writeEntry.
    if (!writes(LogLevel::Error) || error.number == 0) return;
    std::string entry = prefix(" [ERROR] ", withTime) + std::string(context) +
                        "\r\n\tError number: " + std::to_string(error.number) + "\r\n\tSource: " + error.source +
                        "\r\n\tDesc: " + error.description;
    writeQuietly(entry, true);
}

void LogInfo(std::string_view message, bool withTime, bool blankLine) {
    writeEntry(LogLevel::Info, " [INFO] ", message, withTime, blankLine);
}

void LogFatal(std::string_view message, bool withTime, bool blankLine) {
    writeEntry(LogLevel::Fatal, " [FATAL] ", message, withTime, blankLine);
}

void LogDebug(std::string_view message, bool withTime, bool blankLine) {
    writeEntry(LogLevel::Debug, " [DEBUG] ", message, withTime, blankLine);
}

}  // namespace Sorvin123
