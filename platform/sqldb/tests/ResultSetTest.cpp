#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sqldb/Database.h"
#include "sqldb/ResultSet.h"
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

TEST(ResultSet, StatementReadsEveryKindOfColumn) {
    Database db(":memory:");
    db.exec("CREATE TABLE t(i INTEGER, r REAL, s TEXT, b BLOB)");
    db.exec("INSERT INTO t VALUES (1, 2.5, 'short', x'0102'), (NULL, NULL, NULL, NULL), "
            "(-7, 0.1, 'a text well beyond fourteen bytes', zeroblob(40))");
    Statement s(db, "SELECT i, r, s, b FROM t ORDER BY rowid");
    auto rs = s.readAll();
    ASSERT_EQ(rs.rowCount(), 3u);
    EXPECT_EQ(rs.rowValues(0), (std::vector<Value>{Value(1), Value(2.5), Value("short"), Value::blob({1, 2})}));
    for (std::size_t c = 0; c < 4; ++c) EXPECT_TRUE(rs.at(1, c).isNull());
    EXPECT_EQ(rs.at(2, 2).text(), "a text well beyond fourteen bytes");
    EXPECT_EQ(rs.at(2, 3), Value::blob(Blob(40, 0)));
}
