#include "sqldb/SqliteValues.h"

#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "sqldb/StoredValue.h"

namespace sqldb {

ValueRef valueRef(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: return ValueRef::ofInteger(static_cast<std::int64_t>(sqlite3_value_int64(v)));
        case SQLITE_FLOAT: return ValueRef::ofReal(sqlite3_value_double(v));
        case SQLITE_TEXT: {
            auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            if (!p) throw std::bad_alloc();  // SQLite ran out of memory converting the text
            return ValueRef::ofText({p, static_cast<std::size_t>(sqlite3_value_bytes(v))});
        }
        case SQLITE_BLOB: {
            auto* p = static_cast<const std::uint8_t*>(sqlite3_value_blob(v));
            auto n = static_cast<std::size_t>(sqlite3_value_bytes(v));
            return ValueRef::ofBlob({p, p ? n : 0});
        }
        default: return {};
    }
}

// Through the column's sqlite3_value: one call into SQLite per read instead
// of a type call and then a payload call (connections are opened without
// SQLite's own mutex; each is used by one thread at a time).
ValueRef columnRef(sqlite3_stmt* s, int i) { return valueRef(sqlite3_column_value(s, i)); }

Value readValue(sqlite3_value* v) { return valueRef(v).value(); }

Value readColumn(sqlite3_stmt* s, int i) { return columnRef(s, i).value(); }

void bindValue(sqlite3_stmt* s, int index, const Value& v, bool copied) {
    int rc = SQLITE_OK;
    const auto keeping = copied ? SQLITE_TRANSIENT : SQLITE_STATIC;
    switch (v.kind()) {
        case ValueKind::Null: rc = sqlite3_bind_null(s, index); break;
        case ValueKind::Integer: rc = sqlite3_bind_int64(s, index, v.integer()); break;
        case ValueKind::Real: rc = sqlite3_bind_double(s, index, v.real()); break;
        case ValueKind::Text:
            rc = sqlite3_bind_text64(s, index, v.text().data(), v.text().size(), keeping, SQLITE_UTF8);
            break;
        case ValueKind::Blob: rc = sqlite3_bind_blob64(s, index, v.bytes().data(), v.bytes().size(), keeping); break;
    }
    if (rc != SQLITE_OK) throw sqliteError(sqlite3_db_handle(s), rc);
}

void resultValue(sqlite3_context* ctx, const Value& v) {
    switch (v.kind()) {
        case ValueKind::Null: sqlite3_result_null(ctx); break;
        case ValueKind::Integer: sqlite3_result_int64(ctx, v.integer()); break;
        case ValueKind::Real: sqlite3_result_double(ctx, v.real()); break;
        case ValueKind::Text:
            sqlite3_result_text64(ctx, v.text().data(), v.text().size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        case ValueKind::Blob: sqlite3_result_blob64(ctx, v.bytes().data(), v.bytes().size(), SQLITE_TRANSIENT); break;
    }
}

namespace {

std::optional<DbError> takenByFileKey(std::string_view message) {
    static constexpr std::string_view kFailed = "UNIQUE constraint failed: ";
    if (!message.starts_with(kFailed)) return std::nullopt;
    const std::string_view column = message.substr(kFailed.size());
    const auto dot = column.find('.');
    // A key of several columns names them all, each with its table.
    if (dot == std::string_view::npos || column.find(',') != std::string_view::npos) return std::nullopt;
    return takenRefusal(column.substr(0, dot), column.substr(dot + 1), std::nullopt);
}

}  // namespace

DbError sqliteError(sqlite3* db, int rc) {
    int ext = db ? sqlite3_extended_errcode(db) : rc;
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    ErrorCode code = ErrorCode::Other;
    switch (rc & 0xff) {
        case SQLITE_CONSTRAINT:
            code = ErrorCode::Constraint;
            // A value a key or unique index holds for another row, told as
            // the column's own refusal: "UNIQUE constraint failed: T.C".
            if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
                if (auto taken = takenByFileKey(msg)) return *taken;
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: code = ErrorCode::Busy; break;
        case SQLITE_INTERRUPT:
            // Only a time limit interrupts statements (see Deadline.h).
            code = ErrorCode::Timeout;
            msg = "Query timeout expired";
            break;
        default:
            if (msg.rfind("no such table", 0) == 0 || msg.rfind("no such view", 0) == 0 ||
                msg.rfind("unknown database", 0) == 0)
                code = ErrorCode::NoSuchTable;
            else if (msg.rfind("no such column", 0) == 0) code = ErrorCode::NoSuchColumn;
            else if (msg.find("syntax error") != std::string::npos || msg.rfind("incomplete input", 0) == 0)
                code = ErrorCode::Syntax;
            break;
    }
    return DbError(code, msg, ext);
}

}  // namespace sqldb
