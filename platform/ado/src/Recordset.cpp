/*
 * Opens, describes and closes a recordset whose rows live in a RowStore. The open method turns its
 * source, which may be a command, a stream, a file, SQL text or a list of appended fields, into a
 * store, and openStore puts the per-store state back to its start. Having a store is what being
 * open means: state, the field lookups and the requireOpen and requireClosed guards look at that
 * pointer. Connection, command and source text outlive close, which lets requery run the same
 * source again.
 */
#include "ado/Recordset.h"

#include <fstream>
#include <iterator>

#include "CommandSource.h"
#include "ErrorSources.h"
#include "RecordsetFormat.h"
#include "RowStore.h"
#include "ado/Command.h"
#include "ado/Connection.h"
#include "ado/Constants.h"
#include "ado/ErrorNumbers.h"
#include "ado/Fields.h"
#include "ado/Stream.h"
#include "automation/Error.h"

namespace ado {

Recordset::Recordset() : fields_(std::make_shared<Fields>(this)) {}

Recordset::~Recordset() {
    if (fields_) fields_->detach();
}

int32_t Recordset::state() const { return store_ ? adStateOpen : adStateClosed; }

void Recordset::requireOpen() const {
    if (!store_) raiseAdo(err::ObjectClosed, kRecordsetSource);
}

void Recordset::requireClosed() const {
    if (store_) raiseAdo(err::ObjectOpen, kRecordsetSource);
}

std::shared_ptr<Recordset> Recordset::fromResults(std::shared_ptr<Connection> connection,
                                                  std::vector<sqldb::StatementResult> results, std::string source,
                                                  int32_t cursorLocation, int32_t lockType) {
    auto rs = std::make_shared<Recordset>();
    rs->connection_ = std::move(connection);
    rs->cursorLocation_ = cursorLocation;
    rs->lockType_ = lockType;
    rs->sourceText_ = std::move(source);
    rs->adoptResults(std::move(results));
    return rs;
}

// Opens on the first result that has rows and keeps those after it for nextRecordset. For an
// update followed by two selects, the update is dropped, the first select is opened and the second
// stays pending. If nothing has rows, no store is set.
void Recordset::adoptResults(std::vector<sqldb::StatementResult> results) {
    auto pending = std::make_shared<std::deque<sqldb::StatementResult>>(std::make_move_iterator(results.begin()),
                                                                        std::make_move_iterator(results.end()));
    while (!pending->empty() && !pending->front().hasResultSet()) pending->pop_front();
    if (pending->empty()) {
        pending_.reset();
        return;  // nothing returned rows: the recordset stays closed
    }
    sqldb::ResultSet rows = std::move(*pending->front().resultSet);
    pending->pop_front();
    pending_ = pending->empty() ? nullptr : pending;
    // A limit of 0 means no limit; otherwise surplus rows are cut here, after the statement has
    // run.
    if (maxRecords_ > 0 && rows.rowCount() > static_cast<size_t>(maxRecords_))
        rows.truncateRows(static_cast<size_t>(maxRecords_));
    if (cursorLocation_ == adUseClient) cursorType_ = adOpenStatic;
    openStore(RowStore::fromResult(std::move(rows)));
}

// The ways of opening meet here, so filter, sort, view or edit state from an earlier store cannot
// leak into the new one. The position is reset last, when the store and view it depends on are in
// place.
void Recordset::openStore(std::shared_ptr<RowStore> store) {
    store_ = std::move(store);
    identity_ = true;
    view_.clear();
    filter_ = Variant(int32_t(adFilterNone));
    sort_.clear();
    editMode_ = adEditNone;
    editSaved_.clear();
    lastAffected_.clear();
    countVersion_ = ~uint64_t(0);
    fields_->reset();
    resetPosition();
}

void Recordset::openFromBytes(const std::vector<uint8_t>& bytes) {
    // Loading comes first, so bytes that cannot be read raise before the cursor settings change.
    auto store = loadRows(bytes);
    cursorLocation_ = adUseClient;
    cursorType_ = adOpenStatic;
    openStore(std::move(store));
}

void Recordset::open(const Variant& source, const Variant& activeConnection, std::optional<int32_t> cursorType,
                     std::optional<int32_t> lockType, std::optional<int32_t> options) {
    requireClosed();
    // Remembered because rows loaded from a stream or file, or built from appended fields, get
    // batch locking unless the caller chose a lock type. Negative arguments leave the stored
    // setting as it is.
    bool lockGiven = lockType && *lockType >= 0;
    if (cursorType && *cursorType >= 0) cursorType_ = *cursorType;
    if (lockGiven) lockType_ = *lockType;
    int32_t opts = options.value_or(-1);
    if (!activeConnection.isMissing()) setActiveConnection(activeConnection);
    fabricated_ = false;

    Variant src = source;
    // With no source argument, a command set earlier wins over source text.
    if (src.isMissing() || src.isEmpty()) src = command_ ? Variant(command_) : Variant(sourceText_);

    if (src.isObject() && !src.isNothing()) {
        auto object = src.toObject();
        if (auto cmd = std::dynamic_pointer_cast<Command>(object)) {
            command_ = cmd;
            connection_ = cmd->connection();
            if (!connection_) raiseAdo(err::InvalidConnection, kRecordsetSource);
            auto results = cmd->run(nullptr, Variant::missing(), opts);
            sourceText_ = cmd->commandText();
            adoptResults(std::move(results));
            return;
        }
        if (auto stream = std::dynamic_pointer_cast<Stream>(object)) {
            openFromBytes(stream->bytes());
            if (!lockGiven) lockType_ = adLockBatchOptimistic;
            return;
        }
        raiseAdo(err::InvalidArgument, kRecordsetSource);
    }

    std::string text = src.isEmptyOrNull() || src.isNothing() ? std::string() : src.toString();
    // Without a source the appended fields become the columns of an empty recordset, marked
    // fabricated_ so that requery refuses it and supports reports it as updatable.
    if (text.empty()) {
        if (appended_.empty())
            raiseAdo(err::InvalidArgument, kRecordsetSource,
                     "The recordset has no source to open and no fields appended to open empty.");
        std::vector<sqldb::Column> columns(appended_.size());
        for (size_t i = 0; i < appended_.size(); ++i) columns[i].name = appended_[i].name;
        fabricated_ = true;
        cursorLocation_ = adUseClient;
        cursorType_ = adOpenStatic;
        if (!lockGiven) lockType_ = adLockBatchOptimistic;
        openStore(std::make_shared<RowStore>(appended_, sqldb::ResultSet(std::move(columns))));
        return;
    }
    sourceText_ = text;
    command_.reset();

    // An omitted option is -1, which has all bits set, so the flag test must exclude it first.
    bool asFile = opts >= 0 && (opts & adCmdFile);
    if (!connection_ && !connectionText_.empty()) {
        auto cn = std::make_shared<Connection>();
        cn->setCursorLocation(cursorLocation_);
        cn->open(connectionText_);
        connection_ = std::move(cn);
    }
    // Without a connection, text that names an existing file is opened as that file even when
    // adCmdFile was not given.
    if (!asFile && !connection_ && fileExists(text)) asFile = true;
    if (asFile) {
        std::ifstream in(text, std::ios::binary);
        if (!in) raiseAdo(automation::err::FileNotFound, kRecordsetSource, "File not found: " + text);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        openFromBytes(bytes);
        // Lets save without a destination write back to the same file.
        savePath_ = text;
        if (!lockGiven) lockType_ = adLockBatchOptimistic;
        return;
    }
    if (!connection_ || !connection_->isOpen()) raiseAdo(err::InvalidConnection, kRecordsetSource);
    // The low four bits carry the command kind and adCmdTableDirect lies above them, so it is
    // tested separately and treated as a table name. No option means SQL text.
    int32_t kind = opts < 0 ? adCmdText : (opts & 0x0F);
    if (opts >= 0 && (opts & adCmdTableDirect)) kind = adCmdTable;
    std::vector<sqldb::StatementResult> results;
    if (kind == adCmdStoredProc) {
        auto call = connection_->callProcedure(text, {});
        for (auto& rows : call.resultSets) {
            sqldb::StatementResult r;
            r.resultSet = std::move(rows);
            results.push_back(std::move(r));
        }
    } else {
        auto batch = connection_->run(kind == adCmdTable ? selectAllFrom(text) : text);
        results = std::move(batch.results);
    }
    adoptResults(std::move(results));
}

void Recordset::close() {
    requireOpen();
    // An edit in progress blocks closing when writes are immediate; otherwise it is discarded.
    if (editMode_ != adEditNone) {
        if (immediateWrites()) raiseAdo(err::IllegalOperation, kRecordsetSource);
        cancelUpdate();
    }
    store_.reset();
    view_.clear();
    pending_.reset();
    fields_->reset();
}

void Recordset::requery(std::optional<int32_t> options) {
    requireOpen();
    // Checked before closing, so a recordset refused here stays open. Rows built from appended
    // fields, or loaded with neither a command nor a connection, have no query to repeat.
    if (fabricated_ || (!command_ && (!connection_ || sourceText_.empty())))
        raiseAdo(err::IllegalOperation, kRecordsetSource);
    close();
    open(command_ ? Variant(command_) : Variant(sourceText_), Variant::missing(), {}, {}, options);
}

Recordset::Variant Recordset::activeConnection() const {
    if (connection_) return Variant(connection_);
    if (!connectionText_.empty()) return Variant(connectionText_);
    return Variant::nothing();
}

void Recordset::setActiveConnection(const Variant& connection) {
    if (connection.isObject()) {
        if (connection.isNothing()) {
            connection_.reset();
            connectionText_.clear();
            return;
        }
        auto cn = std::dynamic_pointer_cast<Connection>(connection.toObject());
        if (!cn) raiseAdo(err::InvalidArgument, kRecordsetSource);
        connection_ = std::move(cn);
        connectionText_.clear();
        return;
    }
    if (connection.isMissing() || connection.isEmptyOrNull()) {
        connection_.reset();
        connectionText_.clear();
        return;
    }
    connection_.reset();
    connectionText_ = connection.toString();
    // While closed, a connection string is only remembered and open connects later; an open
    // recordset connects at once.
    if (store_) {
        auto cn = std::make_shared<Connection>();
        cn->open(connectionText_);
        connection_ = std::move(cn);
    }
}

void Recordset::setCursorLocation(int32_t location) {
    requireClosed();
    if (location != adUseClient && location != adUseServer && location != 1)
        raiseAdo(err::InvalidArgument, kRecordsetSource);
    cursorLocation_ = location;
}

void Recordset::setCursorType(int32_t type) {
    requireClosed();
    if (type < adOpenUnspecified || type > adOpenStatic) raiseAdo(err::InvalidArgument, kRecordsetSource);
    if (type >= 0) cursorType_ = type;
}

void Recordset::setLockType(int32_t type) {
    requireClosed();
    if (type < adLockUnspecified || type > adLockBatchOptimistic || type == 0)
        raiseAdo(err::InvalidArgument, kRecordsetSource);
    if (type > 0) lockType_ = type;
}

Recordset::Variant Recordset::source() const {
    if (command_) return Variant(command_);
    return Variant(sourceText_);
}

void Recordset::setSource(const Variant& source) {
    requireClosed();
    if (source.isObject() && !source.isNothing()) {
        auto cmd = std::dynamic_pointer_cast<Command>(source.toObject());
        if (!cmd) raiseAdo(err::InvalidArgument, kRecordsetSource);
        command_ = std::move(cmd);
        sourceText_.clear();
        return;
    }
    // Clears the command because open and source prefer it to the text.
    command_.reset();
    sourceText_ = source.isEmptyOrNull() || source.isNothing() ? std::string() : source.toString();
}

void Recordset::setMaxRecords(int32_t n) {
    requireClosed();
    if (n < 0) raiseAdo(err::InvalidArgument, kRecordsetSource);
    maxRecords_ = n;
}

void Recordset::setCacheSize(int32_t n) {
    if (n < 1) raiseAdo(err::InvalidArgument, kRecordsetSource);
    cacheSize_ = n;
}

void Recordset::setPageSize(int32_t n) {
    if (n < 1) raiseAdo(err::InvalidArgument, kRecordsetSource);
    pageSize_ = n;
}

int32_t Recordset::pageCount() const {
    requireOpen();
    auto n = recordCount();
    // Rounds up: 21 records at 10 per page give 3 pages, and no records give 0.
    return (n + pageSize_ - 1) / pageSize_;
}

int32_t Recordset::absolutePage() const {
    auto p = absolutePosition();
    // Negative positions are markers, not record numbers, and pass through unchanged. Position 11
    // at page size 10 gives page 2.
    if (p < 0) return p;
    return (p - 1) / pageSize_ + 1;
}

void Recordset::setAbsolutePage(int32_t page) {
    if (page < 1 || page > pageCount()) raiseAdo(err::InvalidArgument, kRecordsetSource);
    // Goes to the page's first record: page 3 at size 10 is position 21. With no records there are
    // 0 pages, so the check above refuses each page number.
    setAbsolutePosition((page - 1) * pageSize_ + 1);
}

int32_t Recordset::editMode() const {
    requireOpen();
    // An edit in progress takes precedence; a row marked deleted is reported only when there is
    // none. The eof and bof tests come first because currentRow needs a row.
    if (editMode_ == adEditNone && !eof() && !bof() && store_->status(currentRow()) == RowStatus::Deleted)
        return adEditDelete;
    return editMode_;
}

int32_t Recordset::status() const {
    requireCurrent();
    switch (store_->status(currentRow())) {
        case RowStatus::New: return adRecNew;
        case RowStatus::Modified: return adRecModified;
        case RowStatus::Deleted:
        case RowStatus::Gone: return adRecDeleted;
        case RowStatus::Unchanged: break;
    }
    return adRecUnmodified;
}

std::shared_ptr<Fields> Recordset::fields() { return fields_; }

// Before opening, the appended fields stand in for the store's columns, so Fields can count them
// and look them up while closed.
size_t Recordset::fieldCount() const { return store_ ? store_->fieldCount() : appended_.size(); }

const FieldInfo& Recordset::fieldInfo(size_t field) const {
    if (field >= fieldCount()) raiseAdo(err::ItemNotFound, kRecordsetSource);
    return store_ ? store_->fields()[field] : appended_[field];
}

std::optional<size_t> Recordset::findField(std::string_view name) const {
    if (store_) return store_->fieldIndex(name);
    for (size_t i = 0; i < appended_.size(); ++i)
        if (automation::iequals(appended_[i].name, name)) return i;
    return std::nullopt;
}

// Positions start at 0. An object index is replaced by its value first, so an object that yields
// the text "Name" finds the field of that name. Anything unresolved raises, and a failed name is
// quoted in the message.
size_t Recordset::fieldIndex(const Variant& index) const {
    Variant v = index.isObject() ? index.value() : index;
    if (v.isNumber()) {
        auto i = v.toLong();
        if (i >= 0 && static_cast<size_t>(i) < fieldCount()) return static_cast<size_t>(i);
    } else if (v.isString()) {
        if (auto i = findField(v.str())) return *i;
    }
    if (v.isString())
        raiseAdo(err::ItemNotFound, kRecordsetSource,
                 std::string(adoErrorText(err::ItemNotFound)) + " (" + v.str() + ")");
    raiseAdo(err::ItemNotFound, kRecordsetSource);
}

}  // namespace ado
