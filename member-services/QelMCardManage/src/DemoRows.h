#pragma once
// Prepared inserts for the member demo rows, and the random choices behind
// them (the same seed gives the same rows).
#include <initializer_list>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sqldb/DateTime.h"
#include "sqldb/Statement.h"
#include "sqldb/Value.h"

namespace QelMCardManage::demo {

class RowInsert {
public:
    // keepExisting: a row whose key is already there is left as it is.
    RowInsert(sqldb::Database& db, std::string_view table, std::initializer_list<std::string_view> columns,
              bool keepExisting = false);
    void insert(std::initializer_list<sqldb::Value> values);
    std::int64_t rows() const { return rows_; }

private:
    sqldb::Statement statement_;
    size_t columns_ = 0;
    std::int64_t rows_ = 0;
};

class DemoChoices {
public:
    explicit DemoChoices(std::uint32_t seed) : engine_(seed) {}
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    bool chance(double probability) { return std::uniform_real_distribution<double>(0, 1)(engine_) < probability; }
    template <class T>
    const T& pick(const std::vector<T>& from) {
        return from[static_cast<size_t>(between(0, static_cast<int>(from.size()) - 1))];
    }

private:
    std::mt19937 engine_;
};

// A date as the database stores it, days after (or before) a day.
std::string dayText(const sqldb::DateTime& day, int offsetDays);

}  // namespace QelMCardManage::demo
