// The host's retail configuration window over the store, driven by script.
#include <gtest/gtest.h>

#include "ConfigShop.h"
#include "hostui/RetailConfigManage.h"
#include "sqldb/Database.h"
#include "ui/Session.h"

namespace {

// The 'POS' settings as the store lists them: shift_ctrl is the ninth.
constexpr const char* kSeeded = R"(
    expect form frmRetailConfig
    expect cell grdConfig 1 9 shift_ctrl
    expect cell grdConfig 2 9 0
    expect cell grdConfig 3 9 是否进行班次管理
)";

TEST(RetailConfigWindow, OkSavesTheChangedValuesCancelLeavesThemAlone) {
    ConfigShop shop;
    {
        ui::Session s(std::string(kSeeded) + R"(
            edit grdConfig 2 9 "it's \"on\""
            edit grdConfig 2 1 21:00:001
            click cmdOK
        )");
        hostui::RetailConfigManage().showRetailConfig();
        EXPECT_TRUE(s.dialogs().empty());
    }
    auto store = shop.store();
    EXPECT_EQ(store->call("GetItemInfo", "POS", "shift_ctrl").toString(), "it's \"on\"");
    EXPECT_EQ(store->call("GetItemInfo", "POS", "pos_a_endtime").toString(), "21:00:001");

    {
        ui::Session s("edit grdConfig 2 9 off\nclick cmdCancel\nexpect dialog 数据已经修改，是否保存？\nanswer No\n");
        hostui::RetailConfigManage().showRetailConfig();
    }
    EXPECT_EQ(store->call("GetItemInfo", "POS", "shift_ctrl").toString(), "it's \"on\"");
}

TEST(RetailConfigWindow, AFailedSaveIsShownAndTheWindowKeepsWhatWasTyped) {
    ConfigShop shop;
    {
        sqldb::Database db(shop.shop().shop().path().string());
        db.exec(
            "create trigger NoBad before update on t_SystemProfile when new.FValue = 'bad' "
            "begin select raise(abort, 'bad values refused'); end");
    }
    ui::Session s(std::string(kSeeded) + R"(
        edit grdConfig 2 1 22:00:001
        edit grdConfig 2 9 bad
        click cmdOK
        expect dialog-contains bad values refused
        answer OK
        expect form frmRetailConfig
        expect cell grdConfig 2 9 bad
        edit grdConfig 2 9 1
        click cmdOK
    )");
    hostui::RetailConfigManage().showRetailConfig();
    auto store = shop.store();
    EXPECT_EQ(store->call("GetItemInfo", "POS", "shift_ctrl").toString(), "1");
    EXPECT_EQ(store->call("GetItemInfo", "POS", "pos_a_endtime").toString(), "22:00:001");
}

}  // namespace
