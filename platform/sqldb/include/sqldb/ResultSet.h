#pragma once
// Rows of one result: column metadata plus the values stored compactly, row
// after row. Each value takes one 16-byte cell: numbers unboxed, texts and
// blobs of up to 14 bytes inside the cell, longer ones in a byte arena of the
// result. Readers get ValueRef views (no text is copied); writers set
// Values. Movable, so that a recordset can adopt it without copying. Big
// results live in row memory (see ResultSetMemory.h).
//
// Views handed out by at() stay valid until the result set is changed.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "sqldb/ColumnType.h"
#include "sqldb/ResultSetMemory.h"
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
    void appendValue(ValueRef value) {
        store(cells_.nextSlot(), value);
        cells_.takeSlot();
    }
    void insertRow(std::size_t before, const std::vector<Value>& values);
    void eraseRow(std::size_t r);
    // Keeps the first n rows.
    void truncateRows(std::size_t n);
    void reserveRows(std::size_t n) { cells_.reserve(n * columns_.size()); }
    // Gives back memory reserved beyond the rows (whole 2 MB pages of big results).
    void shrinkToFit() {
        cells_.trim();
        arena_.trim();
    }
    void clearRows();

private:
    // 16 bytes, two words: the first holds the number or the arena offset;
    // the second the arena length (bits 0-31), the length of an inline text
    // or blob (bits 48-55) and the tag (bits 56-63). An inline text or blob
    // takes bytes 0-13, i.e. the first word and the low six bytes of the
    // second. Cells are written in place as whole words: built bytewise on
    // the stack and copied, each would stall its store.
    struct Cell {
        enum Tag : std::uint8_t { Null, Integer, Real, InlineText, ArenaText, InlineBlob, ArenaBlob };
        static constexpr std::size_t kInline = 14;
        std::uint64_t word = 0;
        std::uint64_t high = 0;

        Tag tag() const { return static_cast<Tag>(high >> 56); }
        std::uint32_t arenaSize() const { return static_cast<std::uint32_t>(high); }
        std::size_t inlineSize() const { return static_cast<std::size_t>((high >> 48) & 0xff); }
        const char* inlineBytes() const { return reinterpret_cast<const char*>(this); }
        bool inArena() const { return tag() == ArenaText || tag() == ArenaBlob; }
        static std::uint64_t tagged(Tag tag) { return std::uint64_t(tag) << 56; }
    };
    static_assert(sizeof(Cell) == 16);
    static_assert(std::endian::native == std::endian::little, "inline bytes share the second word with the tag");

    ValueRef view(const Cell& c) const {
        switch (c.tag()) {
            case Cell::Integer: return ValueRef::ofInteger(static_cast<std::int64_t>(c.word));
            case Cell::Real: return ValueRef::ofReal(std::bit_cast<double>(c.word));
            case Cell::InlineText: return ValueRef::ofText({c.inlineBytes(), c.inlineSize()});
            case Cell::ArenaText: return ValueRef::ofText({arena_.data() + c.word, c.arenaSize()});
            case Cell::InlineBlob:
                return ValueRef::ofBlob({reinterpret_cast<const std::uint8_t*>(c.inlineBytes()), c.inlineSize()});
            case Cell::ArenaBlob:
                return ValueRef::ofBlob({reinterpret_cast<const std::uint8_t*>(arena_.data()) + c.word, c.arenaSize()});
            case Cell::Null: break;
        }
        return {};
    }

    // Writes the value into c (which may be a slot of cells_ not yet counted).
    void store(Cell& c, ValueRef value) {
        switch (value.kind()) {
            case ValueKind::Null:
                c.word = 0;
                c.high = 0;
                break;
            case ValueKind::Integer:
                c.word = static_cast<std::uint64_t>(value.integer());
                c.high = Cell::tagged(Cell::Integer);
                break;
            case ValueKind::Real:
                c.word = std::bit_cast<std::uint64_t>(value.real());
                c.high = Cell::tagged(Cell::Real);
                break;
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
    }
    Cell store(ValueRef value) {
        Cell c;
        store(c, value);
        return c;
    }

    void storeBytes(Cell& c, const char* data, std::size_t size, Cell::Tag inlineTag, Cell::Tag arenaTag) {
        if (size <= Cell::kInline) {
            c.word = 0;
            c.high = Cell::tagged(inlineTag) | (std::uint64_t(size) << 48);
            if (size > 0) std::memcpy(&c, data, size);
            return;
        }
        c.word = toArena(data, size);
        c.high = Cell::tagged(arenaTag) | static_cast<std::uint32_t>(size);  // ValueRef holds at most 4 GB
    }

    std::uint64_t toArena(const char* data, std::size_t size);
    void forget(const Cell& c) {
        if (c.inArena()) garbage_ += c.arenaSize();
    }
    void compactArena();

    std::vector<Column> columns_;
    RowBuffer<Cell> cells_;
    RowBuffer<char> arena_;    // texts and blobs too long for their cell
    std::size_t garbage_ = 0;  // arena bytes no cell uses any more
};

}  // namespace sqldb
