// The table command builder on an account set: duplicate tests, raised
// codes, derived numbers, numbering and the writes by key.
#include <gtest/gtest.h>

#include "CommandBuilder.h"
#include "Errors.h"
#include "RetailTier.h"
#include "TypeContext.h"
#include "ado/Command.h"
#include "ado/Constants.h"
#include "automation/Error.h"
#include "automation/SafeArray.h"
#include "lumo/Dictionary.h"

namespace {

using automation::Variant;
using namespace QelLSMBaseData;

// The tests count on these rows. Shop group 5 has two rows with one code, 005, which the insert
// and delete tests need. T_Test_Codes has a plain integer key that must be supplied, while
// T_Test_Auto has an identity key that the database fills.
constexpr const char* kCommandRows = R"(
insert into T_Pos_Counter (FItemID, FNumber, FName) values (1, '0001', '一号柜');
insert into t_Stock (FItemID, FNumber, FName) values (11, '01', '一店'), (12, '02', '二店'), (13, '03', '三店'),
    (14, '04', '四店');
insert into T_Pos_RegPos (PosID, HostName) values ('01', 'POS-A');
insert into t_ItemClass (FItemClassID, FNumber, FName) values (900, 'A', '甲类');
insert into T_Branch_Group_Info (FItemID, FGroupID, FBranchID, FGroupName) values (5, '005', 11, '东区');
insert into T_Branch_Group_Info (FItemID, FGroupID, FBranchID, FGroupName) values (5, '005', 12, '东区');
insert into T_Branch_Group_Info (FItemID, FGroupID, FBranchID, FGroupName) values (6, '006', 13, '西区');
insert into T_Pos_ShopMan (FSaleId, FSaleName) values ('0101', '张三');
insert into T_Pos_ShopMan (FSaleId, FSaleName) values ('0102', '李四');
create table T_Test_Codes (FItemID int not null primary key, FNumber varchar(20) not null, FName varchar(40) null,
    FShortNumber varchar(20) null, FFullNumber varchar(40) null);
create table T_Test_Auto (FID int identity(1,1) not null primary key, FNumber varchar(20) not null, FName varchar(40) null);
)";

using Fields = std::vector<std::pair<const char*, Variant>>;

// GoogleTest makes a new fixture for each test, so every test starts with its own RetailTier and
// no builders; rows that a test adds are set up inside that test.
class TableCommandBuilder : public ::testing::Test {
protected:
    // A new builder bound to a table with a record of the given values, its
    // columns described as the retail types describe theirs.
    CommandBuilder& bind(const std::string& table, const Fields& values,
                         const std::vector<std::pair<const char*, int32_t>>& columns) {
        auto record = lumo::Dictionary::create();
        for (const auto& [name, value] : values) record->setItem(name, value);
        // The vector holds shared pointers, so when it grows the pointers move and the builders
        // stay where they are. References from earlier bind calls therefore remain valid while a
        // test binds more builders.
        auto& cb = *builders_.emplace_back(std::make_shared<CommandBuilder>());
        cb.initClassDataEnv(shop_.dataSource());
        cb.create(table, record);
        // Text columns are described with size 40 whatever the table says (FNumber of T_Test_Codes
        // is a varchar(20)), and other types with 0. A test that needs the real width has to
        // describe the field itself.
        for (const auto& [name, type] : columns) cb.describField(name, type, type == ado::adVarChar ? 40 : 0);
        return cb;
    }
    // Returns the number of the AutomationError that run throws, or 0 when it returns normally. On
    // 0 the description is left as it was, and an exception of another type passes through and
    // fails the test.
    static int32_t errorOf(const std::function<void()>& run, std::string* description = nullptr) {
        try {
            run();
        } catch (const automation::AutomationError& e) {
            if (description) *description = e.description();
            return e.number();
        }
        return 0;
    }
    long long count(const std::string& sql) { return shop_.count(sql); }

