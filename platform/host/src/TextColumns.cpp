/*
 * Finds out how long a text a database column can hold and whether an input box's own limit
 * already keeps within it. Column limits are asked from the database once and then remembered per
 * connection string, table and column. Separately, it keeps a list of the boxes bound to columns.
 * Each of the two stores has its own mutex.
 */
#include "host/TextColumns.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <tuple>

#include "ado/Connection.h"
#include "ado/Constants.h"
#include "ado/Field.h"
#include "ado/Fields.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "host/DataSourceGlobal.h"

namespace host {

namespace {

using Key = std::tuple<std::string, std::string, std::string>;  // database, table, column (as written)

// The size counts bytes for char and varchar and characters for nchar and nvarchar: varchar(20)
// gives 20 in bytes, nvarchar(20) gives 20 in characters.
std::optional<TextColumnLimit> limitOfField(ado::Field& field) {
    const int32_t size = field.definedSize();
    if (size <= 0) return std::nullopt;
    switch (field.type()) {
        case ado::adChar:
        case ado::adVarChar: return TextColumnLimit{size, true};
        case ado::adWChar:
        case ado::adVarWChar: return TextColumnLimit{size, false};
        default: return std::nullopt;  // numbers, dates, unlimited text
    }
}

// Table and column names are the code's own; anything else is not looked up.
bool plainName(std::string_view name) {
    // The cast matters: isalnum is undefined for a negative char, which bytes above 127 can be.
    return !name.empty() && std::all_of(name.begin(), name.end(),
                                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

struct BoundBoxes {
    std::mutex mutex;
    std::vector<ColumnBox> boxes;
};

BoundBoxes& boundBoxes() {
    static BoundBoxes bound;
    return bound;
}

}  // namespace

std::vector<ColumnBox> boxesBoundToColumns() {
    auto& bound = boundBoxes();
    std::lock_guard lock(bound.mutex);
    // Returns a copy made under the lock, so the caller can walk it while other boxes are being
    // added.
    return bound.boxes;
}

void rememberBoxBoundToColumn(ColumnBox box) {
    auto& bound = boundBoxes();
    std::lock_guard lock(bound.mutex);
    // A box equal to one already in the list is not added again.
    if (std::find(bound.boxes.begin(), bound.boxes.end(), box) == bound.boxes.end())
        bound.boxes.push_back(std::move(box));
}

// Tests the worst case. A box of 20 characters needs 40 bytes, so it fits a column of 40 bytes but
// not one of 30; a box of 20 bytes fits a column of 20 characters. A length of 0 or less never
// counts as keeping within.
bool keepsWithin(int boxLength, bool boxInBytes, const TextColumnLimit& column) {
    if (boxLength <= 0) return false;
    // A character is at most 2 GBK bytes, a byte at most one character.
    const int worst = boxInBytes == column.inBytes ? boxLength : column.inBytes ? 2 * boxLength : boxLength;
    return worst <= column.length;
}

std::optional<TextColumnLimit> textColumnLimit(std::string_view table, std::string_view column) {
    // The names go into the select text itself, since identifiers cannot be bound as values.
    if (!plainName(table) || !plainName(column)) return std::nullopt;
    static std::mutex mutex;
    static std::map<Key, std::optional<TextColumnLimit>> known;
    std::shared_ptr<ado::Connection> connection;
    try {
        auto source = DataSourceGlobal::instance()->dataSource();
        connection = source ? source->readConnection() : nullptr;
    } catch (...) {
        automation::DropError(automation::Dropped::Probe);  // no account set here: the box keeps its own limit
        return std::nullopt;
    }
    if (!connection) return std::nullopt;
    const Key key{connection->connectionString(), std::string(table), std::string(column)};
    {
        // The lock is released before the query, so a slow database does not block other lookups.
        // Two threads may then ask for the same column, and the later one simply stores its result
        // again.
        std::lock_guard lock(mutex);
        if (auto it = known.find(key); it != known.end()) return it->second;
    }
    std::optional<TextColumnLimit> limit;
    try {
        // The condition is never true, so no rows come back, yet the recordset still describes the
        // column's type and size.
        auto rows =
            connection->execute("select " + std::string(column) + " from " + std::string(table) + " where 1 = 0");
        if (rows && rows->fields()->count() == 1) limit = limitOfField(*rows->fields()->item(automation::Variant(0)));
    } catch (...) {
        // No such table or column here: the box keeps its own limit.
        automation::DropError(automation::Dropped::Probe);
        return std::nullopt;
    }
    std::lock_guard lock(mutex);
    // A column without a usable limit is remembered too, as nullopt; a failed query returned
    // earlier and is tried again next time.
    known[key] = limit;
    return limit;
}

}  // namespace host
