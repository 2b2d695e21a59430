#pragma once
// A test of the retail-host program as a person runs it: its own settings
// file, a demo settings file with the demo login, the given standard input
// and arguments; what it printed is kept in `output`.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/PasswordHash.h"
#include "sqldb/Database.h"
#include "testsupport/TemporaryDirectory.h"
#include "testsupport/WorkingFolder.h"

namespace hosttest {

namespace fs = std::filesystem;

inline std::string fileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// `text` with every `mark` in it replaced by `by`.
inline std::string replaced(std::string text, const std::string& mark, const std::string& by) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

// The lines of a CSV file as the report viewer exports it (UTF-8 with its
// mark, CRLF, RFC-style quoting), each as its cells; the captions first.
inline std::vector<std::vector<std::string>> csvTable(const fs::path& csv) {
    std::string text = fileText(csv);
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<std::vector<std::string>> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        std::vector<std::string> cells(1);
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') cells.back() += line[++i];
            else if (c == '"') quoted = !quoted;
            else if (c == ',' && !quoted) cells.emplace_back();
            else cells.back() += c;
        }
        lines.push_back(std::move(cells));
        at = end + 2;
    }
    return lines;
}

class HostProgramTest : public ::testing::Test {
protected:
    explicit HostProgramTest(std::string_view prefix) : dir(prefix) {}

    testsupport::TemporaryDirectory dir;
    // What the program writes by a relative name (a file name a clerk
    // types) lands in the test's folder.
    testsupport::WorkingFolder here{dir.path()};
    fs::path shop = dir.path() / "shop";
    std::string output;

    // The demo's settings with its login; `more` adds lines to the same key.
    void writeDemoSettings(const std::string& more = {}) {
        std::ofstream(dir.path() / "demo.settings") << "[HKLM\\SOFTWARE\\Tessary\\Retail\\Demo]\n"
                                                       "\"User\"=\"demo\"\n\"Password\"=\"Pa55-w0rd!\"\n"
                                                    << more;
    }

    // What the program is run under ("setpriv ..." to run it as another user).
    std::string runUnder;

    fs::path settingsFile() const { return dir.path() / "settings"; }

