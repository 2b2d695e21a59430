/*
 * Loads rows of T_Pos_VipRecord from a database, finds them by card number and tells whether two
 * databases hold the same values for a card. A caller first asks commonColumns for the columns
 * both sides have, then reads each side with that one list, either at once through the constructor
 * or page by page through forEachPage. Both ways go through take, which keeps the result sets and
 * indexes their rows. A Row is a pointer into a kept result set plus a row number, so it is usable
 * only while its CardRows lives. Values that differ in kind or spelling are compared through one
 * normalised text.
 */
#include "CardRows.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <set>

#include "ado/Connection.h"
#include "host/AccountSet.h"
#include "vb/Strings.h"

namespace QelMCardManage {

namespace {

// Cards read together by number: few enough for a statement's parameters,
// many enough that thousands of cards are a handful of reads.
constexpr std::size_t kRowsPerRead = 200;

// The condition 1 = 0 brings back the column headings without any row. Names are lowered so that
// two databases spelling a column in different case still match; no result set gives an empty
// list.
std::vector<std::string> columnNames(ado::Connection& connection, const std::string& table) {
    auto read = host::runSql(connection, "select * from " + table + " where 1 = 0");
    std::vector<std::string> names;
    if (const auto* rows = read.lastResultSet())
        for (const auto& column : rows->columns()) names.push_back(vb::LCase(column.name));
    return names;
}

std::string_view withoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The length is tested first, so callers may ask about positions past the end of a short text and
// get false.
bool digits(std::string_view text, std::size_t from, std::size_t count) {
    if (text.size() < from + count) return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// "yyyy-mm-dd", with or without " hh:mm:ss" (or "T"), with or without a
// fraction of a second: "yyyy-mm-dd hh:mm:ss" and the fraction's digits
// other than its trailing zeros. Any other text: nothing.
bool appendDate(std::string& out, std::string_view text) {
    if (text.size() < 10 || !digits(text, 0, 4) || text[4] != '-' || !digits(text, 5, 2) || text[7] != '-' ||
        !digits(text, 8, 2))
        return false;
    std::string_view time = "00:00:00", fraction;
    if (text.size() > 10) {
        if ((text[10] != ' ' && text[10] != 'T') || text.size() < 19 || !digits(text, 11, 2) || text[13] != ':' ||
            !digits(text, 14, 2) || text[16] != ':' || !digits(text, 17, 2))
            return false;
        time = text.substr(11, 8);
        if (text.size() > 19) {
            if (text[19] != '.' || !digits(text, 20, text.size() - 20)) return false;
            fraction = text.substr(20);
            while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
        }
    }
    // Nothing is appended before every check has passed, so a false return leaves out untouched
    // for the caller's next attempt. Only the shape is checked, not whether the month or hour
    // exists. "2024-03-05" becomes "2024-03-05 00:00:00", and "2024-03-05T10:20:30.500" becomes
    // "2024-03-05 10:20:30.5".
    out.append(text.substr(0, 10)).append(" ").append(time);
    if (!fraction.empty()) out.append(".").append(fraction);
    return true;
}

// A decimal number written as text with its point ("100.00", "-2.5"; no
// leading zero but before the point): a server may give a decimal column as
// text, and it compares as the number. Digits without a point stay a text:
// a long face number or a code ("007") is no number.
std::optional<double> decimalText(std::string_view text) {
    std::string_view digitsOf = text;
    if (!digitsOf.empty() && (digitsOf.front() == '-' || digitsOf.front() == '+')) digitsOf.remove_prefix(1);
    if (digitsOf.empty() || digitsOf.front() == '.' || digitsOf.back() == '.') return std::nullopt;
    if (digitsOf.size() > 1 && digitsOf[0] == '0' && digitsOf[1] != '.') return std::nullopt;
    bool point = false;
    for (char c : digitsOf) {
        if (c == '.' && !point) point = true;
        else if (c < '0' || c > '9') return std::nullopt;
    }
    // The length counts the point but not the sign: 16 digits with a point are still a number, 17
    // stay text.
    if (!point || digitsOf.size() > 17) return std::nullopt;
    double value = 0;
    // from_chars accepts a leading minus but no plus, so a plus is stepped over. It must also
    // consume the text to its end.
    const auto read = std::from_chars(text.data() + (text.front() == '+' ? 1 : 0), text.data() + text.size(), value);
    if (read.ec != std::errc() || read.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

void appendNumber(std::string& out, double value) {
    char text[32];
    // A whole number reads alike from an integer and a float column.
    const bool whole = std::isfinite(value) && std::fabs(value) < 9.0e15 && value == std::floor(value);
    // Below 9.0e15 a double holds whole numbers exactly, so the cast loses nothing; it also turns
    // negative zero into "0". The shortest form of any double fits in the 32 characters.
    const auto written = whole ? std::to_chars(text, text + sizeof text, static_cast<std::int64_t>(value))
                               : std::to_chars(text, text + sizeof text, value);
    out.append(text, written.ptr);
}

void appendComparable(std::string& out, const sqldb::ValueRef& value) {
    switch (value.kind()) {
        // A control character stands for null, so null differs from an empty text.
        case sqldb::ValueKind::Null: out += '\x01'; return;
        case sqldb::ValueKind::Integer: appendNumber(out, static_cast<double>(value.integer())); return;
        case sqldb::ValueKind::Real: appendNumber(out, value.real()); return;
        case sqldb::ValueKind::Text: {
            const std::string_view text = withoutTrailingBlanks(value.text());
            if (appendDate(out, text)) return;
            // A decimal text "100.00", a real 100.0 and an integer 100 all end up as "100", while
            // "007" is appended as it is.
            if (const auto number = decimalText(text)) appendNumber(out, *number);
            else out.append(text);
            return;
        }
        case sqldb::ValueKind::Blob: {
            const auto bytes = value.bytes();
            out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            return;
        }
    }
}

}  // namespace

// The order is that of the first connection. Selecting this same list on both sides puts each
// column at the same position, which same relies on.
std::vector<std::string> CardRows::commonColumns(ado::Connection& one, ado::Connection& other,
                                                 const std::string& table) {
    const auto theirs = columnNames(other, table);
    const std::set<std::string> held(theirs.begin(), theirs.end());
    std::vector<std::string> common;
    for (auto& name : columnNames(one, table))
        if (held.contains(name)) common.push_back(std::move(name));
    return common;
}

std::string CardRows::listOf(const std::vector<std::string>& columns) {
    std::string list;
    for (const auto& name : columns) list += (list.empty() ? "" : ", ") + name;
    return list;
}

// The index points at the result set stored in reads_, not at the one passed in. Numbers are
// indexed without trailing blanks, and if a number comes twice the later row wins. Where no
// FCardId column is found, the first column is taken as the card number.
void CardRows::take(sqldb::BatchResult read) {
    auto rows = read.takeLastResultSet();
    if (!rows) return;
    const auto& kept = reads_.emplace_back(std::move(*rows));
    const std::size_t card = kept.findColumn("FCardId").value_or(0);
    for (std::size_t r = 0; r < kept.rowCount(); ++r) index_[vb::RTrim(kept.at(r, card).toText())] = Row{&kept, r};
}

CardRows::CardRows(ado::Connection& connection, const std::vector<std::string>& columns,
                   const std::vector<std::string>& cards) {
    const std::string select = "select " + listOf(columns) + " from T_Pos_VipRecord";
    // An empty list of cards means every card, not none.
    if (cards.empty()) take(host::runSql(connection, select));
    // 450 cards are read as 200, 200 and 50. A number the table lacks simply gets no row.
    for (std::size_t from = 0; from < cards.size(); from += kRowsPerRead) {
        std::string markers;
        std::vector<sqldb::Value> numbers;
        for (std::size_t i = from; i < std::min(cards.size(), from + kRowsPerRead); ++i) {
            markers += markers.empty() ? "?" : ", ?";
            numbers.emplace_back(cards[i]);
        }
        take(host::runSql(connection, select + " where FCardId in (" + markers + ")", numbers));
    }
}

// Each page starts after the last card number of the page before, so the ordering and the
// comparison must use the same column. With size 500, 1200 cards give pages of 500, 500 and 200,
// and the short page ends the loop; with exactly 1000, a third, empty read ends it without a call.
// Each page is destroyed after its call, so the callback must not keep its rows.
void CardRows::forEachPage(ado::Connection& connection, const std::vector<std::string>& columns, std::size_t size,
                           const std::function<void(const CardRows& page)>& page) {
    const std::string select = "select top " + std::to_string(size) + " " + listOf(columns) + " from T_Pos_VipRecord";
    std::optional<sqldb::Value> after;
    for (;;) {
        CardRows rows;
        if (after) rows.take(host::runSql(connection, select + " where FCardId > ? order by FCardId", {*after}));
        else rows.take(host::runSql(connection, select + " order by FCardId"));
        if (rows.reads_.empty()) return;
        const auto& read = rows.reads_.back();
        const std::size_t count = read.rowCount();
        if (count == 0) return;
        page(rows);
        if (count < size) return;
        after = read.at(count - 1, read.findColumn("FCardId").value_or(0)).value();
    }
}

// The lookup is exact: the number must be given without trailing blanks, as take indexed it.
std::optional<CardRows::Row> CardRows::row(const std::string& card) const {
    auto found = index_.find(card);
    if (found == index_.end()) return std::nullopt;
    return found->second;
}

std::string CardRows::comparable(const sqldb::ValueRef& value) {
    std::string text;
    appendComparable(text, value);
    return text;
}

namespace {

// The same value, read the same way: a copy taken in from the other database
// holds its values as they were read there.
bool sameAsRead(const sqldb::ValueRef& one, const sqldb::ValueRef& other) {
    // A different kind is not yet a different value: same goes on to compare the normalised texts.
    if (one.kind() != other.kind()) return false;
    switch (one.kind()) {
        case sqldb::ValueKind::Null: return true;
        case sqldb::ValueKind::Integer: return one.integer() == other.integer();
        case sqldb::ValueKind::Real: return one.real() == other.real();
        case sqldb::ValueKind::Text: return one.text() == other.text();
        case sqldb::ValueKind::Blob: return std::ranges::equal(one.bytes(), other.bytes());
    }
    return false;
}

}  // namespace

// Columns are matched by position, so both rows must come from the same column list. The direct
// comparison comes first and spares building two texts when values are identical; integer 5
// against real 5.0 fails it but matches as "5".
bool CardRows::same(const Row& one, const Row& other) {
    for (std::size_t c = 0; c < one.columns(); ++c) {
        const auto mine = one.value(c), theirs = other.value(c);
        if (!sameAsRead(mine, theirs) && comparable(mine) != comparable(theirs)) return false;
    }
    return true;
}

// A column that either side did not read counts as the same, so it is never reported as a
// difference.
bool CardRows::sameIn(const Row& one, const Row& other, const std::string& column) {
    const auto mine = one.rows->findColumn(column), theirs = other.rows->findColumn(column);
    if (!mine || !theirs) return true;
    return comparable(one.value(*mine)) == comparable(other.value(*theirs));
}

// Gives one "name=value" line per column with the value as read, not normalised; "(null)" keeps a
// null apart from an empty text.
std::string CardRows::recordText(const Row& row) {
    std::string text;
    for (std::size_t c = 0; c < row.columns(); ++c) {
        const auto value = row.value(c);
        text += row.rows->columns()[c].name + "=" + (value.isNull() ? std::string("(null)") : value.toText()) + "\n";
    }
    return text;
}

// Builds the statement only: the caller binds exactly as many face numbers as it asked markers
// for, so 3 gives "(?, ?, ?)". The count must be at least one, since an empty list is not valid
// SQL. Every card holding one of the numbers loses it.
std::string CardRows::facesGivenUpSql(std::size_t faces) {
    std::string sql = "update T_Pos_VipRecord set FCardFlowno = null where FCardFlowno in (";
    for (std::size_t i = 0; i < faces; ++i) sql += i ? ", ?" : "?";
    return sql + ")";
}

}  // namespace QelMCardManage