    RetailTier shop_{kCommandRows};
    // Declared after shop_ and so destroyed before it: the builders were given its data source and
    // must not outlive it.
    std::vector<std::shared_ptr<CommandBuilder>> builders_;
};

const std::vector<std::pair<const char*, int32_t>> kCounterColumns = {
    {"FItemID", ado::adInteger}, {"FNumber", ado::adVarChar}, {"FName", ado::adVarChar}};

TEST_F(TableCommandBuilder, ATakenCodeIsCountedUpOnlyWithAutomaticIncrement) {
    auto& cb = bind("T_Pos_Counter", {{"FItemID", 2}, {"FNumber", "0001"}, {"FName", "二号柜"}}, kCounterColumns);
    // The seeded row holds 0001, so with the last argument true the builder moves on to 0002. The
    // result is the key from the record, not the code.
    EXPECT_EQ(cb.execInsertObject("FItemID", Variant("FNumber"), 1, 1, true).toLong(), 2);
    EXPECT_EQ(shop_.value("select FNumber from T_Pos_Counter where FItemID = 2").toText(), "0002");

    std::string text;
    auto& again = bind("T_Pos_Counter", {{"FItemID", 3}, {"FNumber", "0002"}, {"FName", "三号柜"}}, kCounterColumns);
    // 0002 was taken by the insert above, so this half depends on the first. With the last
    // argument false the clash is raised instead of counted away, and the count below shows that
    // no row was written.
    EXPECT_EQ(errorOf([&] { again.execInsertObject("FItemID", Variant("FNumber"), 1, 1, false); }, &text),
              err::Duplicate);
    EXPECT_EQ(text, "不允许代码重复！");
    EXPECT_EQ(count("select * from T_Pos_Counter where FItemID = 3"), 0);
}

TEST_F(TableCommandBuilder, DuplicatesOfNamesAndOtherKeysAreRefusedWithTheirOwnTexts) {
    const struct {
        const char* table;
        Fields values;
        std::vector<std::pair<const char*, int32_t>> columns;
        // Either one field name or a SafeArray of names. The text of the refusal follows the kind
        // of field: one for codes, one for names and one for other data.
        Variant keyFields;
        const char* text;  // nullptr: no duplicate, the record is inserted
    } cases[] = {
        {"T_Pos_Counter",
         {{"FItemID", 4}, {"FNumber", "0004"}, {"FName", "一号柜"}},
         kCounterColumns,
         Variant("FName"),
         "不允许名称重复！"},
        {"T_Pos_RegPos",
         {{"PosID", "01"}, {"HostName", "POS-B"}},
         {{"PosID", ado::adVarChar}, {"HostName", ado::adVarChar}},
         Variant("PosID"),
         "不允许数据重复！"},
        // The same code and name on t_ItemClass: either one is a duplicate there.
        {"t_ItemClass",
         {{"FItemClassID", 901}, {"FNumber", "B"}, {"FName", "甲类"}},
         {{"FItemClassID", ado::adInteger}, {"FNumber", ado::adVarChar}, {"FName", ado::adVarChar}},
         Variant(automation::SafeArray::of({Variant("FNumber"), Variant("FName")})),
         "不允许代码重复！"},
        // ... on any other table only both together.
        {"T_Pos_Counter",
         {{"FItemID", 5}, {"FNumber", "0005"}, {"FName", "一号柜"}},
         kCounterColumns,
         Variant(automation::SafeArray::of({Variant("FNumber"), Variant("FName")})),
         nullptr},
        // Rows of a shop group share its code; payment types may share a name.
        {"T_Branch_Group_Info",
         {{"FItemID", 5}, {"FGroupID", "005"}, {"FBranchID", 14}, {"FGroupName", "东区"}},
         {{"FItemID", ado::adInteger},
          {"FGroupID", ado::adVarChar},
          {"FBranchID", ado::adInteger},
          {"FGroupName", ado::adVarChar}},
         Variant("FGroupID"),
         nullptr},
        {"T_Pos_PaymentType",
         {{"FPayWay", "XYZ"}, {"FPayName", "人民币"}},
         {{"FPayWay", ado::adVarChar}, {"FPayName", ado::adVarChar}},
         Variant("FPayName"),
         nullptr},
    };
    for (const auto& c : cases) {
        // The count is taken before the insert because the tables start with different numbers of
        // rows; a refusal must leave it unchanged and a success must add exactly one.
        const long long before = count(std::string("select * from ") + c.table);
        std::string text;
        auto& cb = bind(c.table, c.values, c.columns);
        // The first value of each row doubles as the key field, so that order in the table
        // matters. In the T_Pos_RegPos row the key PosID is also the field tested for duplicates.
        // In the t_ItemClass row the code B is free and just the name is taken, yet the text
        // expected is the one about codes.
        const int32_t error = errorOf([&] { cb.execInsertObject(c.values[0].first, c.keyFields, 1, 1, false); }, &text);
        if (c.text) {
            EXPECT_EQ(error, err::Duplicate) << c.table;
            EXPECT_EQ(text, c.text) << c.table;
            EXPECT_EQ(count(std::string("select * from ") + c.table), before) << c.table;
        } else {
            EXPECT_EQ(error, 0) << c.table << ": " << text;
            EXPECT_EQ(count(std::string("select * from ") + c.table), before + 1) << c.table;
        }
    }
}

