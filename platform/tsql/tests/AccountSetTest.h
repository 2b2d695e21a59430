#pragma once
// A test on a fresh account set, with today fixed at 2024-05-15 10:30 so that
// getdate() gives fixed answers; the clock is given back afterwards. Each
// test runs on both backends: an SQLite file and a database on the test
// program's throwaway PostgreSQL server.
//
//     using MyTests = fixture::AccountSetTest;
//     TEST_P(MyTests, Something) { ... *db ... }
//     INSTANTIATE_TEST_SUITE_P(Backends, MyTests, fixture::bothBackends(), fixture::backendName);
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "Fixture.h"
#include "sqldb/DateTime.h"

namespace fixture {

enum class Backend { Sqlite, Postgres };

inline auto bothBackends() { return ::testing::Values(Backend::Sqlite, Backend::Postgres); }
inline std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "SQLite" : "PostgreSQL";
}

class AccountSetTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        sqldb::setClock([] { return sqldb::DateTime{2024, 5, 15, 10, 30, 0, 0}; });
        if (GetParam() == Backend::Sqlite) {
            set.emplace(accountSet());
            db = &set->db();
        } else {
            SKIP_ON_SERVER_WITHOUT_ENGINE_FUNCTIONS();
            pg = connectPg(pgAccountSetDatabase());
            db = pg.get();
        }
    }
    void TearDown() override { sqldb::setClock({}); }
    bool onServer() const { return GetParam() == Backend::Postgres; }
    // The SQLite file (null on the server).
    sqldb::Database* file() { return set ? &set->db() : nullptr; }

    std::optional<testsupport::TestDatabase> set;
    std::unique_ptr<sqldb::PgConnection> pg;
    sqldb::DbConnection* db = nullptr;
};

}  // namespace fixture
