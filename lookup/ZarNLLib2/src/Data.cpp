/*
 * Holds a list's rows as texts in one flat vector, rows counted from 1 and columns from 0, with
 * one picture per row beside it. Setting the row or column count rebuilds the text storage empty,
 * so sizes come first and contents after. Reading a text can ask the owner, through DataRequest,
 * to fill the row on demand, while storedText and sort use only what is already there.
 */
#include "ZarNLLib2/Data.h"

#include <algorithm>
#include <numeric>

#include "automation/ClassInfo.h"
#include "automation/Error.h"
#include "sqldb/Text.h"

namespace ZARNLLIB_NAMESPACE {

using automation::Variant;

namespace {
[[noreturn]] void outOfRange() {
    automation::raise(automation::err::SubscriptOutOfRange, std::string(kLibraryName) + ".Data",
                      "Subscript out of range");
}
}  // namespace

void Data::setRows(int32_t v) {
    rows_ = v;
    if (v < 1 || cols_ < 1) {
        texts_.clear();
        textRows_ = 0;
        textCols_ = -1;
        pictures_.clear();
        return;
    }
    // Column 0 exists besides the counted columns, so 10 rows of 3 columns take 10 * 4 = 40 texts.
    texts_.assign(static_cast<size_t>(v) * static_cast<size_t>(cols_ + 1), std::string());
    textRows_ = v;
    textCols_ = cols_;
    pictures_.assign(static_cast<size_t>(v), Variant::nothing());
}

void Data::setCols(int32_t v) {
    cols_ = v;
    if (rows_ < 1) return;
    // Zero columns is a valid size here and gives each row just column 0; only a negative count
    // drops the texts. Pictures belong to rows, so they stay as they are.
    if (v < 0) {
        texts_.clear();
        textRows_ = 0;
        textCols_ = -1;
        return;
    }
    texts_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(v + 1), std::string());
    textRows_ = rows_;
    textCols_ = v;
}

// textRows_ and textCols_ describe the storage actually allocated, which rows_ and cols_ need not
// match, so the check uses them. With textCols_ = 2, row 3 and column 1 give 2 * 3 + 1 = 7.
size_t Data::cellIndex(int32_t row, int32_t col) const {
    if (textRows_ < 1 || row < 1 || row > textRows_ || col < 0 || col > textCols_) outOfRange();
    return static_cast<size_t>(row - 1) * static_cast<size_t>(textCols_ + 1) + static_cast<size_t>(col);
}

const std::string& Data::storedText(int32_t row, int32_t col) const { return texts_[cellIndex(row, col)]; }

std::string Data::text(int32_t row, int32_t col) {
    // Checked first so that a bad position fails before an event goes out.
    cellIndex(row, col);
    // An empty bound column marks the row as not yet filled. The handler gets the row number and
    // may store its texts; if it leaves the cell empty, the next read asks again.
    if (texts_[cellIndex(row, boundCol_)].empty()) {
        auto keep = shared_from_this();
        Variant args[] = {Variant(row)};
        events().raise("DataRequest", args);
    }
    // Indexed afresh, as the handler may have resized the storage.
    return texts_[cellIndex(row, col)];
}

void Data::setText(int32_t row, int32_t col, const std::string& v) { texts_[cellIndex(row, col)] = v; }

void Data::checkPictureRow(int32_t row) const {
    if (row < 1 || row > static_cast<int32_t>(pictures_.size())) outOfRange();
}

Variant Data::picture(int32_t row) const {
    checkPictureRow(row);
    return pictures_[static_cast<size_t>(row - 1)];
}

void Data::setPicture(int32_t row, const Variant& picture) {
    checkPictureRow(row);
    pictures_[static_cast<size_t>(row - 1)] = picture;
}

bool Data::hasPicture(int32_t row) const {
    if (row < 1 || row > static_cast<int32_t>(pictures_.size())) return false;
    const Variant& p = pictures_[static_cast<size_t>(row - 1)];
    return p.isObject() && !p.isNothing();
}

// Drops the storage only: rows_ and cols_ keep their values, and cellIndex rejects every position
// until texts are allocated again.
void Data::clear() {
    texts_.clear();
    textRows_ = 0;
    textCols_ = -1;
    pictures_.clear();
    defaultPicture_ = Variant::nothing();
}

// Sorts row indexes first, then moves whole rows, so texts and pictures stay together. Keys C, A,
// B give the order 1, 2, 0. Equal keys keep their order, and a bound column outside the storage
// makes all keys equal, so nothing moves.
void Data::sort() {
    if (textRows_ < 2) return;
    const auto width = static_cast<size_t>(textCols_ + 1);
    std::vector<size_t> order(static_cast<size_t>(textRows_));
    std::iota(order.begin(), order.end(), size_t{0});
    const std::string empty;
    auto key = [&](size_t r) -> const std::string& {
        return boundCol_ >= 0 && boundCol_ <= textCols_ ? texts_[r * width + static_cast<size_t>(boundCol_)] : empty;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sqldb::compareText(key(a), key(b)) < 0; });
    std::vector<std::string> texts(texts_.size());
    std::vector<Variant> pictures(pictures_.size());
    for (size_t i = 0; i < order.size(); ++i) {
        std::move(texts_.begin() + static_cast<std::ptrdiff_t>(order[i] * width),
                  texts_.begin() + static_cast<std::ptrdiff_t>((order[i] + 1) * width),
                  texts.begin() + static_cast<std::ptrdiff_t>(i * width));
        if (order[i] < pictures_.size() && i < pictures.size()) pictures[i] = std::move(pictures_[order[i]]);
    }
    texts_ = std::move(texts);
    if (!pictures_.empty()) pictures_ = std::move(pictures);
}

const automation::ClassInfo& Data::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Data>("Data", [](auto& c) {
        c.objectProperty("DefaultPicture", &Data::defaultPicture, &Data::setDefaultPicture);
        c.property("BoundCol", &Data::boundCol, &Data::setBoundCol);
        c.property("BoundCol2", &Data::boundCol2, &Data::setBoundCol2);
        c.property("BackColor", &Data::backColor, &Data::setBackColor);
        c.property("ForeColor", &Data::foreColor, &Data::setForeColor);
        c.property("SelBackColor", &Data::selBackColor, &Data::setSelBackColor);
        c.property("SelForeColor", &Data::selForeColor, &Data::setSelForeColor);
        c.property("LineColor", &Data::lineColor, &Data::setLineColor);
        c.method("Clear", &Data::clear);
        c.method("Sort", &Data::sort);
        c.property("Cols", &Data::cols, &Data::setCols);
        c.objectProperty("Picture", &Data::picture, &Data::setPicture);
        c.property("Rows", &Data::rows, &Data::setRows);
        c.property("Text", &Data::text, &Data::setText);
    });
    return info;
}

}  // namespace ZARNLLIB_NAMESPACE
