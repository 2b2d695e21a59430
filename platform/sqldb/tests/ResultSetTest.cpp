#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sqldb/Database.h"
#include "sqldb/ResultSet.h"
#include "sqldb/ResultSetMemory.h"
#include "sqldb/Statement.h"

using namespace sqldb;

namespace {

ResultSet twoColumns() {
    std::vector<Column> columns(2);
    columns[0].name = "A";
    columns[1].name = "B";
    return ResultSet(std::move(columns));
}

Value blobOf(std::size_t n) {
    Blob b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7);
    return Value::blob(std::move(b));
}

}  // namespace

// Every kind of value reads back as it was stored, whether it sits in its
// cell or in the arena (texts and blobs around the 14-byte limit).
TEST(ResultSet, ValuesReadBackAsStored) {
    const std::vector<Value> values = {
        Value(),
        Value(0),
        Value(static_cast<long long>(INT64_MIN)),
        Value(static_cast<long long>(INT64_MAX)),
        Value(-0.5),
        Value(1e300),
        Value(""),
        Value("Item 0000001"),
        Value(std::string(14, 'x')),
        Value(std::string(15, 'y')),
        Value(std::string("a\0b", 3)),
        Value("金卡会员的名字很长很长"),
        Value(std::string(100000, 'z')),
        blobOf(0),
        blobOf(14),
        blobOf(15),
        blobOf(5000),
    };
    std::vector<Column> columns(1);
    columns[0].name = "V";
    ResultSet rs(columns);
    for (const auto& v : values) rs.appendRow({v});
    ASSERT_EQ(rs.rowCount(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(rs.at(i, 0), values[i]) << "row " << i;
        EXPECT_EQ(rs.at(i, 0).value(), values[i]) << "row " << i;
        EXPECT_EQ(rs.at(i, 0).toText(), values[i].toText()) << "row " << i;
    }
    EXPECT_EQ(rs.at(7, "v").text(), "Item 0000001");
    EXPECT_THROW(rs.at(0, "W"), DbError);
}

// Replacing, inserting and erasing values keeps every other value intact,
// also when the arena is compacted after many long texts were replaced.
TEST(ResultSet, ChangesKeepTheOtherValues) {
    ResultSet rs = twoColumns();
    const std::string longText(200, 'L');
    for (int r = 0; r < 1000; ++r) rs.appendRow({Value(longText + std::to_string(r)), Value(r)});
    // Long texts replaced by long texts, round after round, then by short ones:
    // most of the arena becomes unused on the way.
    for (int round = 0; round < 5; ++round)
        for (int r = 0; r < 1000; r += 2) rs.set(r, 0, Value(std::string(300, char('a' + round)) + std::to_string(r)));
    for (int r = 0; r < 1000; r += 2) rs.set(r, 0, Value("short " + std::to_string(r)));
    for (int r = 1; r < 1000; r += 2) rs.set(r, 1, Value(std::string(50, 'n') + std::to_string(r)));

    for (int r = 0; r < 1000; ++r) {
        if (r % 2 == 0) {
            EXPECT_EQ(rs.at(r, 0).text(), "short " + std::to_string(r));
            EXPECT_EQ(rs.at(r, 1), Value(r));
        } else {
            EXPECT_EQ(rs.at(r, 0).text(), longText + std::to_string(r));
            EXPECT_EQ(rs.at(r, 1).text(), std::string(50, 'n') + std::to_string(r));
        }
    }

    rs.eraseRow(1);
    rs.insertRow(0, {Value("first"), Value()});
    EXPECT_EQ(rs.rowCount(), 1000u);
    EXPECT_EQ(rs.at(0, 0).text(), "first");
    EXPECT_TRUE(rs.at(0, 1).isNull());
    EXPECT_EQ(rs.at(1, 0).text(), "short 0");
    EXPECT_EQ(rs.at(2, 0).text(), "short 2");
    EXPECT_EQ(rs.at(3, 0).text(), longText + "3");

    rs.truncateRows(4);
    EXPECT_EQ(rs.rowCount(), 4u);
    EXPECT_EQ(rs.rowValues(3), (std::vector<Value>{Value(longText + "3"), Value(std::string(50, 'n') + "3")}));
    EXPECT_EQ(rs.appendNullRow(), 4u);
    EXPECT_TRUE(rs.at(4, 0).isNull());
}

// A value of the result set appended to it again is copied whole, even when
// the arena has to grow while copying it.
TEST(ResultSet, AppendingItsOwnValueCopiesIt) {
    std::vector<Column> columns(1);
    columns[0].name = "V";
    ResultSet rs(columns);
    rs.appendRow({Value(std::string(1000, 'q'))});
    for (int i = 0; i < 12; ++i) rs.appendValue(rs.at(static_cast<std::size_t>(i), 0));
    for (std::size_t r = 0; r < rs.rowCount(); ++r) EXPECT_EQ(rs.at(r, 0).text(), std::string(1000, 'q'));
}

// Results past 2 MB live in mapped memory that grows by moving its pages:
// every value survives the growth, copies, trimming and changes in place.
TEST(ResultSet, BigResultsKeepEveryValue) {
    ResultSet rs = twoColumns();
    const std::size_t rows = 80000;  // 2.5 MB of cells and as much arena: both past 2 MB and grown there
    auto text = [](std::size_t r) { return "a text of row " + std::to_string(r) + " past its cell"; };
    for (std::size_t r = 0; r < rows; ++r) {
        rs.appendValue(ValueRef(Value(text(r))));
        rs.appendValue(ValueRef::ofInteger(static_cast<std::int64_t>(r)));
    }
    ResultSet copy = rs;
    rs.shrinkToFit();
    rs.eraseRow(0);
    rs.insertRow(1000, {Value("inserted"), Value()});
    rs.set(7, 0, rs.at(5, 0).value());
    rs.appendValue(rs.at(9, 0));  // its own long text, appended again
    rs.appendValue(ValueRef());

    ASSERT_EQ(copy.rowCount(), rows);
    for (std::size_t r = 0; r < rows; ++r) {
        ASSERT_EQ(copy.at(r, 0).text(), text(r)) << r;
        ASSERT_EQ(copy.at(r, 1).integer(), static_cast<std::int64_t>(r)) << r;
    }
    ASSERT_EQ(rs.rowCount(), rows + 1);
    for (std::size_t r = 0; r < rows - 1; ++r) {
        std::size_t from = r < 1000 ? r + 1 : r;  // row 0 erased, one inserted at 1000
        if (r == 1000 || r == 7) continue;
        ASSERT_EQ(rs.at(r, 0).text(), text(from)) << r;
        ASSERT_EQ(rs.at(r, 1).integer(), static_cast<std::int64_t>(from)) << r;
    }
    EXPECT_EQ(rs.at(1000, 0).text(), "inserted");
    EXPECT_TRUE(rs.at(1000, 1).isNull());
    EXPECT_EQ(rs.at(7, 0).text(), text(6));
    EXPECT_EQ(rs.at(rows, 0).text(), text(10));
    EXPECT_TRUE(rs.at(rows, 1).isNull());
}

// The memory of a big result is kept for the next one, which reads only what
// it wrote (no value of the last result shows through), and what is kept has
// a bound.
TEST(ResultSet, MemoryOfBigResultsIsReusedWithinABound) {
    releaseKeptRowMemory();
    {
        ResultSet old = twoColumns();
        for (int r = 0; r < 100000; ++r) old.appendRow({Value(r), Value(-r)});
    }
    EXPECT_GT(keptRowMemory(), 0u);
    ResultSet fresh = twoColumns();
    for (int r = 0; r < 100000; ++r) fresh.appendNullRow();
    for (std::size_t r = 0; r < fresh.rowCount(); r += 997) EXPECT_TRUE(fresh.at(r, 1).isNull()) << r;

    releaseKeptRowMemory();
    const std::size_t mb = std::size_t(1) << 20;
    RowBlock blocks[] = {allocateRowMemory(40 * mb), allocateRowMemory(40 * mb),
                         allocateRowMemory(kKeptRowMemory + 2 * mb)};
    for (auto& b : blocks) {
        EXPECT_GE(b.bytes, 40 * mb);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.data) % (2 * mb), 0u);
        freeRowMemory(b);
        EXPECT_LE(keptRowMemory(), kKeptRowMemory);
    }
    EXPECT_EQ(keptRowMemory(), 40 * mb);  // the last 40 MB; the oversized block was not kept
    releaseKeptRowMemory();
    EXPECT_EQ(keptRowMemory(), 0u);
}

TEST(ResultSet, StatementReadsEveryKindOfColumn) {
    Database db(":memory:");
    db.exec("CREATE TABLE t(i INTEGER, r REAL, s TEXT, b BLOB)");
    db.exec(
        "INSERT INTO t VALUES (1, 2.5, 'short', x'0102'), (NULL, NULL, NULL, NULL), "
        "(-7, 0.1, 'a text well beyond fourteen bytes', zeroblob(40))");
    Statement s(db, "SELECT i, r, s, b FROM t ORDER BY rowid");
    auto rs = s.readAll();
    ASSERT_EQ(rs.rowCount(), 3u);
    EXPECT_EQ(rs.rowValues(0), (std::vector<Value>{Value(1), Value(2.5), Value("short"), Value::blob({1, 2})}));
    for (std::size_t c = 0; c < 4; ++c) EXPECT_TRUE(rs.at(1, c).isNull());
    EXPECT_EQ(rs.at(2, 2).text(), "a text well beyond fourteen bytes");
    EXPECT_EQ(rs.at(2, 3), Value::blob(Blob(40, 0)));
}
