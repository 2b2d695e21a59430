// BaseDataMaintain's writes, late-bound as the retail windows call them, for
// every retail base-data type: the rows written and the operation log.
#include <gtest/gtest.h>

#include "Errors.h"
#include "RetailTier.h"
#include "automation/Error.h"
#include "lumo/Dictionary.h"

namespace {

using automation::byRef;
using automation::Variant;
using namespace QelLSMBaseData;

// Later tests count on these rows: two counters, so the next key is 3; one fee under key 4; one
// registered terminal with an address. No shift is inserted, so the shift table can be checked for
// staying empty.
constexpr const char* kWritesRows = R"(
insert into T_Pos_Counter (FItemID, FNumber, FName) values (1, '0001', '一号柜');
insert into T_Pos_Counter (FItemID, FNumber, FName) values (2, '0002', '二号柜');
insert into T_Pos_CounterFeeInfo (FItemID, FNumber, FName) values (4, '004', '电费');
insert into T_Pos_RegPos (PosID, HostName, HostIP, FRegeditFlag) values ('01', 'POS-A', '10.0.0.1', 1);
insert into t_Stock (FItemID, FNumber, FName) values (11, '01', '一店'), (12, '02', '二店');
)";

using Fields = std::vector<std::pair<const char*, Variant>>;

// Returns the shared dictionary itself, so a test can keep hold of it and read what a write puts
// into the record or takes out.
std::shared_ptr<lumo::Dictionary> record(const Fields& fields) {
    auto r = lumo::Dictionary::create();
    for (const auto& [name, value] : fields) r->setItem(name, value);
    return r;
}

// Gives the error number, or 0 when nothing was raised. The two texts are written only when an
// error is caught, so a reused variable keeps its old content otherwise. Exceptions of other kinds
// pass through and fail the test.
int32_t errorOf(const std::function<void()>& run, std::string* description = nullptr, std::string* source = nullptr) {
    try {
        run();
    } catch (const automation::AutomationError& e) {
        if (description) *description = e.description();
        if (source) *source = e.source();
        return e.number();
    }
    return 0;
}

// GoogleTest builds a new fixture for each test, and with it a new RetailTier from the rows above.
class BaseDataWrites : public ::testing::Test {
protected:
    // A new object of the thread's type, as the windows make one per operation.
    automation::ObjectPtr opened(int32_t type) {
        auto tier = shop_.tier();
        tier->let("BaseNumber", std::to_string(type));
        // Reads the catalogue row as well, which puts the type's table and name into the thread's
        // settings.
        tier->call("GetBaseData", type);
        return tier;
    }
    RetailTier shop_{kWritesRows};
};

// One row per writable type: the record a window creates, a column its edit
// changes, and where the status of a disabled record shows.
struct TypeCase {
    // The fields go to Create as they stand. Where keyColumn is missing from them, as for 621 and
    // 626, the write has to number the record itself.
    int32_t type;
    const char* table;
    const char* keyColumn;
    Fields fields;
    const char* changedColumn;
    const char* statusColumn;  // nullptr: the type has none
};

// Shifts (48) and shop groups (623) have tests of their own below: the generic writes refuse the
// first, and the second is written by a batch from the caller. Types 624 and 625 name the same
// table and differ in FPayFlag.
const std::vector<TypeCase> kTypes = {
    {47,
     "T_Pos_RegPos",
     "PosID",
     {{"PosID", "09"}, {"HostName", "POS-9"}, {"HostIP", "10.0.0.9"}, {"POSDesc", "九号机"}},
     "POSDesc",
     "Status"},
    {49,
     "T_Pos_cashier",
     "FCashierNo",
     {{"FCashierNo", "0009"},
      {"FCashierName", "小九"},
      {"FBranchID", 11},
      {"FBranchNo", "01"},
      {"FDiscountRate", "0.9"},
      {"Status", "0"},
      {"FCashierGrant", "1111"}},
     "FCashierName",
     "Status"},
    {621, "T_Pos_Counter", "FItemID", {{"FNumber", "0009"}, {"FName", "九号柜"}, {"FArea", 12.5}}, "FName", "FDeleted"},
    {622,
     "T_Pos_ShopMan",
     "FSaleId",
     {{"FSaleId", "0009"}, {"FSaleName", "小李"}, {"Status", "0"}},
     "FSaleName",
     "Status"},
    {624,
     "T_Pos_PaymentType",
     "FPayWay",
     {{"FPayWay", "ZZZ"}, {"FPayFlag", "0"}, {"FPayName", "测试付款"}},
     "FPayName",
     nullptr},
    {625,
     "T_Pos_PaymentType",
     "FPayWay",
     {{"FPayWay", "NSI"}, {"FPayFlag", "1"}, {"FPayName", "测试收入"}},
     "FPayName",
     nullptr},
    {626,
     "T_Pos_CounterFeeInfo",
     "FItemID",
     {{"FNumber", "009"}, {"FName", "管理费"}, {"FDefaultAmt", 10}},
     "FName",
     nullptr},
};

