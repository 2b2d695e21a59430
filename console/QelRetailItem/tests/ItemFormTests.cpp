// The item price and barcode form, driven by a script over a shop's account
// set through the host's application connection.
#include <gtest/gtest.h>

#include "QelRetailItem/Application.h"
#include "QelRetailItem/Registration.h"
#include "automation/Registry.h"
#include "frmItem.h"
#include "host/AccountSet.h"
#include "host/HostSession.h"
#include "host/RightsTable.h"
#include "hostui/HostWindows.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "sqldb/Database.h"
#include "system/TemporarySettings.h"
#include "testsupport/ShopFixture.h"
#include "ui/Form.h"
#include "ui/ScriptDriver.h"
#include "ui/Session.h"

using automation::Variant;

namespace {

// Item 1001 in unit group 7 (个 1, 箱 12, 包 6; a unit of another group),
// saved prices for 个 and 箱, and a POS sale of 个.
constexpr const char* kItem = R"(
insert into t_MeasureUnit (FMeasureUnitID, FItemID, FUnitGroupID, FNumber, FName, FCoefficient) values (701, 701, 7, '01', '个', 1);
insert into t_MeasureUnit (FMeasureUnitID, FItemID, FUnitGroupID, FNumber, FName, FCoefficient) values (702, 702, 7, '02', '箱', 12);
insert into t_MeasureUnit (FMeasureUnitID, FItemID, FUnitGroupID, FNumber, FName, FCoefficient) values (703, 703, 7, '03', '包', 6);
insert into t_MeasureUnit (FMeasureUnitID, FItemID, FUnitGroupID, FNumber, FName, FCoefficient) values (801, 801, 8, '01', '公斤', 1);
insert into t_ICItem (FItemID, FNumber, FName, FModel, FUnitGroupID, FUnitID) values (1001, '01.001', '矿泉水', '550ml', 7, 701);
insert into t_ItemPrice (FItemID, FUnitID, FBarCode, FSalePrice, FVipPrice) values (1001, 701, '6901001', 2.5, 2.2);
insert into t_ItemPrice (FItemID, FUnitID, FBarCode, FSalePrice, FVipPrice) values (1001, 702, '6901012', 28, 26);
insert into T_Pos_SaleList (FFlowNo, FOperDate, FBranchId, FItemID, FUnitID, FBarCode, FSaleQty, FSalePrice, FSaleMoney)
    values ('P0001', '2024-01-01', 0, 1001, 701, '6901001', 2, 2.5, 5);
)";

// Builds a unit text as the form's list and handed-back rows hold it: the name, 150 blanks, then
// id and coefficient behind bars, so that 箱 ends in "|702|12". The tests compare whole strings, so
// the padding has to match to the blank.
std::string unit(const char* name, int id, int coefficient) {
    return std::string(name) + std::string(150, ' ') + "|" + std::to_string(id) + "|" + std::to_string(coefficient);
}

// One handed-back row. rowsOf fills it by position, so a change in the order of the fields must be
// made there too. Prices are numbers here, while the unit id and coefficient stay text and are
// compared as "703" and "6".
struct Row {
    std::string barCode;
    double salePrice, memberPrice;
    std::string unitId, unit, coefficient;
};

// Unpacks vctData, a lumo::Vector holding one lumo::Dictionary for a row. A null object gives no
// rows, which lets a test read a form closed without saving as an empty list.
std::vector<Row> rowsOf(const automation::ObjectPtr& vct) {
    std::vector<Row> rows;
    if (!vct) return rows;
    auto v = std::dynamic_pointer_cast<lumo::Vector>(vct);
    // The vector counts from 1, so the last index is count() itself.
    for (int32_t i = 1; i <= v->count(); ++i) {
        auto d = std::dynamic_pointer_cast<lumo::Dictionary>(v->item(i).obj());
        rows.push_back(Row{d->item("BarCode").toString(), d->item("SalePrice").toDouble(),
                           d->item("MemberPrice").toDouble(), d->item("UnitID").toString(), d->item("Unit").toString(),
                           d->item("Coefficient").toString()});
    }
    return rows;
}

