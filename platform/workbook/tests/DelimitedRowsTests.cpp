// The cells of the text exports: a text a spreadsheet would run stays a
// text, a number stays a number, and the row stays whole.
#include <gtest/gtest.h>

#include <string>

#include "workbook/DelimitedRows.h"

namespace {

using workbook::CellKind;
using workbook::DelimitedRows;
using workbook::Separator;

TEST(DelimitedRows, WritesFormulaLikeTextsAsTextAndNumbersAsNumbers) {
    struct Case {
        const char* cell;
        CellKind kind;
        const char* csv;  // the field as written
        const char* tab;
    };
    const Case cases[] = {
        {"=SUM(1+2)", CellKind::Text, "'=SUM(1+2)", "'=SUM(1+2)"},
        {"+1+2", CellKind::Text, "'+1+2", "'+1+2"},
        {"-1+2", CellKind::Text, "'-1+2", "'-1+2"},
        {"@SUM(A1)", CellKind::Text, "'@SUM(A1)", "'@SUM(A1)"},
        {"\t=1+2", CellKind::Text, "'\t=1+2", "' =1+2"},
        {"\r=1+2", CellKind::Text, "\"'\r=1+2\"", "' =1+2"},
        {"=HYPERLINK(\"x\",\"y\")", CellKind::Text, "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\"", "'=HYPERLINK(\"x\",\"y\")"},
        {"\"=1+2\"", CellKind::Text, "\"\"\"=1+2\"\"\"", "\"\"\"=1+2\"\"\""},
        {"王\n=1+2", CellKind::Text, "\"王\n=1+2\"", "王 =1+2"},
        {"-12.50", CellKind::Text, "'-12.50", "'-12.50"},
        {"", CellKind::Text, "", ""},
        // A number by its column's type: its sign is no formula.
        {"-12.50", CellKind::Number, "-12.50", "-12.50"},
        {"1,234.5", CellKind::Number, "\"1,234.5\"", "1,234.5"},
        {"0", CellKind::Number, "0", "0"},
        // A number column's cell that is no number is a text.
        {"-1+2", CellKind::Number, "'-1+2", "'-1+2"},
        {"+5", CellKind::Number, "'+5", "'+5"},
        {"-", CellKind::Number, "'-", "'-"},
        {"1,23", CellKind::Number, "\"1,23\"", "1,23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        DelimitedRows csv(Separator::Comma), tab(Separator::Tab);
        for (DelimitedRows* rows : {&csv, &tab}) {
            rows->add("卡号");
            rows->add(c.cell, c.kind);
            rows->endRow();
        }
        EXPECT_EQ(csv.rows(), std::string("卡号,") + c.csv + "\r\n");
        EXPECT_EQ(tab.rows(), std::string("卡号\t") + c.tab + "\n");
    }
}

TEST(DelimitedRows, APlainNumberIsASignDigitsInGroupsAndPlaces) {
    for (const char* number : {"0", "-12.50", "1234", "1,234", "12,345,678.09", "-0.5"})
        EXPECT_TRUE(workbook::isPlainNumber(number)) << number;
    for (const char* other :
         {"", "-", "+5", ".5", "5.", "1e5", "1,23", "12,3456", ",123", "1,234,", "1 234", "0x10", "12.5.1", "１２"})
        EXPECT_FALSE(workbook::isPlainNumber(other)) << other;
}

}  // namespace
