// The row texts of the ledger grids: every kind of cell, the title row and
// its column formats, the row sources.
#include <gtest/gtest.h>

#include "MemberCardCodec/AmountScrambler.h"
#include "QelMCBaseData/BaseDetail.h"
#include "RecordRows.h"
#include "ado/Fields.h"
#include "ado/Recordset.h"
#include "automation/Registry.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/LedgerGrid.h"
#include "vb/DateTime.h"

using QelMCBaseData::BaseDetail;
using QelMCBaseData::fieldList;

namespace {

// One field, one stored value and the cell text expected, without the closing bar. The field's
// third entry is the column width. The fourth takes part in choosing the format: in the cases
// below 5 gives two decimals, 7 a date and 11 是 or 否.
struct CellCase {
    const char* what;
    QelMCBaseData::TypeFieldSpec field;
    automation::Variant value;
    const char* expected;
};

}  // namespace

TEST(RowText, EachKindOfCellIsFormattedByItsField) {
    // The balance case feeds this scrambled text through FResidualAmt and expects 1234.50, while
    // FAmt with the same type 5 takes its value as plain.
    const std::string stored = MemberCardCodec::EncryptAmount("1234.5");
    // Edge cases to keep: 12.345 rounds its half cent up to 12.35, a null flag reads 否 but a null
    // text is empty, and the Sel column shows 是 even for a stored 0.
    const CellCase cases[] = {
        {"amount, two decimals", {"FAmt", "金额", 800, 5}, automation::Variant(95.0), "95.00"},
        {"amount given as text", {"FAmt", "金额", 800, 5}, automation::Variant("12.345"), "12.35"},
        {"balance is unscrambled", {"FResidualAmt", "余额", 800, 5}, automation::Variant(stored), "1234.50"},
        {"date", {"FOperDate", "修改时间", 1000, 7}, automation::Variant(vb::DateSerial(2026, 3, 9)), "2026-03-09"},
        {"yes", {"FAccFlag", "是否积分", 800, 11}, automation::Variant("1"), "是"},
        {"no", {"FAccFlag", "是否积分", 800, 11}, automation::Variant("0"), "否"},
        {"null flag", {"FAccFlag", "是否积分", 800, 11}, automation::Variant::null(), "否"},
        {"text is trimmed", {"type_name", "名称", 800, 200}, automation::Variant("  金卡 "), "金卡"},
        {"null text", {"type_name", "名称", 800, 200}, automation::Variant::null(), ""},
        {"whole number as text", {"FLimiteCount", "限用次数", 800, 3}, automation::Variant(12), "12"},
        {"selection column", {"Sel", "选择", 400, 3}, automation::Variant(0), "是"},
    };
    for (const auto& c : cases) {
        // A new object for each case, so no field or record carries over from the one before.
        BaseDetail detail;
        detail.setFieldSpecs({c.field});
        detail.setInfo(rows({record({{c.field.name.c_str(), c.value}})}));
        // 7 is an arbitrary mark: a record without FDeleted must leave the caller's colour
        // untouched.
        int32_t colour = 7;
        // Grid row 1 is the title, so row 2 is the first record. Each cell's text ends with a bar,
        // the last one included.
        EXPECT_EQ(detail.dRowData(2, colour), std::string(c.expected) + "|") << c.what;
        EXPECT_EQ(colour, 7) << c.what;
    }
}

TEST(RowText, PercentColumnsReadTheValueUnderTheirCaption) {
    BaseDetail detail;
    detail.setFieldSpecs({{"rate", "比例%", 800, 200}, {"FAccDisc", "折扣率(%)", 1000, 5}});
    // The first record holds 0.5 under the field name and 0.125 under the caption; 12.5% proves
    // that the caption's value is used. FAccDisc also has a percent sign in its caption but is
    // read by its name, 95 giving 95.00.
    detail.setInfo(rows({record({{"rate", 0.5}, {"比例%", 0.125}, {"FAccDisc", 95}}), record({{"rate", 0.5}})}));
    int32_t colour = 0;
    EXPECT_EQ(detail.dRowData(2, colour), "12.5%|95.00|");
    // The second record has no entry under the caption, which counts as 0%, and no FAccDisc, which
    // leaves that cell empty.
    EXPECT_EQ(detail.dRowData(3, colour), "0%||");
}

