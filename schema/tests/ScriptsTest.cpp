/*
 * Checks the schema library's static data rather than a live database: the ordered script lists
 * that build each kind of database, and the inventories of the objects they hold. The script tests
 * walk each list from front to back, because position decides whether a table exists when rows are
 * put into it. The inventory tests pass names through lowerNames and work on the resulting set, so
 * spelling differences of case do not count. The tests only read, and share no state of their own,
 * so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "schema/SchemaObjects.h"
#include "schema/Scripts.h"

namespace {

// Names that differ only in case fall together in the set: "T_Log" and "t_log" leave one entry. A
// set smaller than the vector it came from therefore reveals a clash.
std::set<std::string> lowerNames(const std::vector<schema::SchemaObject>& objects) {
    std::set<std::string> names;
    for (const auto& object : objects) {
        std::string name = object.name;
        // The lambda takes unsigned char because std::tolower is undefined for negative values,
        // which a plain char may hold for non-ASCII bytes.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        names.insert(name);
    }
    return names;
}

TEST(Scripts, EachDatabaseRunsItsTablesBeforeItsRows) {
    // The braces hold pointers because an initializer list cannot hold references; the script
    // lists are walked in place.
    for (const auto* scripts :
         {&schema::accountSetScripts(), &schema::headOfficeScripts(), &schema::accountControlScripts()}) {
        // An ASSERT leaves the whole test, so an empty list also ends the checks of the lists
        // after it.
        ASSERT_FALSE(scripts->empty());
        // Declared inside the outer loop so that each database starts again with no seed script
        // seen.
        bool seenSeed = false;
        for (const auto& script : *scripts) {
            EXPECT_FALSE(script.text.empty()) << script.name;
            // A script's kind is told by its name alone: "/seed-" anywhere in it, slash included,
            // marks one that adds rows. A new seed script named otherwise would count as one that
            // creates objects.
            bool isSeed = script.name.find("/seed-") != std::string_view::npos;
            // seenSeed stays true once set. For create, seed, create the third script meets
            // seenSeed true and isSeed false, and fails; create, seed, seed passes.
            EXPECT_FALSE(seenSeed && !isSeed) << script.name << " creates objects after rows were seeded";
            seenSeed = seenSeed || isSeed;
        }
        // Without this a list with no seed script at all would pass, since the order check needs
        // one to have been seen.
        EXPECT_TRUE(seenSeed);
    }
}

TEST(Scripts, HeadOfficeSharesTheAccountSetScripts) {
    const auto& accountSet = schema::accountSetScripts();
    const auto& headOffice = schema::headOfficeScripts();
    // Must stop the test on a mismatch: the loop indexes headOffice by the size of accountSet and
    // would read past its end if it were shorter.
    ASSERT_EQ(accountSet.size(), headOffice.size());
    for (size_t i = 0; i < accountSet.size(); ++i) {
        EXPECT_EQ(accountSet[i].name, headOffice[i].name);
        // Compares addresses, not characters. Two equal texts stored in different places fail
        // here, though their names matched on the line before.
        EXPECT_EQ(accountSet[i].text.data(), headOffice[i].text.data()) << "embedded once, not copied";
    }
}

TEST(SchemaObjects, NamesAreUniqueWithoutRegardToCase) {
    auto objects = schema::accountSetObjects();
    // Each clash makes the set one smaller than the vector, so the sizes agree only when there is
    // none.
    EXPECT_EQ(lowerNames(objects).size(), objects.size());
}

// A lower bound: objects beyond this list do not fail the test. The entries must be written in
// lower case, because they are looked up in lowered names and one with a capital would never be
// found.
TEST(SchemaObjects, InventoryHoldsTheTablesAndViewsTheModuleUses) {
    auto names = lowerNames(schema::accountSetObjects());
    for (const char* required : {"t_pos_viprecord",
                                 "t_pos_viprecordedit",
                                 "t_pos_viptype",
                                 "t_pos_viptypedisc",
                                 "t_pos_vipdiscount",
                                 "t_pos_vipset",
                                 "t_pos_vippointtoamt",
                                 "t_pos_vipparam",
                                 "t_pos_addmoneylist",
                                 "t_pos_vipgiftlist",
                                 "t_pos_vipconsume",
                                 "t_pos_vippointclear",
                                 "t_pos_vipgift",
                                 "t_pos_cardpaylist",
                                 "t_ls_membercard",
                                 "t_ls_membertype",
                                 "t_ls_changepoint",
                                 "t_ls_cardconsume",
                                 "t_ls_pointrebate",
                                 "t_pos_regpos",
                                 "t_pos_function",
                                 "t_pos_cashier",
                                 "t_pos_shopman",
                                 "t_pos_counter",
                                 "t_pos_counterfeeinfo",
                                 "t_pos_paymenttype",
                                 "t_branch_group_info",
                                 "t_ls_shift",
                                 "t_ls_itemprice",
                                 "t_pos_salelist",
                                 "t_pos_paylist",
                                 "t_pos_casherdaysum",
                                 "t_pos_build_bill",
                                 "t_ls_branchshop",
                                 "t_ls_cashier",
                                 "t_systemprofile",
                                 "t_log",
                                 "t_user",
                                 "t_group",
                                 "t_basedataitem",
                                 "t_datatypeinfo",
                                 "t_supportedproc",
                                 "t_item",
                                 "t_icitem",
                                 "t_measureunit",
                                 "t_itemprice",
                                 "t_stock",
                                 "t_organization",
                                 "t_supplier",
                                 "t_department",
                                 "t_emp",
                                 "t_submessage",
                                 "t_account",
                                 "t_currency",
                                 "t_settle",
                                 "t_auxitem",
                                 "t_itemclass",
                                 "t_perioddate",
                                 "icswitch",
                                 "icinventory",
                                 "icmaxnum",
                                 "ictransactiontype",
                                 "icclasstype",
                                 "icclassuserprofile",
                                 "icstockbill",
                                 "icstockbillentry",
                                 "icsale",
                                 "icsaleentry",
                                 "icpurchase",
                                 "icpurchaseentry",
                                 "icexpenses",
                                 "icexpensesentry",
                                 "ichookrelations",
                                 "icschemeprofileentry",
                                 "t_checklocktable",
                                 "t_voucher",
                                 "t_vouchergroup",
                                 "t_makevouchtemp",
                                 "vwicunitcoe",
                                 "vw_barcode",
                                 "vw_branchgroup",
                                 "t_hostright",
                                 "t_hostlog",
                                 "t_tasklock",
                                 "t_billnorule",
                                 "t_usergroup"}) {
        // An EXPECT, so one run reports every missing name instead of ending at the first.
        EXPECT_TRUE(names.count(required)) << required;
    }
}

TEST(SchemaObjects, AccountControlHoldsItsBaseTables) {
    auto names = lowerNames(schema::accountControlObjects());
    // Compares whole sets, unlike the account set test above: an additional table fails as surely
    // as a missing one, so a new account control table has to be added here too.
    EXPECT_EQ(names,
              (std::set<std::string>{"t_ad_xwaccount_gl", "t_ad_dbtype", "t_ad_systemprofile", "t_ad_openlogin"}));
}

}  // namespace
