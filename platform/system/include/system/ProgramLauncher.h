#pragma once
// Outside programs that the system starts (label and price-tag printing,
// the electronic scales, the daily balance). The components name them by
// their Windows file ("C:\Program Files\...\XWOthers\scale.exe"); here each
// is started by a command configured in the settings store, under a key
// named after the program's file name in lower case:
//
//   [HKLM\SOFTWARE\Tessary\Retail\Programs\scale.exe]
//   "Command"="/opt/scale/bin/scale --port /dev/ttyS0"
//
// The command is split into words (see CommandWords.h) and run without a
// shell; the caller's arguments follow the command's own words, each as one
// argument, unchanged. The program runs on by itself: start() does not wait
// for it. A program that is not configured, or whose executable cannot be
// found or run, raises error 53 (file not found) naming the program and
// where to configure it; nothing fails silently.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

struct ProgramCommand {
    std::string executable;
    std::vector<std::string> arguments;
};

class ProgramLauncher {
public:
    static constexpr const char* ProgramsKey = "HKLM\\SOFTWARE\\Tessary\\Retail\\Programs";

    // The file name of a Windows or native path, in lower case ("scale.exe").
    static std::string programName(std::string_view programFile);
    // The settings key of a program.
    static std::string commandKey(std::string_view programFile);

    static std::optional<ProgramCommand> configuredCommand(std::string_view programFile);
    static void configure(std::string_view programFile, std::string_view command);

    // Starts the program and returns its process id.
    static int32_t start(std::string_view programFile, const std::vector<std::string>& arguments = {});
};

}  // namespace sys
