// A text longer than its column is refused on INSERT and UPDATE (error 8152),
// so no reader ever meets an over-long value. char and varchar count bytes of
// the double-byte code page (a Chinese character takes two), nchar and
// nvarchar characters; blanks beyond the length go silently.

#include <gtest/gtest.h>

#include <string>

#include "AccountSetTest.h"
#include "sqldb/ProcedureRegistry.h"

using fixture::query;
using fixture::render;
using fixture::scalar;
using fixture::text;
using sqldb::DbError;
using sqldb::Value;

namespace {

using TextLength = fixture::AccountSetTest;

// The error of a text, or "stored: <value>".
std::string store(sqldb::DbConnection& db, const std::string& column, const std::string& value) {
    try {
        fixture::change(db, "delete from #w insert into #w (" + column + ") values (?)", {Value(value)});
        return "stored: " + text(scalar(db, "select " + column + " + '|' from #w"));
    } catch (const DbError& e) {
        return std::to_string(e.nativeError());
    }
}

TEST_P(TextLength, EachDeclaredLengthCountsAsTheServerDoes) {
    fixture::change(*db,
                    "create table #w (v varchar(4), c char(4), nv nvarchar(4), nc nchar(2), m varchar(max), "
                    "t text)");
    const struct {
        const char* column;
        std::string value;
        std::string outcome;
    } cases[] = {
        {"v", "abcd", "stored: abcd|"},
        {"v", "abcde", "8152"},
        {"v", "中文", "stored: 中文|"},
        {"v", "中文a", "8152"},
        {"v", "中a", "stored: 中a|"},
        {"v", "ab      ", "stored: ab  |"},
        {"v", "abcd  ", "stored: abcd|"},
        {"v", " abcd", "8152"},
        {"c", "abcde", "8152"},
        {"c", "中文", "stored: 中文|"},
        {"nv", "中文中文", "stored: 中文中文|"},
        {"nv", "中文中文a", "8152"},
        {"nv", "abcde", "8152"},
        {"nc", "中文 ", "stored: 中文|"},
        {"nc", "中文字", "8152"},
        {"m", std::string(100000, '9'), "stored: " + std::string(100000, '9') + "|"},
        {"t", std::string(100000, '9'), "stored: " + std::string(100000, '9') + "|"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store(*db, c.column, c.value), c.outcome) << c.column << " <- " << c.value.substr(0, 20);
}

TEST_P(TextLength, EveryWriteIsHeldToTheColumn) {
    // The barcode column of an item's price row is varchar(80).
    const std::string barcode(100000, '6');
    auto refused = [&](const std::string& batch, const std::vector<Value>& params = {}) {
        try {
            fixture::change(*db, batch, params);
        } catch (const DbError& e) {
            // The server's words, or the field's refusal where the column is named.
            return e.nativeError() == 8152 &&
                   (e.message() == "String or binary data would be truncated." ||
                    e.message() == "【条形码】最多只能输入80个字节（一个汉字算2个字节），输入的内容过长。");
        }
        return false;
    };
    EXPECT_TRUE(refused("insert into t_ItemPrice (FItemID, FUnitID, FBarCode) values (12, 1, '" + barcode + "')"));
    EXPECT_TRUE(refused("insert into t_ItemPrice (FItemID, FUnitID, FBarCode) values (12, 1, ?)", {Value(barcode)}));
    EXPECT_TRUE(refused("insert into t_ItemPrice (FItemID, FUnitID, FBarCode) select 12, 1, replicate('6', 81)"));
    fixture::change(*db, "insert into t_ItemPrice (FItemID, FUnitID, FBarCode) values (12, 1, '690')");
    EXPECT_TRUE(refused("update t_ItemPrice set FBarCode = ? where FItemID = 12", {Value(barcode)}));
    EXPECT_TRUE(refused("update t_ItemPrice set FBarCode = FBarCode + replicate('6', 78) where FItemID = 12"));
    EXPECT_TRUE(
        refused("declare @b varchar(100) set @b = replicate('6', 81) "
                "update t_ItemPrice set FBarCode = @b where FItemID = 12"));
    // Through a wider column of another table, and rows a procedure returns.
    fixture::change(*db, "create table #long (b varchar(200)) insert into #long values (replicate('6', 81))");
    EXPECT_TRUE(refused("insert into t_ItemPrice (FItemID, FUnitID, FBarCode) select 12, 2, b from #long"));
    sqldb::ProcedureRegistry::instance().registerProcedure(
        {"test_long_barcodes", {}, [](sqldb::ProcedureCall& call) {
             sqldb::ResultSet rows({sqldb::Column{"i", "int", sqldb::TypeInfo::of(sqldb::ColumnType::Integer)},
                                    sqldb::Column{"u", "int", sqldb::TypeInfo::of(sqldb::ColumnType::Integer)},
                                    sqldb::Column{"b", "varchar(200)", sqldb::TypeInfo::text(200)}});
             rows.appendRow({Value(12), Value(2), Value(std::string(81, '6'))});
             call.resultSets.push_back(std::move(rows));
         }});
    // (On the server a procedure registered in C++ is refused before it runs.)
    if (onServer())
        EXPECT_THROW(
            fixture::change(*db, "insert into t_ItemPrice (FItemID, FUnitID, FBarCode) exec test_long_barcodes"),
            DbError);
    else EXPECT_TRUE(refused("insert into t_ItemPrice (FItemID, FUnitID, FBarCode) exec test_long_barcodes"));
    sqldb::ProcedureRegistry::instance().unregisterProcedure("test_long_barcodes");
    // Nothing over-long was kept; what fits is kept whole.
    EXPECT_EQ(render(query(*db, "select FItemID, FBarCode from t_ItemPrice where FItemID > 11")), "12|690");
    fixture::change(*db, "update t_ItemPrice set FBarCode = replicate('6', 80) where FItemID = 12");
    EXPECT_EQ(text(scalar(*db, "select len(FBarCode) from t_ItemPrice where FItemID = 12")), "80");
    // A variable keeps what its type holds, as the server does: no error there.
    EXPECT_EQ(text(scalar(*db, "declare @b varchar(4) set @b = '中文字' select @b")), "中文");
}

INSTANTIATE_TEST_SUITE_P(Backends, TextLength, fixture::bothBackends(), fixture::backendName);

}  // namespace
