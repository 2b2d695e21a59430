// The host's retail configuration window over the store, driven by script.
#include <gtest/gtest.h>

#include "ConfigShop.h"
#include "hostui/RetailConfigManage.h"
#include "sqldb/Database.h"
#include "ui/Session.h"

namespace {

// The 'POS' settings as the store lists them: shift_ctrl is the ninth, and
// a setting of free text the shop added the eleventh.
constexpr const char* kSeeded = R"(
    expect form frmRetailConfig
    expect cell grdConfig 1 9 shift_ctrl
    expect cell grdConfig 2 9 0
    expect cell grdConfig 3 9 是否进行班次管理
    expect cell grdConfig 1 11 ticket_title
)";
// Starts out empty and is free text, so the window tests can type into it any value that a switch
// would refuse.
constexpr const char* kTextSetting =
    "insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('POS', 'ticket_title', '', "
    "'小票抬头');";

TEST(RetailConfigWindow, OkSavesTheChangedValuesCancelLeavesThemAlone) {
    ConfigShop shop(kTextSetting);
    {
        // Cells are given as column, then row: column 1 is the key, 2 the value, 3 the
        // description. The title holds a single quote and double quotes, which must come through
        // the SQL batch the window builds unchanged.
        ui::Session s(std::string(kSeeded) + R"(
            edit grdConfig 2 11 "it's \"on\""
            edit grdConfig 2 1 21:00:001
            click cmdOK
        )");
        hostui::RetailConfigManage().showRetailConfig();
        // A save that succeeds closes without any message.
        EXPECT_TRUE(s.dialogs().empty());
    }
    auto store = shop.store();
    EXPECT_EQ(store->call("GetItemInfo", "POS", "ticket_title").toString(), "it's \"on\"");
    EXPECT_EQ(store->call("GetItemInfo", "POS", "pos_a_endtime").toString(), "21:00:001");

    {
        // Cancel with an unsaved edit asks first. After No the stored title must still be the one
        // saved above, not "off".
        ui::Session s("edit grdConfig 2 11 off\nclick cmdCancel\nexpect dialog 数据已经修改，是否保存？\nanswer No\n");
        hostui::RetailConfigManage().showRetailConfig();
    }
    EXPECT_EQ(store->call("GetItemInfo", "POS", "ticket_title").toString(), "it's \"on\"");
}

// A switch takes 1 or 0 alone, which the shift window shows as its boxes:
// anything else is refused naming the setting, and what was typed stays.
TEST(RetailConfigWindow, ASwitchTakesOneOrNothingElseThanZero) {
    ConfigShop shop(kTextSetting);
    // Walks through three refusals before a save. "abc" and "2" are no switch values, and " 1" is
    // refused for its leading blank, so the input is not trimmed. By the third OK row 9 is already
    // valid, but row 10 still stops the save. Only the last OK, with 1 in both rows, stores them.
    ui::Session s(std::string(kSeeded) + R"(
        edit grdConfig 2 9 abc
        click cmdOK
        expect dialog 【是否进行班次管理】“abc”不是有效的值：只能是1（是）或0（否）。
        answer OK
        expect cell grdConfig 2 9 abc
        edit grdConfig 2 9 2
        click cmdOK
        expect dialog 【是否进行班次管理】“2”不是有效的值：只能是1（是）或0（否）。
        answer OK
        edit grdConfig 2 10 " 1"
        edit grdConfig 2 9 1
        click cmdOK
        expect dialog "【销售收银日期记班次日期】“ 1”不是有效的值：只能是1（是）或0（否）。"
        answer OK
        edit grdConfig 2 10 1
        click cmdOK
    )");
    hostui::RetailConfigManage().showRetailConfig();
    EXPECT_TRUE(s.finished());
    auto store = shop.store();
    EXPECT_EQ(store->call("GetItemInfo", "POS", "shift_ctrl").toString(), "1");
    EXPECT_EQ(store->call("GetItemInfo", "POS", "shift_date").toString(), "1");
}

TEST(RetailConfigWindow, AFailedSaveIsShownAndTheWindowKeepsWhatWasTyped) {
    ConfigShop shop(kTextSetting);
    {
        // Opens the shop's file directly to add a trigger that rejects just the value "bad". The
        // block ends this second connection before the window opens.
        sqldb::Database db(shop.shop().shop().path().string());
        db.exec(
            "create trigger NoBad before update on t_SystemProfile when new.FValue = 'bad' "
            "begin select raise(abort, 'bad values refused'); end");
    }
    // The end time is typed once, before the failing save, and is not typed again. Finding it
    // stored afterwards shows that the failed save did not drop the pending change, and that the
    // second OK sent both values.
    ui::Session s(std::string(kSeeded) + R"(
        edit grdConfig 2 1 22:00:001
        edit grdConfig 2 11 bad
        click cmdOK
        expect dialog-contains bad values refused
        answer OK
        expect form frmRetailConfig
        expect cell grdConfig 2 11 bad
        edit grdConfig 2 11 1
        click cmdOK
    )");
    hostui::RetailConfigManage().showRetailConfig();
    auto store = shop.store();
    EXPECT_EQ(store->call("GetItemInfo", "POS", "ticket_title").toString(), "1");
    EXPECT_EQ(store->call("GetItemInfo", "POS", "pos_a_endtime").toString(), "22:00:001");
}

}  // namespace
