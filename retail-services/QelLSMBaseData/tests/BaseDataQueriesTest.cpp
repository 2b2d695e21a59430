// The type context, the info objects and the record queries of
// BaseDataMaintain, late-bound as the windows and name lists call them.
#include <gtest/gtest.h>

#include "CommandBuilder.h"
#include "IBaseDataInfo.h"
#include "RetailTier.h"
#include "TypeContext.h"
#include "ZarGlobal/CDataSource.h"
#include "automation/Error.h"
#include "automation/ErrorNumberOf.h"
#include "host/ProxyGlobal.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"

namespace {

using automation::byRef;
using automation::Variant;
using namespace QelLSMBaseData;

// Most status tables get an enabled and a disabled record, so that lists and details can be told
// apart by status. Group 005 has two rows, one per branch, under one number. The function keys and
// most payment types that the tests expect are not inserted here; they come with the fixture's
// database.
constexpr const char* kQueriesRows = R"(
insert into T_Pos_RegPos (PosID, HostName, IsDelete) values ('01', 'POS-A', 0);
insert into T_Pos_RegPos (PosID, HostName, IsDelete) values ('02', 'POS-B', 1);
insert into T_Pos_RegPos (PosID, HostName, IsDelete) values ('9', 'POS-C', 0);
insert into t_LS_Shift (FItemID, FNumber, FName, FDeleted) values (1, '01', '早班', 0);
insert into t_LS_Shift (FItemID, FNumber, FName, FDeleted) values (2, '02', '晚班', 1);
insert into T_Pos_cashier (FCashierNo, FCashierName, FBranchID, Status) values ('0001', '收银甲', 11, '0');
insert into T_Pos_cashier (FCashierNo, FCashierName, FBranchID, Status) values ('0002', '收银乙', 11, '1');
insert into T_Pos_Counter (FItemID, FNumber, FName, FDeleted) values (1, '0001', '一号柜', '0');
insert into T_Pos_Counter (FItemID, FNumber, FName, FDeleted) values (2, '0002', '二号柜', '1');
insert into T_Pos_ShopMan (FSaleId, FSaleName, Status) values ('0101', '张三', '0');
insert into T_Pos_ShopMan (FSaleId, FSaleName, Status) values ('0102', '李四', '1');
insert into T_Branch_Group_Info (FItemID, FGroupID, FBranchID, FGroupName) values (5, '005', 11, '东区');
insert into T_Branch_Group_Info (FItemID, FGroupID, FBranchID, FGroupName) values (5, '005', 12, '东区');
insert into T_Pos_PaymentType (FPayWay, FPayFlag, FPayName) values ('NSI', '1', '测试收入');
insert into T_Pos_CounterFeeInfo (FItemID, FNumber, FName) values (1, '001', '电费');
)";

// The type set through one tier object stays with the thread, so a test that changes type must set
// BaseNumber again before it calls on.
class BaseDataQueries : public ::testing::Test {
protected:
    // BaseNumber is given as text. No catalogue row is read and no info object is made here, so
    // the calls that follow have to work from the number alone.
    automation::ObjectPtr opened(int32_t type) {
        auto tier = shop_.tier();
        tier->let("BaseNumber", std::to_string(type));
        return tier;
    }
    // Gives -1 for Nothing, to keep it apart from a list of no rows. It works on row vectors only;
    // a recordset would fail the cast.
    static int32_t rowsOf(const Variant& list) {
        return list.isNothing() ? -1 : std::dynamic_pointer_cast<lumo::Vector>(list.toObject())->count();
    }
    RetailTier shop_{kQueriesRows};
};