// Takes one record of each type through its whole life, then repeats the writes on the deleted
// record. The order matters: every step needs the row as the one before left it, and the log is
// compared as one text in that order.
TEST_F(BaseDataWrites, EveryTypeCreatesUpdatesDisablesAndDeletesItsRecordsWithTheirLogRows) {
    for (const auto& c : kTypes) {
        SCOPED_TRACE(c.type);
        auto tier = opened(c.type);
        const std::string name =
            automation::objectOf(tier->call("GetBaseData", c.type)).get("Item", "BaseName").toString();
        // The log grows across the types of the loop, so each type is compared with what stood
        // there before it plus its own entries.
        const std::string logBefore = shop_.logTexts();

        Variant created(record(c.fields));
        // The key comes back as the result, whether the caller gave it or the library numbered it.
        // All later steps use this key.
        const Variant key = tier->call("Create", byRef(created));
        const std::string keyText = key.toString();
        const std::string where = std::string(" where ") + c.keyColumn + " = '" + keyText + "'";
        ASSERT_EQ(shop_.count(std::string("select * from ") + c.table + where), 1) << keyText;
        // The caller's record must hold the key afterwards, also for types whose fields did not
        // include it.
        EXPECT_EQ(automation::objectOf(created).get("Item", c.keyColumn).toString(), keyText);

        // FlagValue names the record to change. It is no column of the table but travels inside
        // the record.
        Variant edited(record({{c.changedColumn, "改"}, {"FlagValue", key}}));
        EXPECT_TRUE(opened(c.type)->call("Update", byRef(edited)).toBool());
        EXPECT_EQ(shop_.value(std::string("select ") + c.changedColumn + " from " + c.table + where).toText(), "改");

        if (c.statusColumn) {
            // 1 disables and 0 enables again; the status column must follow both ways.
            EXPECT_EQ(opened(c.type)->call("SetItemDeleted", key, 1).toLong(), 0);
            EXPECT_EQ(shop_.value(std::string("select ") + c.statusColumn + " from " + c.table + where).toText(), "1");
            opened(c.type)->call("SetItemDeleted", key, 0);
            EXPECT_EQ(shop_.value(std::string("select ") + c.statusColumn + " from " + c.table + where).toText(), "0");
        }
        EXPECT_TRUE(opened(c.type)->call("Delete", key).toBool());
        EXPECT_EQ(shop_.count(std::string("select * from ") + c.table + where), 0);

        // Creating a terminal (47) writes no log entry, the one exception. Types without a status
        // column lack the two entries for disabling and enabling. For a clerk the order is create,
        // update, disable, enable, delete.
        std::string expected = logBefore + (c.type == 47 ? "" : name + "新增;") + name + "修改;";
        if (c.statusColumn) expected += name + "禁用;" + name + "反禁用;";
        EXPECT_EQ(shop_.logTexts(), expected + name + "删除;");

        // The record is gone: each write says so in its own words and writes nothing.
        const std::string logAfter = shop_.logTexts();
        // Both are filled anew by each failing call below, so every text is checked right after
        // its own call.
        std::string text, source;
        Variant again(record({{c.changedColumn, "再改"}, {"FlagValue", key}}));
        EXPECT_EQ(errorOf([&] { opened(c.type)->call("Update", byRef(again)); }, &text, &source), err::NotFound);
        EXPECT_EQ(text, "所要修改的" + name + "已不存在!");
        EXPECT_EQ(source, "ZarLSMBaseData.BaseDataMaintain.Update");
        EXPECT_EQ(errorOf([&] { opened(c.type)->call("Delete", key); }, &text), err::NotFound);
        EXPECT_EQ(text, "当前" + name + "已被删除！");
        if (c.statusColumn) {
            EXPECT_EQ(errorOf([&] { opened(c.type)->call("SetItemDeleted", key, 1); }, &text), err::NotFound);
            EXPECT_EQ(text, "所要禁用的记录不存在，可能已经被删除！");
        }
        // A refused write must not leave a log entry either.
        EXPECT_EQ(shop_.logTexts(), logAfter);
    }
}