TEST_F(TableCommandBuilder, ShortAndFullNumbersFollowTheCode) {
    // FShortNumber and FFullNumber are part of the record, but what is stored is derived from
    // FNumber: for 01.009 the short number is 009, the part after the dot, and the full number is
    // the whole code.
    auto& cb = bind("T_Test_Codes", {{"FItemID", 1}, {"FNumber", "01.009"}, {"FShortNumber", ""}, {"FFullNumber", ""}},
                    {{"FItemID", ado::adInteger},
                     {"FNumber", ado::adVarChar},
                     {"FShortNumber", ado::adVarChar},
                     {"FFullNumber", ado::adVarChar}});
    cb.execInsertObject("FItemID", Variant("FNumber"), 1, 1, true);
    EXPECT_EQ(shop_.value("select FShortNumber + '|' + FFullNumber from T_Test_Codes where FItemID = 1").toText(),
              "009|01.009");
}

TEST_F(TableCommandBuilder, NumbersComeFromTheRecordTheNumberingServiceOrTheDatabase) {
    const std::vector<std::pair<const char*, int32_t>> columns = {
        {"FItemID", ado::adInteger}, {"FNumber", ado::adVarChar}, {"FName", ado::adVarChar}};
    // With the seeded setting (automatic numbers off) a key the record gives is written once, as given ...
    auto& given = bind("T_Test_Codes", {{"FItemID", 40}, {"FNumber", "A"}}, columns);
    EXPECT_EQ(given.execInsertObject("FItemID", Variant("FNumber"), 1, 1, true).toLong(), 40);
    // FItemID stands once in the column list; adding it again for a key the record already holds
    // would make the statement invalid.
    EXPECT_EQ(given.command()->commandText(), "INSERT INTO T_Test_Codes (FItemID,FNumber) VALUES (?,?)");
    // ... and a record without one takes the next number of the table.
    auto& numbered = bind("T_Test_Codes", {{"FNumber", "B"}}, columns);
    const int32_t key = numbered.execInsertObject("FItemID", Variant("FNumber"), 1, 1, true).toLong();
    // Row 40 was written just above, so the next number has to lie beyond it. The test asks for a
    // greater key and not for exactly 41, which leaves the numbering free to skip.
    EXPECT_GT(key, 40);
    EXPECT_EQ(shop_.value("select FNumber from T_Test_Codes where FItemID = " + std::to_string(key)).toText(), "B");

    // With automatic numbers on, the database numbers the row and the key is read back.
    shop_.run("update t_SystemProfile set FValue = '1' where FCategory = 'Base' and FKey = 'AutoNumbers'");
    // FID is neither in the record nor among the described columns; it is the identity column of
    // T_Test_Auto, so the value comes from the database.
    auto& automatic = bind("T_Test_Auto", {{"FNumber", "C"}}, {{"FNumber", ado::adVarChar}, {"FName", ado::adVarChar}});
    const Variant id = automatic.execInsertObject("FID", Variant("FNumber"), 1, 1, true);
    // The returned key is compared with the one found by code, which catches a key read back from
    // some other row.
    EXPECT_EQ(id.toLong(), shop_.value("select FID from T_Test_Auto where FNumber = 'C'").toInteger());
}

