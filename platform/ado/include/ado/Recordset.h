#pragma once
// ADO's Recordset over the rows the executor returns: a static cursor over
// the whole result held in memory, whatever cursor type or location was
// asked for. The rows stay readable when the recordset is disconnected
// (ActiveConnection set to Nothing) or its connection is closed.
//
// Changes (AddNew, field assignments, Delete) apply to the rows in memory.
// With lock type adLockOptimistic or adLockPessimistic on a connected
// recordset, Update and Delete also write the row to its base table at once;
// otherwise changes stay pending until UpdateBatch writes them back by the
// base table's key (or CancelBatch drops them). A recordset opened
// read-only (the default) refuses changes; a fabricated recordset (fields
// appended, then Open without a source) always takes them.
//
// Typed use from C++:
//   auto rs = cn->execute("select FNumber, FName from t_Item");
//   for (; !rs->eof(); rs->moveNext()) use(rs->value("FNumber"), rs->value(1));
//   rs->setFilter("FName like 'A*'"); rs->setSort("FNumber DESC");
// Late-bound use: rs("FName"), rs.Fields("FName").Value, rs.MoveNext ...
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ado/FieldInfo.h"
#include "automation/Object.h"
#include "automation/Variant.h"
#include "sqldb/BatchResult.h"

namespace ado {

class Connection;
class Command;
class Fields;
class Stream;
class RowStore;
class Criteria;
class RecordRows;

class Recordset : public automation::Object {
public:
    using Variant = automation::Variant;

    Recordset();
    ~Recordset() override;

    // ---- opening and closing ------------------------------------------------
    // Source: SQL text, a table or procedure name (by Options), a Command, a
    // Stream or file saved by Save, or nothing (fabricated from Fields.Append).
    // ActiveConnection: a Connection, a connection string, or left out.
    void open(const Variant& source = Variant::missing(), const Variant& activeConnection = Variant::missing(),
              std::optional<int32_t> cursorType = {}, std::optional<int32_t> lockType = {},
              std::optional<int32_t> options = {});
    void close();
    void requery(std::optional<int32_t> options = {});
    int32_t state() const;

    // A recordset over results already run: the first result set is its
    // rows, the others wait for NextRecordset. Closed when none returned rows.
    static std::shared_ptr<Recordset> fromResults(std::shared_ptr<Connection> connection,
                                                  std::vector<sqldb::StatementResult> results, std::string source,
                                                  int32_t cursorLocation, int32_t lockType = 1);

    // ---- properties ----------------------------------------------------------
    Variant activeConnection() const;
    void setActiveConnection(const Variant& connection);  // a Connection, a string, or Nothing
    std::shared_ptr<Connection> connection() const { return connection_; }
    int32_t cursorLocation() const { return cursorLocation_; }
    void setCursorLocation(int32_t location);
    int32_t cursorType() const { return cursorType_; }
    void setCursorType(int32_t type);
    int32_t lockType() const { return lockType_; }
    void setLockType(int32_t type);
    Variant source() const;
    void setSource(const Variant& source);
    int32_t maxRecords() const { return maxRecords_; }
    void setMaxRecords(int32_t n);
    int32_t cacheSize() const { return cacheSize_; }
    void setCacheSize(int32_t n);
    int32_t pageSize() const { return pageSize_; }
    void setPageSize(int32_t n);
    int32_t pageCount() const;
    int32_t absolutePage() const;
    void setAbsolutePage(int32_t page);
    int32_t marshalOptions() const { return 0; }
    void setMarshalOptions(int32_t) {}
    int32_t editMode() const;
    int32_t status() const;

    // ---- position ------------------------------------------------------------
    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void move(int32_t records, const Variant& start = Variant::missing());
    int32_t recordCount() const;
    int32_t absolutePosition() const;
    void setAbsolutePosition(int32_t position);
    Variant bookmark() const;
    void setBookmark(const Variant& bookmark);

    // ---- fields and values of the current row --------------------------------
    std::shared_ptr<Fields> fields();
    size_t fieldCount() const;
    const FieldInfo& fieldInfo(size_t field) const;
    // Position of a field given by number or name; error 3265 when there is none.
    size_t fieldIndex(const Variant& index) const;
    std::optional<size_t> findField(std::string_view name) const;
    Variant value(size_t field) const;
    Variant value(std::string_view name) const;
    Variant originalValue(size_t field) const;
    void setValue(size_t field, const Variant& value);
    Variant collect(const Variant& index) const { return value(fieldIndex(index)); }
    void setCollect(const Variant& index, const Variant& value) { setValue(fieldIndex(index), value); }

