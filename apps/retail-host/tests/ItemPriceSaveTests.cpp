// The host's save of the item form's rows, in this process.
#include <gtest/gtest.h>

#include "HostProgram.h"
#include "ItemPrices.h"
#include "ado/Connection.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "testsupport/ShopFixture.h"

namespace {

// Item 1001 has two units in group 7, with coefficients 1 and 12, but a price row for unit 701
// only. A save that brings in unit 702 therefore adds a row, and one that leaves out 701 takes a
// row away.
constexpr const char* kItem = R"(
insert into t_MeasureUnit (FMeasureUnitID, FItemID, FUnitGroupID, FNumber, FName, FCoefficient) values (701, 701, 7, '01', '个', 1);
insert into t_MeasureUnit (FMeasureUnitID, FItemID, FUnitGroupID, FNumber, FName, FCoefficient) values (702, 702, 7, '02', '箱', 12);
insert into t_ICItem (FItemID, FNumber, FName, FModel, FUnitGroupID, FUnitID) values (1001, '01.001', '矿泉水', '550ml', 7, 701);
insert into t_ItemPrice (FItemID, FUnitID, FBarCode, FSalePrice, FVipPrice) values (1001, 701, '6901001', 2.5, 2.2);
)";

// Every row gets the same two prices, so a test tells rows apart by unit and bar code alone.
// UnitID goes in as text, the prices as doubles.
automation::ObjectPtr formRows(std::initializer_list<std::pair<int, const char*>> units) {
    auto rows = lumo::Vector::create();
    for (auto [unit, barCode] : units) {
        auto d = lumo::Dictionary::create();
        d->setItem("UnitID", std::to_string(unit));
        d->setItem("BarCode", barCode);
        d->setItem("SalePrice", 3.0);
        d->setItem("MemberPrice", 2.0);
        rows->add(d);
    }
    return rows;
}

}  // namespace

TEST(ItemPriceSave, RefusesToWriteOverRowsChangedSinceTheyWereRead) {
    retailhost::HostProgram::setUp();
    auto fixture = testsupport::ShopFixture::create(testsupport::ShopRole::StandAlone, kItem);
    auto db = std::make_shared<ado::Connection>();
    db->open(fixture.shopConnectString());
    using retailhost::ItemPrices;

    // Both clerks must start from the same read, so the copy is taken before either save.
    auto mine = ItemPrices::savedRows(*db, 1001);
    auto theirs = mine;
    ItemPrices::save(db, 1001, theirs, formRows({{701, "THEIRS"}, {702, "THEIRS-BOX"}}));  // the other clerk first
    // The snapshot still describes 701 with its first bar code, which no longer matches the table.
    EXPECT_THROW(ItemPrices::save(db, 1001, mine, formRows({{701, "MINE"}})), retailhost::RowsChanged);
    auto now = ItemPrices::savedRows(*db, 1001);
    ASSERT_EQ(now.size(), 2u) << "nothing of the refused save was written";
    EXPECT_EQ(now[0].barCode, "THEIRS");
    EXPECT_EQ(now[1].barCode, "THEIRS-BOX");

    // The form holds 702 alone, so the save must also drop the stored row of 701.
    ItemPrices::save(db, 1001, now, formRows({{702, "MINE-BOX"}}));  // read again: saved
    now = ItemPrices::savedRows(*db, 1001);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].unitId, 702);
    EXPECT_EQ(now[0].barCode, "MINE-BOX");
}
