#pragma once
// Each table of a database file as one digest of its rows: what a test
// compares before and after a road that must write nothing. The cells are
// read where SQLite keeps them and hashed as they stand, with nothing
// copied or rendered: a walk takes a snapshot of a whole shop hundreds of
// times.
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sqldb/Database.h"

namespace hosttest {

enum class RowOrder {
    AsStored,  // a change of the rows' order counts
    Ignored,   // the same rows in another order are the same table
};

namespace detail {

inline size_t mixed(size_t digest, size_t value) { return digest * 1099511628211u ^ value; }

// A row's cells, each with its type: an integer or a real as its own bits,
// a text or a blob by its bytes.
inline size_t rowDigest(sqlite3_stmt* row) {
    size_t digest = 14695981039346656037u;
    for (int c = 0, n = sqlite3_column_count(row); c < n; ++c) {
        const int type = sqlite3_column_type(row, c);
        size_t cell = 0;
        if (type == SQLITE_INTEGER) cell = std::hash<sqlite3_int64>{}(sqlite3_column_int64(row, c));
        else if (type == SQLITE_FLOAT) cell = std::hash<double>{}(sqlite3_column_double(row, c));
        else if (type != SQLITE_NULL) {
            const void* bytes = type == SQLITE_BLOB ? sqlite3_column_blob(row, c) : sqlite3_column_text(row, c);
            const int size = sqlite3_column_bytes(row, c);
            cell = std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(bytes), size));
        }
        digest = mixed(mixed(digest, static_cast<size_t>(type)), cell);
    }
    return digest;
}

}  // namespace detail

// The digest of each table of `file` but SQLite's own sequence table, keyed
// by `prefix` and the table's name.
inline std::map<std::string, size_t> tableDigests(const std::filesystem::path& file, RowOrder order,
                                                  const std::string& prefix = {}) {
    std::map<std::string, size_t> digests;
    sqldb::Database db(file.string());
    const auto tables = db.query("select name from sqlite_master where type = 'table' and name <> 'sqlite_sequence'");
    for (size_t t = 0; t < tables.rowCount(); ++t) {
        const std::string table = tables.at(t, 0).toText();
        const std::string sql = "select * from \"" + table + "\"";
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &rows, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db.handle()));
        std::vector<size_t> each;
        int step;
        while ((step = sqlite3_step(rows)) == SQLITE_ROW) each.push_back(detail::rowDigest(rows));
        sqlite3_finalize(rows);
        if (step != SQLITE_DONE) throw std::runtime_error(sql + ": " + sqlite3_errmsg(db.handle()));
        if (order == RowOrder::Ignored) std::sort(each.begin(), each.end());
        size_t digest = each.size();
        for (size_t row : each) digest = detail::mixed(digest, row);
        digests[prefix + table] = digest;
    }
    return digests;
}

}  // namespace hosttest
