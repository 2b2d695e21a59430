#pragma once
// A test on a fresh account set, with today fixed at 2024-05-15 10:30 so that
// getdate() gives fixed answers; the clock is given back afterwards.
#include <gtest/gtest.h>

#include <optional>

#include "Fixture.h"
#include "sqldb/DateTime.h"

namespace fixture {

class AccountSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        sqldb::setClock([] { return sqldb::DateTime{2024, 5, 15, 10, 30, 0, 0}; });
        set.emplace(accountSet());
        db = &set->db();
    }
    void TearDown() override { sqldb::setClock({}); }
    std::optional<testsupport::TestDatabase> set;
    sqldb::Database* db = nullptr;
};

}  // namespace fixture