// Gives a test its own shop filled from kItem and a host session on it. The session is begun last,
// once the shop file, the registered classes and the user it needs are there.
class ItemForm : public ::testing::Test {
protected:
    ItemForm() : shop_(testsupport::ShopFixture::create(testsupport::ShopRole::StandAlone, kItem)) {
        // The static's initializer runs once in the process, so the classes are registered for the
        // first test of this fixture and not again for the later ones.
        static bool registered = [] {
            hostui::registerPlatform();
            QelRetailItem::registerClasses();
            return true;
        }();
        (void)registered;
        host::ShopConnection connection;
        connection.connectString = "Provider=SQLite;Data Source=" + shop_.shop().path().string();
        // The connection string contains a semicolon, which would end a plain value in the login
        // properties; the braces keep it together as one value. The user must exist in the shop's
        // account set, because the result is dereferenced for the session.
        auto admin = host::RightsTable(*host::AccountSet::open("ConnectString={" + connection.connectString + "}"))
                         .findUser(16394);
        host::HostSession::begin(connection, *admin);
    }
    // The destructor's body runs before the members are destroyed, so the session ends while the
    // shop it is connected to still exists.
    ~ItemForm() override { host::HostSession::end(); }

    // The host's side: the item's facts, then the form.
    automation::ObjectPtr open(int32_t itemId = 1001) {
        // Sets the item's facts but does not show the form, which leaves a test room to set
        // vctData before ShowForm. Unit group 7 offers 个, 箱 and 包. An itemId of 0 stands for an
        // item without saved rows.
        automation::ObjectPtr app = automation::CreateObject("QelRetailItem.Application");
        app->let("ItemNumber", "01.001");
        app->let("ItemName", "矿泉水");
        app->let("ItemModel", "550ml");
        app->let("ItemID", itemId);
        app->let("UnitGroupID", 7);
        return app;
    }

    // Declared before shop_, so the temporary settings are in place before the shop is created and
    // are dropped after it is gone.
    sys::TemporarySettings settings_;
    testsupport::ShopFixture shop_;
};

TEST_F(ItemForm, AddAUnitRefuseDuplicatesAndUsedUnitsAndHandTheRowsBack) {
    // The numbers after the grid's name are column and row. A unit is picked by its place in the
    // list, counted from 0: "edit Spread 1 3 2" puts 包 (703, coefficient 6) in row 3, and choice 1
    // in row 4 repeats the 箱 of row 2. Emptying the unit cell clears the rest of its row, which is
    // how the script takes row 4 away again after a refusal.
    ui::Session s(R"(
        expect form frmItem
        expect lblNumber.Caption 物料编号：01.001
        expect lblName.Caption 物料名称：矿泉水
        expect lblModel.Caption 规格型号：550ml
        expect cell Spread 3 1 6901001
        expect cell Spread 4 1 2.5000
        expect cell Spread 3 2 6901012
        expect cell Spread 2 2 12

        # add the unit 包 with its barcode and prices
        edit Spread 1 3 2
        expect cell Spread 2 3 6
        expect cell Spread 6 3 703
        edit Spread 3 3 6901006
        edit Spread 4 3 14.5
        edit Spread 5 3 13

        # a unit twice
        edit Spread 1 4 1
        edit Spread 3 4 6901099
        click cmdOK
        expect dialog 第2行和第4行单位重复，请重新输入！
        answer OK
        edit Spread 1 4 ""
        expect cell Spread 3 4 ""

        # a barcode twice
        edit Spread 3 3 6901012
        click cmdOK
        expect dialog 第2行和第3行条形码重复，请重新输入！
        answer OK
        edit Spread 3 3 6901006

        # a row without a barcode
        edit Spread 1 4 1
        click cmdOK
        expect dialog 第2行和第4行单位重复，请重新输入！
        answer OK
        edit Spread 1 4 0
        click cmdOK
        expect dialog 第1行和第4行单位重复，请重新输入！
        answer OK
        edit Spread 1 4 ""

        # the unit that POS sales use stays
        cell Spread 3 1
        click cmdDelete
        expect dialog 单位已使用，不能删除！
        answer OK
        expect cell Spread 3 1 6901001

        # an unused unit goes
        cell Spread 3 2
        click cmdDelete
        expect cell Spread 3 2 6901006

        click cmdOK
    )");
    // The script is queued in the session first, because ShowForm plays it while the form is open
    // and returns once the form has closed.
    automation::ObjectPtr app = open();
    app->call("ShowForm");
    EXPECT_TRUE(s.finished());
    EXPECT_TRUE(app->get("OK").toBool());
    EXPECT_TRUE(app->get("DataChanged").toBool());
    auto rows = rowsOf(app->get("vctData").toObject());
    // 箱 was deleted from row 2 and 包 moved up from row 3, which leaves 701 and 703. The assertion
    // stops the test here on another count, since the lines below index both rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].barCode, "6901001");
    EXPECT_EQ(rows[0].unit, unit("个", 701, 1));
    EXPECT_EQ(rows[0].unitId, "701");
    EXPECT_EQ(rows[0].coefficient, "1");
    EXPECT_DOUBLE_EQ(rows[0].salePrice, 2.5);
    EXPECT_DOUBLE_EQ(rows[0].memberPrice, 2.2);
    EXPECT_EQ(rows[1].barCode, "6901006");
    EXPECT_EQ(rows[1].unit, unit("包", 703, 6));
    EXPECT_EQ(rows[1].unitId, "703");
    EXPECT_EQ(rows[1].coefficient, "6");
    EXPECT_DOUBLE_EQ(rows[1].salePrice, 14.5);
    EXPECT_DOUBLE_EQ(rows[1].memberPrice, 13);
}