// Follows what the library puts into and takes out of the caller's record, first when a write
// succeeds and then when a duplicate stops it.
TEST_F(BaseDataWrites, ACounterGetsTheNextKeyAndTheRecordKeepsWhatTheCallerReads) {
    auto tier = opened(621);
    auto counter = record({{"FNumber", "0009"},
                           {"FName", "九号柜"},
                           {"ExtendProperties", "kept"},
                           {"CheckRepeate", "select 1 from T_Pos_Counter where FNumber = '0009'"}});
    Variant r(counter);
    // The counters hold keys 1 and 2, so this one gets 3, returned and also set in the record as
    // FItemID.
    EXPECT_EQ(tier->call("Create", byRef(r)).toLong(), 3);
    EXPECT_EQ(counter->item("FItemID").toLong(), 3);
    // The duplicate query is an instruction to the write and is gone from the record after
    // success. ExtendProperties stays for the caller to read.
    EXPECT_FALSE(counter->lookup("CheckRepeate"));
    EXPECT_EQ(counter->item("ExtendProperties").toString(), "kept");

    // A duplicate that the caller's query finds: nothing written, nothing logged,
    // the record as it was (no number left in it).
    const std::string log = shop_.logTexts();
    auto twin = record({{"FNumber", "0009"},
                        {"FName", "又一个"},
                        {"FlagValue", 3},
                        {"CheckRepeate", "select 1 from T_Pos_Counter where FNumber = '0009'"}});
    Variant t(twin);
    // A duplicate is reported by the result text "Repeate", not by an error. FNumber 0009 exists
    // since the create above, so the query finds a row for both Create and Update.
    EXPECT_EQ(opened(621)->call("Create", byRef(t)).toString(), "Repeate");
    EXPECT_EQ(opened(621)->call("Update", byRef(t)).toString(), "Repeate");
    // Unlike after a success, the record still has its duplicate query and FlagValue, so the
    // caller can correct it and send it again.
    EXPECT_TRUE(twin->lookup("CheckRepeate") && twin->lookup("FlagValue"));
    EXPECT_FALSE(twin->lookup("FItemID"));
    // The two inserted counters and the one created above; the twin adds none.
    EXPECT_EQ(shop_.count("select * from T_Pos_Counter"), 3);
    EXPECT_EQ(shop_.logTexts(), log);

    // Update names its record by lExistsID as well.
    Variant renamed(record({{"FName", "二号柜新"}}));
    // The record has no FlagValue here. The key 2 comes as the last argument, with the one before
    // it left out.
    opened(621)->call("Update", byRef(renamed), Variant::missing(), 2);
    EXPECT_EQ(shop_.value("select FName from T_Pos_Counter where FItemID = 2").toText(), "二号柜新");
}

TEST_F(BaseDataWrites, ATypeWithoutNumberingLeavesTheKeyToTheCaller) {
    auto tier = opened(622);
    // Sets the clerk's settings for the thread, so that GetMaxValue answers for this type and not
    // from settings of another.
    tier->call("InstantiationClassByNumber");
    EXPECT_EQ(tier->call("GetMaxValue").toLong(), 0);
    Variant clerk(record({{"FSaleId", "0301"}, {"FSaleName", "王五"}}));
    // With no numbering, the key is the caller's own FSaleId as text, and no FItemID is added to
    // the record.
    EXPECT_EQ(tier->call("Create", byRef(clerk)).toString(), "0301");
    EXPECT_FALSE(automation::objectOf(clerk).call("Lookup", "FItemID").toBool());
}

