// A column that refers to another record (columnrules' references) takes
// only a record that is there and may be chosen, checked as the statement
// stores it, whatever the road: a literal, a bound value, a variable, what
// the statement computes, the rows of INSERT ... SELECT. A value that names
// no record passes, and so does a reference an UPDATE leaves as the row
// holds it; a copy taken as it stands (CopiedAsHeld) passes too.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "AccountSetTest.h"
#include "testsupport/PgCluster.h"

using fixture::query;
using fixture::render;
using sqldb::DbError;
using sqldb::Value;

namespace {

using References = fixture::AccountSetTest;

constexpr const char* kSalesmanGone = "【业务员】选择的记录已被删除或禁用，不能再使用：请重新选择。";
constexpr const char* kTypeGone = "【卡类别】选择的记录已被删除或禁用，不能再使用：请重新选择。";

// "stored" or the refusal's words.
std::string storedOrTold(sqldb::DbConnection& db, const std::string& batch, const std::vector<Value>& params = {}) {
    try {
        fixture::change(db, batch, params);
        return "stored";
    } catch (const DbError& e) {
        std::string told = e.message();
        if (const auto at = told.find(" (line "); at != std::string::npos) told.resize(at);
        return told;
    }
}

TEST_P(References, AWriteNamesOnlyARecordThatIsThereAndInUse) {
    // Salesman 3 disabled, 4 deleted; warehouse 6 of the fixture is disabled.
    fixture::change(*db,
                    "insert into t_Emp (FItemID,FNumber,FName,FDeleted) values (3,'003','停用',1), (4,'004','已删',0) "
                    "delete from t_Emp where FItemID = 4 "
                    "create table #cards (c varchar(20), t char(2), e int)");
    const struct {
        const char* batch;
        std::vector<Value> params;
        std::string told;
    } cases[] = {
        {"update T_Pos_VipRecord set forderid = 1 where FCardId = 'A003'", {}, "stored"},
        {"update T_Pos_VipRecord set forderid = 3 where FCardId = 'A003'", {}, kSalesmanGone},
        {"update T_Pos_VipRecord set forderid = 4 where FCardId = 'A003'", {}, kSalesmanGone},
        {"update T_Pos_VipRecord set forderid = ? where FCardId = 'A003'", {Value(4)}, kSalesmanGone},
        {"declare @e int set @e = 3 update T_Pos_VipRecord set forderid = @e where FCardId = 'A003'",
         {},
         kSalesmanGone},
        {"update T_Pos_VipRecord set forderid = forderid + 2 where FCardId = 'A003'", {}, kSalesmanGone},
        // What names no record: 0, null.
        {"update T_Pos_VipRecord set forderid = 0 where FCardId = 'A003'", {}, "stored"},
        {"update T_Pos_VipRecord set forderid = null where FCardId = 'A003'", {}, "stored"},
        {"insert into T_Pos_VipRecord (FCardId, FCardType, forderid) values ('B1', '02', 2)", {}, "stored"},
        {"insert into T_Pos_VipRecord (FCardId, FCardType) values ('B2', '97')", {}, kTypeGone},
        {"insert into T_Pos_VipRecord (FCardId, FCardType) values (?, ?)", {Value("B3"), Value("97")}, kTypeGone},
        {"insert into #cards values ('B4', '01', 1), ('B5', '01', 4) "
         "insert into T_Pos_VipRecord (FCardId, FCardType, forderid) select c, t, e from #cards",
         {},
         kSalesmanGone},
        // The type's code as the column holds it: blanks and case aside.
        {"insert into T_Pos_VipRecord (FCardId, FCardType) values ('B6', '01 ')", {}, "stored"},
        // Gifts for every type; a warehouse disabled; a partner of either kind.
        {"insert into T_Pos_VipGift (FItemID, FCardType, FBranchID) values (10, 'All', 3)", {}, "stored"},
        {"insert into T_Pos_VipGift (FItemID, FCardType, FBranchID) values (10, '01', 6)",
         {},
         "【对应仓库】选择的记录已被删除或禁用，不能再使用：请重新选择。"},
        {"insert into ICStockBill (FInterID, FBillNo, FDate, FTranType, FSupplyID) values (9001, 'W1', '2024-05-15', "
         "1, 1)",
         {},
         "stored"},
        {"insert into ICStockBill (FInterID, FBillNo, FDate, FTranType, FSupplyID) values (9002, 'W2', '2024-05-15', "
         "21, 77)",
         {},
         "【客户】选择的记录已被删除或禁用，不能再使用：请重新选择。"},
    };
    for (const auto& c : cases) EXPECT_EQ(storedOrTold(*db, c.batch, c.params), c.told) << c.batch;
    // A refused statement wrote nothing, not even its other rows.
    EXPECT_EQ(render(query(*db, "select FCardId from T_Pos_VipRecord where FCardId like 'B%' order by FCardId")),
              "B1;B6");
}

TEST_P(References, AReferenceLeftAsTheRowHoldsItOrCopiedAsItStandsPasses) {
    fixture::change(*db,
                    "update T_Pos_VipRecord set forderid = 2 where FCardId = 'A001' "
                    "delete from t_Emp where FItemID = 2");
    // Another column changed, the salesman written as the card holds it.
    EXPECT_EQ(storedOrTold(*db, "update T_Pos_VipRecord set FVipName = '张三丰', forderid = 2 where FCardId = 'A001'"),
              "stored");
    EXPECT_EQ(storedOrTold(*db, "update T_Pos_VipRecord set forderid = 2 where FCardId = 'A003'"), kSalesmanGone);
    {
        // A copy of what another database holds chooses nothing.
        sqldb::DbConnection::CopiedAsHeld copied(*db);
        EXPECT_EQ(storedOrTold(*db, "update T_Pos_VipRecord set forderid = 2 where FCardId = 'A003'"), "stored");
        EXPECT_EQ(storedOrTold(*db, "insert into T_Pos_VipRecord (FCardId, FCardType) values ('C1', '98')"), "stored");
    }
    EXPECT_EQ(storedOrTold(*db, "update T_Pos_VipRecord set forderid = 2 where FCardId = 'A002'"), kSalesmanGone);
    EXPECT_EQ(render(query(*db, "select FCardId, forderid from T_Pos_VipRecord where forderid = 2 order by FCardId")),
              "A001|2;A003|2");
}

// The records a statement found are found again at its next run: the same
// statement, run again after the record went, is refused.
TEST_P(References, AStatementRunAgainLooksItsRecordsUpAgain) {
    fixture::change(*db, "create table #cards (c varchar(20), e int)");
    const std::string copy =
        "delete from #cards insert into #cards values (?, 1), (?, 1) "
        "insert into T_Pos_VipRecord (FCardId, FCardType, forderid) select c, '01', e from #cards";
    EXPECT_EQ(storedOrTold(*db, copy, {Value("C1"), Value("C2")}), "stored");
    fixture::change(*db, "update t_Emp set FDeleted = 1 where FItemID = 1");
    EXPECT_EQ(storedOrTold(*db, copy, {Value("C3"), Value("C4")}), kSalesmanGone);
    EXPECT_EQ(render(query(*db, "select count(*) from T_Pos_VipRecord where FCardId like 'C%'")), "2");
}

// A card's face number names one card: no write gives it a second.
TEST_P(References, AFaceNumberAnotherCardHoldsIsRefused) {
    const std::string taken = "【卡面卡号】“F001”已被其他记录使用，不能重复：请重新输入。";
    const struct {
        const char* batch;
        std::vector<Value> params;
        std::string told;
    } cases[] = {
        {"insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType) values ('B1', 'F001', '01')", {}, taken},
        {"insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType) values ('B1', ?, '01')",
         {Value("f001 ")},
         "【卡面卡号】“f001”已被其他记录使用，不能重复：请重新输入。"},
        {"update T_Pos_VipRecord set FCardFlowno = 'F001' where FCardId = 'A002'", {}, taken},
        {"update T_Pos_VipRecord set FCardFlowno = FCardFlowno where FCardId = 'A002'", {}, "stored"},
        {"update T_Pos_VipRecord set FCardFlowno = 'F001', FVipName = '张三丰' where FCardId = 'A001'", {}, "stored"},
        {"update T_Pos_VipRecord set FCardFlowno = 'F009' where FCardId = 'A001'", {}, "stored"},
        {"update T_Pos_VipRecord set FCardFlowno = 'F001' where FCardId = 'A003'", {}, "stored"},
        // A card printed without a face number shares that with others.
        {"insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType) values ('B2', '', '01'), ('B3', '', '01')",
         {},
         "stored"},
    };
    for (const auto& c : cases) EXPECT_EQ(storedOrTold(*db, c.batch, c.params), c.told) << c.batch;
    {
        // A copy taken as it stands is no exception: the database's own
        // unique index refuses it, in the rule's words (on a server with
        // the value), and so it does SQL of its own, past the engine.
        sqldb::DbConnection::CopiedAsHeld copied(*db);
        EXPECT_EQ(storedOrTold(*db, "update T_Pos_VipRecord set FCardFlowno = 'F001' where FCardId = 'B2'"),
                  onServer() ? taken : "【卡面卡号】已被其他记录使用，不能重复：请重新输入。");
    }
    EXPECT_EQ(render(query(*db, "select FCardId from T_Pos_VipRecord where FCardFlowno = 'F001' order by FCardId")),
              "A003");
    const std::string insert =
        "INSERT INTO \"T_Pos_VipRecord\" (\"FCardId\", \"FCardFlowno\", \"FCardType\") VALUES ('B9', 'f001 ', '01')";
    try {
        if (onServer()) pg->exec(insert);
        else file()->exec(insert);
        ADD_FAILURE() << "a second card took face number F001";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), sqldb::ErrorCode::Refused);
        EXPECT_EQ(e.message(), onServer() ? "【卡面卡号】“f001”已被其他记录使用，不能重复：请重新输入。"
                                          : "【卡面卡号】已被其他记录使用，不能重复：请重新输入。");
    }
    // Cards printed without a face number share that, whatever the road.
    const std::string blank =
        "INSERT INTO \"T_Pos_VipRecord\" (\"FCardId\", \"FCardFlowno\", \"FCardType\") VALUES ('B10', ' ', '01')";
    if (onServer()) pg->exec(blank);
    else file()->exec(blank);
}

