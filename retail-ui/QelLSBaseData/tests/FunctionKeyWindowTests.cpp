// The POS function keys (620) edited in the grid: key names typed into the
// key column, a key another function holds, the display name, flag and note
// following their cells, saving only the changed rows, and the question on
// closing with unsaved changes.
#include <gtest/gtest.h>

#include "RetailUiShop.h"
#include "sqldb/Database.h"

namespace {

// Ten functions more than the 26 every account set has: 36 rows.
constexpr const char* kMoreFunctionKeys = R"(
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F27', '功能27', '功能27', '', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F28', '功能28', '功能28', '', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F29', '功能29', '功能29', '', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F30', '功能30', '功能30', '', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F31', '功能31', '功能31', '', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F32', '功能32', '功能32', '', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F33', '功能33', '功能33', '', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F34', '功能34', '功能34', '', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F35', '功能35', '功能35', '', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F36', '功能36', '功能36', '', '1', '', '1');
)";

// Installs a trigger that aborts each update on T_Pos_Function. The trigger is stored in the
// database file, so it outlives this function's own connection and also meets the updates the
// window sends. Inserts and deletes still pass. Call it once the shop has made its file and before
// the window saves.
void posFunRefuseUpdates(const std::string& file) {
    sqldb::Database db(file);
    db.exec(
        "create trigger PosFunLocked before update on T_Pos_Function begin select raise(abort, 'keys locked'); end");
}

}  // namespace

// Drives the grid through one script and then reads seven rows back. Column 3 is the display name,
// 4 the key, 5 the flag and 6 the note; grid row n holds function n, so row 4 is F04.
TEST(FunctionKeyWindow, KeysAreTypedByNameAndOnlyTheChangedRowsAreSaved) {
    RetailUiShop shop(kMoreFunctionKeys);
    // F01 starts with the key +. Typing q, 5, . and Q leaves it there, and the save button stays
    // disabled because nothing has changed; w is accepted and enables it. Backspace is itself a
    // key name: the first press stores it in the cell, the second empties the cell. The display
    // name typed for F05 has 16 characters and is cut to 15. The filter is switched on and off
    // before saving, so the edits have to survive the rows being hidden and listed again.
    shop.show(620, R"(
        expect form frmPOSFun
        expect disabled cmdModify
        expect fpSpread.MaxRows 36
        expect cell fpSpread 2 36 功能36
        click fpSpread 4 1
        type q
        expect cell fpSpread 4 1 +
        type 5
        type .
        type Q
        expect cell fpSpread 4 1 +
        expect disabled cmdModify
        type w
        expect cell fpSpread 4 1 w
        expect enabled cmdModify
        click fpSpread 4 2
        key {ENTER}
        expect cell fpSpread 4 2 Enter
        click fpSpread 4 3
        key {BACKSPACE}
        expect cell fpSpread 4 3 Backspace
        key {BACKSPACE}
        expect cell fpSpread 4 3 ""
        edit fpSpread 6 4 "it's 50% off"
        edit fpSpread 3 5 一二三四五六七八九十一二三四五六
        expect cell fpSpread 3 5 一二三四五六七八九十一二三四五
        check fpSpread 5 6
        click chkShowUse
        expect fpSpread.MaxRows 34
        click chkShowUse
        expect fpSpread.MaxRows 36
        click cmdModify
        expect dialog 已保存
        answer OK
        expect disabled cmdModify
        click cmdCancel
    )");
    // F01 to F06 each carry one edit, and the other columns must come back as they were: F04 gains
    // its note but keeps the key %. The quote and the percent sign in that note must be stored
    // literally. F07 was not touched and stands for the unchanged rows.
    EXPECT_EQ(shop.rows("select FFuncId, FFuncUdname, FPosKey, Flag, Memo from T_Pos_Function "
                        "where FFuncId in ('F01','F02','F03','F04','F05','F06','F07') order by FFuncId"),
              "F01|结算|w|1|\nF02|数量|Enter|1|\nF03|单笔折扣||1|\nF04|整单折扣|%|1|it's 50% off\n"
              "F05|一二三四五六七八九十一二三四五|-|1|\nF06|整单取消|c|0|\nF07|退货|r|1|\n");
}

// Checks the three answers to the closing question first, then a save that the database refuses
// both from the button and from the closing question.
TEST(FunctionKeyWindow, ClosingWithChangesAsksAndAFailedSaveKeepsThemAsked) {
    struct Case {
        // The button pressed in the closing question.
        const char* answer;
        const char* then;  // what follows the answer, to the window's close
        // The key F01 must hold in the table afterwards: "a" if the change was saved, "+" if it
        // was dropped.
        const char* key;
    };
    // 取消 keeps the window with the key typed, until it is closed again.
    for (const Case& c : {Case{"Yes", "expect dialog 已保存\nanswer OK", "a"}, Case{"No", "", "+"},
                          Case{"Cancel",
                               "expect form frmPOSFun\nexpect cell fpSpread 4 1 a\nclick cmdCancel\n"
                               "expect dialog 当前数据已修改，是否保存？\nanswer No",
                               "+"}}) {
        SCOPED_TRACE(c.answer);
        // A new shop for each answer; otherwise the "a" stored by Yes would be the starting key of
        // the next case.
        RetailUiShop shop;
        shop.show(620, std::string(R"(
            click fpSpread 4 1
            type a
            click cmdCancel
            expect dialog 当前数据已修改，是否保存？
            answer )") + c.answer +
                           "\n" + c.then);
        EXPECT_EQ(shop.value("select FPosKey from T_Pos_Function where FFuncId = 'F01'").toText(), c.key);
    }
    RetailUiShop shop;
    // The trigger goes in after the shop has filled its tables and before the window opens, so the
    // window loads normally and only its saves fail.
    posFunRefuseUpdates(shop.file());
    // A failed save must leave the change pending. The save button therefore stays enabled,
    // closing asks again, and a Yes that fails leaves the window open. Only the final No lets it
    // close.
    shop.show(620, R"(
        click fpSpread 4 1
        type a
        click cmdModify
        expect dialog-contains 数据与已有的记录冲突
        answer OK
        expect enabled cmdModify
        click cmdCancel
        expect dialog 当前数据已修改，是否保存？
        answer Yes
        expect dialog-contains 数据与已有的记录冲突
        answer OK
        expect form frmPOSFun
        click cmdCancel
        expect dialog 当前数据已修改，是否保存？
        answer No
    )");
    EXPECT_EQ(shop.value("select FPosKey from T_Pos_Function where FFuncId = 'F01'").toText(), "+");
}