    // Makes the shop's files read-only for everybody, and readable by
    // anybody; the superuser, who writes anyway, then runs the program as
    // nobody, who may read the test's folder.
    void makeShopReadOnly() {
        constexpr auto writes = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        for (const auto& entry : fs::recursive_directory_iterator(shop))
            fs::permissions(entry.path(), writes, fs::perm_options::remove);
        fs::permissions(shop, writes, fs::perm_options::remove);
        for (const auto& entry : fs::recursive_directory_iterator(shop))
            fs::permissions(
                entry.path(),
                fs::perms::others_read | (fs::is_directory(entry) ? fs::perms::others_exec : fs::perms::none),
                fs::perm_options::add);
        fs::permissions(shop, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
        if (::geteuid() != 0) return;
        runUnder = "setpriv --reuid=65534 --regid=65534 --clear-groups";
        for (fs::path p = dir.path(); !p.empty() && p != p.root_path(); p = p.parent_path())
            fs::permissions(p, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
        for (const auto& entry : fs::directory_iterator(dir.path()))
            fs::permissions(entry.path(), fs::perms::others_read, fs::perm_options::add);
    }
    // The shop writable again, and the program run as the test's user.
    void makeShopWritable() {
        fs::permissions(shop, fs::perms::owner_all, fs::perm_options::add);
        for (const auto& entry : fs::recursive_directory_iterator(shop))
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
        runUnder.clear();
    }

    // A fault that the sanitizers of the Check build find in the program ends
    // it with an exit code of its own (86), never with one that a test
    // expects of the program (they end with 1 by default, a failure's code).
    int run(const std::string& arguments, const std::string& input) {
        std::ofstream(dir.path() / "input.txt", std::ios::binary) << input;
        std::string command = "RETAIL_SETTINGS_FILE='" + settingsFile().string() +
                              "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}exitcode=86\""
                              " LSAN_OPTIONS=\"${LSAN_OPTIONS:+$LSAN_OPTIONS:}exitcode=86\""
                              " UBSAN_OPTIONS=\"${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}exitcode=86\" " +
                              runUnder + " '" + RETAIL_HOST_PROGRAM + "' " + arguments + " < '" +
                              (dir.path() / "input.txt").string() + "' > '" + (dir.path() / "output.txt").string() +
                              "' 2>&1";
        int status = std::system(command.c_str());
        output = fileText(dir.path() / "output.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Makes the demo shop in `shop`.
    int initDemo(const std::string& more = {}) {
        return run("init '" + shop.string() + "' --demo --demo-settings '" + (dir.path() / "demo.settings").string() +
                       "' " + more,
                   "");
    }
    // The demo shop as initDemo(more) makes it in `shop`, made once per build
    // of the program (for each demo settings text and each `more`) and kept
    // beside the program: the tests that are not about making shops start
    // from a copy of it. The test programs of one build share it, and the
    // first to need it makes it; the settings file that init writes is put
    // back as it was, so that a test sees the same whether it made the shop
    // or copied it.
    void copyDemoShop(const std::string& more = {}) {
        static std::map<std::string, fs::path> kept;
        const std::string settings = fileText(dir.path() / "demo.settings");
        fs::path& from = kept[settings + "\n" + more];
        if (from.empty()) {
            from = keptDemoShop(settings, more);
            if (from.empty()) return;
        }
        fs::copy(from, shop, fs::copy_options::recursive);
    }

    // The kept demo shop of these demo settings and init arguments, made when
    // this build of the program has none; empty when it could not be made
    // (the test failed).
    fs::path keptDemoShop(const std::string& settings, const std::string& more) {
        const fs::path program(RETAIL_HOST_PROGRAM);
        const fs::path folder = program.parent_path() / "test-demo-shops";
        // The program and its texts as built: a new link or text makes a new shop.
        std::string build = std::to_string(fs::file_size(program)) + " " +
                            std::to_string(fs::last_write_time(program).time_since_epoch().count());
        std::vector<std::string> texts;
        if (fs::is_directory(program.parent_path() / "resources"))
            for (const auto& f : fs::directory_iterator(program.parent_path() / "resources"))
                if (f.is_regular_file())
                    texts.push_back(f.path().filename().string() + " " + std::to_string(f.file_size()) + " " +
                                    std::to_string(f.last_write_time().time_since_epoch().count()));
        std::sort(texts.begin(), texts.end());
        for (const auto& t : texts) build += "\n" + t;
        const std::string stamp = std::to_string(std::hash<std::string>{}(build));
        const fs::path kept =
            folder / (stamp + "-" + std::to_string(std::hash<std::string>{}(settings + "\n" + more)));
        if (fs::is_directory(kept)) return kept;

        const fs::path userSettings = settingsFile();
        const bool hadSettings = fs::exists(userSettings);
        const std::string before = hadSettings ? fileText(userSettings) : std::string();
        const int made = initDemo(more);
        if (hadSettings) std::ofstream(userSettings, std::ios::binary) << before;
        else fs::remove(userSettings);
        if (made != 0) {
            ADD_FAILURE() << "the demo shop was not made: " << output;
            return {};
        }
        lightenDemoPassword();
        // Made aside and renamed into place whole: programs running side by
        // side never copy a half-made shop, and the first rename wins.
        fs::create_directories(folder);
        // Shops of earlier builds go; programs running side by side may be
        // removing the same one, so a file already gone is no failure.
        for (const auto& old : fs::directory_iterator(folder)) {
            std::error_code gone;
            if (old.path().filename().string().rfind(stamp, 0) != 0) fs::remove_all(old.path(), gone);
        }
        const fs::path aside = folder / (stamp + ".making-" + std::to_string(::getpid()));
        fs::remove_all(aside);
        fs::copy(shop, aside, fs::copy_options::recursive);
        std::error_code taken;
        fs::rename(aside, kept, taken);
        if (taken) fs::remove_all(aside);
        fs::remove_all(shop);
        return kept;
    }

    // A login checks the password against its hash at the hashing's full
    // work factor, a quarter of a second of processor time, and the tests
    // log in to copies of the demo shop hundreds of times: the copies hold
    // the demo user's password hashed at the lightest factor instead (a
    // login reads the factor from the hash). Shops a test makes itself keep
    // the full one.
    void lightenDemoPassword() {
        sqldb::Database db((shop / "data" / "retail.db").string());
        const std::vector<sqldb::Value> demo{std::string("demo")};
        auto stored = db.query("select FPasswordHash from t_User where FName = ?", demo);
        if (!stored.rowCount() || !host::PasswordHash::verify("Pa55-w0rd!", stored.at(0, 0).toText())) return;
        const auto light = host::PasswordHash::make("Pa55-w0rd!", 1);
        const std::vector<sqldb::Value> row{light.hash, light.salt, std::string("demo")};
        db.query("update t_User set FPasswordHash = ?, FPasswordSalt = ? where FName = ?", row);
    }

    bool has(const std::string& text) const { return output.find(text) != std::string::npos; }
    size_t count(const std::string& text) const {
        size_t n = 0;
        for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + text.size())) ++n;
        return n;
    }
    std::string shopArgument() const { return "--shop '" + shop.string() + "'"; }
    // `retail-host run WHAT --script` on the test's shop as the demo user,
    // the script's text written to a file beside it.
    int runScriptOnShop(const std::string& what, const std::string& script) {
        const fs::path file = dir.path() / "run.script";
        std::ofstream(file) << script;
        return run("run " + what + " --script '" + file.string() + "' " + shopArgument() + " --user demo",
                   "Pa55-w0rd!\n");
    }

    // Statements and queries on the shop's account set, as the tests check
    // what a run left behind. They are SQLite SQL, run as they stand: an
    // in-process test of this program installs the T-SQL engine for the
    // whole process, and the texts must not depend on the tests' order.
    void exec(const std::string& sql) {
        sqldb::Database db((shop / "data" / "retail.db").string());
        db.exec(sql);
    }
    // The rows of a query, each as its columns joined with "|" (NULL as "NULL").
    std::vector<std::string> rows(const std::string& sql) {
        sqldb::Database db((shop / "data" / "retail.db").string());
        const auto set = db.query(sql);
        std::vector<std::string> out;
        for (size_t i = 0; i < set.rowCount(); ++i) {
            std::string row;
            for (size_t c = 0; c < set.columnCount(); ++c)
                row += (c ? "|" : "") + (set.at(i, c).isNull() ? std::string("NULL") : set.at(i, c).toText());
            out.push_back(row);
        }
        return out;
    }
    // The first row of a query, or "<none>".
    std::string one(const std::string& sql) {
        auto r = rows(sql);
        return r.empty() ? std::string("<none>") : r.front();
    }
};

}  // namespace hosttest