// Runs the list and the existence check over the ten retail types. In the table, listed is -1 for
// type 623, which skips the check of query type 1.
TEST_F(BaseDataQueries, EveryTypeListsFindsAndReadsItsRecords) {
    const struct {
        int32_t type;
        int32_t all, listed;  // rows of query type 0 and of query type 1
        const char* name;
        Variant value;
        int32_t found;  // records ExistCheck finds
    } cases[] = {
        {47, 2, 1, "FNumber", Variant("01"), 1},    {48, 2, 1, "FNumber", Variant("01"), 1},
        {49, 2, 2, "FNumber", Variant("0002"), 1},  {620, 26, 26, "FFuncId", Variant("F01"), 1},
        {621, 2, 2, "FItemID", Variant(2), 1},      {622, 3, 3, "FNumber", Variant("0101"), 1},
        {623, 2, -1, "FNumber", Variant("005"), 2}, {624, 14, 14, "FName", Variant("人民币"), 1},
        {625, 1, 1, "FNumber", Variant("NSI"), 1},  {626, 1, 1, "FItemID", Variant(1), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto tier = opened(c.type);
        // The fourth argument asks for the rows as a vector, which rowsOf needs.
        EXPECT_EQ(rowsOf(tier->call("GetList", 0, "", "", true)), c.all);
        if (c.listed >= 0) {
            EXPECT_EQ(rowsOf(tier->call("GetList", 1, "", "", true)), c.listed);
        }
        // The three parts of the answer must agree: for group 005, ReturnValue is 2 and
        // ReturnObject holds both of its rows.
        auto found = tier->call("ExistCheck", c.name, c.value);
        EXPECT_TRUE(automation::objectOf(found).get("ReturnOK").toBool());
        EXPECT_EQ(automation::objectOf(found).get("ReturnValue").toLong(), c.found);
        EXPECT_EQ(rowsOf(automation::objectOf(found).get("ReturnObject")), c.found);
        // Types 621 and 626 are looked up by the numeric FItemID, so their absent key is the
        // number 99; the others take a text. A miss is an answer with ReturnOK false and -1, not
        // an error.
        auto none = tier->call("ExistCheck", c.name, c.type == 621 || c.type == 626 ? Variant(99) : Variant("none"));
        EXPECT_FALSE(automation::objectOf(none).get("ReturnOK").toBool());
        EXPECT_EQ(automation::objectOf(none).get("ReturnValue").toLong(), -1);
        EXPECT_TRUE(automation::objectOf(none).get("ReturnObject").isNothing());
    }
}

// The filter and the order are SQL text from the caller. Status='0' leaves out clerk 0102, so two
// of the three clerks remain.
TEST_F(BaseDataQueries, AListTakesTheCallersFilterAndOrderAndComesAsRowsOrARecordset) {
    auto tier = opened(622);
    auto rows = tier->call("GetList", 0, "Status='0'", "FSaleId desc", true);
    auto list = std::dynamic_pointer_cast<lumo::Vector>(rows.toObject());
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(automation::objectOf(list->item(1)).get("Item", "FSaleId").toString(), "0101");
    auto recordset = tier->call("GetList");
    EXPECT_EQ(automation::objectOf(recordset).get("RecordCount").toLong(), 3) << "left out: the recordset of type 0";
    // A filter the database cannot run must raise, so that a mistake in it is not taken for an
    // empty list.
    EXPECT_THROW(tier->call("GetList", 0, "NoSuchColumn = 1"), automation::AutomationError);
}

// ExistCheck finds a record whatever its status, while GetDetail gives Nothing for a disabled one.
// Clerk 0102 and counter 0002 are disabled in the inserted rows, and function key F01, which the
// existence check above does find, has no detail either. The caller's filter narrows further:
// counter 0001 is enabled but fails FArea > 100.
TEST_F(BaseDataQueries, ADetailIsAnEnabledRecordOnly) {
    const struct {
        int32_t type;
        const char* name;
        Variant value;
        const char* filter;
        bool found;
    } cases[] = {
        {622, "FNumber", Variant("0101"), "", true},
        {622, "FNumber", Variant("0102"), "", false},
        {621, "FNumber", Variant("0001"), "", true},
        {621, "FNumber", Variant("0002"), "", false},
        {621, "FNumber", Variant("0001"), "FArea > 100", false},
        {624, "FNumber", Variant("RMB"), "", true},
        {623, "FNumber", Variant("005"), "", true},
        {620, "FFuncId", Variant("F24"), "", true},
        {620, "FFuncId", Variant("F01"), "", false},
    };
    for (const auto& c : cases) {
        auto detail = opened(c.type)->call("GetDetail", c.name, c.value, c.filter);
        EXPECT_EQ(!detail.isNothing(), c.found) << c.type << " " << c.value.toString() << " " << c.filter;
        if (c.found) {
            // The record must carry the field it was asked for by, under that same name: a clerk
            // answers to FNumber although the table's column is FSaleId.
            EXPECT_EQ(automation::objectOf(detail).get("Item", c.name).toString(), c.value.toString());
        }
    }
}

// Follows the thread's shared settings through two tier objects. The steps build on each other:
// each one checks what the earlier calls left behind, so they cannot be reordered.
TEST_F(BaseDataQueries, TheTypeIsTheThreadsAndItsInfoObjectSetsItsSettings) {
    auto first = opened(621);
    auto second = shop_.tier();
    EXPECT_EQ(second->get("BaseNumber").toString(), "621") << "one type per thread, whichever object set it";
    second->let("BaseNumber", "623");
    EXPECT_EQ(first->get("BaseNumber").toString(), "623");
    // A text that is no number is refused before anything is stored, so the type stays 623.
    EXPECT_THROW(second->let("BaseNumber", "abc"), automation::AutomationError);
    EXPECT_EQ(second->get("BaseNumber").toString(), "623");

    auto catalogue = first->call("GetBaseData", 621);
    EXPECT_EQ(automation::objectOf(catalogue).get("Item", "BaseTable").toString(), "T_Pos_Counter");
    EXPECT_EQ(automation::objectOf(catalogue).get("Item", "BaseName").toString(), "柜台");
    // A number without a catalogue row still gives a dictionary, with empty texts. It also clears
    // the thread's table name, so T_Pos_Counter from the read before does not linger.
    auto none = first->call("GetBaseData", 9999);
    EXPECT_EQ(automation::objectOf(none).get("Item", "BaseTable").toString(), "");
    EXPECT_EQ(typeContext().baseTable, "");

    second->let("BaseNumber", "621");
    // Creating the info object is what sets the numbering query that GetMaxValue runs. The
    // counters hold keys 1 and 2, so the next is 3.
    second->call("InstantiationClassByNumber");
    EXPECT_EQ(second->call("GetMaxValue").toLong(), 3);
    second->let("BaseNumber", "625");
    auto fees = second->call("InstantiationClassByNumber");
    EXPECT_EQ(automation::objectOf(fees).get("AccessObjectID").toLong(), 2800);
    // A reference to the thread's own settings, not a copy: the checks below see what later calls
    // change.
    const TypeContext& type = typeContext();
    // Key and number field are the same column, the quote is a single apostrophe, and status field
    // and numbering query are empty. The counter's numbering query from before must be gone.
    EXPECT_EQ(
        type.keyField + "|" + type.numberField + "|" + type.keyQuote + "|" + type.statusField + "|" + type.maxIDSQL,
        "FPayWay|FPayWay|'||");
    second->let("BaseNumber", "48");
    second->call("InstantiationClassByNumber");
    EXPECT_EQ(type.keyField, "FPayWay") << "a shift leaves the settings as they are";
    // The setter takes any number, known or not. An unknown one shows later: no info object comes
    // back, and GetList raises.
    second->let("BaseNumber", "777");
    EXPECT_TRUE(second->call("InstantiationClassByNumber").isNothing());
    EXPECT_THROW(second->call("GetList"), automation::AutomationError);
}

// Checks the texts the info objects write, called directly and without running them, first for
// counters, then for function keys, then for the queries of three more types.
TEST_F(BaseDataQueries, InfoObjectsWriteConditionsQueriesAndTheFunctionKeyBatch) {
    auto tier = opened(621);
    auto counter = tier->call("InstantiationClassByNumber");
    auto& info = automation::objectOf(counter);
    const struct {
        const char* name;
        Variant value;
        const char* condition;
    } conditions[] = {
        {"FItemID", Variant(7), "FItemID=7"},
        {"FNumber", Variant("01"), "FNumber='01'"},
        {"FName", Variant("O'Neil"), "FName='O''Neil'"},
        {"FItemID", Variant("7 or 1=1"), "FItemID='7 or 1=1'"},
        {"fnumber", Variant("01"), ""},
        {"FNote", Variant("x"), ""},
    };
    // The value's type decides the quoting: the number 7 goes in bare, while a text for the same
    // field becomes one quoted literal with its apostrophes doubled. Field names match by exact
    // case, so "fnumber" gives no condition, just like a field the type does not filter by.
    for (const auto& c : conditions) EXPECT_EQ(info.call("GetFilterSQL", c.name, c.value).toString(), c.condition);
    CommandBuilder cb;
    cb.initClassDataEnv(shop_.dataSource());
    auto typed = std::dynamic_pointer_cast<IBaseDataInfo>(counter.toObject());
    // Query type 1 has to come first, while the builder is still empty; after query type 0 the
    // check for no descriptions would mean nothing.
    EXPECT_TRUE(typed->constructDataField(cb, 1));
    EXPECT_TRUE(cb.fieldDescriptions().empty()) << "query type 1 describes nothing";
    EXPECT_TRUE(typed->constructDataField(cb, 0));
    EXPECT_EQ(cb.fieldDescriptions().size(), 8u);

    tier->let("BaseNumber", "620");
    auto keys = tier->call("InstantiationClassByNumber");
    auto& functionKeys = automation::objectOf(keys);
    EXPECT_EQ(functionKeys.call("GetFilterSQL", "FFuncId", "F1").toString(), "FFuncId='F1' And Type='1'");
    // Function keys answer false to the same query type 0 for which a counter describes its
    // fields.
    EXPECT_FALSE(std::dynamic_pointer_cast<IBaseDataInfo>(keys.toObject())->constructDataField(cb, 0));
    auto vector = lumo::Vector::create();
    auto key = lumo::Dictionary::create();
    for (auto [k, v] :
         {std::pair{"FFuncId", "F01"}, {"FFuncUdname", "结'算"}, {"FPosKey", "+"}, {"Flag", "1"}, {"HasChange", "0"}})
        key->setItem(k, Variant(v));
    vector->add(Variant(key));
    // The only key in the batch is marked unchanged, so there is no statement at all, not even the
    // opening line.
    EXPECT_EQ(functionKeys.call("GetUpdateSQL", Variant(vector)).toString(), "");
    // The vector holds this same dictionary, so the change shows in the next call without adding
    // the key again.
    key->setItem("HasChange", "1");
    // The apostrophe in the name is doubled, and Memo, which the key does not have, is written as
    // an empty text.
    EXPECT_EQ(functionKeys.call("GetUpdateSQL", Variant(vector)).toString(),
              "Set nocount on\r\nUpdate T_Pos_Function Set FFuncUdname='结''算',FPosKey='+',Flag='1',Memo='' where "
              "FFuncId='F01'\r\n");
    // Keys that are no keys are refused, never read as "nothing changed".
    vector->add(Variant("F02"));
    // One bad element fails the whole call, although a valid changed key stands before it.
    EXPECT_NE(automation::errorNumberOf([&] { functionKeys.call("GetUpdateSQL", Variant(vector)); }), 0);
    // A single key must still come inside a vector; handed over bare it is an error.
    EXPECT_NE(automation::errorNumberOf([&] { functionKeys.call("GetUpdateSQL", Variant(key)); }), 0);

    tier->let("BaseNumber", "623");
    // A query type that the info class does not know gives an empty text.
    EXPECT_EQ(automation::objectOf(tier->call("InstantiationClassByNumber")).call("GetQuerySQL", 2).toString(), "");
    tier->let("BaseNumber", "624");
    auto payments = automation::objectOf(tier->call("InstantiationClassByNumber")).call("GetQuerySQL", 3).toString();
    tier->let("BaseNumber", "625");
    auto income = automation::objectOf(tier->call("InstantiationClassByNumber")).call("GetQuerySQL", 0).toString();
    // The last three characters are the quoted pay flag, '0' for payment types and '1' for income.
    // Everything before it must be the same text, since both types read one table.
    EXPECT_EQ(payments.substr(0, payments.size() - 3), income.substr(0, income.size() - 3));
    EXPECT_EQ(payments.substr(payments.size() - 3) + income.substr(income.size() - 3), "'0''1'");
}

TEST_F(BaseDataQueries, TheRightsPreCheckAsksTheTypesObject) {
    // The administrator holds every right; the object ids are the windows' own.
    int32_t access = 1;
    Variant a(access);
    // The access value goes in by reference, so it is read again after the call: it must still be
    // 1.
    EXPECT_TRUE(opened(49)->call("AccessCheckPre", byRef(a)).toBool());
    EXPECT_EQ(a.toLong(), 1);
}

TEST_F(BaseDataQueries, AReadBeforeAnyOtherCallHandsTheDataSourceTheLogin) {
    // The host's data source as it stands after login: no call has given it
    // the login yet. The windows read the catalogue row first.
    auto fresh = std::make_shared<ZarGlobal::CDataSource>();
    // The data source belongs to the whole process. The swap lasts for this one read, made through
    // a new tier object.
    host::ProxyGlobal::instance()->setMonitor(fresh);
    auto names = std::dynamic_pointer_cast<lumo::Dictionary>(shop_.tier()->call("GetBaseData", 621).toObject());
    // Put back before the assertion, because a failing ASSERT leaves the function at once and the
    // later tests would run on the fresh source.
    host::ProxyGlobal::instance()->setMonitor(shop_.dataSource());
    ASSERT_TRUE(names);
    EXPECT_EQ(names->item("BaseTable").toString(), "T_Pos_Counter");
}

}  // namespace