TEST_F(ItemForm, TheUnitListHoldsTheUnitGroupOnly) {
    ui::Session s;
    automation::ObjectPtr app = open();
    // The form is created apart from app and still sees the item set there, because the properties
    // are one set for the process.
    auto form = std::make_shared<QelRetailItem::frmItem>();
    form->load();
    // A tab follows the last unit as well as the ones between. 公斤 belongs to group 8 and must not
    // appear.
    EXPECT_EQ(form->unitList(), unit("个", 701, 1) + "\t" + unit("箱", 702, 12) + "\t" + unit("包", 703, 6) + "\t");
    // The POS sale in kItem is of unit 701, which is in row 1. Unit 702 has a saved price but no
    // sale, so its row stays open to change.
    EXPECT_TRUE(form->Spread.locked(QelRetailItem::frmItem::ColUnit, 1));  // sold in this unit
    EXPECT_FALSE(form->Spread.locked(QelRetailItem::frmItem::ColUnit, 2));
    EXPECT_TRUE(form->Spread.colHidden(QelRetailItem::frmItem::ColUnitID));
    form->unload();
}

TEST_F(ItemForm, AUsedUnitCannotBeChangedEither) {
    // Row 1 is the sold unit, so its unit cell is locked. The edit makes the script fail with an
    // exception that leaves through ShowForm, where other refusals show a dialog.
    ui::Session s("edit Spread 1 1 2");
    try {
        open()->call("ShowForm");
        ADD_FAILURE() << "the unit of a sold row was changed";
    } catch (const std::exception& e) {
        // The catch takes any standard exception, so the text is checked to make sure that the
        // locked cell was the cause.
        EXPECT_NE(std::string(e.what()).find("只能看，不能改"), std::string::npos) << e.what();
    }
}

TEST_F(ItemForm, RowsFromTheHostAreShownAsGivenAndNoneIsLocked) {
    // The host hands in one row, while the database has two for this item. Row 2 must therefore be
    // empty, and the barcode must be HOST-1 and not 6901001. Unit 701 has been sold, yet its cell
    // takes an edit here, because rows from the host are not locked.
    auto vct = lumo::Vector::create();
    auto d = lumo::Dictionary::create();
    d->setItem("Unit", unit("个", 701, 1));
    d->setItem("Coefficient", "1");
    d->setItem("BarCode", "HOST-1");
    d->setItem("SalePrice", 3.0);
    d->setItem("MemberPrice", 2.0);
    d->setItem("UnitID", "701");
    vct->add(d);
    ui::Session s(R"(
        expect cell Spread 3 1 HOST-1
        expect cell Spread 3 2 ""
        edit Spread 1 1 1
        click cmdCancel
        expect dialog 数据已经修改，是否保存？
        answer No
    )");
    automation::ObjectPtr app = open();
    app->set("vctData", vct);
    app->call("ShowForm");
    EXPECT_TRUE(s.finished());
    EXPECT_FALSE(app->get("OK").toBool());
    EXPECT_FALSE(app->get("DataChanged").toBool());  // let go
    // Compares the object itself and not its contents: a cancelled form must leave the host's own
    // vector in place, not an equal copy.
    EXPECT_EQ(app->get("vctData").toObject(), vct);  // cancelled: the host's rows as they were
}

