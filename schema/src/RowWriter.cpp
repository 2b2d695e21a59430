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

std::string quotedName(std::string_view name) {
    std::string out = "\"";
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// A value as a literal of the server's SQL. Texts are escape strings, so
// that they read the same whatever standard_conforming_strings says; a text
// literal takes the type of its column, as a bound text parameter does.
void appendLiteral(std::string& sql, const sqldb::Value& v) {
    switch (v.kind()) {
        case sqldb::ValueKind::Null: sql += "NULL"; return;
        case sqldb::ValueKind::Integer: sql += std::to_string(v.integer()); return;
        case sqldb::ValueKind::Real:
            if (std::isfinite(v.real())) sql += sqldb::formatReal(v.real());
            else sql += std::isnan(v.real()) ? "'NaN'" : v.real() > 0 ? "'Infinity'" : "'-Infinity'";
            return;
        case sqldb::ValueKind::Text:
            sql += "E'";
            for (char c : v.text()) {
                if (c == '\'' || c == '\\') sql += c;
                sql += c;
            }
            sql += '\'';
            return;
        case sqldb::ValueKind::Blob: {
            static constexpr char kHex[] = "0123456789abcdef";
            sql += "E'\\\\x";
            for (auto byte : v.bytes()) {
                sql += kHex[static_cast<unsigned char>(byte) >> 4];
                sql += kHex[static_cast<unsigned char>(byte) & 15];
            }
            sql += "'::bytea";
            return;
        }
    }
}

}  // namespace

// Rows for a server, gathered into one multi-row INSERT.
class RowWriter::Batch {
public:
    // Rows per statement: large enough that the round trips no longer
    // count, small enough that a statement stays a few hundred kilobytes.
    static constexpr int kRows = 500;

    Batch(sqldb::DbConnection& db, std::string_view table, std::initializer_list<std::string_view> columns) : db_(db) {
        // Tables made by the engine on a server keep the case of their
        // scripts, and the scripts do not always spell a name the same way:
        // find each name as the server holds it.
        auto found = db.query(
            "SELECT c.relname::text, a.attname::text FROM pg_catalog.pg_class c "
            "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
            "WHERE c.relkind IN ('r', 'p') AND pg_catalog.pg_table_is_visible(c.oid) "
            "AND pg_catalog.lower(c.relname) = pg_catalog.lower($1::text)",
            std::vector<sqldb::Value>{sqldb::Value(std::string(table))});
        if (found.rowCount() == 0)
            throw sqldb::DbError(sqldb::ErrorCode::NoSuchTable, "RowWriter: no table " + std::string(table));
        std::string names;
        for (auto column : columns) {
            std::string name;
            for (std::size_t r = 0; r < found.rowCount() && name.empty(); ++r)
                if (sqldb::equalsIgnoreCase(found.at(r, 1).toText(), column)) name = found.at(r, 1).toText();
            if (name.empty())
                throw sqldb::DbError(sqldb::ErrorCode::Other,
                                     "RowWriter: no column " + std::string(column) + " in " + std::string(table));
            if (!names.empty()) names += ", ";
            names += quotedName(name);
        }
        head_ = "INSERT INTO " + quotedName(found.at(0, 0).toText()) + " (" + names + ") VALUES ";
    }

    void add(std::span<const sqldb::Value> values) {
        sql_ += rows_ == 0 ? head_ : std::string(", ");
        sql_ += '(';
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i) sql_ += ", ";
            appendLiteral(sql_, values[i]);
        }
        sql_ += ')';
        if (++rows_ == kRows) send();
    }

    void send() {
        if (rows_ == 0) return;
        std::string sql = std::move(sql_);
        sql_.clear();
        rows_ = 0;
        db_.exec(sql);
    }

private:
    sqldb::DbConnection& db_;
    std::string head_;
    std::string sql_;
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
