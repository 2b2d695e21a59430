#pragma once
// Rows of one result: column metadata plus the values stored compactly, row
// after row. Each value takes one 16-byte cell: numbers unboxed, texts and
// blobs of up to 14 bytes inside the cell, longer ones in a byte arena of the
// result. Readers get ValueRef views (no text is copied); writers set
// Values. Movable, so that a recordset can adopt it without copying.
//
// Views handed out by at() stay valid until the result set is changed.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "sqldb/ColumnType.h"
#include "sqldb/Value.h"
#include "sqldb/ValueRef.h"

namespace sqldb {

class ResultSet {
public:
    ResultSet() = default;
    explicit ResultSet(std::vector<Column> columns) : columns_(std::move(columns)) {}

    const std::vector<Column>& columns() const { return columns_; }
    std::vector<Column>& columns() { return columns_; }
    std::size_t columnCount() const { return columns_.size(); }
    std::size_t rowCount() const { return columns_.empty() ? 0 : cells_.size() / columns_.size(); }
    bool empty() const { return cells_.empty(); }

    ValueRef at(std::size_t row, std::size_t column) const { return view(cells_[row * columns_.size() + column]); }
    // By column name, case-insensitively; throws DbError when there is no such column.
    ValueRef at(std::size_t row, std::string_view column) const;
    // Copies of the values of one row.
    std::vector<Value> rowValues(std::size_t row) const;

    void set(std::size_t row, std::size_t column, const Value& value);

    // Index of the first column of that name (case-insensitive).
    std::optional<std::size_t> findColumn(std::string_view name) const;

    // Appends one row; the vector must hold columnCount() values.
    void appendRow(const std::vector<Value>& values);
    // Appends a row of Nulls and returns its number.
    std::size_t appendNullRow();
    // Fills rows value by value, for readers that know the width: a row is
    // complete after columnCount() values.
    void appendValue(ValueRef value) { cells_.push_back(store(value)); }
    void insertRow(std::size_t before, const std::vector<Value>& values);
    void eraseRow(std::size_t r);
    // Keeps the first n rows.
    void truncateRows(std::size_t n);
    void reserveRows(std::size_t n) { cells_.reserve(n * columns_.size()); }
    void clearRows();

private:
    // 16 bytes: 0-7 the number or the arena offset, 8-11 the arena length,
    // 0-13 an inline text or blob, 14 its length, 15 the tag.
    struct Cell {
        enum Tag : std::uint8_t { Null, Integer, Real, InlineText, ArenaText, InlineBlob, ArenaBlob };
        static constexpr std::size_t kInline = 14;
        alignas(8) unsigned char raw[16] = {};

        Tag tag() const { return static_cast<Tag>(raw[15]); }
        std::uint64_t word() const {
            std::uint64_t w;
            std::memcpy(&w, raw, sizeof w);
            return w;
        }
        std::uint32_t arenaSize() const {
            std::uint32_t n;
            std::memcpy(&n, raw + 8, sizeof n);
            return n;
        }
        bool inArena() const { return tag() == ArenaText || tag() == ArenaBlob; }
    };
    static_assert(sizeof(Cell) == 16);

    ValueRef view(const Cell& c) const {
        switch (c.tag()) {
            case Cell::Integer: return ValueRef::ofInteger(static_cast<std::int64_t>(c.word()));
            case Cell::Real: {
                double d;
                std::memcpy(&d, c.raw, sizeof d);
                return ValueRef::ofReal(d);
            }
            case Cell::InlineText:
                return ValueRef::ofText({reinterpret_cast<const char*>(c.raw), c.raw[Cell::kInline]});
            case Cell::ArenaText: return ValueRef::ofText({arena_.data() + c.word(), c.arenaSize()});
            case Cell::InlineBlob: return ValueRef::ofBlob({c.raw, c.raw[Cell::kInline]});
            case Cell::ArenaBlob:
                return ValueRef::ofBlob(
                    {reinterpret_cast<const std::uint8_t*>(arena_.data()) + c.word(), c.arenaSize()});
            case Cell::Null: break;
        }
        return {};
    }

    Cell store(ValueRef value) {
        Cell c;
        switch (value.kind()) {
            case ValueKind::Null: break;
            case ValueKind::Integer: {
                auto i = value.integer();
                std::memcpy(c.raw, &i, sizeof i);
                c.raw[15] = Cell::Integer;
                break;
            }
            case ValueKind::Real: {
                auto d = value.real();
                std::memcpy(c.raw, &d, sizeof d);
                c.raw[15] = Cell::Real;
                break;
            }
            case ValueKind::Text: {
                auto t = value.text();
                storeBytes(c, t.data(), t.size(), Cell::InlineText, Cell::ArenaText);
                break;
            }
            case ValueKind::Blob: {
                auto b = value.bytes();
                storeBytes(c, reinterpret_cast<const char*>(b.data()), b.size(), Cell::InlineBlob, Cell::ArenaBlob);
                break;
            }
        }
        return c;
    }

    void storeBytes(Cell& c, const char* data, std::size_t size, Cell::Tag inlineTag, Cell::Tag arenaTag) {
        if (size <= Cell::kInline) {
            if (size > 0) std::memcpy(c.raw, data, size);
            c.raw[Cell::kInline] = static_cast<unsigned char>(size);
            c.raw[15] = inlineTag;
            return;
        }
        std::uint64_t offset = toArena(data, size);
        auto n = static_cast<std::uint32_t>(size);  // ValueRef holds at most 4 GB
        std::memcpy(c.raw, &offset, sizeof offset);
        std::memcpy(c.raw + 8, &n, sizeof n);
        c.raw[15] = arenaTag;
    }

    std::uint64_t toArena(const char* data, std::size_t size);
    void forget(const Cell& c) {
        if (c.inArena()) garbage_ += c.arenaSize();
    }
    void compactArena();

    std::vector<Column> columns_;
    std::vector<Cell> cells_;
    std::vector<char> arena_;   // texts and blobs too long for their cell
    std::size_t garbage_ = 0;   // arena bytes no cell uses any more
};

}  // namespace sqldb
