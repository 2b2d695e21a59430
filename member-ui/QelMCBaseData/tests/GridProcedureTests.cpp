// The comma-list grid routines: column formats, filling with a comparison
// list, reading back with a check-box column, and the service procedures.
#include <gtest/gtest.h>

#include "QelMCBaseData/GridProcedures.h"
#include "QelMCBaseData/ModuleProcedures.h"
#include "RecordRows.h"
#include "automation/Error.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/SpreadGrid.h"
#include "vb/Clock.h"
#include "vb/DateTime.h"

using namespace QelMCBaseData;

// The grid tests shape a ui::SpreadGrid with parallel comma lists, then check through its getters
// what setup, filling and reading back leave in it. Setup comes first, because the field names it
// is given are the keys under which records are later filled in and read back. Columns and data
// rows count from 1, and row 0 holds the captions. The last two tests need no grid: they cover the
// time text and a picker lookup.
TEST(GridProcedures, NumberColumnsTakeTheirRangeFromTheCaption) {
    ui::SpreadGrid grid;
    std::string fields = "rate,ratio,amt,FCode,pic";
    SetupSpreadColumns(grid, "折扣率%,返利比例,金额,编码,|", fields, "10,10,10,8,2", "13,13,13,1,9", "0,0,0,1,0",
                       "0,0,1,0,0");
    struct Expect {
        int col;
        int decimals;
        double max;
    };
    // All three columns share width 10 and type 13, so only the caption explains the difference:
    // 折扣率% and 返利比例 get two decimals and a maximum of 100, 金额 gets none and 99999999. A limit that
    // was never set reads as -1 and fails.
    for (Expect e : {Expect{1, 2, 100.0}, Expect{2, 2, 100.0}, Expect{3, 0, 99999999.0}}) {
        EXPECT_EQ(grid.decimals(e.col, 1), e.decimals) << e.col;
        EXPECT_EQ(grid.minimum(e.col, 1).value_or(-1), 0.0) << e.col;
        EXPECT_EQ(grid.maximum(e.col, 1).value_or(-1), e.max) << e.col;
    }
    EXPECT_EQ(grid.maxRows(), 0);
    EXPECT_EQ(grid.maxCols(), 5);
    EXPECT_EQ(grid.colId(3), "amt");
    // The last list, "0,0,1,0,0", locks column 3; the one before it, "0,0,0,1,0", hides column 4.
    EXPECT_TRUE(grid.locked(3, 1));
    EXPECT_FALSE(grid.locked(1, 1));
    EXPECT_TRUE(grid.colHidden(4));
    EXPECT_EQ(grid.getText(1, 0), "折扣率%");
    // The fifth caption, "|", joins its column to the heading on its left, giving one span of two
    // columns from column 4.
    ASSERT_EQ(grid.spans().size(), 1u);
    EXPECT_EQ(grid.spans()[0].col, 4);
    EXPECT_EQ(grid.spans()[0].cols, 2);
}

TEST(GridProcedures, AShortListStopsTheSetupWithASubscriptError) {
    ui::SpreadGrid grid;
    std::string fields = "a,b";
    try {
        // The type list has one entry for two fields, so setup must raise an error rather than
        // default the second column.
        SetupSpreadColumns(grid, "甲,乙", fields, "10,10", "1", "0,0", "0,0");
        FAIL() << "no error";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), automation::err::SubscriptOutOfRange);
    }
}

TEST(GridProcedures, FillingMarksOnlyChangedCellsRedAndNumbersTheRows) {
    ui::SpreadGrid grid;
    std::string fields = "index,FAccNum,memo,FOperDate";
    SetupSpreadColumns(grid, "序号,积分,说明,日期", fields, "4,10,10,10", "1,13,1,0", "0,0,0,0", "0,0,0,0");
    FillSpreadFromCollection(grid, nullptr);
    EXPECT_EQ(grid.maxRows(), 0);
    auto now = rows({record({{"FAccNum", "100"}, {"memo", "甲 "}, {"FOperDate", vb::DateSerial(2026, 1, 2)}}),
                     record({{"FAccNum", 200}, {"memo", "乙"}})});
    auto before = rows({record({{"FAccNum", 100}, {"memo", "甲"}}), record({{"FAccNum", 150}})});
    FillSpreadFromCollection(grid, now, before);
    EXPECT_EQ(grid.maxRows(), 2);
    // No record has an "index" key; the fill writes the row number there itself.
    EXPECT_EQ(grid.getText(1, 2), "2");
    // The text "100" against the number 100 counts as unchanged, so the value's type does not
    // matter.
    EXPECT_EQ(grid.cellValue(2, 1), "100");
    EXPECT_EQ(grid.getText(4, 1), "2026-01-02");
    EXPECT_EQ(grid.cellForeColor(2, 1), 0);
    EXPECT_EQ(grid.cellForeColor(3, 1), 0);  // only the blanks differ
    // Row 2 is compared with the second comparison record: 200 against 150 differs, giving 255,
    // which is red.
    EXPECT_EQ(grid.cellForeColor(2, 2), 255);
    EXPECT_EQ(grid.cellForeColor(3, 2), 0);  // not in the comparison row
    FillSpreadFromCollection(grid, rows({}));
    EXPECT_EQ(grid.maxRows(), 0);
}

TEST(GridProcedures, ReadingBackWithACheckBoxColumnKeepsOnlyTickedRows) {
    ui::SpreadGrid grid;
    std::string fields = "Sel,FCardId,FVipName";
    SetupSpreadColumns(grid, "选择,卡号,姓名", fields, "4,10,10", "10,1,1", "0,0,0", "0,0,0");
    FillSpreadFromCollection(grid,
                             rows({record({{"Sel", 1}, {"FCardId", "A1"}, {"FVipName", "张三"}}),
                                   record({{"Sel", 0}, {"FCardId", "A2"}}), record({{"Sel", 1}, {"FCardId", "A3"}})}));
    // Type 10 made Sel the check-box column, so A2 with 0 is dropped and A1 and A3 remain.
    auto back = ReadSpreadRows(grid);
    ASSERT_EQ(back->count(), 2);
    auto first = std::dynamic_pointer_cast<lumo::Dictionary>(back->item(1).toObject());
    // The tick only selects the row; it is not handed back as a field.
    EXPECT_FALSE(first->lookup("Sel"));
    EXPECT_EQ(first->item("FCardId").toString(), "A1");
    EXPECT_EQ(first->item("FVipName").toString(), "张三");

    ui::SpreadGrid plain;
    std::string plainFields = "FAccNum,memo";
    SetupSpreadColumns(plain, "积分,说明", plainFields, "10,10", "13,1", "0,0", "0,0");
    FillSpreadFromCollection(plain, rows({record({{"FAccNum", 5}}), record({{"memo", "x"}})}));
    // Without a check-box column both rows come back, even though each record lacks one field.
    auto all = ReadSpreadRows(plain);
    ASSERT_EQ(all->count(), 2);
    EXPECT_EQ(std::dynamic_pointer_cast<lumo::Dictionary>(all->item(2).toObject())->item("memo").toString(), "x");
}

TEST(GridProcedures, TimeTextHasNoLeadingZeros) {
    vb::Clock::Scope at(automation::Date{vb::DateSerial(2026, 1, 2).serial + vb::TimeSerial(9, 5, 7).serial});
    // The text starts with a blank, and 9, 5 and 7 stay single digits.
    EXPECT_EQ(GetTimeText(), " 9:5:7");
}

TEST(GridProcedures, LookupOfAClassWithoutPickerAnswersNothing) { EXPECT_EQ(ShowItemLookup(7, "", ""), nullptr); }