TEST_F(TableCommandBuilder, NothingToWriteRunsNothing) {
    // FOther is not a described column, so nothing in the record can be written.
    auto& cb = bind("T_Pos_Counter", {{"FOther", 1}}, kCounterColumns);
    // A value other than 0 is set first, so that the 0 expected below proves that the insert reset
    // it and did not just leave it alone.
    cb.setRowsAffected(7);
    // With nothing to write the insert returns Empty rather than a key, and the update below
    // returns false; neither raises an error, so callers have to look at the result.
    EXPECT_TRUE(cb.execInsertObject("FItemID", Variant("FNumber"), 1, 1, true).isEmpty());
    EXPECT_EQ(cb.rowsAffected(), 0);
    EXPECT_FALSE(cb.execUpdateObject("FItemID", Variant(1), Variant("FNumber")));
    EXPECT_EQ(count("select * from T_Pos_Counter"), 1);
}

TEST_F(TableCommandBuilder, AnUpdateRefusesAnotherRecordsCodeAndARecordThatIsGone) {
    shop_.run("insert into T_Pos_Counter (FItemID, FNumber, FName) values (2, '0002', '二号柜')");
    std::string text;
    auto& taken = bind("T_Pos_Counter", {{"FNumber", "0001"}}, kCounterColumns);
    // Code 0001 belongs to record 1, so record 2 may not take it.
    EXPECT_EQ(errorOf([&] { taken.execUpdateObject("FItemID", Variant(2), Variant("FNumber")); }), err::Duplicate);
    auto& gone = bind("T_Pos_Counter", {{"FNumber", "0009"}}, kCounterColumns);
    // Code 0009 is free, so the duplicate test has nothing to refuse and the missing record 99 is
    // what raises the error.
    EXPECT_EQ(errorOf([&] { gone.execUpdateObject("FItemID", Variant(99), Variant("FNumber")); }), err::NotFound);
    auto& renamed = bind("T_Pos_Counter", {{"FName", "新名"}}, kCounterColumns);
    // The record holds no FNumber although FNumber is named as the key field to test; the update
    // goes through and the code stays 0002.
    EXPECT_TRUE(renamed.execUpdateObject("FItemID", Variant(2), Variant("FNumber")));
    // The value is bound as a parameter, but the key is written into the text, in quotes even
    // though it is a number.
    EXPECT_EQ(renamed.command()->commandText(), "UPDATE T_Pos_Counter SET FName=? WHERE FItemID='2'");
    EXPECT_EQ(shop_.value("select FName + FNumber from T_Pos_Counter where FItemID = 2").toText(), "新名0002");
}

