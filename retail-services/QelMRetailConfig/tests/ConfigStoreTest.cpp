// The store of the point-of-sale settings, late-bound as the host calls it.
#include <gtest/gtest.h>

#include "ConfigShop.h"
#include "automation/Error.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"

namespace {

using automation::Variant;

// The doubled quote stores the key it's. Stock 02 is inserted before 01, so a sorted list shows
// that the query orders by number, and 03 is there to be left out as deleted.
constexpr const char* kRows = R"(
insert into t_SystemProfile (FCategory, FKey, FValue) values ('POS', 'it''s', 'quoted');
insert into t_SystemProfile (FCategory, FKey, FValue) values ('POS', 'nothing', null);
insert into t_Stock (FItemID, FNumber, FName) values (12, '02', '二店');
insert into t_Stock (FItemID, FNumber, FName) values (11, '01', '一店');
insert into t_Stock (FItemID, FNumber, FName, FDeleted) values (13, '03', '三店', 1);
)";

TEST(ConfigStore, ReadsOneSettingOfAnyCategory) {
    ConfigShop shop(kRows);
    auto store = shop.store();
    // A Null value and a missing key both read as "". The Base case shows that reading is not
    // limited to the POS category. In the last case the whole text, quotes included, is taken as a
    // category name, which no row has.
    const struct {
        const char* category;
        const char* key;
        const char* value;
    } cases[] = {
        {"POS", "shift_ctrl", "0"}, {"POS", "it's", "quoted"},    {"POS", "nothing", ""},
        {"POS", "no such key", ""}, {"Base", "AutoNumbers", "0"}, {"POS' or '1'='1", "shift_ctrl", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(store->call("GetItemInfo", c.category, c.key).toString(), c.value) << c.key;
}

TEST(ConfigStore, ListsThePosSettingsAndTheStocksNotDeleted) {
    ConfigShop shop(kRows);
    auto store = shop.store();
    auto rows = std::dynamic_pointer_cast<lumo::Vector>(store->call("GetConfigInfo").toObject());
    // The account set brings POS rows of its own, so the expected count is asked of the database
    // instead of being written here.
    ASSERT_EQ(rows->count(), std::stoi(shop.value("select count(*) from t_SystemProfile where FCategory = 'POS'")));
    // Items of the vector are counted from 1.
    auto first = std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(1).toObject());
    for (const char* column : {"FCategory", "FKey", "FValue", "FDescription"})
        EXPECT_TRUE(first->lookup(column)) << column;

    // The argument has no effect on the list: an empty text, a real number and a text with quotes
    // all give the same two stocks.
    for (const char* number : {"", "01", "x' or '1'='1"}) {
        auto stocks = store->call("GetStockList", number);
        auto& rs = automation::objectOf(stocks);
        std::string listed;
        for (; !rs.get("EOF").toBool(); rs.call("MoveNext")) listed += rs.get("Fields", "FNumber").toString() + " ";
        EXPECT_EQ(listed, "01 02 ") << number;
    }

    shop.shop().shop().run("delete from t_SystemProfile where FCategory = 'POS'");
    // With no rows left the call still returns a vector, with a count of 0, so the caller needs no
    // test for Nothing.
    EXPECT_EQ(std::dynamic_pointer_cast<lumo::Vector>(store->call("GetConfigInfo").toObject())->count(), 0);
}

TEST(ConfigStore, SavesTheCallersBatchWholeOrNotAtAll) {
    ConfigShop shop(kRows);
    auto store = shop.store();
    // Two statements in one text, parted only by a line break. Checking the second one shows that
    // the batch ran to its end.
    Variant batch(
        "update t_SystemProfile set FValue = '1' where FCategory = 'POS' and FKey = 'shift_ctrl'\r\n"
        "update t_SystemProfile set FValue = '1' where FCategory = 'POS' and FKey = 'shift_date'");
    EXPECT_TRUE(store->call("SaveConfigInfo", automation::byRef(batch)).toBool());
    EXPECT_EQ(shop.value("select FValue from t_SystemProfile where FKey = 'shift_date'"), "1");

    // The first update is valid and the insert after it fails, on a key the account set already
    // has.
    Variant failing(
        "update t_SystemProfile set FValue = '2' where FCategory = 'POS' and FKey = 'shift_ctrl'\r\n"
        "insert into t_SystemProfile (FCategory, FKey) values ('POS', 'shift_date')");
    EXPECT_THROW(store->call("SaveConfigInfo", automation::byRef(failing)), automation::AutomationError);
    // Still the 1 of the first batch. A 2 here would mean that the update ahead of the failing
    // insert had been kept.
    EXPECT_EQ(shop.value("select FValue from t_SystemProfile where FKey = 'shift_ctrl'"), "1");
}

}  // namespace