INSTANTIATE_TEST_SUITE_P(Backends, References, fixture::bothBackends(), fixture::backendName);

// Another writer's change, begun and not yet committed (a tool's, another
// program's), and a write of the engine's that meets it on the server: the
// write waits for it, then refuses what it made wrong (a face number or a
// card number taken, the salesman or card type deleted) in the rule's own
// words, or writes where it was undone; it never passes beside it.
using WritesBesideAnother = fixture::AccountSetTest;

TEST_P(WritesBesideAnother, AWriteWaitsForTheOtherAndHoldsItsRulesAfterIt) {
    const std::string database = pg->query("SELECT pg_catalog.current_database()::text").at(0, 0).toText();
    const struct {
        const char* other;  // the other writer's change, its own SQL
        bool commits;
        const char* write;  // the engine's
        std::string told;
    } cases[] = {
        {R"(INSERT INTO "T_Pos_VipRecord" ("FCardId", "FCardFlowno", "FCardType") VALUES ('B1', 'FX1', '01'))", true,
         "insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType) values ('B2', 'fx1', '01')",
         "【卡面卡号】“fx1”已被其他记录使用，不能重复：请重新输入。"},
        {R"(INSERT INTO "T_Pos_VipRecord" ("FCardId", "FCardFlowno", "FCardType") VALUES ('B3', 'FX3', '01'))", false,
         "insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType) values ('B4', 'FX3', '01')", "stored"},
        {R"(INSERT INTO "T_Pos_VipRecord" ("FCardId", "FCardType") VALUES ('B5', '01'))", true,
         "insert into T_Pos_VipRecord (FCardId, FCardType) values ('b5 ', '01')",
         "【会员卡号】“b5”已被其他记录使用，不能重复：请重新输入。"},
        {R"(DELETE FROM "t_Emp" WHERE "FItemID" = 1)", false,
         "update T_Pos_VipRecord set forderid = 1 where FCardId = 'A003'", "stored"},
        {R"(DELETE FROM "t_Emp" WHERE "FItemID" = 1)", true,
         "update T_Pos_VipRecord set forderid = 1 where FCardId = 'A002'", kSalesmanGone},
        {R"(DELETE FROM "T_Pos_VipType" WHERE "FTypeId" = '02')", true,
         "insert into T_Pos_VipRecord (FCardId, FCardType) values ('B6', '02')", kTypeGone},
    };
    auto& server = testsupport::PgCluster::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        sqldb::PgConnection other(server.parameters(database));
        other.exec(std::string("BEGIN; ") + c.other);
        auto written = std::async(std::launch::async, [&] { return storedOrTold(*db, c.write); });
        const bool waited = server.waitForALockWait(
            database, [&] { return written.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        other.exec(c.commits ? "COMMIT" : "ROLLBACK");
        EXPECT_TRUE(waited) << "the write went on beside the other writer";
        EXPECT_EQ(written.get(), c.told);
    }
    EXPECT_EQ(render(query(*db,
                           "select FCardId + ':' + isnull(FCardFlowno, '') from T_Pos_VipRecord where FCardId like "
                           "'B%' order by FCardId")),
              "B1:FX1;B4:FX3;B5:");
    EXPECT_EQ(render(query(*db, "select FCardId from T_Pos_VipRecord where forderid = 1 order by FCardId")), "A003");
}

INSTANTIATE_TEST_SUITE_P(Server, WritesBesideAnother, ::testing::Values(fixture::Backend::Postgres),
                         fixture::backendName);

}  // namespace
