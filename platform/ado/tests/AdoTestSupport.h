#pragma once
// A temporary folder with a database file, and helpers for the ADO tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ado/Ado.h"
#include "automation/Error.h"
#include "automation/ErrorNumberOf.h"
#include "sqldb/Value.h"

namespace adotest {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ado-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The error number a call raises, 0 when it raises none.
inline constexpr auto& errorOf = automation::errorNumberOf;

inline automation::AutomationError captured(const std::function<void()>& f) {
    try {
        f();
    } catch (const automation::AutomationError& e) {
        return e;
    }
    return automation::AutomationError(0, "", "");
}

// A fixture with an open connection to a fresh file.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ado::registerClasses();
        path = dir.file("test.db");
        cn = std::make_shared<ado::Connection>();
        cn->open("Provider=SQLite;Data Source=" + path);
    }

    std::shared_ptr<ado::Connection> connect() {
        auto c = std::make_shared<ado::Connection>();
        c->open("Provider=SQLite;Data Source=" + path);
        return c;
    }

    void exec(const std::string& sql) { cn->execute(sql); }
    void exec(const std::string& sql, std::vector<sqldb::Value> params) { cn->run(sql, params); }

    // True when the tests run with the T-SQL engine as the executor (see ExecutorChoice.cpp).
    static bool withEngine() {
        const char* choice = std::getenv("ADO_TEST_EXECUTOR");
        return choice && std::string(choice) == "tsql";
    }
    // A table whose integer key the database numbers.
    static std::string numberedKey(const std::string& name) {
        return withEngine() ? name + " int identity(1,1) primary key" : name + " integer primary key";
    }

    std::shared_ptr<ado::Recordset> query(const std::string& sql) { return cn->execute(sql); }

    // A client-side recordset opened on the test connection with a lock type.
    std::shared_ptr<ado::Recordset> openRs(const std::string& sql, int32_t lockType) {
        auto rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        rs->open(automation::Variant(sql), automation::Variant(cn), ado::adOpenStatic, lockType);
        return rs;
    }

    int64_t count(const std::string& table) {
        auto rs = query("select count(*) from " + table);
        return rs->value(0).toLong();
    }

    TempDir dir;
    std::string path;
    std::shared_ptr<ado::Connection> cn;
};

}  // namespace adotest
