/*
 * Builds one parameterised insert per table and runs it again for each row, with the values bound
 * instead of written into the SQL. The column list is fixed at construction, so every insert must
 * give its values in that same order.
 */
#include "DemoRows.h"

#include "sqldb/DbError.h"

namespace QelMCardManage::demo {

namespace {
// Columns a and b give "(a, b) values (?, ?)".
std::string insertText(std::string_view table, std::initializer_list<std::string_view> columns, bool keepExisting) {
    std::string names, marks;
    for (auto column : columns) {
        names += (names.empty() ? "" : ", ") + std::string(column);
        marks += marks.empty() ? "?" : ", ?";
    }
    return std::string(keepExisting ? "insert or ignore into " : "insert into ") + std::string(table) + " (" + names + ") values (" + marks + ")";
}
}  // namespace

RowInsert::RowInsert(sqldb::Database& db, std::string_view table, std::initializer_list<std::string_view> columns,
                     bool keepExisting)
    : statement_(db, insertText(table, columns, keepExisting)), columns_(columns.size()) {}

void RowInsert::insert(std::initializer_list<sqldb::Value> values) {
    if (values.size() != columns_)
        throw sqldb::DbError(sqldb::ErrorCode::Other, "member demo: wrong number of values for " + statement_.sql());
    // The statement has already run for the previous row, so it is reset before new values are
    // bound.
    statement_.reset();
    statement_.bindAll(std::span(values.begin(), values.size()));
    statement_.run();
    ++rows_;
}

std::string dayText(const sqldb::DateTime& day, int offsetDays) {
    // Going through the day number carries month ends over: 31 January plus 1 becomes 1 February.
    auto moved = sqldb::fromDayNumber(sqldb::dayNumber(day.year, day.month, day.day) + offsetDays);
    return sqldb::formatDateTime(moved);
}

}  // namespace QelMCardManage::demo