// A price typed is never dropped without the question, whichever road
// closes the form: 是 hands the rows over as 确定 does, 否 lets them go,
// 取消 keeps the form with the price in it.
TEST_F(ItemForm, APriceTypedIsAskedAboutBeforeAnyRoadClosesTheForm) {
    // One way of closing after a price was typed: the step that closes, the answer to the
    // question, the steps still needed until the form is gone, and whether rows are expected back.
    struct Case {
        const char* road;
        const char* answer;
        const char* after;  // to the form's close
        bool handedOver;
    };
    const Case cases[] = {
        {"click cmdCancel", "No", "", false},
        {"close", "No", "", false},
        {"click cmdCancel", "Yes", "", true},
        {"close", "Cancel",
         "expect form frmItem\nexpect cell Spread 4 1 3.5000\nclose\nexpect dialog 数据已经修改，是否保存？\nanswer "
         "Yes",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.road) + " " + c.answer);
        // Puts the case together as one script: type 3.5 over the saved 2.50, close, answer, then
        // the remaining steps. With Cancel the form stays open, so that case checks the price is
        // still there, closes again and answers Yes, which is why it expects rows.
        ui::Session s(std::string("edit Spread 4 1 3.5\n") + c.road +
                      "\nexpect dialog 数据已经修改，是否保存？\nanswer " + c.answer + "\n" + c.after);
        automation::ObjectPtr app = open();
        app->call("ShowForm");
        EXPECT_TRUE(s.finished());
        EXPECT_EQ(app->get("OK").toBool(), c.handedOver);
        const auto rows = rowsOf(app->get("vctData").toObject());
        if (c.handedOver) {
            ASSERT_EQ(rows.size(), 2u);
            EXPECT_EQ(rows[0].salePrice, 3.5);
        } else {
            // No rows were handed in and none were accepted, so vctData is null and rowsOf returns
            // an empty list.
            EXPECT_TRUE(rows.empty());
        }
    }
}

TEST_F(ItemForm, ADeleteWhoseCheckCannotBeMadeSaysWhyAndKeepsTheRow) {
    auto vct = lumo::Vector::create();
    auto d = lumo::Dictionary::create();
    d->setItem("Unit", unit("个", 701, 1));
    d->setItem("BarCode", "HOST-1");
    d->setItem("UnitID", "701");
    vct->add(d);
    // Renaming the sales table makes the check for a used unit fail with an error instead of
    // answering yes or no. The row comes from the host, so the form still opens without complaint
    // and the delete is the first step to report the table.
    shop_.shop().db().exec("alter table T_Pos_SaleList rename to T_Pos_SaleList_away");
    // The last click closes the form with no question about saving, so a delete that was turned
    // down does not count as a change.
    ui::Session s(R"(
        cell Spread 3 1
        click cmdDelete
        expect dialog-contains 缺少所需的表
        answer OK
        expect cell Spread 3 1 HOST-1
        click cmdCancel
    )");
    automation::ObjectPtr app = open();
    app->set("vctData", vct);
    app->call("ShowForm");
    EXPECT_TRUE(s.finished());
}

TEST_F(ItemForm, ARefusedOKLeavesTheHostsRowsAlone) {
    auto vct = lumo::Vector::create();
    // Both rows have unit 701 but different barcodes, so the repeated unit is what OK must report.
    for (auto [u, bar] : {std::pair{unit("个", 701, 1), "A"}, std::pair{unit("个", 701, 1), "B"}}) {
        auto d = lumo::Dictionary::create();
        d->setItem("Unit", u);
        d->setItem("BarCode", bar);
        d->setItem("UnitID", "701");
        vct->add(d);
    }
    ui::Session s("click cmdOK\nexpect dialog 第1行和第2行单位重复，请重新输入！\nanswer OK\nclick cmdCancel");
    automation::ObjectPtr app = open();
    app->set("vctData", vct);
    app->call("ShowForm");
    EXPECT_FALSE(app->get("OK").toBool());
    EXPECT_EQ(app->get("vctData").toObject(), vct);
    // The vector is the same object as before and still has both rows, so the refused OK neither
    // replaced nor emptied it.
    EXPECT_EQ(vct->count(), 2);
}

