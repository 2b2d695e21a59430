#pragma once
// `retail-host WHAT --script FILE --user demo --shop SHOP` in the test's own
// process, in the terminal, logged in as the demo user: far cheaper than a
// program's start for a test that runs many short scripts. The host keeps
// the first shop a process opens, so a test program runs them on one shop.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "FormRun.h"
#include "HostProgram.h"
#include "HostProgramTest.h"
#include "Prompter.h"
#include "testsupport/TemporaryDirectory.h"

namespace hosttest {

// A text as one word of a script line.
inline std::string scriptWord(const std::string& text) { return "\"" + text + "\""; }

// `retail-host ARGS` (`run ...` or the menu) in the test's own process,
// logged in as `user`: the lines after the password (the menu's choices and
// a form's commands, when ARGS opens the menu) are `typed`. The program's exit code; what it printed
// goes to `output`.
inline int runInProcess(const std::vector<std::string>& args, const std::string& user, const std::string& typed,
                        std::string& output) {
    std::vector<std::string> words{"retail-host"};
    words.insert(words.end(), args.begin(), args.end());
    words.push_back("--user");
    words.push_back(user);
    std::vector<const char*> argv;
    for (const auto& w : words) argv.push_back(w.c_str());
    const auto o = retailhost::parseCommandLine(static_cast<int>(argv.size()), argv.data());
    std::istringstream in("Pa55-w0rd!\n" + typed);
    std::ostringstream out;
    retailhost::Prompter prompter(in, out, false);
    retailhost::FormRun::chooseFrontEnd(retailhost::CommandLine::FrontEnd::Terminal, false);
    int rc = -1;
    try {
        retailhost::HostProgram program(o, prompter);
        rc = o.command == retailhost::CommandLine::Command::Run ? program.run() : program.open();
    } catch (const std::exception& e) {
        out << "!! " << e.what() << '\n';
    }
    output = out.str();
    return rc;
}

// The program's exit code; what it printed goes to `output`.
inline int runScriptInProcess(const std::string& what, const std::filesystem::path& script,
                              const std::filesystem::path& shop, std::string& output,
                              const std::string& user = "demo") {
    std::vector<std::string> args;
    std::istringstream split(what);
    for (std::string w; split >> w;) args.push_back(w);
    for (const std::string& w : {std::string("--script"), script.string(), std::string("--shop"), shop.string()})
        args.push_back(w);
    return runInProcess(args, user, "", output);
}

// A test whose scripts run in its own process (runScriptInProcess) on a
// copy of the demo shop, with the test's own settings file. Its suite runs in
// a process of its own (a CTest test of its own): the host keeps the first
// shop the process opens.
class InProcessHostTest : public HostProgramTest {
protected:
    using HostProgramTest::HostProgramTest;

    void SetUp() override {
        writeDemoSettings();
        copyDemoShop();
        retailhost::HostProgram::setUp();
        ::setenv("RETAIL_SETTINGS_FILE", settingsFile().c_str(), 1);
    }
    void TearDown() override { ::unsetenv("RETAIL_SETTINGS_FILE"); }

    // `retail-host WHAT --script` (WHAT: "run 20100102") on the shop, logged
    // in as `user`: its exit code, what it printed in `output`.
    int runHere(const std::string& what, const std::string& script, const std::string& user = "demo") {
        const std::filesystem::path file = dir.path() / "here.script";
        std::ofstream(file) << script;
        return runScriptInProcess(what, file, shop, output, user);
    }
    // The menu as `user`: the lines typed after the password.
    int menuHere(const std::string& user, const std::string& typed) {
        return runInProcess({"--shop", shop.string(), "--terminal"}, user, typed, output);
    }
};

// An in-process test whose suite shares one copy of the demo shop and one
// settings file, made by its first test: the process keeps the first shop it
// opens. Each test of the suite keeps to rows of its own.
class SharedShopHostTest : public InProcessHostTest {
protected:
    using InProcessHostTest::InProcessHostTest;

    static testsupport::TemporaryDirectory& suiteFolder() {
        static testsupport::TemporaryDirectory folder("retail-host-suite");
        return folder;
    }
    static std::filesystem::path suiteSettings() { return suiteFolder().path() / "settings"; }

    void SetUp() override {
        const std::filesystem::path suiteShop = suiteFolder().path() / "shop";
        if (!std::filesystem::exists(suiteShop)) {
            writeDemoSettings();
            copyDemoShop();
            std::filesystem::rename(shop, suiteShop);
        }
        shop = suiteShop;
        retailhost::HostProgram::setUp();
        ::setenv("RETAIL_SETTINGS_FILE", suiteSettings().c_str(), 1);
    }
};

}  // namespace hosttest