TEST_F(BaseDataWrites, AShopGroupIsWrittenByItsOwnBatchAndDeletedWhole) {
    auto tier = opened(623);
    // UpdateSQL holds the statements to run. The group is two rows with the same id 9, one for
    // each branch.
    Variant group(record({{"FNumber", "009"},
                          {"UpdateSQL",
                           "insert into T_Branch_Group_Info values (9, '009', 11, '01', '九区', '', 0, '0')\r\n"
                           "insert into T_Branch_Group_Info values (9, '009', 12, '02', '九区', '', 0, '0')"}}));
    // The id the batch gave the group comes back, so that the list selects the group saved.
    EXPECT_EQ(tier->call("Create", byRef(group)).toLong(), 9);
    EXPECT_EQ(automation::objectOf(group).get("Item", "FItemID").toLong(), 9);
    EXPECT_EQ(shop_.count("select * from T_Branch_Group_Info where FItemID = 9"), 2);

    // A batch that fails leaves none of it.
    Variant broken(record({{"UpdateSQL",
                            "delete from T_Branch_Group_Info where FItemID = 9\r\n"
                            "insert into T_Branch_Group_Info (FItemID) values (9)"}}));
    // The batch's first statement deletes both rows and its second fails. Finding two rows
    // afterwards shows that the delete was rolled back with it.
    EXPECT_NE(errorOf([&] { opened(623)->call("Update", byRef(broken)); }), 0);
    EXPECT_EQ(shop_.count("select * from T_Branch_Group_Info where FItemID = 9"), 2);

    // The key belongs to the group, not to one row, so a single call removes both branches.
    EXPECT_TRUE(opened(623)->call("Delete", 9).toBool());
    EXPECT_EQ(shop_.count("select * from T_Branch_Group_Info where FItemID = 9"), 0);
    // The failed update between the two has left no entry.
    EXPECT_EQ(shop_.logTexts(), "店组新增;店组删除;");
}

TEST_F(BaseDataWrites, AFailedWriteLeavesNothingAndAKeyIsOnlyEverAValue) {
    auto tier = opened(621);
    // The second statement of the insert (no name) fails: the raised code and the row go.
    Variant bad(record({{"FNumber", "0001"}}));
    // The counter already inserted under 0001 plays no part here, since the record has no
    // CheckRepeate query; what stops the write is the failing insert.
    EXPECT_NE(errorOf([&] { tier->call("Create", byRef(bad)); }), 0);
    EXPECT_EQ(shop_.count("select * from T_Pos_Counter"), 2);
    EXPECT_EQ(shop_.logTexts(), "");

    // Keys from outside stay values.
    auto clerks = opened(622);
    // The clerk's key is a quoted type. The apostrophes in it are doubled, so the whole text is
    // compared as one code, which no clerk has.
    Variant edit(record({{"FSaleName", "x"}, {"FlagValue", "0000' or '1'='1"}}));
    EXPECT_EQ(errorOf([&] { clerks->call("Update", byRef(edit)); }), err::NotFound);
    EXPECT_EQ(errorOf([&] { opened(622)->call("Delete", "0000' or '1'='1"); }), err::NotFound);
    // A fee's key is a number and has no quotes to hold a text, so keyLiteral refuses anything but
    // a whole number before a statement exists. That is why the error is WrongType here and
    // NotFound above.
    EXPECT_EQ(errorOf([&] { opened(626)->call("Delete", "4 or 1=1"); }), err::WrongType);
    EXPECT_EQ(shop_.count("select * from T_Pos_ShopMan where FSaleName = 'x'"), 0);
    // Fee 4 is still there, although the refused key began with its number.
    EXPECT_EQ(shop_.count("select * from T_Pos_CounterFeeInfo"), 1);
}