TEST_F(ItemForm, WithoutAnItemIdEveryRowCanGoAndEmptyPricesAreZero) {
    // Row 1 takes 个, and row 2 a barcode without a unit. 个 has a sale for item 1001, but with item
    // id 0 the delete goes through and row 2 moves up. OK then asks for the unit of row 1, until
    // its barcode is emptied and the row has nothing left in it.
    ui::Session s(R"(
        edit Spread 1 1 0
        edit Spread 3 1 X1
        edit Spread 3 2 "orphan barcode"
        cell Spread 3 1
        click cmdDelete
        expect cell Spread 3 1 "orphan barcode"
        edit Spread 1 2 1
        edit Spread 3 2 X2
        click cmdOK
        expect dialog 请选择第1行的单位！
        answer OK
        edit Spread 3 1 ""
        click cmdOK
    )");
    automation::ObjectPtr app = open(0);
    app->call("ShowForm");
    EXPECT_TRUE(s.finished());
    auto rows = rowsOf(app->get("vctData").toObject());
    ASSERT_EQ(rows.size(), 1u);  // the emptied row is skipped
    EXPECT_EQ(rows[0].barCode, "X2");
    // No price was typed in this row, and it is handed back as 0.
    EXPECT_EQ(rows[0].salePrice, 0);
    EXPECT_EQ(rows[0].memberPrice, 0);
}

TEST_F(ItemForm, PricesThatAreNoPricesAndRowsWithoutAUnitAreRefusedAndKept) {
    // A refused edit is remembered for its cell until that cell takes a price. The first OK stops
    // at the retail price of row 1; once that and the member price of row 2 are retyped, the next
    // OK stops at the retail price of row 2. The single key x in the member price of row 1 is
    // refused at once but leaves nothing behind, as OK later passes without that cell being
    // retyped.
    ui::Session s(R"(
        # text the price cells refuse is told at once; the cell keeps its price
        edit Spread 4 1 abc
        expect dialog 第1行的零售价应是0到99999999.9999之间的数字，请重新输入！
        answer OK
        expect cell Spread 4 1 2.5000
        edit Spread 5 2 -5
        expect dialog 第2行的会员价应是0到99999999.9999之间的数字，请重新输入！
        answer OK
        edit Spread 4 2 999999999999
        expect dialog 第2行的零售价应是0到99999999.9999之间的数字，请重新输入！
        answer OK
        cell Spread 5 1
        type x
        expect dialog 第1行的会员价应是0到99999999.9999之间的数字，请重新输入！
        answer OK

        # and OK does not save what the cells fell back to
        click cmdOK
        expect dialog 第1行的零售价应是0到99999999.9999之间的数字，请重新输入！
        answer OK
        edit Spread 4 1 3
        edit Spread 5 2 26
        click cmdOK
        expect dialog 第2行的零售价应是0到99999999.9999之间的数字，请重新输入！
        answer OK
        edit Spread 4 2 30

        # a row with a barcode and prices but no unit
        edit Spread 3 3 6909999
        edit Spread 4 3 1.5
        click cmdOK
        expect dialog 请选择第3行的单位！
        answer OK
        expect cell Spread 3 3 6909999
        edit Spread 1 3 2
        click cmdOK
    )");
    automation::ObjectPtr app = open();
    app->call("ShowForm");
    EXPECT_TRUE(s.finished());
    EXPECT_TRUE(app->get("OK").toBool());
    auto rows = rowsOf(app->get("vctData").toObject());
    // Row 3 counts as soon as its unit is picked; the barcode and price typed before that were
    // kept through the refused OK.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_DOUBLE_EQ(rows[0].salePrice, 3);
    EXPECT_DOUBLE_EQ(rows[1].salePrice, 30);
    EXPECT_DOUBLE_EQ(rows[1].memberPrice, 26);
    EXPECT_EQ(rows[2].barCode, "6909999");
    EXPECT_EQ(rows[2].unitId, "703");
    EXPECT_DOUBLE_EQ(rows[2].salePrice, 1.5);
}