// The index column has no value in the records: its number is the grid row less one, so row 3
// shows 2.
TEST(RowText, RunningNumberAndDisabledRowsInRed) {
    BaseDetail detail;
    detail.setFields(
        fieldList({{"index", "序号", 400, 3}, {"FDeleted", "禁用", 400, 3}, {"FCardId", "卡号", 1000, 200}}));
    detail.setInfo(rows({record({{"FDeleted", 0}, {"FCardId", "A1"}}), record({{"FDeleted", 1}, {"FCardId", "A2"}})}));
    // Starts at 99 to show that a record with FDeleted 0 sets the colour to 0, where one without
    // the field leaves it alone.
    int32_t colour = 99;
    EXPECT_EQ(detail.dRowData(2, colour), "1|否|A1|");
    EXPECT_EQ(colour, 0);
    EXPECT_EQ(detail.dRowData(3, colour), "2|是|A2|");
    EXPECT_EQ(colour, 255);
}

TEST(RowText, TitleRowFormatsTheColumnsAndHidesWidthZero) {
    auto grid = std::make_shared<ui::LedgerGrid>();
    BaseDetail detail;
    detail.setLdg(grid);
    detail.setFields(fieldList(
        {{"FTypeId", "编码", 400, 200}, {"FSavingFlag", "是否储值", 800, 11}, {"FLimiteCount", "限用次数", 0, 3}}));
    // Asking for title row 1 also sets up the grid's columns, so the checks below must follow this
    // call. The column of width 0 is hidden, yet its caption stays in the text and the cells keep
    // their positions.
    EXPECT_EQ(detail.tRowData(1), "编码|是否储值|限用次数|");
    EXPECT_EQ(grid->colAlign(1), 0);
    EXPECT_EQ(grid->colAlign(2), 2);
    EXPECT_EQ(grid->colAlign(3), 1);
    EXPECT_EQ(grid->colWidth(1), 400);
    EXPECT_TRUE(grid->colHidden(3));
    // Taken first because earlier calls may have refreshed the grid; asking for row 2 must add
    // exactly one refresh and return no text.
    int refreshes = grid->refreshCount();
    EXPECT_EQ(detail.tRowData(2), "");
    EXPECT_EQ(grid->refreshCount(), refreshes + 1);
}

TEST(RowText, RowSourcesSetTheGridsRowCount) {
    auto grid = std::make_shared<ui::LedgerGrid>();
    BaseDetail detail;
    detail.setLdg(grid);
    detail.setFieldSpecs({{"FCardId", "卡号", 1000, 200}});
    // With no records set the call still succeeds and leaves the title row alone, so the row count
    // is the number of records plus one.
    EXPECT_TRUE(detail.takeJournalData());
    EXPECT_EQ(grid->rows(), 1);
    int32_t colour = 0;
    EXPECT_EQ(detail.dRowData(2, colour), "");

    detail.setInfo(rows({record({{"FCardId", "A1"}}), record({{"FCardId", "A2"}})}));
    EXPECT_TRUE(detail.takeJournalData());
    EXPECT_EQ(grid->rows(), 3);

    auto rs = std::make_shared<ado::Recordset>();
    // A recordset built in memory needs its fields appended before it is opened.
    rs->fields()->append("FCardId", 200, 20, std::nullopt, automation::Variant::missing());
    rs->open();
    for (const char* id : {"B1", "B2", "B3"}) {
        rs->addNew();
        rs->setCollect("FCardId", id);
        rs->update();
    }
    // The recordset is a second source beside Info, with its own pair of methods. Three records
    // give four grid rows, row 3 is the second record B2, and row 5 lies past the end and yields
    // an empty text.
    detail.setVipInfo(rs);
    EXPECT_TRUE(detail.takeJournalVipData());
    EXPECT_EQ(grid->rows(), 4);
    EXPECT_EQ(detail.dRowVipData(3, colour), "B2|");
    EXPECT_EQ(detail.dRowVipData(5, colour), "");
}

// Goes through the registered class name and members called by name, as a caller without the C++
// type does.
TEST(RowText, LateBoundCallersGetTheSameTexts) {
    auto detail = automation::CreateObject("QelMCBaseData.BaseDetail");
    detail->set("Fields", automation::Variant(fieldList({{"index", "序号", 400, 3}, {"FDeleted", "禁用", 400, 3}})));
    detail->set("Info", automation::Variant(rows({record({{"FDeleted", 1}})})));
    automation::Variant colour(0);
    // The colour is passed by reference so that the called method can write 255 back into the
    // caller's variable.
    EXPECT_EQ(detail->call("DRowData", 2, automation::byRef(colour)).toString(), "1|是|");
    EXPECT_EQ(colour.toLong(), 255);
}