// Both calls are refused with the general invalid-call error. The create message must name the
// shift type, so that the user can tell what was refused.
TEST_F(BaseDataWrites, ShiftsAreRefusedByTheGenericWrites) {
    auto tier = opened(48);
    std::string text;
    Variant shift(record({{"FNumber", "09"}, {"FName", "夜班"}}));
    EXPECT_EQ(errorOf([&] { tier->call("Create", byRef(shift)); }, &text), automation::err::InvalidCall);
    EXPECT_NE(text.find("班次"), std::string::npos);
    EXPECT_EQ(errorOf([&] { opened(48)->call("Delete", 1); }), automation::err::InvalidCall);
    EXPECT_EQ(shop_.count("select * from t_LS_Shift"), 0);
}

TEST_F(BaseDataWrites, ATerminalIsUnregisteredAndTheWritesUseTheTypesOwnTable) {
    // The catalogue row read last is another type's: the writes read their own.
    auto other = shop_.tier();
    // Leaves the clerks' table and name in the thread's settings.
    other->call("GetBaseData", 622);
    auto tier = shop_.tier();
    // Only the number changes, with no catalogue read after it. SetRegStatus has to notice that
    // the table at hand belongs to type 622, or it would look for the terminal among the clerks.
    tier->let("BaseNumber", "47");
    EXPECT_EQ(tier->call("SetRegStatus", "01").toLong(), 1);
    // Unregistering clears both the flag, which was 1, and the address, so the joined text is
    // "0|".
    EXPECT_EQ(shop_.value("select cast(FRegeditFlag as varchar) + '|' + HostIP from T_Pos_RegPos where PosID = '01'")
                  .toText(),
              "0|");
    EXPECT_EQ(shop_.logTexts(), "POS机反注册:01;");
    std::string text;
    // An unknown terminal code raises the not-found error with the wording of unregistering, not
    // that of disabling.
    EXPECT_EQ(errorOf([&] { opened(47)->call("SetRegStatus", "77"); }, &text), err::NotFound);
    EXPECT_EQ(text, "所要反注册的记录不存在，可能已经被删除！");
}

// Payment types and non-sale income share their table, keyed by the code
// alone: a write of one type by a code that the other type holds (a stale
// edit window) finds no record of its own and leaves the other's row alone.
TEST_F(BaseDataWrites, PaymentTypesAndIncomeNeverWriteEachOthersRows) {
    // RMB is a built-in payment type of every account set.
    shop_.run("insert into T_Pos_PaymentType (FPayWay, FPayFlag, FPayName) values ('DEP', '1', '押金收入');");
    std::string description;
    // The record is complete and RMB exists in the table, but as a payment type with flag 0. Only
    // the extra condition on the flag keeps the update from finding it.
    Variant income(record({{"FlagValue", "RMB"}, {"FPayWay", "RMB"}, {"FPayFlag", "1"}, {"FPayName", "改成收入"}}));
    EXPECT_EQ(errorOf([&] { opened(625)->call("Update", byRef(income)); }, &description), err::NotFound);
    EXPECT_EQ(description, "所要修改的前台非交易收入已不存在!");
    Variant key("DEP");
    // The same in the other direction: DEP is income with flag 1, so a delete as payment type
    // finds nothing.
    EXPECT_EQ(errorOf([&] { opened(624)->call("Delete", byRef(key)); }), err::NotFound);
    // Flag and name are part of the condition, so a changed row would fail the count as much as a
    // missing one.
    EXPECT_EQ(shop_.count("select * from T_Pos_PaymentType where FPayWay = 'RMB' and FPayFlag = '0' and "
                          "FPayName = '人民币'"),
              1);
    EXPECT_EQ(shop_.count("select * from T_Pos_PaymentType where FPayWay = 'DEP' and FPayFlag = '1'"), 1);
    Variant own(record({{"FlagValue", "DEP"}, {"FPayWay", "DEP"}, {"FPayFlag", "1"}, {"FPayName", "押金"}}));
    // The same kind of update by the type that owns the row succeeds, which shows that the
    // refusals above come from the type and not from the code.
    opened(625)->call("Update", byRef(own));
    EXPECT_EQ(shop_.value("select FPayName from T_Pos_PaymentType where FPayWay = 'DEP'").toText(), "押金");
}

}  // namespace
