/*
 * Carries a recordset's changes from a single cell to the database. setValue writes straight into
 * the RowStore and first keeps a copy of the row in editSaved_, so that an open edit can be
 * undone; update closes the edit and turns it into a row status with remembered original values.
 * Locks that write immediately then go through writeNow, while a batch lock leaves the rows
 * pending until updateBatch or cancelBatch collects them through rowsFor. One edit at most is open
 * at a time, described by editMode_, editRow_ and editSaved_.
 */
#include <algorithm>

#include "BatchWriter.h"
#include "ErrorSources.h"
#include "RowStore.h"
#include "ado/Connection.h"
#include "ado/Constants.h"
#include "ado/ErrorNumbers.h"
#include "ado/Recordset.h"
#include "automation/SafeArray.h"

namespace ado {

namespace {

// A scalar becomes a list of one, so setValues accepts either one name with one value or two
// arrays of equal length.
std::vector<automation::Variant> listOf(const automation::Variant& v) {
    if (v.isArray()) return v.arr()->data();
    return {v};
}
}  // namespace

// A read-only lock stops edits unless the recordset is fabricated, which stays editable whatever
// its lock type.
void Recordset::requireUpdatable() const {
    requireOpen();
    if (lockType_ == adLockReadOnly && !fabricated_) raiseAdo(err::FeatureNotAvailable, kRecordsetSource);
}

// Decides whether update and deleteRecords write at once. A batch lock answers false, so changes
// stay in the store as row statuses until updateBatch; a closed connection also answers false
// instead of raising.
bool Recordset::immediateWrites() const {
    return !fabricated_ && lockType_ != adLockBatchOptimistic && lockType_ != adLockReadOnly && connection_ &&
           connection_->isOpen();
}

// Flattened: every read of a list or report comes here, and in the library's
// one large batch the compiler would otherwise leave the cell's view and the
// field's reading as calls of their own.
[[gnu::flatten]] Recordset::Variant Recordset::value(size_t field) const {
    // The common case first: an open recordset on a row that is there.
    if (store_ && pos_ >= 0 && field < store_->fieldCount()) {
        auto p = static_cast<size_t>(pos_);
        if (identity_ ? p < store_->rowCount() : p < view_.size()) {
            size_t r = identity_ ? p : view_[p];
            if (store_->visible(r)) return store_->fields()[field].read(store_->at(r, field));
        }
    }
    // The slow path repeats the checks one at a time, so that each failure raises its own error.
    requireOpen();
    if (pos_ < 0 || pos_ >= static_cast<int64_t>(viewSize())) raiseAdo(err::NoCurrentRecord, kRecordsetSource);
    size_t r = currentRow();
    if (!store_->visible(r)) raiseAdo(err::RowDeleted, kRecordsetSource);
    if (field >= store_->fieldCount()) raiseAdo(err::ItemNotFound, kRecordsetSource);
    return store_->fields()[field].read(store_->at(r, field));
}

Recordset::Variant Recordset::value(std::string_view name) const {
    requireOpen();
    auto index = store_->fieldIndex(name);
    if (!index)
        raiseAdo(err::ItemNotFound, kRecordsetSource,
                 std::string(adoErrorText(err::ItemNotFound)) + " (" + std::string(name) + ")");
    return value(*index);
}

// The remembered original comes first because it predates the first committed change, while
// editSaved_ only predates the open edit. If 5 became 7 through a batched update and is now 9 in
// an open edit, the result is 5.
Recordset::Variant Recordset::originalValue(size_t field) const {
    requireCurrent();
    if (field >= store_->fieldCount()) raiseAdo(err::ItemNotFound, kRecordsetSource);
    size_t r = currentRow();
    const auto& info = store_->fields()[field];
    if (store_->status(r) == RowStatus::New) return Variant::null();
    if (const auto* original = store_->original(r)) return info.read((*original)[field]);
    if (editMode_ == adEditInProgress && editRow_ == r) return info.read(editSaved_[field]);
    return info.read(store_->at(r, field));
}

void Recordset::setValue(size_t field, const Variant& value) {
    requireCurrent();
    requireUpdatable();
    if (field >= store_->fieldCount()) raiseAdo(err::ItemNotFound, kRecordsetSource);
    size_t r = currentRow();
    // Conversion comes before the edit is opened, so a value that write rejects by throwing leaves
    // editMode_ and the row as they were.
    auto stored = store_->fields()[field].write(value);
    if (editMode_ == adEditNone) {
        // Taken only when the edit opens: a second copy on the next setValue would already contain
        // the first change and cancelUpdate could not undo it.
        editSaved_ = store_->rowValues(r);
        editRow_ = r;
        editMode_ = adEditInProgress;
    }
    store_->set(r, field, stored);
}

void Recordset::setValues(const Variant& fieldList, const Variant& values) {
    auto names = listOf(fieldList);
    auto given = listOf(values);
    if (names.size() != given.size()) raiseAdo(err::InvalidArgument, kRecordsetSource);
    // Fields are set one after another, so when a later one raises, the earlier ones stay changed
    // inside the open edit.
    for (size_t i = 0; i < names.size(); ++i) setValue(fieldIndex(names[i]), given[i]);
}

void Recordset::addNew(const Variant& fieldList, const Variant& values) {
    requireUpdatable();
    // An earlier edit has to be committed before its editRow_, editMode_ and editSaved_ are
    // overwritten below.
    finishEdit();
    size_t r = store_->appendRow();
    if (!identity_) view_.push_back(static_cast<uint32_t>(r));
    // The all-ones value stands for "no valid count" and makes visibleCount count again.
    countVersion_ = ~uint64_t(0);
    posBeforeAdd_ = pos_;
    pos_ = identity_ ? static_cast<int64_t>(r) : static_cast<int64_t>(view_.size()) - 1;
    editMode_ = adEditAdd;
    editRow_ = r;
    editSaved_.clear();
    // With a field list the row is filled and committed in this same call; without one it stays
    // open until update, cancelUpdate or a call that runs finishEdit.
    if (!fieldList.isMissing() && !fieldList.isEmpty()) {
        setValues(fieldList, values);
        update();
    }
}

void Recordset::update(const Variant& fieldList, const Variant& values) {
    requireOpen();
    if (!fieldList.isMissing() && !fieldList.isEmpty()) setValues(fieldList, values);
    if (editMode_ == adEditNone) return;
    // The edited row is taken from editRow_, not from the current position.
    size_t r = editRow_;
    // Only the first change to an unchanged row stores originals. A Modified row keeps its older
    // ones, and a New row stays New.
    if (editMode_ == adEditInProgress && store_->status(r) == RowStatus::Unchanged) {
        store_->rememberOriginal(r, std::move(editSaved_));
        store_->setStatus(r, RowStatus::Modified);
    }
    // The edit is closed before the write, so if writeNow throws, no edit is open but the row
    // keeps its pending status.
    editMode_ = adEditNone;
    editSaved_.clear();
    if (immediateWrites()) writeNow({r});
}

// Commits an open edit implicitly. The navigation methods call it before moving, so with an
// immediate lock a mere move can write to the database.
void Recordset::finishEdit() {
    if (editMode_ != adEditNone) update();
}

void Recordset::cancelUpdate() {
    requireOpen();
    if (editMode_ == adEditAdd) {
        store_->setStatus(editRow_, RowStatus::Gone);
        if (!identity_) {
            auto it = std::find(view_.begin(), view_.end(), static_cast<uint32_t>(editRow_));
            if (it != view_.end()) view_.erase(it);
        }
        countVersion_ = ~uint64_t(0);
        // With three rows and no view, adding from the end position 3 creates row 3, and
        // cancelling puts pos_ back on 3, now the discarded row. The loop below steps over hidden
        // rows, which takes pos_ on to the new end, 4.
        pos_ = posBeforeAdd_;
        auto size = static_cast<int64_t>(viewSize());
        if (pos_ > size) pos_ = size;
        while (pos_ >= 0 && pos_ < size && !store_->visible(currentRow())) ++pos_;
    } else if (editMode_ == adEditInProgress) {
        // Restoring the cells is enough, because the row status changes only in update.
        for (size_t c = 0; c < editSaved_.size(); ++c) store_->set(editRow_, c, editSaved_[c]);
    }
    editMode_ = adEditNone;
    editSaved_.clear();
}

// Marks a row as deleted. A New row goes straight to Gone, as the database has nothing to delete;
// a Modified row keeps the originals it already has.
void Recordset::markChanged(size_t row) {
    auto s = store_->status(row);
    if (s == RowStatus::New) {
        store_->setStatus(row, RowStatus::Gone);
        return;
    }
    if (s == RowStatus::Unchanged) {
        store_->rememberOriginal(row, store_->rowValues(row));
    }
    store_->setStatus(row, RowStatus::Deleted);
}

void Recordset::deleteRecords(std::optional<int32_t> affect) {
    requireUpdatable();
    int32_t a = affect.value_or(adAffectCurrent);
    std::vector<size_t> rows;
    if (a == adAffectCurrent) {
        if (editMode_ == adEditAdd && pos_ >= 0 && pos_ < static_cast<int64_t>(viewSize()) &&
            currentRow() == editRow_) {
            cancelUpdate();
            return;
        }
        // The open edit is undone first, so that markChanged remembers the values from before it.
        if (editMode_ == adEditInProgress) cancelUpdate();
        requireCurrent();
        rows.push_back(currentRow());
    } else if (a == adAffectGroup || a == adAffectAll || a == adAffectAllChapters) {
        finishEdit();
        for (size_t p = 0; p < viewSize(); ++p)
            if (store_->visible(rowAt(p))) rows.push_back(rowAt(p));
    } else {
        raiseAdo(err::InvalidArgument, kRecordsetSource);
    }
    std::vector<size_t> written;
    for (size_t r : rows) {
        // Read before markChanged, which turns New into Gone. Such rows count as affected but are
        // not written.
        bool wasNew = store_->status(r) == RowStatus::New;
        markChanged(r);
        if (!wasNew) written.push_back(r);
    }
    countVersion_ = ~uint64_t(0);
    lastAffected_ = rows;
    if (immediateWrites()) writeNow(written);
}

void Recordset::writeNow(const std::vector<size_t>& rows) {
    if (rows.empty()) return;
    if (!connection_ || !connection_->isOpen())
        raiseAdo(err::InvalidConnection, kRecordsetSource,
                 std::string(adoErrorText(err::InvalidConnection)) +
                     " (the recordset has no open connection to "
                     "write its changes to)");
    connection_->errors()->clear();
    BatchWriter(connection_->connection(), *store_, connection_->errors().get()).write(rows);
    // Reached only when the write did not throw; otherwise the rows keep their statuses and
    // originals for another attempt.
    for (size_t r : rows) {
        auto s = store_->status(r);
        store_->forgetOriginal(r);
        if (s == RowStatus::Deleted) store_->setStatus(r, RowStatus::Gone);
        else if (s == RowStatus::New || s == RowStatus::Modified) store_->setStatus(r, RowStatus::Unchanged);
    }
}

std::vector<size_t> Recordset::rowsFor(int32_t affect) const {
    std::vector<size_t> rows;
    auto pending = [&](size_t r) {
        auto s = store_->status(r);
        return s == RowStatus::New || s == RowStatus::Modified || s == RowStatus::Deleted;
    };
    if (affect == adAffectCurrent) {
        // Visibility is not checked, so a deleted row still under the cursor counts.
        if (pos_ >= 0 && pos_ < static_cast<int64_t>(viewSize()) && pending(currentRow())) rows.push_back(currentRow());
    } else if (affect == adAffectGroup) {
        for (size_t p = 0; p < viewSize(); ++p)
            if (pending(rowAt(p))) rows.push_back(rowAt(p));
        // Deleted rows are out of every view; those of the store count for the group too.
        for (size_t r = 0; r < store_->rowCount(); ++r)
            if (store_->status(r) == RowStatus::Deleted && std::find(rows.begin(), rows.end(), r) == rows.end())
                rows.push_back(r);
    } else if (affect == adAffectAll || affect == adAffectAllChapters) {
        // The whole store is searched rather than the view, so pending rows left out by a filter
        // are included.
        if (store_->hasPendingChanges())
            for (size_t r = 0; r < store_->rowCount(); ++r)
                if (pending(r)) rows.push_back(r);
    } else {
        raiseAdo(err::InvalidArgument, kRecordsetSource);
    }
    return rows;
}

void Recordset::updateBatch(std::optional<int32_t> affect) {
    requireOpen();
    // Commits the open edit first, so that its row already has a pending status when rowsFor
    // looks.
    finishEdit();
    auto rows = rowsFor(affect.value_or(adAffectAll));
    if (rows.empty()) return;
    writeNow(rows);
    lastAffected_ = rows;
}

void Recordset::cancelBatch(std::optional<int32_t> affect) {
    requireOpen();
    // An open edit is dropped, not committed, before the pending rows are rolled back.
    if (editMode_ != adEditNone) cancelUpdate();
    for (size_t r : rowsFor(affect.value_or(adAffectAll))) {
        auto s = store_->status(r);
        if (s == RowStatus::New) {
            store_->setStatus(r, RowStatus::Gone);
            continue;
        }
        // The originals are copied back before forgetOriginal discards them. Deleted rows return
        // to Unchanged the same way.
        if (const auto* original = store_->original(r)) {
            for (size_t c = 0; c < original->size(); ++c) store_->set(r, c, (*original)[c]);
        }
        store_->forgetOriginal(r);
        store_->setStatus(r, RowStatus::Unchanged);
    }
    countVersion_ = ~uint64_t(0);
}

}  // namespace ado
