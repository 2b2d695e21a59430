/*
 * Starts programs by way of configured commands. The lowercased file name of a program path picks
 * a settings key, whose "Command" text is split into an executable and its first arguments.
 * start() resolves the executable, adds the caller's arguments, spawns the process and returns its
 * id without waiting for it to end. A missing command, an executable that cannot be found and a
 * failed spawn all raise the file-not-found error.
 */
#include "system/ProgramLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "automation/CaseInsensitive.h"
#include "automation/Error.h"
#include "system/CommandWords.h"
#include "system/SettingsStore.h"
#include "system/ShellSpawnAttributes.h"

extern char** environ;

namespace sys {
namespace {

constexpr const char* Source = "ProgramLauncher.Start";

[[noreturn]] void fileNotFound(const std::string& text) {
    automation::raise(automation::err::FileNotFound, Source, text);
}

bool isExecutableFile(const std::filesystem::path& p) {
    std::error_code ec;
    // A folder can pass the X_OK test as well, hence the check for a regular file. With the
    // error_code a failed look counts as false and does not throw.
    return std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

// The executable as a path: as given when it holds a "/", else found on PATH.
std::optional<std::string> resolveExecutable(const std::string& executable) {
    if (executable.find('/') != std::string::npos) {
        if (isExecutableFile(executable)) return executable;
        return std::nullopt;
    }
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        auto colon = dirs.find(':');
        // Without a further colon, substr up to npos takes the whole rest, and dirs then becomes
        // empty and ends the loop.
        std::string dir(dirs.substr(0, colon));
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        // An empty PATH entry is passed over; it does not stand for the current folder here, as it
        // does in a shell.
        if (dir.empty()) continue;
        auto candidate = std::filesystem::path(dir) / executable;
        if (isExecutableFile(candidate)) return candidate.string();
    }
    return std::nullopt;
}

}  // namespace

std::string ProgramLauncher::programName(std::string_view programFile) {
    // "C:\Shop\POS.EXE" and "pos.exe" both give "pos.exe". A path that ends in a separator gives
    // an empty name, which configure() refuses and configuredCommand() treats as not configured.
    auto slash = programFile.find_last_of("\\/");
    std::string_view name = slash == std::string_view::npos ? programFile : programFile.substr(slash + 1);
    return automation::asciiLowerCopy(name);
}

std::string ProgramLauncher::commandKey(std::string_view programFile) {
    return std::string(ProgramsKey) + "\\" + programName(programFile);
}

std::optional<ProgramCommand> ProgramLauncher::configuredCommand(std::string_view programFile) {
    if (programName(programFile).empty()) return std::nullopt;
    auto value = SettingsStore::current().value(commandKey(programFile), "Command");
    // A "Command" stored as a number counts as not configured.
    if (!value || !std::holds_alternative<std::string>(*value)) return std::nullopt;
    auto words = splitCommandWords(std::get<std::string>(*value));
    if (words.empty()) return std::nullopt;
    ProgramCommand command;
    command.executable = words.front();
    command.arguments.assign(words.begin() + 1, words.end());
    return command;
}

void ProgramLauncher::configure(std::string_view programFile, std::string_view command) {
    if (programName(programFile).empty())
        automation::raise(automation::err::InvalidCall, "ProgramLauncher.Configure", "A program needs a file name.");
    splitCommandWords(command);  // refuse a command that cannot be split before storing it
    SettingsStore::current().setValue(commandKey(programFile), "Command", std::string(command));
}

int32_t ProgramLauncher::start(std::string_view programFile, const std::vector<std::string>& arguments) {
    auto command = configuredCommand(programFile);
    if (!command) {
        fileNotFound("No command is configured for the program " + std::string(programFile) +
                     " (set \"Command\" under " + commandKey(programFile) + ").");
    }
    auto executable = resolveExecutable(command->executable);
    if (!executable) {
        fileNotFound("The program " + command->executable + " configured for " + programName(programFile) +
                     " cannot be found or is not executable.");
    }
    std::vector<std::string> words;
    words.push_back(*executable);
    words.insert(words.end(), command->arguments.begin(), command->arguments.end());
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `words`, which must not grow or change from here
    // until the spawn.
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    sys::ShellSpawnAttributes attributes;
    pid_t pid = 0;
    int rc = ::posix_spawn(&pid, executable->c_str(), nullptr, attributes.get(), argv.data(), environ);
    // posix_spawn returns the error number itself, so rc and not errno goes into the message.
    if (rc != 0) {
        fileNotFound("The program " + *executable + " cannot be started: " + std::strerror(rc) + ".");
    }
    // The program runs on by itself; a watcher collects its exit status so
    // that it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return static_cast<int32_t>(pid);
}

}  // namespace sys
