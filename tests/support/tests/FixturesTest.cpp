/*
 * Checks the test databases and the shop fixtures: their rows, their settings and the life of
 * their files. The account set tests go through TestDatabase or AccountSetConnection, the shop
 * tests through a ShopFixture, whose role decides which databases exist and what its property bag
 * holds. Settings are read back from the database with profile(), so what was stored is checked
 * and not what was asked for. The clock and the published property bag are reached without an
 * object, so a test that changes them must leave them cleared for the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "ado/Ado.h"
#include "host/PropertyBag.h"
#include "lumo/Dictionary.h"
#include "sqldb/DateTime.h"
#include "testsupport/AccountSetConnection.h"
#include "testsupport/ShopFixture.h"
#include "testsupport/TestDatabase.h"

namespace {

using testsupport::ShopFixture;
using testsupport::ShopRole;
using testsupport::TestDatabase;

// Takes the first row's value as text, so numbers are compared as strings (13 as "13"). The
// setting must exist in the database.
std::string profile(TestDatabase& database, const std::string& category, const std::string& key) {
    auto result = database.run("select FValue from t_SystemProfile where FCategory = '" + category + "' and FKey = '" +
                               key + "'");
    return result.firstResultSet()->at(0, 0).toText();
}

TEST(TestDatabase, EachTestGetsAnIndependentCopyWithItsOwnRows) {
    auto first = TestDatabase::accountSet("insert into t_Stock (FItemID, FNumber, FName) values (11, '01', '旗舰店')");
    // Made after the first one got its row, so a count of 0 shows that the row did not reach what
    // the copies are made from.
    auto second = TestDatabase::accountSet();
    EXPECT_NE(first.path(), second.path());
    EXPECT_EQ(first.run("select count(*) from t_Stock").firstResultSet()->at(0, 0).toInteger(), 1);
    EXPECT_EQ(second.run("select count(*) from t_Stock").firstResultSet()->at(0, 0).toInteger(), 0);
}

TEST(TestDatabase, TheFileGoesWithTheObject) {
    // Declared outside the inner block because the path is needed after the objects that own the
    // file are gone.
    std::filesystem::path file;
    {
        auto database = TestDatabase::accountSet();
        file = database.path();
        EXPECT_TRUE(std::filesystem::exists(file));
        // Both objects end at the closing brace, the moved-to one first. The file has to outlast
        // the move and be gone after both.
        TestDatabase moved = std::move(database);
        EXPECT_TRUE(std::filesystem::exists(file)) << "a move keeps the file";
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(TestDatabase, OptionsSetTheBranchAndThePeriod) {
    schema::AccountSetOptions options;
    options.branchNumber = "03";
    options.branchId = 13;
    options.startYear = 2023;
    options.startPeriod = 11;
    // The first argument is the rows to insert, none here; the options alone have to produce the
    // settings below.
    auto database = TestDatabase::accountSet({}, options);
    EXPECT_EQ(profile(database, "IC", "g_branch_no"), "03");
    EXPECT_EQ(profile(database, "IC", "g_branch_id"), "13");
    EXPECT_EQ(profile(database, "IC", "CurrentYear"), "2023");
    EXPECT_EQ(profile(database, "IC", "StartPeriod"), "11");
}

// The starting rows take the year and month of the clock, which a test may
// set: an account set made under another day's clock has that day's period,
// though the build folder keeps the template it is copied from.
TEST(TestDatabase, TheStartingPeriodIsThatOfTheClock) {
    // The third case goes back to March 2031, at another hour, after a set made in July 2032. A
    // template taken over from the case before would show 2032 and 7 instead of 2031 and 3.
    for (const auto& [day, year, month] :
         {std::tuple{sqldb::DateTime{2031, 3, 10}, "2031", "3"}, std::tuple{sqldb::DateTime{2032, 7, 1}, "2032", "7"},
          std::tuple{sqldb::DateTime{2031, 3, 10, 18}, "2031", "3"}}) {
        // The day is captured by value, so the function does not depend on the loop's variables.
        // The clock is replaced only while the account set is made.
        sqldb::setClock([day] { return day; });
        auto database = TestDatabase::accountSet();
        // Cleared before the checks, so that a failing one cannot leave the made-up day to later
        // tests.
        sqldb::setClock({});
        SCOPED_TRACE(sqldb::formatDateTime(day));
        EXPECT_EQ(profile(database, "IC", "StartYear"), year);
        EXPECT_EQ(profile(database, "IC", "CurrentPeriod"), month);
    }
}

TEST(AccountSetConnection, ConnectionsThroughAdoSeeTheRowsAndTheChanges) {
    std::filesystem::path file;
    {
        testsupport::AccountSetConnection set(
            "insert into t_Stock (FItemID, FNumber, FName) values (11, '01', '旗舰店')");
        file = set.file();
        // In T-SQL + joins strings, so the name gains a star at its end. The select below goes
        // through a connection asked for after this change and must see it.
        set.run("update t_Stock set FName = FName + '*' where FItemID = 11");
        auto rs = set.freshConnection()->execute("select FName from t_Stock");
        EXPECT_EQ(rs->fields()->item(0)->value().toString(), "旗舰店*");
        // T-SQL reaches the engine through the connection: a text longer than its column is refused.
        EXPECT_ANY_THROW(set.run("update t_Stock set FNumber = replicate('9', 81)"));
    }
    EXPECT_FALSE(std::filesystem::exists(file)) << "the file goes with the object";
}

TEST(ShopFixture, RolesSetTheBagAndTheDatabases) {
    // What each role must lead to. The two sharing roles differ only in headOfficeFile: an offline
    // branch is still set up to share cards, but has no head office database to reach.
    struct Case {
        ShopRole role;
        bool isBranch;
        bool shares;
        bool headOfficeFile;
        const char* branchNumber;
    };
    for (auto c :
         {Case{ShopRole::StandAlone, false, false, false, ""}, Case{ShopRole::HeadOffice, false, false, false, ""},
          Case{ShopRole::BranchOwnCards, true, false, false, "01"},
          Case{ShopRole::BranchSharedOnline, true, true, true, "01"},
          Case{ShopRole::BranchSharedOffline, true, true, false, "01"}}) {
        auto fixture = ShopFixture::create(c.role);
        // The cast lets a failure report the role as a number.
        SCOPED_TRACE(static_cast<int>(c.role));
        EXPECT_EQ(fixture.propertyBag().isBranch, c.isBranch);
        EXPECT_EQ(fixture.propertyBag().svCardShareType, c.shares);
        EXPECT_EQ(fixture.propertyBag().branchNum, c.branchNumber);
        // The shop's database must agree with the property bag; there the flag is stored as "1" or
        // "0".
        EXPECT_EQ(profile(fixture.shop(), "IC", "g_branch_no"), c.branchNumber);
        EXPECT_EQ(profile(fixture.shop(), "VIP", "SVCardShareType"), c.shares ? "1" : "0");
        // The file and the object go together: headOffice() is null exactly when there is no file,
        // so a test must check it before use in the other roles.
        EXPECT_EQ(std::filesystem::exists(fixture.headOfficeFile()), c.headOfficeFile);
        EXPECT_EQ(fixture.headOffice() != nullptr, c.headOfficeFile);
        // Holds for the offline branch too: its database names the head office even though none is
        // there.
        if (c.shares) {
            EXPECT_EQ(profile(fixture.shop(), "VIP", "PosSavingServerDb"), fixture.headOfficeSetting());
            // The server is the part of the setting before the first '/'. Without a '/' the whole
            // setting would be compared.
            EXPECT_EQ(fixture.headOfficeSetting().substr(0, fixture.headOfficeSetting().find('/')),
                      ShopFixture::kHeadOfficeServer);
        }
    }
}

TEST(ShopFixture, ConnectionStringsFindTheDatabasesWhileHeadOfficeIsOnline) {
    for (auto role : {ShopRole::BranchSharedOnline, ShopRole::BranchSharedOffline}) {
        // The second argument's rows go to the shop, which is why the count below is 1 in both
        // roles.
        auto fixture =
            ShopFixture::create(role, "insert into t_Stock (FItemID, FNumber, FName) values (11, '01', 'A')");
        // The connections are declared after the fixture and so are destroyed before it.
        auto shop = std::make_shared<ado::Connection>();
        shop->open(fixture.shopConnectString());
        EXPECT_EQ(shop->execute("select count(*) from t_Stock")->fields()->item(0)->value().toLong(), 1);
        shop->close();
        auto headOffice = std::make_shared<ado::Connection>();
        if (role == ShopRole::BranchSharedOnline) {
            EXPECT_NO_THROW(headOffice->open(fixture.headOfficeConnectString()));
        } else {
            // The fixture gives a connection string offline as well; it is opening it that fails.
            EXPECT_ANY_THROW(headOffice->open(fixture.headOfficeConnectString()));
        }
    }
}

TEST(ShopFixture, PublishedPropertyBagTellsTheRole) {
    for (auto role : {ShopRole::StandAlone, ShopRole::HeadOffice, ShopRole::BranchOwnCards,
                      ShopRole::BranchSharedOnline, ShopRole::BranchSharedOffline}) {
        SCOPED_TRACE(static_cast<int>(role));
        {
            auto fixture = ShopFixture::create(role);
            fixture.publishPropertyBag();
            auto bag = host::PropertyBag::current();
            // Stops the test before a missing bag is dereferenced below.
            ASSERT_TRUE(bag);
            // A reference into the fixture, good only inside this block.
            const auto& expected = fixture.propertyBag();
            EXPECT_EQ(bag->item("ISBranch").toBool(), expected.isBranch);
            EXPECT_EQ(bag->item("SVCardShareType").toBool(), expected.svCardShareType);
            EXPECT_EQ(bag->item("BranchNum").toString(), expected.branchNum);
            EXPECT_EQ(bag->item("BranchID").toString(), expected.branchId);
            EXPECT_EQ(bag->item("AppType").toLong(), expected.appType);
        }
        // Checked after each role, so the next one starts without a bag and cannot pass on values
        // left from this one.
        EXPECT_FALSE(host::PropertyBag::current()) << "withdrawn with the fixture";
    }
}

TEST(ShopFixture, RowsGoToTheirDatabase) {
    // The rows for the shop come first, those for the head office second. They differ in number
    // and name, so a row in the wrong database would show.
    auto fixture = ShopFixture::create(ShopRole::BranchSharedOnline,
                                       "insert into T_Pos_VipType (FTypeId, type_name) values ('01', '金卡')",
                                       "insert into T_Pos_VipType (FTypeId, type_name) values ('09', '总部卡')");
    EXPECT_EQ(fixture.shop().run("select type_name from T_Pos_VipType").firstResultSet()->at(0, 0).toText(), "金卡");
    EXPECT_EQ(fixture.headOffice()->run("select type_name from T_Pos_VipType").firstResultSet()->at(0, 0).toText(),
              "总部卡");
}

}  // namespace
