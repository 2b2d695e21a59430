#include "RowWriter.h"

#include <cmath>
#include <exception>
#include <vector>

#include "sqldb/Database.h"
#include "sqldb/DbError.h"
#include "sqldb/Text.h"

namespace schema {
namespace {

std::string joined(std::initializer_list<std::string_view> names, std::string_view separator) {
    std::string out;
    for (auto name : names) {
        if (!out.empty()) out += separator;
        out += name;
    }
    return out;
}

// A value as an element of an array literal of the server: quoted unless a
// whole number, so that the element reads the same for any element type.
void appendElement(std::string& array, const sqldb::Value& v) {
    switch (v.kind()) {
        case sqldb::ValueKind::Null: array += "NULL"; return;
        case sqldb::ValueKind::Integer: array += std::to_string(v.integer()); return;
        case sqldb::ValueKind::Real:
            if (std::isfinite(v.real())) array += sqldb::formatReal(v.real());
            else array += std::isnan(v.real()) ? "NaN" : v.real() > 0 ? "Infinity" : "-Infinity";
            return;
        case sqldb::ValueKind::Text:
            array += '"';
            for (char c : v.text()) {
                if (c == '"' || c == '\\') array += '\\';
                array += c;
            }
            array += '"';
            return;
        case sqldb::ValueKind::Blob: {
            static constexpr char kHex[] = "0123456789abcdef";
            array += "\"\\\\x";
            for (auto byte : v.bytes()) {
                array += kHex[static_cast<unsigned char>(byte) >> 4];
                array += kHex[static_cast<unsigned char>(byte) & 15];
            }
            array += '"';
            return;
        }
    }
}

}  // namespace

// Rows for a server, gathered a column at a time into arrays that one
// prepared INSERT unnests: the server reads arrays far faster than it
// parses as many rows of literals.
class RowWriter::Batch {
public:
    // Rows per statement: large enough that the round trips no longer
    // count, small enough that a statement's arrays stay a few hundred kilobytes.
    static constexpr int kRows = 1000;

    Batch(sqldb::DbConnection& db, std::string_view table, std::initializer_list<std::string_view> columns) : db_(db) {
        // Tables made by the engine on a server keep the case of their
        // scripts, and the scripts do not always spell a name the same way:
        // find each name as the server holds it, with its type.
        auto found = db.query(
            "SELECT c.relname::text, a.attname::text, pg_catalog.format_type(a.atttypid, a.atttypmod) "
            "FROM pg_catalog.pg_class c "
            "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
            "WHERE c.relkind IN ('r', 'p') AND pg_catalog.pg_table_is_visible(c.oid) "
            "AND pg_catalog.lower(c.relname) = pg_catalog.lower($1::text)",
            std::vector<sqldb::Value>{sqldb::Value(std::string(table))});
        if (found.rowCount() == 0)
            throw sqldb::DbError(sqldb::ErrorCode::NoSuchTable, "RowWriter: no table " + std::string(table));
        std::string names, arrays;
        for (auto column : columns) {
            std::size_t r = 0;
            while (r < found.rowCount() && !sqldb::equalsIgnoreCase(found.at(r, 1).toText(), column)) ++r;
            if (r == found.rowCount())
                throw sqldb::DbError(sqldb::ErrorCode::Other,
                                     "RowWriter: no column " + std::string(column) + " in " + std::string(table));
            if (!names.empty()) {
                names += ", ";
                arrays += ", ";
            }
            names += sqldb::quoteIdentifier(found.at(r, 1).toText());
            arrays += "$" + std::to_string(columns_.size() + 1) + "::" + found.at(r, 2).toText() + "[]";
            columns_.emplace_back();
        }
        sql_ = "INSERT INTO " + sqldb::quoteIdentifier(found.at(0, 0).toText()) + " (" + names +
               ") SELECT * FROM unnest(" + arrays + ")";
    }

    void add(std::span<const sqldb::Value> values) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            columns_[i] += rows_ == 0 ? '{' : ',';
            appendElement(columns_[i], values[i]);
        }
        if (++rows_ == kRows) send();
    }

    void send() {
        if (rows_ == 0) return;
        std::vector<sqldb::Value> arrays;
        arrays.reserve(columns_.size());
        for (auto& column : columns_) {
            arrays.emplace_back(column + '}');
            column.clear();
        }
        rows_ = 0;
        db_.run(sql_, arrays);
    }

private:
    sqldb::DbConnection& db_;
    std::string sql_;
    std::vector<std::string> columns_;  // each column's array literal so far
    int rows_ = 0;
};

RowWriter::RowWriter(sqldb::DbConnection& db, std::string_view table, std::initializer_list<std::string_view> columns)
    : description_(std::string(table) + " (" + joined(columns, ", ") + ")"),
      columnCount_(static_cast<int>(columns.size())),
      exceptionsAtStart_(std::uncaught_exceptions()) {
    if (auto* file = dynamic_cast<sqldb::Database*>(&db)) {
        std::string marks;
        for (std::size_t i = 0; i < columns.size(); ++i) marks += i ? ", ?" : "?";
        statement_ = sqldb::Statement(*file, "insert into " + description_ + " values (" + marks + ")");
    } else {
        batch_ = std::make_unique<Batch>(db, table, columns);
    }
}

RowWriter::~RowWriter() noexcept(false) {
    if (batch_ && std::uncaught_exceptions() == exceptionsAtStart_) batch_->send();
}

void RowWriter::insert(std::span<const sqldb::Value> values) {
    if (static_cast<int>(values.size()) != columnCount_)
        throw sqldb::DbError(sqldb::ErrorCode::Other, "RowWriter: wrong number of values for " + description_);
    if (batch_) {
        batch_->add(values);
    } else {
        statement_.reset();
        statement_.bindAll(values);
        statement_.run();
    }
    ++rows_;
}

void RowWriter::flush() {
    if (batch_) batch_->send();
}

}  // namespace schema
