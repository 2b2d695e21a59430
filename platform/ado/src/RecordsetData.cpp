/*
 * Moves rows out of a recordset in bulk, as an array, shared records, text or saved bytes, and
 * hands on further results. The three row readers finish a pending edit, start at the current
 * position, skip rows the store does not show and leave the position after the last row they took.
 * They need an open store, whereas nextRecordset works on the pending results alone.
 */
#include <sys/stat.h>

#include <filesystem>

#include "ErrorSources.h"
#include "RecordsetFormat.h"
#include "RowStore.h"
#include "ado/Constants.h"
#include "ado/ErrorNumbers.h"
#include "ado/RecordRows.h"
#include "ado/Recordset.h"
#include "ado/Stream.h"
#include "automation/Error.h"
#include "automation/SafeArray.h"
#include "system/PrivateFiles.h"

namespace ado {

Recordset::Variant Recordset::getRows(std::optional<int32_t> rows, const Variant& start, const Variant& fields) {
    requireOpen();
    finishEdit();
    if (!start.isMissing() && !start.isEmpty()) {
        // Bookmarks are doubles here, so a Double start is taken as a bookmark while other values
        // are compared with the adBookmark constants.
        if (start.type() == automation::VarType::Double) setBookmark(start);
        else if (start.toLong() == adBookmarkFirst) moveFirst();
        else if (start.toLong() == adBookmarkLast) moveLast();
        else if (start.toLong() != adBookmarkCurrent) raiseAdo(err::InvalidArgument, kRecordsetSource);
    }
    // Having no current row is an error here, whereas getString returns empty text at the end.
    if (eof() || bof()) raiseAdo(err::NoCurrentRecord, kRecordsetSource);
    std::vector<size_t> columns;
    if (fields.isMissing() || fields.isEmpty()) {
        for (size_t c = 0; c < store_->fieldCount(); ++c) columns.push_back(c);
    } else if (fields.isArray()) {
        for (const auto& f : fields.arr()->data()) columns.push_back(fieldIndex(f));
    } else {
        columns.push_back(fieldIndex(fields));
    }
    // A negative limit takes all remaining rows and 0 takes none; only visible rows count towards
    // it.
    int64_t limit = rows.value_or(adGetRowsRest);
    std::vector<size_t> taken;
    auto size = static_cast<int64_t>(viewSize());
    int64_t p = pos_;
    for (; p < size && (limit < 0 || static_cast<int64_t>(taken.size()) < limit); ++p) {
        auto r = rowAt(static_cast<size_t>(p));
        if (store_->visible(r)) taken.push_back(r);
    }
    while (p < size && !store_->visible(rowAt(static_cast<size_t>(p)))) ++p;
    // Hidden rows have been stepped over, so the position is on a visible row or at the end.
    // Taking 2 rows from position 0 when the one at position 2 is hidden leaves it at 3.
    pos_ = p;
    // The first dimension is the field and the second the row: 3 fields and 2 rows make a 3 by 2
    // array, filled one row at a time.
    auto array = automation::SafeArray::create(automation::VarType::Variant, {{0, static_cast<int32_t>(columns.size())},
                                                                              {0, static_cast<int32_t>(taken.size())}});
    for (size_t j = 0; j < taken.size(); ++j)
        for (size_t i = 0; i < columns.size(); ++i)
            array->at(static_cast<int32_t>(i), static_cast<int32_t>(j)) =
                store_->fields()[columns[i]].read(store_->at(taken[j], columns[i]));
    return Variant(array);
}

std::shared_ptr<const RecordRows> Recordset::takeRecords() {
    requireOpen();
    finishEdit();
    std::vector<uint32_t> taken;
    if (!eof()) {
        // A negative position would become a huge index when cast, so the current row is checked
        // first.
        requireCurrent();
        auto size = viewSize();
        taken.reserve(size - static_cast<size_t>(pos_));
        for (auto p = static_cast<size_t>(pos_); p < size; ++p) {
            auto r = rowAt(p);
            if (store_->visible(r)) taken.push_back(r);
        }
        pos_ = static_cast<int64_t>(size);
    }
    return std::make_shared<RecordRows>(store_->sharedResult(), store_->fields(), std::move(taken));
}

std::string Recordset::getString(std::optional<int32_t> format, std::optional<int32_t> numRows,
                                 std::optional<std::string> columnDelimiter, std::optional<std::string> rowDelimiter,
                                 std::optional<std::string> nullExpr) {
    requireOpen();
    finishEdit();
    if (format && *format != adClipString) raiseAdo(err::InvalidArgument, kRecordsetSource);
    std::string columnText = columnDelimiter.value_or("\t");
    std::string rowText = rowDelimiter.value_or("\r");
    std::string nullText = nullExpr.value_or("");
    // Zero or less means no limit, unlike getRows, where 0 takes nothing.
    int64_t limit = numRows.value_or(-1);
    std::string out;
    if (eof()) return out;
    if (pos_ < 0) resetPosition();
    auto size = static_cast<int64_t>(viewSize());
    int64_t done = 0;
    for (; pos_ < size && (limit <= 0 || done < limit); ++pos_) {
        auto r = rowAt(static_cast<size_t>(pos_));
        if (!store_->visible(r)) continue;
        for (size_t c = 0; c < store_->fieldCount(); ++c) {
            if (c > 0) out += columnText;
            auto v = store_->fields()[c].read(store_->at(r, c));
            // Null becomes the caller's text and an array adds nothing, but the delimiters stay.
            // By default, rows (1, Null) and (2, x) give 1, tab, return, 2, tab, x, return.
            if (v.isNull()) out += nullText;
            else if (!v.isArray()) out += v.toString();
        }
        out += rowText;
        ++done;
    }
    while (pos_ < size && !store_->visible(rowAt(static_cast<size_t>(pos_)))) ++pos_;
    return out;
}

// The view is passed only when a filter is set and the view differs from the store; a recordset
// that is just sorted is saved without its view.
std::vector<uint8_t> Recordset::saveBytes() const {
    bool filtered = !(filter_.isNumber() && filter_.toLong() == adFilterNone);
    if (filtered && !identity_) return saveRows(*store_, &view_);
    return saveRows(*store_, nullptr);
}

void Recordset::save(const Variant& destination, std::optional<int32_t> persistFormat) {
    requireOpen();
    finishEdit();
    if (persistFormat && *persistFormat != adPersistADTG && *persistFormat != adPersistXML)
        raiseAdo(err::InvalidArgument, kRecordsetSource);
    if (destination.isObject() && !destination.isNothing()) {
        auto stream = std::dynamic_pointer_cast<Stream>(destination.toObject());
        if (!stream) raiseAdo(err::InvalidArgument, kRecordsetSource);
        stream->setBytes(saveBytes());
        return;
    }
    std::string path = destination.isMissing() || destination.isEmpty() ? savePath_ : destination.toString();
    if (path.empty()) raiseAdo(err::InvalidArgument, kRecordsetSource, "Save needs a file name or a Stream.");
    struct stat st {};
    // Replacing an existing file is refused unless its path is the one this recordset was last
    // saved to or opened from.
    if (path != savePath_ && ::stat(path.c_str(), &st) == 0)
        raiseAdo(automation::err::FileAlreadyExists, kRecordsetSource, "File already exists: " + path);
    auto bytes = saveBytes();
    try {
        // Whole or not at all, for this user only.
        sys::replaceFileWith(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::filesystem::filesystem_error& e) {
        raiseAdo(automation::err::PathFileAccessError, kRecordsetSource,
                 "Cannot write file: " + path + ": " + e.code().message());
    }
    savePath_ = path;
}

bool Recordset::supports(int32_t cursorOptions) const {
    requireOpen();
    int32_t mask = adHoldRecords | adMovePrevious | adBookmark | adApproxPosition | adFind | adResync;
    bool updatable = fabricated_ || lockType_ != adLockReadOnly;
    if (updatable) mask |= adAddNew | adDelete | adUpdate | adUpdateBatch;
    // True only if the mask covers each requested bit: adFind with adDelete on a read-only
    // recordset gives false, unless it is fabricated.
    return (cursorOptions & mask) == cursorOptions;
}

std::shared_ptr<Recordset> Recordset::nextRecordset(int64_t* recordsAffected) {
    if (recordsAffected) *recordsAffected = -1;
    if (!pending_) return nullptr;
    int64_t affected = -1;
    while (!pending_->empty() && !pending_->front().hasResultSet()) {
        auto n = pending_->front().recordsAffected;
        // The first known count starts the sum at 0, so counts of 3, -1 and 2 give 5, while -1
        // alone stays -1.
        if (n >= 0) affected = (affected < 0 ? 0 : affected) + n;
        pending_->pop_front();
    }
    if (recordsAffected) *recordsAffected = affected;
    if (pending_->empty()) {
        pending_.reset();
        return nullptr;
    }
    auto next = std::make_shared<Recordset>();
    next->connection_ = connection_;
    next->cursorLocation_ = cursorLocation_;
    next->cursorType_ = cursorType_;
    next->lockType_ = lockType_;
    next->sourceText_ = sourceText_;
    // The remaining results move to the new recordset, so the next call must be made on that one;
    // this one then returns null.
    std::vector<sqldb::StatementResult> rest(std::make_move_iterator(pending_->begin()),
                                             std::make_move_iterator(pending_->end()));
    pending_.reset();
    next->adoptResults(std::move(rest));
    return next;
}

Recordset::Variant Recordset::nextRecordsetLate(Variant& recordsAffected) {
    int64_t affected = -1;
    auto next = nextRecordset(&affected);
    // A count that fits 32 bits is handed over as int32_t and a larger one as long long.
    recordsAffected = affected >= INT32_MIN && affected <= INT32_MAX ? Variant(static_cast<int32_t>(affected))
                                                                     : Variant(static_cast<long long>(affected));
    if (!next) return Variant::nothing();
    return Variant(next);
}

}  // namespace ado
