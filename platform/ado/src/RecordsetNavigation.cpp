/*
 * Moves a cursor over the rows of a RowStore and decides which rows it passes, and in what order.
 * pos_ is a position, with -1 before the first row and viewSize() after the last; rowAt maps it to
 * a store row, directly when identity_ is set and through view_ otherwise. Filter and sort are
 * applied by rebuildView, while deleted rows may stay in place and are skipped through the store's
 * visible. The moving methods commit an open edit first, since the edit belongs to the row being
 * left.
 */
#include <algorithm>

#include "Criteria.h"
#include "ErrorSources.h"
#include "RowStore.h"
#include "SortOrder.h"
#include "ado/Constants.h"
#include "ado/ErrorNumbers.h"
#include "ado/Fields.h"
#include "ado/Recordset.h"
#include "automation/SafeArray.h"
#include "sqldb/Text.h"

namespace ado {

namespace {

// Only floating-point values count as bookmarks, which is the type bookmark() returns; integers
// are left for the adBookmark constants.
bool isBookmark(const automation::Variant& v) {
    return v.type() == automation::VarType::Double || v.type() == automation::VarType::Single;
}
}  // namespace

size_t Recordset::viewSize() const { return identity_ ? store_->rowCount() : view_.size(); }

uint32_t Recordset::rowAt(size_t position) const {
    return identity_ ? static_cast<uint32_t>(position) : view_[position];
}

// Requires pos_ to be within the view: a pos_ of -1 would become a huge index here. Callers check
// the range first.
size_t Recordset::currentRow() const { return rowAt(static_cast<size_t>(pos_)); }

// The count is kept until the store's version differs from the one it was made for. Changes to the
// view itself do not show in that version, so the code making them resets countVersion_.
size_t Recordset::visibleCount() const {
    if (store_->noneHidden()) return viewSize();
    if (countVersion_ != store_->version()) {
        size_t n = 0, size = viewSize();
        for (size_t p = 0; p < size; ++p)
            if (store_->visible(rowAt(p))) ++n;
        countCache_ = n;
        countVersion_ = store_->version();
    }
    return countCache_;
}

bool Recordset::hasVisibleRows() const { return visibleCount() > 0; }

// Tells two failures apart: no row at this position, and a row that is there but hidden, as after
// a delete that leaves pos_ unchanged.
void Recordset::requireCurrent() const {
    requireOpen();
    if (pos_ < 0 || pos_ >= static_cast<int64_t>(viewSize())) raiseAdo(err::NoCurrentRecord, kRecordsetSource);
    if (!store_->visible(currentRow())) raiseAdo(err::RowDeleted, kRecordsetSource);
}

// Stops at the first visible row, or at viewSize() when there is none.
void Recordset::resetPosition() {
    pos_ = 0;
    size_t size = viewSize();
    while (pos_ < static_cast<int64_t>(size) && !store_->visible(rowAt(static_cast<size_t>(pos_)))) ++pos_;
}

bool Recordset::eof() const {
    if (store_ && store_->noneHidden()) return pos_ >= static_cast<int64_t>(viewSize());
    requireOpen();
    return !hasVisibleRows() || pos_ >= static_cast<int64_t>(viewSize());
}

bool Recordset::bof() const {
    requireOpen();
    return !hasVisibleRows() || pos_ < 0;
}

void Recordset::moveFirst() {
    requireOpen();
    finishEdit();
    if (!hasVisibleRows()) raiseAdo(err::NoCurrentRecord, kRecordsetSource);
    resetPosition();
}

void Recordset::moveLast() {
    requireOpen();
    finishEdit();
    if (!hasVisibleRows()) raiseAdo(err::NoCurrentRecord, kRecordsetSource);
    // Starts at the last position and steps back over hidden rows; the check above ensures that
    // there is a visible one to stop at.
    pos_ = static_cast<int64_t>(viewSize()) - 1;
    while (pos_ >= 0 && !store_->visible(currentRow())) --pos_;
}

void Recordset::moveNext() {
    // The common case first, in few steps: a walk over rows none of which is hidden.
    if (store_ && editMode_ == adEditNone && store_->noneHidden() && pos_ < static_cast<int64_t>(viewSize())) {
        ++pos_;
        return;
    }
    requireOpen();
    if (editMode_ != adEditNone) finishEdit();
    // Moving on from the last row is allowed and ends at the end position; only a further step
    // from there raises.
    if (eof()) raiseAdo(err::NoCurrentRecord, kRecordsetSource);
    ++pos_;
    auto size = static_cast<int64_t>(viewSize());
    if (!store_->noneHidden())
        while (pos_ < size && !store_->visible(currentRow())) ++pos_;
}

void Recordset::movePrevious() {
    requireOpen();
    finishEdit();
    if (bof()) raiseAdo(err::NoCurrentRecord, kRecordsetSource);
    --pos_;
    if (!store_->noneHidden())
        while (pos_ >= 0 && !store_->visible(currentRow())) --pos_;
}

// Finds where a store row stands in the current view, by a linear search when there is one. A
// hidden or filtered-out row gives nullopt.
std::optional<size_t> Recordset::positionOfRow(size_t row) const {
    if (identity_) {
        if (row < store_->rowCount() && store_->visible(row)) return row;
        return std::nullopt;
    }
    auto it = std::find(view_.begin(), view_.end(), static_cast<uint32_t>(row));
    if (it == view_.end() || !store_->visible(row)) return std::nullopt;
    return static_cast<size_t>(it - view_.begin());
}

// Goes from bookmark to store row to position: with view_ {4, 2, 0}, bookmark 3 means row 2, which
// is at position 1.
int64_t Recordset::positionOfBookmark(const Variant& bookmark) const {
    double d = bookmark.toDouble();
    // Bookmarks are row numbers from 1; anything else names no row.
    if (!(d >= 1 && d <= static_cast<double>(store_->rowCount()))) raiseAdo(err::InvalidArgument, kRecordsetSource);
    // The cast drops a fraction, so 2.7 names the same row as 2.
    auto at = positionOfRow(static_cast<size_t>(d) - 1);
    if (!at) raiseAdo(err::InvalidArgument, kRecordsetSource);
    return static_cast<int64_t>(*at);
}

void Recordset::move(int32_t records, const Variant& start) {
    requireOpen();
    finishEdit();
    if (!hasVisibleRows()) raiseAdo(err::NoCurrentRecord, kRecordsetSource);
    int64_t size = static_cast<int64_t>(viewSize());
    int64_t p = pos_;
    if (isBookmark(start)) {
        p = positionOfBookmark(start);
    } else if (!start.isMissing() && !start.isEmpty()) {
        switch (start.toLong()) {
            case adBookmarkCurrent: break;
            case adBookmarkFirst:
                resetPosition();
                p = pos_;
                break;
            case adBookmarkLast:
                moveLast();
                p = pos_;
                break;
            default: raiseAdo(err::InvalidArgument, kRecordsetSource);
        }
    }
    // Raises when the start already lies beyond the edge the move heads for; a move of 0 from
    // either edge raises too.
    if ((p < 0 && records <= 0) || (p >= size && records >= 0)) raiseAdo(err::NoCurrentRecord, kRecordsetSource);
    int step = records < 0 ? -1 : 1;
    for (int32_t left = records < 0 ? -records : records; left > 0;) {
        p += step;
        if (p < 0 || p >= size) break;
        // Only visible rows use up a step. With five rows, row 2 hidden and p at 1, a move by 2
        // passes 2, counts 3 and 4, and ends at 4.
        if (store_->visible(rowAt(static_cast<size_t>(p)))) --left;
    }
    // Running off either side is no error and leaves the cursor just before or just after the
    // rows.
    pos_ = p < 0 ? -1 : (p >= size ? size : p);
}

int32_t Recordset::recordCount() const {
    requireOpen();
    return static_cast<int32_t>(visibleCount());
}

int32_t Recordset::absolutePosition() const {
    requireOpen();
    if (!hasVisibleRows()) return adPosUnknown;
    if (pos_ < 0) return adPosBOF;
    if (pos_ >= static_cast<int64_t>(viewSize())) return adPosEOF;
    if (store_->noneHidden()) return static_cast<int32_t>(pos_ + 1);
    int32_t n = 0;
    // Hidden rows are left out of the number: with row 1 of four hidden, the last row, at pos_ 3,
    // is number 3.
    for (int64_t p = 0; p <= pos_; ++p)
        if (store_->visible(rowAt(static_cast<size_t>(p)))) ++n;
    return n;
}

void Recordset::setAbsolutePosition(int32_t position) {
    requireOpen();
    finishEdit();
    // The test for values below 1 comes first, so a negative number is not cast to a huge size_t.
    if (position < 1 || static_cast<size_t>(position) > visibleCount())
        raiseAdo(err::InvalidArgument, kRecordsetSource);
    if (store_->noneHidden()) {
        pos_ = position - 1;
        return;
    }
    int32_t n = 0;
    for (size_t p = 0; p < viewSize(); ++p) {
        // The order of the conditions matters: n grows only for visible rows, which makes this the
        // reverse of absolutePosition.
        if (store_->visible(rowAt(p)) && ++n == position) {
            pos_ = static_cast<int64_t>(p);
            return;
        }
    }
}

Recordset::Variant Recordset::bookmark() const {
    requireCurrent();
    // Built from the store row, not the position, so it still names the same row after a sort or
    // filter has rearranged the view.
    return Variant(static_cast<double>(currentRow()) + 1);
}

void Recordset::setBookmark(const Variant& bookmark) {
    requireOpen();
    finishEdit();
    pos_ = positionOfBookmark(bookmark);
}

// Works out the rows afresh from filter_ and sort_. The result is a snapshot: a row that stops
// matching later stays in view_ until the next rebuild. pos_ is not adjusted, so callers follow
// with resetPosition.
void Recordset::rebuildView() {
    countVersion_ = ~uint64_t(0);
    bool noFilter =
        filter_.isNumber() && (filter_.toLong() == adFilterNone || filter_.toLong() == adFilterFetchedRecords);
    // Without filter and sort, positions equal store rows and no list is needed; hidden rows then
    // stay among the positions and are skipped while moving.
    if (noFilter && sort_.empty()) {
        identity_ = true;
        view_.clear();
        return;
    }
    std::vector<uint32_t> rows;
    size_t n = store_->rowCount();
    if (filter_.isString()) {
        auto criteria = Criteria::compile(filter_.str(), *store_);
        for (size_t r = 0; r < n; ++r)
            if (store_->visible(r) && criteria.matches(*store_, r)) rows.push_back(static_cast<uint32_t>(r));
    } else if (filter_.isArray()) {
        // Rows keep the order of the array, and a bookmark given twice shows its row twice.
        // Numbers outside the store and hidden rows are passed over without an error.
        for (const auto& b : filter_.arr()->data()) {
            double d = b.toDouble();
            if (d >= 1 && static_cast<size_t>(d) - 1 < n && store_->visible(static_cast<size_t>(d) - 1))
                rows.push_back(static_cast<uint32_t>(d) - 1);
        }
    } else {
        // A sort without a filter also comes here: adFilterNone matches none of the groups below,
        // so keep stays true for each visible row.
        auto group = filter_.toLong();
        for (size_t r = 0; r < n; ++r) {
            if (!store_->visible(r)) continue;
            auto s = store_->status(r);
            bool keep = true;
            if (group == adFilterPendingRecords) keep = s == RowStatus::New || s == RowStatus::Modified;
            else if (group == adFilterAffectedRecords)
                keep = std::find(lastAffected_.begin(), lastAffected_.end(), r) != lastAffected_.end();
            else if (group == adFilterConflictingRecords) keep = false;
            if (keep) rows.push_back(static_cast<uint32_t>(r));
        }
    }
    if (!sort_.empty()) SortOrder::compile(sort_, *store_).apply(*store_, rows);
    identity_ = false;
    // Assigned last, so a criterion or sort that fails to compile leaves the old view in place.
    view_ = std::move(rows);
}

void Recordset::setFilter(const Variant& filter) {
    requireOpen();
    // Runs before the filter is checked, so an open edit is committed even when the filter is then
    // refused.
    finishEdit();
    Variant f = filter;
    if (f.isString()) {
        if (sqldb::trimBlanks(f.str()).empty()) f = Variant(int32_t(adFilterNone));
        else Criteria::compile(f.str(), *store_);  // a faulty criterion changes nothing
    } else if (f.isNumber()) {
        switch (f.toLong()) {
            case adFilterNone:
            case adFilterPendingRecords:
            case adFilterAffectedRecords:
            case adFilterFetchedRecords:
            // Stored again as the integer from toLong, so a number given in another type is kept
            // in one form.
            case adFilterConflictingRecords: f = Variant(f.toLong()); break;
            default: raiseAdo(err::InvalidArgument, kRecordsetSource);
        }
    } else if (f.isEmptyOrNull()) {
        f = Variant(int32_t(adFilterNone));
    } else if (!f.isArray()) {
        raiseAdo(err::InvalidArgument, kRecordsetSource);
    }
    filter_ = f;
    rebuildView();
    resetPosition();
}

void Recordset::setSort(const std::string& sort) {
    requireOpen();
    finishEdit();
    std::string s(sqldb::trimBlanks(sort));
    // Compiled here only to let a faulty sort raise before sort_ is replaced; rebuildView compiles
    // it again for use.
    if (!s.empty()) SortOrder::compile(s, *store_);
    sort_ = s;
    rebuildView();
    resetPosition();
}

// The search begins at the starting row itself, so repeating it from a match needs a skip of 1 to
// get past that row. Skipping counts positions, hidden rows included: from 4, a forward skip of 1
// begins at 5. Without a match the cursor ends after the last row, or before the first when
// searching backward.
void Recordset::find(const std::string& criteria, std::optional<int32_t> skipRecords,
                     std::optional<int32_t> searchDirection, const Variant& start) {
    requireOpen();
    finishEdit();
    auto c = Criteria::compile(criteria, *store_, true);
    int32_t skip = skipRecords.value_or(0);
    bool forward = searchDirection.value_or(adSearchForward) != adSearchBackward;
    int64_t size = static_cast<int64_t>(viewSize());
    int64_t p = pos_;
    if (isBookmark(start)) {
        p = positionOfBookmark(start);
    } else if (!start.isMissing() && !start.isEmpty()) {
        switch (start.toLong()) {
            case adBookmarkCurrent: break;
            case adBookmarkFirst: p = 0; break;
            case adBookmarkLast: p = size - 1; break;
            default: raiseAdo(err::InvalidArgument, kRecordsetSource);
        }
    }
    if (forward) {
        if (p < 0) p = 0;
        for (p += skip; p < size; ++p) {
            // A negative skip can put p before the first row; the loop then runs up to 0 without
            // calling rowAt.
            if (p < 0) continue;
            auto r = rowAt(static_cast<size_t>(p));
            if (store_->visible(r) && c.matches(*store_, r)) {
                pos_ = p;
                return;
            }
        }
        pos_ = size;
    } else {
        if (p >= size) p = size - 1;
        for (p -= skip; p >= 0; --p) {
            if (p >= size) continue;
            auto r = rowAt(static_cast<size_t>(p));
            if (store_->visible(r) && c.matches(*store_, r)) {
                pos_ = p;
                return;
            }
        }
        pos_ = -1;
    }
}

// Passes store_ itself on, so that both recordsets work on the same rows while each has its own
// position. filter_ and sort_ are not carried over.
std::shared_ptr<Recordset> Recordset::clone(std::optional<int32_t> lockType) {
    requireOpen();
    finishEdit();
    auto c = std::make_shared<Recordset>();
    c->connection_ = connection_;
    c->command_ = command_;
    c->sourceText_ = sourceText_;
    c->cursorLocation_ = cursorLocation_;
    c->cursorType_ = cursorType_;
    // Only a positive lock type replaces the current one; an omitted, zero or negative value keeps
    // it.
    c->lockType_ = lockType && *lockType > 0 ? *lockType : lockType_;
    c->fabricated_ = fabricated_;
    c->appended_ = appended_;
    c->openStore(store_);
    return c;
}

}  // namespace ado