TEST_F(TableCommandBuilder, APlainUpdateTakesItsFilterAndDescribedParameters) {
    shop_.run("insert into T_Pos_Counter (FItemID, FNumber, FName) values (7, '0007', '七号柜')");
    auto& cb = bind("T_Pos_Counter", {{"FName", "改名"}}, kCounterColumns);
    // The builder gets a parameter dictionary of its own before describParam adds the value for
    // the filter.
    cb.setParams(lumo::Dictionary::create());
    cb.setFilter("FItemID=?");
    cb.describParam("FItemID", ado::adInteger, 0, Variant(7));
    EXPECT_TRUE(cb.execUpdate());
    // The question marks are filled by position: FName comes first and the filter's FItemID
    // second. The two spaces before WHERE belong to the expected text.
    EXPECT_EQ(cb.command()->commandText(), "UPDATE T_Pos_Counter SET FName=?  WHERE FItemID=?");
    EXPECT_EQ(count("select * from T_Pos_Counter where FName = '改名'"), 1);
    // Clearing the filter drops the whole WHERE clause, so the seeded counter 1 is renamed along
    // with counter 7, which makes two rows.
    cb.setFilter("");
    EXPECT_TRUE(cb.execUpdate());
    EXPECT_EQ(count("select * from T_Pos_Counter where FName = '改名'"), 2) << "without a filter every row";
}

TEST_F(TableCommandBuilder, DeletesByKeyQuoteOrCheckTheKey) {
    // The context is held by reference and its settings carry over from one block to the next, so
    // each block sets both baseNumber and keyQuote before it deletes.
    TypeContext& type = typeContext();
    // A shop group goes with every row of it.
    type.baseNumber = 623;
    type.keyQuote = "";
    auto& group = bind("T_Branch_Group_Info", {}, {});
    // The key names item 5, but the statement looks up the group code of one of its rows and
    // deletes by that code. Both rows with 005 go, and the row of group 006 stays.
    group.execDeleteObject("FItemID", Variant(5), true);
    EXPECT_EQ(group.command()->commandText(),
              "DELETE FROM T_Branch_Group_Info where FGroupId=(Select top 1 FGroupID from T_Branch_Group_Info where "
              "FItemID=5)");
    EXPECT_EQ(count("select * from T_Branch_Group_Info where FItemID = 5"), 0);
    EXPECT_EQ(count("select * from T_Branch_Group_Info where FItemID = 6"), 1);
    // Without quotes the key becomes part of the statement as it stands, so text that is not a
    // number is refused before anything runs.
    EXPECT_EQ(errorOf([&] { group.execDeleteObject("FItemID", Variant("6 or 1=1"), true); }), err::WrongType);

    // A quoted key deletes its own row only, whatever it holds.
    type.baseNumber = 622;
    type.keyQuote = "'";
    auto& clerk = bind("T_Pos_ShopMan", {}, {});
    std::string text;
    // The quotes inside the key are taken as part of its text, so it matches no row. The last
    // argument decides what that means: true raises NotFound, false returns quietly with 0 rows
    // affected.
    EXPECT_EQ(errorOf([&] { clerk.execDeleteObject("FSaleId", Variant("x' or '1'='1"), true); }, &text), err::NotFound);
    EXPECT_EQ(text, "所要删除的记录不存在，可能已经被删除！");
    clerk.execDeleteObject("FSaleId", Variant("x' or '1'='1"), false);
    EXPECT_EQ(clerk.rowsAffected(), 0);
    clerk.execDeleteObject("FSaleId", Variant("0101"), true);
    EXPECT_EQ(clerk.command()->commandText(), "DELETE FROM T_Pos_ShopMan WHERE FSaleId='0101'");
    // One of the two seeded clerks is left, 0102. The count names both ids because the table also
    // holds a row that kCommandRows does not insert, which is why the full count further down is
    // 2.
    EXPECT_EQ(count("select * from T_Pos_ShopMan where FSaleId in ('0101', '0102')"), 1);

    // A type whose keys are numbers takes only a number.
    type.baseNumber = 626;
    type.keyQuote = "";
    auto& fee = bind("T_Pos_CounterFeeInfo", {}, {});
    EXPECT_EQ(errorOf([&] { fee.execDeleteObject("FItemID", Variant("1;delete from T_Pos_ShopMan"), true); }),
              err::WrongType);
    EXPECT_EQ(count("select * from T_Pos_ShopMan"), 2);
}

}  // namespace
