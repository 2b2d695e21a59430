/*
 * Turns a RowStore into a byte sequence and back. saveRows pushes the fields and the chosen rows
 * through Writer, and loadRows takes them out through Reader in exactly the same order, since the
 * bytes carry no field tags to find a place by. A change to one side therefore needs the same
 * change on the other. Reader checks the remaining length before it takes bytes, and a failed
 * check ends in notSaved, so a damaged input yields an error and no store.
 */
#include "RecordsetFormat.h"

#include <cstring>

#include "ado/ErrorNumbers.h"

namespace ado {

namespace {

constexpr char kMagic[8] = {'R', 'M', 'R', 'S', 'E', 'T', '0', '1'};

class Writer {
public:
    void u8(uint8_t v) { out.push_back(v); }
    // Shifting makes the byte order independent of the machine: 0x01020304 is written as 04 03 02
    // 01.
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void u64(uint64_t v) {
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void text(std::string_view s) {
        u32(static_cast<uint32_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }
    // The kind byte written first tells Reader::value which payload follows; Null has none.
    void value(sqldb::ValueRef v) {
        switch (v.kind()) {
            case sqldb::ValueKind::Null: u8(0); break;
            case sqldb::ValueKind::Integer:
                u8(1);
                u64(static_cast<uint64_t>(v.integer()));
                break;
            case sqldb::ValueKind::Real: {
                u8(2);
                uint64_t bits;
                double d = v.real();
                // The bit pattern is copied rather than the number converted, so the double comes
                // back exactly, and u64 fixes its byte order.
                std::memcpy(&bits, &d, sizeof bits);
                u64(bits);
                break;
            }
            case sqldb::ValueKind::Text:
                u8(3);
                text(v.text());
                break;
            case sqldb::ValueKind::Blob:
                u8(4);
                u32(static_cast<uint32_t>(v.bytes().size()));
                out.insert(out.end(), v.bytes().begin(), v.bytes().end());
                break;
        }
    }
    std::vector<uint8_t> out;
};

// Being noreturn, it lets Reader::value end its default case without returning a value.
[[noreturn]] void notSaved() {
    raiseAdo(err::InvalidArgument, "ADODB.Recordset",
             std::string(adoErrorText(err::InvalidArgument)) + " (the source is not a saved recordset)");
}

class Reader {
public:
    explicit Reader(std::span<const uint8_t> in) : in_(in) {}
    // Subtracting on the left avoids the overflow that pos_ + n could have. It relies on pos_
    // never passing the end, which holds because the readers call this before they advance.
    void need(size_t n) const {
        if (in_.size() - pos_ < n) notSaved();
    }
    uint8_t u8() {
        need(1);
        return in_[pos_++];
    }
    uint32_t u32() {
        need(4);
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in_[pos_++]) << (8 * i);
        return v;
    }
    uint64_t u64() {
        need(8);
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(in_[pos_++]) << (8 * i);
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    std::string text() {
        uint32_t n = u32();
        // The length comes from the input, so it is checked before a string of that size is
        // created; the blob case does the same.
        need(n);
        std::string s(reinterpret_cast<const char*>(in_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    sqldb::Value value() {
        switch (u8()) {
            case 0: return sqldb::Value();
            case 1: return sqldb::Value(static_cast<long long>(u64()));
            case 2: {
                uint64_t bits = u64();
                double d;
                std::memcpy(&d, &bits, sizeof d);
                return sqldb::Value(d);
            }
            case 3: return sqldb::Value(text());
            case 4: {
                uint32_t n = u32();
                need(n);
                sqldb::Blob b(in_.begin() + static_cast<std::ptrdiff_t>(pos_),
                              in_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
                pos_ += n;
                return sqldb::Value::blob(std::move(b));
            }
            default: notSaved();
        }
    }
    // Lets loadRows reject input with bytes left over after the last row.
    bool atEnd() const { return pos_ == in_.size(); }
    size_t remaining() const { return in_.size() - pos_; }

private:
    std::span<const uint8_t> in_;
    size_t pos_ = 0;
};

}  // namespace

// With a null `rows`, all rows except Gone ones are written; a given list is written in its own
// order with no status check. Rows are renumbered by this: if row 1 of three is Gone, row 2 is
// loaded as row 1.
std::vector<uint8_t> saveRows(const RowStore& store, const std::vector<uint32_t>* rows) {
    Writer w;
    w.out.insert(w.out.end(), std::begin(kMagic), std::end(kMagic));
    w.u32(static_cast<uint32_t>(store.fieldCount()));
    for (const auto& f : store.fields()) {
        w.text(f.name);
        w.i32(f.type);
        w.i32(f.definedSize);
        w.i32(f.precision);
        w.i32(f.scale);
        w.i32(f.attributes);
        // The numeric value of the enumerator is part of the format, as is that of the row status
        // below, so reordering either enum would change the meaning of saved files.
        w.u8(static_cast<uint8_t>(f.reading));
        w.text(f.declaredType);
        w.text(f.baseCatalog);
        w.text(f.baseTable);
        w.text(f.baseColumn);
        w.u8(f.key ? 1 : 0);
        w.u8(f.identity ? 1 : 0);
    }
    std::vector<size_t> chosen;
    if (rows) {
        for (auto r : *rows) chosen.push_back(r);
    } else {
        for (size_t r = 0; r < store.rowCount(); ++r)
            if (store.status(r) != RowStatus::Gone) chosen.push_back(r);
    }
    w.u64(chosen.size());
    for (size_t r : chosen) {
        auto status = store.status(r);
        w.u8(static_cast<uint8_t>(status));
        for (size_t c = 0; c < store.fieldCount(); ++c) w.value(store.at(r, c));
        const auto* original = store.original(r);
        // A flag byte tells the loader whether a second set of values follows; it depends on
        // stored originals, not on the status.
        w.u8(original ? 1 : 0);
        if (original)
            for (const auto& v : *original) w.value(sqldb::ValueRef(v));
    }
    // A member of a local object is not moved implicitly on return, so without std::move the whole
    // buffer would be copied.
    return std::move(w.out);
}

std::shared_ptr<RowStore> loadRows(std::span<const uint8_t> bytes) {
    // The size test comes first, so memcmp does not read past a short input.
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) notSaved();
    Reader r(bytes.subspan(sizeof kMagic));
    uint32_t n = r.u32();
    // Each field takes at least this many bytes: a count that the rest
    // cannot hold is a damaged file, not a reason to allocate it.
    constexpr size_t kLeastFieldBytes = 4 + 5 * 4 + 1 + 4 * 4 + 2;
    // The sum above is 43, so with 100 bytes left at most 2 fields are accepted. Dividing the rest
    // also avoids a product that could overflow.
    if (n > r.remaining() / kLeastFieldBytes) notSaved();
    std::vector<FieldInfo> fields(n);
    std::vector<sqldb::Column> columns(n);
    for (uint32_t i = 0; i < n; ++i) {
        auto& f = fields[i];
        f.name = r.text();
        f.type = r.i32();
        f.definedSize = r.i32();
        f.precision = r.i32();
        f.scale = r.i32();
        f.attributes = r.i32();
        uint8_t reading = r.u8();
        // The byte is checked before the cast, so that no number above Bytes becomes a Reading.
        if (reading > static_cast<uint8_t>(Reading::Bytes)) notSaved();
        f.reading = static_cast<Reading>(reading);
        f.declaredType = r.text();
        f.baseCatalog = r.text();
        f.baseTable = r.text();
        f.baseColumn = r.text();
        f.key = r.u8() != 0;
        f.identity = r.u8() != 0;
        columns[i].name = f.name;
    }
    // This count needs no check in advance: each row takes at least a status byte and a flag byte,
    // so a count too large runs out of input and raises, and the vectors grow only with the bytes
    // read.
    uint64_t rowCount = r.u64();
    sqldb::ResultSet rows(std::move(columns));
    std::vector<RowStatus> statuses;
    // Originals wait here with their row numbers, because the store that takes them is created
    // only after the last row has been read.
    std::vector<std::pair<size_t, std::vector<sqldb::Value>>> originals;
    for (uint64_t i = 0; i < rowCount; ++i) {
        uint8_t status = r.u8();
        if (status > static_cast<uint8_t>(RowStatus::Gone)) notSaved();
        statuses.push_back(static_cast<RowStatus>(status));
        std::vector<sqldb::Value> values;
        values.reserve(n);
        for (uint32_t c = 0; c < n; ++c) values.push_back(r.value());
        // Without fields there are no rows to append, which is why the status loop below also asks
        // for n > 0.
        if (n > 0) rows.appendRow(std::move(values));
        if (r.u8()) {
            std::vector<sqldb::Value> before;
            for (uint32_t c = 0; c < n; ++c) before.push_back(r.value());
            originals.emplace_back(static_cast<size_t>(i), std::move(before));
        }
    }
    if (!r.atEnd()) notSaved();
    auto store = std::make_shared<RowStore>(std::move(fields), std::move(rows));
    for (size_t i = 0; i < statuses.size() && n > 0; ++i) store->setStatus(i, statuses[i]);
    for (auto& [row, values] : originals) store->rememberOriginal(row, std::move(values));
    return store;
}

}  // namespace ado