// Another clerk saves the item's rows while this form is open.
class ChangedMeanwhile : public ui::ScriptDriver {
public:
    // The shop is borrowed by reference, so it has to outlive the driver.
    explicit ChangedMeanwhile(testsupport::ShopFixture& shop) : shop_(shop) {}
    void formShown(ui::Form& form) override {
        ui::ScriptDriver::formShown(form);
        // The form has read its rows by the time it is shown, so an update made now is a change
        // behind its back. It touches the saved row of 702, the same one the script edits.
        if (form.className() == "frmItem")
            shop_.shop().run("update t_ItemPrice set FBarCode = 'OTHER' where FItemID = 1001 and FUnitID = 702");
    }

private:
    testsupport::ShopFixture& shop_;
};

TEST_F(ItemForm, ASaveOverRowsChangedSinceTheyWereReadIsRefused) {
    ui::Session s;
    ChangedMeanwhile driver(shop_);
    driver.append(R"(
        edit Spread 3 2 MINE
        click cmdOK
        expect dialog 记录已被其他用户修改，请重新读取！
        answer OK
        expect cell Spread 3 2 MINE
        click cmdCancel
        expect dialog 数据已经修改，是否保存？
        answer No
    )");
    // Replaces the session's own driver, whose script is empty. The steps are on this driver, so
    // the test asks it for remaining() and does not use finished().
    ui::app().setDriver(&driver);
    automation::ObjectPtr app = open();
    app->call("ShowForm");
    EXPECT_EQ(driver.remaining(), 0u);
    EXPECT_FALSE(app->get("OK").toBool());
    // The rows came from the database and the save was refused, so the host has nothing to take
    // over.
    EXPECT_EQ(app->get("vctData").toObject(), nullptr);
}

TEST_F(ItemForm, AMissingBarcodeIsAsked) {
    // A unit alone is enough for row 3 to count as filled, so OK asks for the barcode instead of
    // skipping it as it does an empty row.
    ui::Session s(R"(
        edit Spread 1 3 2
        click cmdOK
        expect dialog 请输入第3行的条形码！
        answer OK
        close
        expect dialog 数据已经修改，是否保存？
        answer No
    )");
    automation::ObjectPtr app = open();
    app->call("ShowForm");
    EXPECT_TRUE(s.finished());
    EXPECT_FALSE(app->get("OK").toBool());
}

TEST_F(ItemForm, ANewObjectStartsClean) {
    auto first = std::make_shared<QelRetailItem::Application>();
    // Sets all three properties away from their starting values, so that the checks below can only
    // pass if creating the second object resets them.
    first->setOK(true);
    first->setDataChanged(true);
    first->setVctData(lumo::Vector::create());
    auto second = std::make_shared<QelRetailItem::Application>();
    EXPECT_FALSE(first->ok());  // one set of properties for the process
    EXPECT_FALSE(second->dataChanged());
    EXPECT_EQ(second->vctData(), nullptr);
    // The rows are set through the second object and released by the end of the first. A host that
    // holds two objects loses the rows when either one goes.
    second->setVctData(lumo::Vector::create());
    first.reset();
    EXPECT_EQ(second->vctData(), nullptr);  // an object that ends releases the rows
}

TEST(ItemFormAlone, ALoadFailureIsShownAndTheFormStaysOpen) {
    automation::Registry::Override o;
    // Takes away the class the form needs for its connection, so that loading fails by name. This
    // test has no fixture and so no shop or session, and registers the form's classes itself.
    o.remove("QelConnection.AppConnection");
    QelRetailItem::registerClasses();
    // After the error is answered the script still finds frmItem and has to close it. No question
    // about saving follows, since nothing was typed.
    ui::Session s("expect dialog-contains QelConnection.AppConnection\nanswer OK\nexpect form frmItem\nclose");
    automation::CreateObject("QelRetailItem.Application")->call("ShowForm");
    EXPECT_TRUE(s.finished());
}

}  // namespace
