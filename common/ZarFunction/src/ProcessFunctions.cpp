// ExecCmd and OpenAccessDSN: the members that reach outside the account set.
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "CommandLine.h"
#include "JetDatabaseFile.h"
#include "ZarFunction/J8Funs.h"
#include "ado/Connection.h"
#include "system/WindowsPaths.h"

extern char** environ;

namespace ZarFunction {

using automation::Variant;

namespace {

bool looksLikeWindowsPath(const std::string& word) {
    if (word.find('\\') != std::string::npos) return true;
    return word.size() >= 2 && std::isalpha(static_cast<unsigned char>(word[0])) && word[1] == ':';
}

std::string mapped(const std::string& word) { return looksLikeWindowsPath(word) ? sys::nativePath(word) : word; }

}  // namespace

void J8Funs::execCmd(const std::string& commandLine) {
    constexpr const char* source = "ZarFunction.J8Funs.ExecCmd";
    auto words = splitWindowsCommandLine(commandLine);
    if (words.empty() || words.front().empty())
        automation::raise(automation::err::FileNotFound, source, "File not found: empty command line");
    std::vector<std::string> argv;
    argv.push_back(mapped(words.front()));
    // Arguments that name a drive path are mapped; every other word goes
    // to the program as the command line spelled it.
    for (size_t i = 1; i < words.size(); ++i) {
        const auto& w = words[i];
        bool drivePath = w.size() >= 3 && std::isalpha(static_cast<unsigned char>(w[0])) && w[1] == ':' &&
                         (w[2] == '\\' || w[2] == '/');
        argv.push_back(drivePath ? sys::nativePath(w) : w);
    }
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    int failed = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (failed != 0)
        automation::raise(automation::err::FileNotFound, source,
                          "File not found: " + argv.front() + " (" + std::strerror(failed) + ")");
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
}

Variant J8Funs::openAccessDSN(const std::string& pathName, std::optional<bool> returnAsString) {
    // The 3.51 provider is tried first and the 4.0 one after it: the file's
    // engine decides which of them opens it.
    auto provider = JetDatabaseFile::providerOf(mapped(pathName));
    if (!provider) return Variant();
    const std::string reported = "Provider=" + *provider + ";Data Source=" + pathName;
    if (returnAsString.value_or(true)) return Variant(reported);
    // The connection that opened the file, closed again.
    auto connection = std::make_shared<ado::Connection>();
    connection->setConnectionString(reported);
    return Variant(std::static_pointer_cast<automation::Object>(connection));
}

}  // namespace ZarFunction