    // ---- changes -----------------------------------------------------------------
    void addNew(const Variant& fieldList = Variant::missing(), const Variant& values = Variant::missing());
    void update(const Variant& fieldList = Variant::missing(), const Variant& values = Variant::missing());
    void cancelUpdate();
    void deleteRecords(std::optional<int32_t> affect = {});
    void updateBatch(std::optional<int32_t> affect = {});
    void cancelBatch(std::optional<int32_t> affect = {});
    void cancel() {}
    void resync(std::optional<int32_t>, std::optional<int32_t>) {}

    // ---- views -------------------------------------------------------------------
    Variant filter() const { return filter_; }
    void setFilter(const Variant& filter);  // criteria text, a filter constant or an array of bookmarks
    std::string sort() const { return sort_; }
    void setSort(const std::string& sort);
    void find(const std::string& criteria, std::optional<int32_t> skipRecords = {},
              std::optional<int32_t> searchDirection = {}, const Variant& start = Variant::missing());
    // Same rows (changes are shared), own position, no filter, no sort.
    std::shared_ptr<Recordset> clone(std::optional<int32_t> lockType = {});

    // ---- data out ----------------------------------------------------------------
    // The records from the current one to the end, as they stand now (see
    // RecordRows); leaves the recordset at its end, as walking them with
    // MoveNext would. Error 3021 when there is no current record but rows.
    std::shared_ptr<const RecordRows> takeRecords();
    // A two-dimensional array (field, row) of the rows from the current one on.
    Variant getRows(std::optional<int32_t> rows = {}, const Variant& start = Variant::missing(),
                    const Variant& fields = Variant::missing());
    std::string getString(std::optional<int32_t> format = {}, std::optional<int32_t> numRows = {},
                          std::optional<std::string> columnDelimiter = {}, std::optional<std::string> rowDelimiter = {},
                          std::optional<std::string> nullExpr = {});
    // To a file name or a Stream, in this layer's own format (both format numbers).
    void save(const Variant& destination = Variant::missing(), std::optional<int32_t> persistFormat = {});
    bool supports(int32_t cursorOptions) const;
    // The next result of the batch, or nullptr (Nothing) after the last.
    std::shared_ptr<Recordset> nextRecordset(int64_t* recordsAffected = nullptr);

    const automation::ClassInfo& classInfo() const override;

    // The row store's state for the ADO objects of this layer.
    RowStore* store() const { return store_.get(); }

private:
    friend class Fields;
    friend class Field;

    // Late-bound forms.
    Variant nextRecordsetLate(Variant& recordsAffected);

    void requireOpen() const;
    void requireClosed() const;
    void requireCurrent() const;
    void requireUpdatable() const;
    bool immediateWrites() const;

    size_t viewSize() const;
    uint32_t rowAt(size_t position) const;
    size_t currentRow() const;
    bool hasVisibleRows() const;
    size_t visibleCount() const;
    void rebuildView();
    void openStore(std::shared_ptr<RowStore> store);
    void adoptResults(std::vector<sqldb::StatementResult> results);
    void openFromBytes(const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> saveBytes() const;
    void finishEdit();
    void writeNow(const std::vector<size_t>& rows);
    std::vector<size_t> rowsFor(int32_t affect) const;
    void setValues(const Variant& fieldList, const Variant& values);
    void markChanged(size_t row);
    void resetPosition();
    std::optional<size_t> positionOfRow(size_t row) const;
    // The view position of a bookmark; InvalidArgument when it names no row of the view.
    int64_t positionOfBookmark(const Variant& bookmark) const;

    std::shared_ptr<Connection> connection_;
    std::string connectionText_;  // ActiveConnection given as a string, opened at Open
    std::shared_ptr<Command> command_;
    std::string sourceText_;
    int32_t cursorLocation_ = 2;
    int32_t cursorType_ = 0;
    int32_t lockType_ = 1;
    bool fabricated_ = false;
    int32_t maxRecords_ = 0;
    int32_t cacheSize_ = 1;
    int32_t pageSize_ = 10;

    std::shared_ptr<RowStore> store_;
    std::vector<FieldInfo> appended_;  // Fields.Append while closed
    std::shared_ptr<Fields> fields_;
    std::shared_ptr<std::deque<sqldb::StatementResult>> pending_;

    bool identity_ = true;  // the view is every row in store order
    std::vector<uint32_t> view_;
    int64_t pos_ = 0;  // -1 BOF, viewSize() EOF
    Variant filter_ = Variant(int32_t(0));
    std::string sort_;
    mutable uint64_t countVersion_ = ~uint64_t(0);
    mutable size_t countCache_ = 0;

    int32_t editMode_ = 0;
    size_t editRow_ = 0;
    std::vector<sqldb::Value> editSaved_;
    int64_t posBeforeAdd_ = 0;
    std::vector<size_t> lastAffected_;
    std::string savePath_;  // the file of the last Save or Open from a file
};

}  // namespace ado
