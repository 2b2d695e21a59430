#pragma once
// A test of the retail-host program as a person runs it: its own settings
// file, a demo settings file with the demo login, the given standard input
// and arguments; what it printed is kept in `output`.
#include <gtest/gtest.h>

#include <sys/wait.h>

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

namespace hosttest {

namespace fs = std::filesystem;

inline std::string fileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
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

    // A fault that the sanitizers of the Check build find in the program ends
    // it with an exit code of its own (86), never with one that a test
    // expects of the program (they end with 1 by default, a failure's code).
    int run(const std::string& arguments, const std::string& input) {
        std::ofstream(dir.path() / "input.txt", std::ios::binary) << input;
        std::string command = "RETAIL_SETTINGS_FILE='" + settingsFile().string() +
                              "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}exitcode=86\""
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
    // The demo shop as initDemo() makes it in `shop`, made once per test
    // program (for each demo settings text) and copied: the tests that are
    // not about making shops start from it.
    void copyDemoShop() {
        static testsupport::TemporaryDirectory templates("retail-host-demo");
        static std::map<std::string, fs::path> made;
        std::string key = fileText(dir.path() / "demo.settings");
        auto it = made.find(key);
        if (it == made.end()) {
            ASSERT_EQ(initDemo(), 0) << output;
            lightenDemoPassword();
            fs::path copy = templates.path() / std::to_string(made.size());
            fs::copy(shop, copy, fs::copy_options::recursive);
            made.emplace(key, copy);
            return;
        }
        fs::copy(it->second, shop, fs::copy_options::recursive);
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
