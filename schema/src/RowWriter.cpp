#include "RowWriter.h"

#include "sqldb/DbError.h"

namespace schema {
namespace {

std::string insertText(std::string_view table, std::initializer_list<std::string_view> columns) {
    std::string names, marks;
    for (auto column : columns) {
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += column;
        marks += "?";
    }
    return "insert into " + std::string(table) + " (" + names + ") values (" + marks + ")";
}

}  // namespace

RowWriter::RowWriter(sqldb::Database& db, std::string_view table, std::initializer_list<std::string_view> columns)
    : statement_(db, insertText(table, columns)), columnCount_(static_cast<int>(columns.size())) {}

void RowWriter::insert(std::span<const sqldb::Value> values) {
    if (static_cast<int>(values.size()) != columnCount_) {
        throw sqldb::DbError(sqldb::ErrorCode::Other, "RowWriter: wrong number of values for " + statement_.sql());
    }
    statement_.reset();
    statement_.bindAll(values);
    statement_.run();
    ++rows_;
}

}  // namespace schema
