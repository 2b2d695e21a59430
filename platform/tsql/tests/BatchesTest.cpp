// Whole batches as the components send them: variables, control flow,
// cursors, temporary tables, procedures and transactions.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "AccountSetTest.h"
#include "Session.h"
#include "schema/CardChanges.h"
#include "sqldb/DateTime.h"
#include "sqldb/ProcedureRegistry.h"

using fixture::query;
using fixture::render;
using fixture::run;
using fixture::scalar;
using fixture::text;
using sqldb::DbError;
using sqldb::ErrorCode;
using sqldb::Value;

namespace {

using Batches = fixture::AccountSetTest;

// The points deduction of one card: the consumption row of the branch and the
// card's used points, guarded by the branch number and @blnIsinset.
std::string deductionBatch(const std::string& card, int points, int dec, int acc, int j) {
    // The suffix j is appended to the variable's name, so j = 3 declares @blnIsinset3. That lets
    // several of these texts stand in one batch without declaring the same variable twice.
    std::string n = std::to_string(j), p = std::to_string(points);
    // The new total of used points is added up here and not read from the card in SQL: dec must be
    // what the card has used so far, and acc what it has accumulated. The last update writes the
    // smaller of the two sums, so with 50 points, dec 100 and acc 500 its CASE reads "when 150>500
    // then 500 else 150".
    std::string dp = std::to_string(dec + points), a = std::to_string(acc);
    // The flag starts at 1 and drops to 0 when the consumption row had to be inserted. The last
    // update runs if this branch is '01' or the flag is still 1, so a branch other than '01'
    // changes the card when it already had a consumption row for it.
    return "\r\ninsert into "
           "T_Pos_VipGiftList(Fbranchid,FBranchno,FCardId,flag,FItemNum,FVipNum,fuserid,FOperDate,memo,FComFlag)"
           "\r\nselect 3,'01','" +
           card + "','1',0," + p +
           " ,16394,getdate(),'积分冲减',0"
           "\r\n declare @blnIsinset" +
           n + " int \r\n set @blnIsinset" + n +
           "=1 \r\n"
           " If Not Exists(select 1 from T_Pos_VipConsume  where FCardId='" +
           card +
           "' and FBranchID=3)\r\n"
           " begin \r\n insert into  T_Pos_VipConsume (FCardId,Fbranchid,FBranchno,FVipMinusTotalNum,FComFlag )\r\n"
           " select '" +
           card + "',3,'01'," + p + ",'1' \r\n set @blnIsinset" + n +
           "=0 \r\n end \r\n Else \r\n"
           " update T_Pos_VipConsume set FVipMinusTotalNum=isnull(FVipMinusTotalNum,0)+" +
           p +
           "\r\n"
           " where FCardId='" +
           card +
           "' and FBranchID=3\r\n"
           "If (select FValue from t_SystemProfile where lower(FCategory)='ic' and lower(FKey)='g_branch_no')='01' or "
           "@blnIsinset" +
           n +
           "=1\r\n"
           " update T_Pos_VipRecord set FDecNum=case when " +
           dp + ">" + a + " then " + a + " else " + dp + " end,FAccNum= " + a +
           "\r\n"
           " where FCardId='" +
           card + "'";
}

// The profile of the fixture is left as it is, so the branch number lets the card's update
// through. The two calls build on each other: the second passes 150 as the points used because the
// first one left that.
TEST_P(Batches, PointsDeductionUpdatesTheCardAtItsOwnBranch) {
    run(*db, deductionBatch("A001", 50, 100, 500, 3));
    // The consumption row existed with 10, so the ELSE branch adds to it: 10 + 50 = 60. A freshly
    // inserted row would show 50.
    EXPECT_EQ(render(query(*db, "select FVipMinusTotalNum from T_Pos_VipConsume where FCardId='A001'")), "60");
    EXPECT_EQ(render(query(*db, "select FDecNum, FAccNum from T_Pos_VipRecord where FCardId='A001'")), "150|500");
    EXPECT_EQ(text(scalar(*db, "select count(*) from T_Pos_VipGiftList where FCardId='A001' and flag='1'")), "1");
    // Never beyond the accumulated points.
    run(*db, deductionBatch("A001", 450, 150, 500, 1));
    // 150 + 450 = 600 is over the 500 accumulated, so the CASE stores 500.
    EXPECT_EQ(text(scalar(*db, "select FDecNum from T_Pos_VipRecord where FCardId='A001'")), "500");
}

TEST_P(Batches, PointsDeductionReplayedAtHeadOfficeSkipsCardsItDidNotKnow) {
    // With '00' the first half of the guard is false, and the flag alone decides whether the card
    // is written.
    run(*db, "update t_SystemProfile set FValue='00' where FCategory='IC' and FKey='g_branch_no'");
    run(*db, deductionBatch("A003", 20, 0, 100, 1));  // no consumption row yet: inserted, card left alone
    EXPECT_EQ(text(scalar(*db, "select FVipMinusTotalNum from T_Pos_VipConsume where FCardId='A003'")), "20");
    // The insert set the flag to 0, so both halves of the guard fail and the card keeps its 0 used
    // points although the consumption row now says 20.
    EXPECT_EQ(text(scalar(*db, "select FDecNum from T_Pos_VipRecord where FCardId='A003'")), "0");
    // A001 has its consumption row, the flag stays 1 and the update goes through: 100 + 30 = 130.
    run(*db, deductionBatch("A001", 30, 100, 500, 1));  // known card: updated
    EXPECT_EQ(text(scalar(*db, "select FDecNum from T_Pos_VipRecord where FCardId='A001'")), "130");
}

TEST_P(Batches, StoredValueTopUpWritesBalanceJournalAndLog) {
    // Three statements without separators, in one text: the balance is stored scrambled by the
    // fixture, the journal row comes from an INSERT without INTO, and the log row from a VALUES
    // list.
    auto r = run(
        *db,
        "\r\n update T_Pos_VipRecord set FResidualAmt='" + fixture::scramble("350") +
            "' where FCardId='A001'"
            "\r\ninsert T_Pos_AddMoneyList(FCardId, FPlusAmt, fuserid, FOperDate, FOldAmt, Fbranchid,FBranchno,other1,"
            "FPlusRealAmt,FResidualAmt,FBalanceStyle,FComFlag)"
            "\r\nselect 'A001',100,16394,'2024-05-15 10:30:00',250,3,'01','',100,'350',1,'1'"
            "\r\nINSERT INTO t_Log (FDate,FUserID,FFunctionID,FStatement,FDescription,FMachineName,FIPAddress) VALUES "
            "('2024-05-15 10:30',16394,'MCM0001',5,'分店[01]进行储值管理---会员卡充值','POS1','10.0.0.5')");
    // Each of the three statements touches one row, and the result adds the counts up.
    EXPECT_EQ(r.recordsAffected(), 3);
    // Reading the balance through the SQL function shows that it undoes what fixture::scramble
    // wrote into the column.
    EXPECT_EQ(text(scalar(*db, "select dbo.f_decrypt(FResidualAmt) from T_Pos_VipRecord where FCardId='A001'")), "350");
    EXPECT_EQ(render(query(*db, "select FCardId, FPlusAmt, FOldAmt, FResidualAmt, FComFlag from T_Pos_AddMoneyList")),
              "A001|100|250|350|1");
    // The literal had no seconds; the column gives it back as a full datetime with seconds and
    // milliseconds.
    EXPECT_EQ(render(query(*db, "select FDate, FFunctionID from t_Log")), "2024-05-15 10:30:00.000|MCM0001");
}

TEST_P(Batches, ABatchIsAllOrNothing) {
    // One statement to a line, so the line reported is the number of the statement. The fifth
    // repeats a key, after an update, an insert, a delete and another update have done their work;
    // the sixth must not be reached.
    const char* batch =
        "update T_Pos_VipRecord set FAccNum = 1 where FCardId='A001'\r\n"
        "insert into t_Log (FDate, FUserID, FFunctionID) values (getdate(), 1, 'X')\r\n"
        "delete from T_Pos_VipGift\r\n"
        "update t_Stock set FName = 'x'\r\n"
        "insert into T_Pos_VipType (FTypeId, type_name) values ('01', 'duplicate key')\r\n"
        "update t_Stock set FName = 'y'";
    try {
        run(*db, batch);
        // FAIL() returns from the test, so the checks below the try block are made after a refusal
        // and not after a batch that went through.
        FAIL();
    } catch (const DbError& e) {
        // The key's refusal is the column's own, in the clerk's words.
        EXPECT_EQ(e.code(), ErrorCode::Refused);
        // The message is compared without its trailing line note. If the note is absent, find
        // gives npos and substr keeps the whole text. The server's wording names the repeated
        // value, the one on SQLite does not.
        EXPECT_EQ(e.message().substr(0, e.message().find(" (line")),
                  onServer() ? "【编码】“01”已被其他记录使用，不能重复：请重新输入。"
                             : "【编码】已被其他记录使用，不能重复：请重新输入。");
        EXPECT_EQ(e.line(), 5);
    }
    // One check for each of the four statements that had succeeded before the fifth failed: the
    // update, the insert, the delete and the second update.
    EXPECT_EQ(text(scalar(*db, "select FAccNum from T_Pos_VipRecord where FCardId='A001'")), "500");
    EXPECT_EQ(text(scalar(*db, "select count(*) from t_Log")), "0");
    EXPECT_EQ(text(scalar(*db, "select count(*) from T_Pos_VipGift")), "2");
    EXPECT_EQ(text(scalar(*db, "select count(*) from t_Stock where FName = 'x'")), "0");
    // Inside a transaction of the caller, the batch's own changes go and the transaction stays.
    db->beginTransaction();
    run(*db, "update t_Stock set FName = 'kept' where FItemID = 3");
    // The update of item 5 succeeds and the division by zero then fails the batch. Item 5 must get
    // its old name back while item 3, changed by an earlier batch of the same transaction, keeps
    // 'kept'.
    EXPECT_THROW(run(*db, "update t_Stock set FName = 'gone' where FItemID = 5 select 1/0"), DbError);
    EXPECT_EQ(db->transactionLevel(), 1);
    db->commitTransaction();
    EXPECT_EQ(render(query(*db, "select FName from t_Stock where FItemID in (3,5) order by FItemID")), "kept;分店");
}

// A lone INSERT, UPDATE or DELETE inside the caller's transaction: on SQLite
// it takes no savepoint of its own (SQLite undoes a failed statement whole);
// on either backend a failed one leaves nothing of itself, and the
// transaction and the caller's earlier changes go on.
TEST_P(Batches, ALoneChangeInsideATransactionThatFailsLeavesTheTransactionAsItWas) {
    // Counts the SAVEPOINT statements SQLite is asked to run. The trace callback holds a pointer
    // to this local, so the trace has to be taken off again before the test returns.
    int savepoints = 0;
    // Null when the tests run against the server; tracing and the two counts are then left out and
    // the rest of the checks still hold.
    auto* sqlite = dynamic_cast<sqldb::Database*>(db);
    if (sqlite)
        sqlite3_trace_v2(
            sqlite->handle(), SQLITE_TRACE_STMT,
            [](unsigned, void* count, void*, void* sql) {
                // The comparison is case-sensitive and looks at the start of the statement, so
                // RELEASE and ROLLBACK TO are not counted.
                if (std::string_view(static_cast<const char*>(sql)).starts_with("SAVEPOINT"))
                    ++*static_cast<int*>(count);
                return 0;
            },
            &savepoints);
    const std::string insert =
        "insert into t_Stock (FItemID,FNumber,FName,FDeleted,FProperty,FParentID,FTradetype) values ";
    db->beginTransaction();
    run(*db, "update t_Stock set FName = 'kept' where FItemID = 3");
    run(*db, insert + "(900,'900','新',0,1,0,1)");
    // Key 3 is taken, so this insert fails on its own, after two changes of the same transaction
    // that went well.
    EXPECT_THROW(run(*db, insert + "(3,'901','重',0,1,0,1)"), DbError);
    EXPECT_EQ(db->transactionLevel(), 1);
    // Shows that the transaction still takes writes after the failure, and that row 900 from
    // before it is still there to delete.
    run(*db, "delete from t_Stock where FItemID = 900");
    if (sqlite) {
        // Four lone changes so far, one of them refused, and no savepoint for any of them.
        EXPECT_EQ(savepoints, 0);
    }
    // Two statements are one unit of their own inside the transaction.
    EXPECT_THROW(run(*db, "update t_Stock set FName = 'gone' where FItemID = 5\r\n" + insert +
                              "(3,'902','重',0,1,0,1)"),
                 DbError);
    if (sqlite) {
        // The batch of two statements needs one savepoint for both, since undoing its failed
        // insert alone would leave the update of item 5 in place.
        EXPECT_EQ(savepoints, 1);
    }
    db->commitTransaction();
    // An empty mask and a null callback take the trace off while the counter still exists.
    if (sqlite) sqlite3_trace_v2(sqlite->handle(), 0, nullptr, nullptr);
    // Item 900 was deleted in the same transaction, and item 5 has its old name because the
    // two-statement batch was undone as one.
    EXPECT_EQ(render(query(*db, "select FItemID, FName from t_Stock where FItemID in (3,5,900) order by FItemID")),
              "3|kept;5|分店");
}

// A lone change that fails part way through its rows, inside the caller's
// transaction: none of its rows stay changed, the caller's earlier change
// stays, and the transaction goes on.
// Inside an open transaction each change is refused, the transaction stays
// open and what `state` reads stays as it was; the commit keeps it so.
void expectEachRefusedLeavingAsItWas(sqldb::DbConnection& db, const std::vector<std::string>& changes,
                                     const std::string& state) {
    // The caller must have opened exactly one transaction and made its own change before calling.
    // The snapshot therefore contains that change, and a rollback that goes too far shows up as a
    // difference just like one that does not go far enough.
    const std::string before = render(query(db, state));
    for (const auto& change : changes) {
        // Names the change in any failure message from this round, since the same three checks
        // serve the whole list.
        SCOPED_TRACE(change);
        EXPECT_THROW(run(db, change), DbError);
        EXPECT_EQ(db.transactionLevel(), 1);
        EXPECT_EQ(render(query(db, state)), before);
    }
    // Ends the transaction the caller opened, so the caller must not commit or roll back
    // afterwards. Reading the state again shows that nothing of the refused changes waited for the
    // commit.
    db.commitTransaction();
    EXPECT_EQ(render(query(db, state)), before);
}

// Each change is one that early rows accept and a later row refuses, so some rows may already be
// written when the error comes. The rows go in by ascending FID with the offending value in the
// middle.
TEST_P(Batches, ALoneChangeThatFailsPartWayThroughItsRowsLeavesNoneOfThem) {
    run(*db, "create table t_PartWay (FID int null, FText varchar(8) null, FQty int null, FSmall smallint null)");
    // Row 3 holds 'x', which does not convert to int, between rows that do.
    run(*db, "insert into t_PartWay values (1,'1',0,0),(2,'2',0,0),(3,'x',0,0),(4,'4',0,0),(5,'5',0,0)");
    // The server stores what a computed number comes to as its column's type
    // takes it: the range of a smallint is checked on SQLite only.
    struct Failing {
        const char* change;
        // False where the server is not expected to refuse the change; such a change is then left
        // out of the list there.
        bool onServerToo;
    };
    // The limits are crossed in the middle of the rows. FID * 10000 fits a smallint up to 30000
    // for row 3 and breaks it with 40000 for row 4. Appending FID * 2 letters to one character
    // gives 7 of 8 for row 3 and 9 for row 4. The conversions break at the 'x' of row 3.
    const Failing failing[] = {
        {"update t_PartWay set FQty = convert(int, FText)", true},
        {"update t_PartWay set FSmall = FID * 10000", false},
        {"update t_PartWay set FText = FText + replicate('y', FID * 2)", true},
        {"delete from t_PartWay where convert(int, FText) > 0", true},
        {"insert into t_PartWay (FID, FQty) select FID + 10, convert(int, FText) from t_PartWay", true},
        {"insert into t_PartWay (FID, FSmall) select FID + 10, FID * 10000 from t_PartWay", false},
        {"update t_PartWay set FQty = FID, FText = FText + replicate('y', FID * 2) where FID > 1", true},
    };
    const std::string rows = "select FID, FText, FQty, FSmall from t_PartWay order by FID";
    std::vector<std::string> changes;
    for (const auto& [change, onServerToo] : failing)
        if (onServerToo || !onServer()) changes.emplace_back(change);
    db->beginTransaction();
    // The caller's earlier change: the 9 in row 1 has to survive each refusal and the commit.
    run(*db, "update t_PartWay set FQty = 9 where FID = 1");
    EXPECT_EQ(render(query(*db, rows)), "1|1|9|0;2|2|0|0;3|x|0|0;4|4|0|0;5|5|0|0");
    // The helper commits, so the transaction opened above ends there.
    expectEachRefusedLeavingAsItWas(*db, changes, rows);
}

// The same where the table's own triggers write another table for each row.
TEST_P(Batches, ALoneChangeThatFailsPartWayLeavesNothingOfItsTriggers) {
    // Sets up the change table and the triggers before the transaction begins, so that the refused
    // update has their writes to undo as well as its own.
    schema::keepCardChanges(*db);
    const std::string cards = "select FCardId, FDecNum, FAccNum from T_Pos_VipRecord order by FCardId";
    // The change table is judged by a count: rows a trigger left behind after the refusal would
    // raise it. On SQLite the count takes in the rows with a stamp above 0.
    const std::string changed = onServer() ? "select count(*) from T_Pos_CardChange"
                                           : "select count(*) from T_Pos_CardChange where FStamp > 0";
    db->beginTransaction();
    run(*db, "update T_Pos_VipRecord set FAccNum = 7 where FCardId = 'A001'");
    // Both snapshots are taken after the caller's update, so they include its new FAccNum and what
    // the triggers recorded for it.
    const std::string before = render(query(*db, cards));
    const std::string stamped = render(query(*db, changed));
    // The CASE yields '1' for the other cards and 'x' for A003, so the conversion fails on that
    // one row, when the triggers may have fired for others already.
    EXPECT_THROW(run(*db, "update T_Pos_VipRecord set FDecNum = convert(int, case when FCardId = 'A003' then 'x' "
                          "else '1' end)"),
                 DbError);
    EXPECT_EQ(db->transactionLevel(), 1);
    EXPECT_EQ(render(query(*db, cards)), before);
    EXPECT_EQ(render(query(*db, changed)), stamped);
    db->commitTransaction();
    EXPECT_EQ(render(query(*db, cards)), before);
    EXPECT_EQ(render(query(*db, changed)), stamped);
}

// Transactions written in the batch's own text, in contrast to those opened through
// db->beginTransaction(). The parts share the names they leave behind: item 3 goes from its first
// name to 'c' and must then stay there.
TEST_P(Batches, TransactionsAndXactAbort) {
    run(*db,
        "begin tran update t_Stock set FName='a' where FItemID=3 rollback tran update t_Stock set FName='b' where "
        "FItemID=5");
    // The rollback took back the 'a' of item 3; the update after it stands outside the transaction
    // and is kept.
    EXPECT_EQ(render(query(*db, "select FName from t_Stock where FItemID in (3,5) order by FItemID")), "总店;b");
    // The long spelling BEGIN TRANSACTION and a query between the change and its COMMIT, all in
    // one text.
    run(*db, "BEGIN TRANSACTION update t_Stock set FName='c' where FItemID=3 select @@TRANCOUNT COMMIT");
    EXPECT_EQ(text(scalar(*db, "select FName from t_Stock where FItemID=3")), "c");
    // SET XACT_ABORT ON: the failing statement rolls back the open transaction and ends the batch.
    EXPECT_THROW(run(*db,
                     "SET XACT_ABORT ON\r\nbegin tran\r\nupdate t_Stock set FName='d' where FItemID=3\r\n"
                     "insert into t_Stock (FItemID,FNumber,FName) values (3,'x','dup')\r\ncommit"),
                 DbError);
    EXPECT_EQ(db->transactionLevel(), 0);
    // The 'd' written before the repeated key went with the transaction.
    EXPECT_EQ(text(scalar(*db, "select FName from t_Stock where FItemID=3")), "c");
    // The option belongs to the session and outlives the text that set it, so it is switched off
    // before the last check.
    run(*db, "SET XACT_ABORT OFF");
    // No transaction is open by now, and a COMMIT without one is an error.
    EXPECT_THROW(run(*db, "commit"), DbError);
}

// Covers conversion on assignment, assignment from a query, and how names are matched. Where a
// text holds several queries, the checks below read the last one.
TEST_P(Batches, VariablesConvertToTheirDeclaredTypes) {
    auto rs =
        query(*db,
              "declare @d datetime, @t varchar(20), @e datetime, @n decimal(18,2), @s varchar(3), @i int, @b bit\r\n"
              "set @d = '2024-05-01 13:05'\r\nset @t = @d\r\nset @e = ''\r\nset @n = 2.675\r\nset @s = 'abcdef'\r\n"
              "set @i = '42'\r\nset @b = 5\r\nselect @t, @e, @n, @s, @i + 1, @b, dateadd(day, 1, @d)");
    // In order: a datetime turned to text has the month's name, no seconds and a 12-hour clock; ''
    // becomes 1900-01-01; 2.675 rounds to 2.68 at two decimals; 'abcdef' is cut to three
    // characters; '42' + 1 is 43; any number but 0, here 5, makes a bit 1; the day is added to
    // 13:05.
    EXPECT_EQ(render(rs), "May  1 2024  1:05PM|1900-01-01 00:00:00.000|2.68|abc|43|1|2024-05-02 13:05:00.000");
    // SELECT @v = ... : the last row wins; no row leaves the value.
    rs = query(*db,
               "declare @name nvarchar(50), @cnt int\r\nset @name = 'none'\r\n"
               "select @name = FName from t_Stock order by FItemID\r\nselect @cnt = @@ROWCOUNT\r\n"
               "select @name, @cnt\r\nselect @name = FName from t_Stock where 1 = 0\r\nselect @name");
    // The last SELECT finds no row, so @name keeps the name of the row with the highest FItemID
    // that the first one had left in it.
    EXPECT_EQ(render(rs), "旧店");
    // A variable read in its own assignment: fine over one row, refused over
    // several (the server would accumulate row by row).
    rs = query(
        *db, "declare @s varchar(100) set @s = 'x' select @s = @s + FNumber from t_Stock where FItemID = 3 select @s");
    // One row, so 'x' and the number '01' of item 3 are joined once.
    EXPECT_EQ(render(rs), "x01");
    try {
        run(*db, "declare @s varchar(100) set @s = '' select @s = @s + FNumber + ',' from t_Stock select @s");
        // Records the failure without leaving the test, so the checks below it still run.
        ADD_FAILURE() << "accumulating over several rows was answered";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), sqldb::ErrorCode::Unsupported) << e.what();
    }
    EXPECT_THROW(run(*db, "set @undeclared = 1"), DbError);
    // The two differ by case alone and therefore count as one name declared twice.
    EXPECT_THROW(run(*db, "declare @a int declare @A int"), DbError);
    // A variable is the same whatever case each statement writes it in:
    // set, bound into a query's condition and read in its columns.
    rs = query(*db, "declare @Total int set @TOTAL = 2 select @total + FItemID from t_Stock where FItemID = @ToTaL + 1");
    // @TOTAL is 2, the condition looks for item 3, and 2 + 3 = 5.
    EXPECT_EQ(render(rs), "5");
    // Each by its whole name: names alike in their first eight bytes and
    // apart in their length or their end, and a long one, in any case.
    const std::string longName = "@" + std::string(70, 'v') + "w";
    const std::string longUpper = "@" + std::string(70, 'V') + "W";
    // @svbranch1, @svbranchno1 and @svbranch2 share their first eight bytes, which are the whole
    // of @svbranc; the long names are 72 bytes and the same plus one. Each gets its own number, so
    // two names taken for one would show as a repeated or wrong figure.
    rs = query(*db, "declare @svbranch1 int, @svbranchno1 int, @svbranch2 int, @svbranc int, " + longName +
                        " int, " + longName + "x int\r\nset @SVBRANCH1 = 1 set @svBranchNo1 = 2 set @svbranch2 = 3 "
                        "set @svBranc = 4 set " + longUpper + " = 5 set " + longName + "X = 6\r\n"
                        "select @svbranch1, @svbranchno1, @SvBranch2, @svbranc, " + longName + ", " + longUpper + "X");
    EXPECT_EQ(render(rs), "1|2|3|4|5|6");
}

// A transaction begun by one text and written by the next, one statement
// each, as a middle tier sends them: a failed write leaves the earlier ones
// and the transaction, unless XACT_ABORT is on, which undoes it all.
TEST_P(Batches, LoneWritesOfATransactionSentOneByOne) {
    const std::string insert = "insert into t_Stock (FItemID,FNumber,FName,FDeleted,FProperty,FParentID,FTradetype) ";
    const std::string names = "select FItemID, FName from t_Stock where FItemID in (3,900,901) order by FItemID";
    // The transaction outlives its text: the texts after it are sent separately and run inside it.
    run(*db, "begin tran");
    run(*db, insert + "values (900,'900','甲',0,1,0,1)");
    run(*db, "update t_Stock set FName = 'kept' where FItemID = 3");
    // Three kinds of refusal in a row: a repeated key, a null name and a name of 300 characters
    // that is too long for its column.
    EXPECT_THROW(run(*db, insert + "values (3,'9','重',0,1,0,1)"), DbError);
    EXPECT_THROW(run(*db, insert + "values (901,'901',null,0,1,0,1)"), DbError);
    EXPECT_THROW(run(*db, "update t_Stock set FName = replicate('长', 300) where FItemID = 900"), DbError);
    EXPECT_EQ(render(query(*db, "select @@trancount")), "1");
    // Item 900 has its short name, so nothing of the update that was too long reached it.
    EXPECT_EQ(render(query(*db, names)), "3|kept;900|甲");
    // Two statements are undone together.
    EXPECT_THROW(run(*db, insert + "values (901,'901','乙',0,1,0,1)\r\n" + insert + "values (3,'9','重',0,1,0,1)"),
                 DbError);
    // The insert of 901 was good in itself and went with the failed one beside it.
    EXPECT_EQ(render(query(*db, names)), "3|kept;900|甲");
    run(*db, "set xact_abort on");
    // Succeeds under XACT_ABORT, so 901 is among what the next failure has to undo.
    run(*db, insert + "values (901,'901','乙',0,1,0,1)");
    EXPECT_THROW(run(*db, insert + "values (3,'9','重',0,1,0,1)"), DbError);
    // Asked both ways, through SQL and through the connection, since the two must agree that the
    // transaction is gone.
    EXPECT_EQ(render(query(*db, "select @@trancount")), "0");
    EXPECT_EQ(db->transactionLevel(), 0);
    run(*db, "set xact_abort off");
    // Items 900 and 901 and the 'kept' of item 3 are all undone, including what was written before
    // the option was set.
    EXPECT_EQ(render(query(*db, names)), "3|总店");
}

// Settings sent text by text and within batches: each text after them
// counts its rows as the settings last made say, whether or not a text of
// settings had anything to change, in a transaction or not.
TEST_P(Batches, SettingsSentTextByTextTakeEffectInOrder) {
    // Writes each name back to itself, so it can be repeated without changing data, and touches
    // two rows, which gives @@rowcount a known value of 2.
    const std::string update = "update t_Stock set FName = FName where FItemID in (3,5)";
    struct Step {
        std::string text;
        std::size_t results;  // what the text itself gives
        bool counts;          // whether the next text's change is counted
    };
    // The steps run on one session and lean on each other: a step without a SET, such as "commit",
    // is expected to leave counting as the step before set it. In the sixth, the first update runs
    // uncounted and the second counted, which makes one result. The transaction opened midway
    // spans the steps up to "commit".
    const Step steps[] = {
        {"SET NOCOUNT OFF", 0, true},
        {"SET NOCOUNT ON", 0, false},
        {"SET NOCOUNT ON", 0, false},
        {"SET NOCOUNT ON " + update + " select @@rowcount", 1, false},
        {"SET NOCOUNT OFF", 0, true},
        {"SET NOCOUNT OFF SET NOCOUNT ON " + update + " SET NOCOUNT OFF " + update, 1, true},
        {"SET NOCOUNT ON " + update + " SET NOCOUNT OFF", 0, true},
        {"begin tran", 0, true},
        {"SET NOCOUNT OFF", 0, true},
        {"SET NOCOUNT ON", 0, false},
        {"commit", 0, false},
        {"SET NOCOUNT ON", 0, false},
        {"SET NOCOUNT OFF", 0, true},
        {"SET NOCOUNT ON SET NOCOUNT OFF", 0, true},
        {"SET NOCOUNT OFF SET NOCOUNT ON", 0, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        EXPECT_EQ(run(*db, step.text).results.size(), step.results);
        // With counting on, the update gives one result that carries its count; with NOCOUNT on it
        // gives none.
        EXPECT_EQ(run(*db, update).results.size(), step.counts ? 1u : 0u);
        // NOCOUNT holds back the result but not the number: @@rowcount is 2 in either case.
        EXPECT_EQ(render(query(*db, "select @@rowcount")), "2");
    }
    EXPECT_EQ(db->transactionLevel(), 0);
}

// Each variable by its whole name, whatever its length and however its
// letters are written: alike in the first eight bytes, of exactly 8, 64 and
// 65 bytes, Chinese and other names of several bytes a character.
TEST_P(Batches, VariablesAreFoundByTheirWholeName) {
    // The @ counts towards the length: "@abcdefg" has 8 bytes, and the two rows of q make 64 and
    // 65.
    const std::string n8 = "@abcdefg", n64 = "@" + std::string(63, 'q'), n65 = "@" + std::string(64, 'q');
    const std::string u64 = "@" + std::string(63, 'Q'), u65 = "@" + std::string(64, 'Q');
    struct Case {
        std::string declared, written;
    };
    // ASCII letters match in either case, also behind Chinese characters, as in @卡号a and @卡号A.
    // "@Ünit" and "@ünit" are expected to be two variables, each with a number of its own. All the
    // names are declared in one batch, so near-alike names are live side by side.
    const Case cases[] = {
        {n8, "@ABCDEFG"},          {n8 + "h", "@abcdefgH"},   {n8 + "i", "@ABCDEFGI"},
        {n64, u64},                {n65, u65},                {n64 + "r", u64 + "R"},
        {"@会员卡号", "@会员卡号"}, {"@会员卡号2", "@会员卡号2"}, {"@卡号a", "@卡号A"},
        {"@Ünit", "@Ünit"},        {"@ünit", "@ünit"},
    };
    std::string declares, sets, reads, expected;
    int value = 0;
    // Builds one batch from the table: the declarations use the first spelling, the assignments
    // the second, and the final SELECT reads by the first again. The values count up from 1, so
    // the expected row is "1|2|3" and so on to 11.
    for (const auto& c : cases) {
        ++value;
        declares += "declare " + c.declared + " int\r\n";
        sets += "set " + c.written + " = " + std::to_string(value) + "\r\n";
        reads += (reads.empty() ? "select " : ", ") + c.declared;
        expected += (expected.empty() ? "" : "|") + std::to_string(value);
    }
    EXPECT_EQ(render(query(*db, declares + sets + reads)), expected);
    // The names differ in their ninth byte, so the assignment must not find the declared variable.
    EXPECT_THROW(query(*db, "declare @abcdefgh int set @abcdefgx = 1"), DbError);
    // One q more than the 64 declared: a name that begins with a declared one is still a different
    // name.
    EXPECT_THROW(query(*db, "declare " + n64 + " int set " + n64 + "q = 1"), DbError);
    // Same length of 65 bytes, with the last one changed from q to R.
    EXPECT_THROW(query(*db, "declare " + n65 + " int set " + n65.substr(0, 64) + "R = 1"), DbError);
}

// A transaction begun and ended by texts of their own, as a middle tier
// sends them: the texts after its end run on their own again.
TEST_P(Batches, ATransactionBegunAndEndedByTextsOfTheirOwn) {
    struct Case {
        std::vector<std::string> texts;
        // The name carries over from case to case, since the table is not reset between them: once
        // the second case has committed 'a', the later ones expect 'a'.
        std::string name;  // of item 3 at the end
    };
    // Covers an empty transaction, one with a change, with settings, with a query, rolled back,
    // and nested. In the nested case the first COMMIT lowers the level and the second one ends the
    // transaction.
    const Case cases[] = {
        {{"begin tran", "commit"}, "总店"},
        {{"begin tran", "update t_Stock set FName = 'a' where FItemID = 3", "commit"}, "a"},
        {{"begin tran", "SET NOCOUNT OFF", "commit"}, "a"},
        {{"begin tran", "SET NOCOUNT ON", "commit", "SET NOCOUNT OFF"}, "a"},
        {{"begin tran", "select 1", "commit"}, "a"},
        {{"begin tran", "rollback"}, "a"},
        {{"begin tran", "update t_Stock set FName = 'b' where FItemID = 3", "rollback"}, "a"},
        {{"begin tran", "begin tran", "commit", "commit"}, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts.front() + " .. " + c.texts.back());
        for (const auto& t : c.texts) EXPECT_NO_THROW(run(*db, t)) << t;
        EXPECT_EQ(db->transactionLevel(), 0);
        // A change sent on its own must run after the transaction ended; it writes the name back
        // to itself and so leaves the expected value alone.
        EXPECT_NO_THROW(run(*db, "update t_Stock set FName = FName where FItemID = 3"));
        EXPECT_EQ(text(scalar(*db, "select FName from t_Stock where FItemID = 3")), c.name);
    }
}

// A lone write that finds the file full inside a transaction: SQLite undoes
// the statement where it keeps a journal of it (several rows), and the
// transaction goes on; otherwise the whole transaction, and its COMMIT says so.
TEST_P(Batches, ALoneWriteFindingTheFileFullInsideATransaction) {
    if (onServer()) GTEST_SKIP() << "a file's limit";
    run(*db, "create table t_Big (FID int null, FText text null)");
    // Long texts make the rows fill the file quickly, so that a limit counted in pages stops a
    // write soon.
    for (int i = 0; i < 40; ++i) run(*db, "insert into t_Big values (" + std::to_string(i) + ", replicate('x', 8000))");
    // The size after filling; the limits of the cases are set relative to it.
    const auto pages = std::stoll(text(file()->query("PRAGMA page_count").at(0, 0).value()));
    struct Case {
        std::string write;
        long long room;         // pages beyond the file's
        bool transactionGoesOn;
    };
    // The first write copies all forty rows and has twenty pages to fill before the limit stops
    // it. The second is a single row that gets no page at all.
    const Case cases[] = {
        {"insert into t_Big select FID + 100, FText from t_Big", 20, true},
        {"insert into t_Big values (1000, replicate('y', 8000))", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        run(*db, "begin tran");
        // A marker for the transaction: min(FID) reads 1 while this change is held and 0 once the
        // transaction has been undone.
        run(*db, "update t_Big set FID = FID + 1 where FID = 0");
        file()->query("PRAGMA max_page_count = " + std::to_string(pages + c.room));
        EXPECT_THROW(run(*db, c.write), DbError);
        // Lifts the limit again, so that the reads, the commit and the next case do not run into
        // it.
        file()->query("PRAGMA max_page_count = 1000000");
        // Forty rows in both cases, as nothing of the refused write may stay. The minimum tells
        // whether the transaction survived.
        EXPECT_EQ(render(query(*db, "select count(*), min(FID) from t_Big")), c.transactionGoesOn ? "40|1" : "40|0");
        if (c.transactionGoesOn) {
            run(*db, "commit");
            // Puts the marker back to 0, so the next case and the check at the end of this one
            // start from the same rows.
            run(*db, "update t_Big set FID = 0 where FID = 1");
        } else {
            // SQLite has already rolled the transaction back, so the caller learns at its COMMIT
            // that the work is lost, and not from a commit that seems to succeed.
            EXPECT_THROW(run(*db, "commit"), DbError);
        }
        EXPECT_EQ(db->transactionLevel(), 0);
        EXPECT_EQ(render(query(*db, "select count(*), min(FID) from t_Big")), "40|0");
    }
}

// A lone write refused because another connection holds the file's write
// lock: the transaction it was sent in goes on, with what it held, and
// writes once the lock is let go.
TEST_P(Batches, ALoneWriteRefusedForTheLockLeavesTheTransaction) {
    if (onServer()) GTEST_SKIP() << "a file's lock";
    const std::string insert = "insert into t_Stock (FItemID,FNumber,FName,FDeleted,FProperty,FParentID,FTradetype) ";
    const std::string names = "select FItemID, FName from t_Stock where FItemID in (3,900,901) order by FItemID";
    // A second connection to the same file, to hold the write lock against the first.
    sqldb::Database other(file()->path());
    // Keeps the wait for the lock short; the two refused writes would otherwise each wait out the
    // normal timeout.
    db->setBusyTimeout(std::chrono::milliseconds(50));
    run(*db, "begin tran");
    // Taken after "begin tran" on the first connection. It succeeds because that transaction has
    // not written yet and holds no write lock.
    other.query("BEGIN IMMEDIATE");
    EXPECT_THROW(run(*db, insert + "values (900,'900','甲',0,1,0,1)"), DbError);
    EXPECT_THROW(run(*db, "update t_Stock set FName = 'kept' where FItemID = 3"), DbError);
    EXPECT_EQ(render(query(*db, "select @@trancount")), "1");
    other.query("ROLLBACK");
    // The same two writes as before, in the same transaction, now that the lock is free.
    run(*db, insert + "values (900,'900','甲',0,1,0,1)");
    run(*db, "update t_Stock set FName = 'kept' where FItemID = 3");
    run(*db, "commit");
    EXPECT_EQ(render(query(*db, names)), "3|kept;900|甲");
}

// The same where the table's own constraints refuse a row part way: a key,
// NOT NULL, CHECK, UNIQUE and a reference.
TEST_P(Batches, ALoneChangeRefusedByAConstraintPartWayLeavesNoneOfItsRows) {
    // The check lets FQty be 0, 1 or 2, so setting it to FID passes for rows 1 and 2 and fails at
    // row 3.
    run(*db, "create table t_Checked (FID int not null primary key, FQty int null check (FQty < 3))");
    run(*db, "create table t_Child (FID int null references t_Checked (FID))");
    run(*db, "create table t_Uniq (FID int null, FCode varchar(4) null unique)");
    run(*db, "insert into t_Checked values (1,0),(2,0),(3,0),(4,0),(5,0)");
    run(*db, "insert into t_Child values (1),(2),(3)");
    run(*db, "insert into t_Uniq values (1,'a'),(2,'b'),(3,'c'),(4,'d'),(5,'e')");
    // Folds three tables into one row that moves with any change to them. With the caller's FQty
    // of 2 on row 4 it holds 5 rows, a sum of 10 + 20 + 30 + 42 + 50 = 152, 3 children with the
    // sum 6, and 'ae'.
    const std::string all = "select (select count(*) from t_Checked), (select sum(FID * 10 + FQty) from t_Checked), "
                            "(select count(*) from t_Child), (select sum(FID) from t_Child), "
                            "(select min(FCode) + max(FCode) from t_Uniq)";
    // A file keeps no reference of one table to another (the engine does not
    // ask SQLite to): refused on the server only.
    struct Failing {
        const char* change;
        bool referenceOnly;
    };
    // The second moves keys 1 and 2 to 11 and 12, then sends 3 to 5, which row 5 still holds as
    // the condition leaves it out. The fifth adds 'ay' a second time, after 'a' + 'y' of row 1. Of
    // the last two, one adds children 6 and 7 that have no parent, the other deletes parents 1 to
    // 3 that have children.
    const Failing failing[] = {
        {"update t_Checked set FQty = FID", false},
        {"update t_Checked set FID = case when FID = 3 then 5 else FID + 10 end where FID < 5", false},
        {"update t_Checked set FID = case when FID = 3 then null else FID + 10 end", false},
        {"update t_Uniq set FCode = case when FID = 3 then 'e' else FCode + 'x' end", false},
        {"insert into t_Uniq select FID + 10, FCode + 'y' from t_Uniq union all select 20, 'ay'", false},
        {"insert into t_Child select FID + 2 from t_Checked", true},
        {"delete from t_Checked where FID <> 4", true},
    };
    std::vector<std::string> changes;
    // Changes that break nothing but a reference are sent to the server alone; on a file they
    // would go through and the helper would report them.
    for (const auto& [change, referenceOnly] : failing)
        if (!referenceOnly || onServer()) changes.emplace_back(change);
    db->beginTransaction();
    run(*db, "update t_Checked set FQty = 2 where FID = 4");
    expectEachRefusedLeavingAsItWas(*db, changes, all);
}

// @i is raised before either test, so the loop moves on even when CONTINUE skips the rest of the
// body.
TEST_P(Batches, ControlFlowWithWhileBreakContinueAndReturn) {
    auto rs = query(*db,
                    "declare @i int, @s varchar(100)\r\nselect @i = 0, @s = ''\r\n"
                    "while @i < 10\r\nbegin\r\n  set @i = @i + 1\r\n  if @i % 2 = 0 continue\r\n  if @i > 7 break\r\n"
                    "  set @s = @s + cast(@i as varchar(2)) + ','\r\nend\r\nselect @s, @i");
    // Odd numbers up to 7 are appended. At 8 the CONTINUE comes before the test for BREAK; at 9
    // the loop breaks before appending, which leaves @i at 9.
    EXPECT_EQ(render(rs), "1,3,5,7,|9");
    // RETURN ends the whole batch, so the second query gives no result.
    auto r = run(*db, "select 1 as a\r\nif 1 = 1 return\r\nselect 2 as b");
    ASSERT_EQ(r.results.size(), 1u);
    EXPECT_EQ(render(*r.firstResultSet()), "1");
}

// A middle tier sets its options before each of its queries: a SET that
// leaves the session as it is is not run at all, one that changes it is, and
// every batch after them counts its rows as the options last set say.
TEST_P(Batches, SettingsThatLeaveTheSessionAsItIsAreNotRun) {
    run(*db, "select 1 as a");
    // The session's own counter and flag are read directly, since a skipped SET cannot be told
    // from its results. The cast is to a reference and throws if the session is of another type.
    auto& session = dynamic_cast<tsql::Session&>(*db->session());
    struct Step {
        const char* settings;
        // In order: whether the text moves the session's run counter, whether the next change is
        // counted, and what the XACT_ABORT flag is afterwards.
        bool runs, counts, xactAbort;
    };
    // Each step starts from the state the one before left. The first two ask for what a new
    // session already has and are skipped; a text of several settings is run as soon as one of
    // them changes something, as in the sixth step, and skipped when none does, as in the eighth.
    const Step steps[] = {
        {"SET TRANSACTION ISOLATION LEVEL READ COMMITTED", false, true, false},
        {"SET NOCOUNT OFF", false, true, false},
        {"SET NOCOUNT ON", true, false, false},
        {"SET NOCOUNT ON", false, false, false},
        {"DBCC TRACEOFF", false, false, false},
        {"SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED\r\nSET NOCOUNT OFF", true, true, false},
        {"SET XACT_ABORT ON", true, true, true},
        {"SET XACT_ABORT ON SET NOCOUNT OFF DBCC TRACEOFF", false, true, true},
        {"SET NOCOUNT OFF SET XACT_ABORT OFF", true, true, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.settings);
        // A copy taken before the text is sent, and compared before the update below, so the
        // settings text alone can account for a difference.
        const auto before = session.runCounter;
        EXPECT_TRUE(run(*db, step.settings).results.empty());
        EXPECT_EQ(session.runCounter != before, step.runs);
        EXPECT_EQ(session.xactAbort, step.xactAbort);
        const auto counted = run(*db, "update t_Stock set FName = FName where FItemID = 3");
        EXPECT_EQ(counted.results.size(), step.counts ? 1u : 0u);
    }
}

TEST_P(Batches, EachQueryGivesAResultInOrder) {
    auto r = run(*db,
                 "select 1 as a\r\nupdate t_Stock set FName = FName where FItemID = 3\r\nselect 2 as b\r\n"
                 "set nocount on\r\nupdate t_Stock set FName = FName\r\nselect 3 as c");
    // The first update adds a result of its own between the queries; the second runs after NOCOUNT
    // ON and adds none, although it touches more rows.
    ASSERT_EQ(r.results.size(), 4u);
    EXPECT_EQ(r.results[1].recordsAffected, 1);
    // resultSets() leaves out the entry that carries just a count, which is why it has one fewer
    // than results.
    EXPECT_EQ(r.resultSets().size(), 3u);
    EXPECT_EQ(text(r.firstResultSet()->at(0, 0)), "1");
    EXPECT_EQ(text(r.lastResultSet()->at(0, 0)), "3");
    EXPECT_EQ(r.lastResultSet()->columns()[0].name, "c");
}

// The batch finds the table name for type 29, reads its highest number and offers the next one. It
// stores the number when @UpDate is 1, and starts at 1000 when there is no number yet.
TEST_P(Batches, NextBillIdBatchReservesNumbers) {
    auto batch = [](int advance) {
        return std::string(
                   "Declare @BillID    bigInt\r\nDeclare @UpDate    tinyint\r\nDeclare @TableName nvarchar(100)\r\n\r\n"
                   "Set NoCount On\r\nSet @UpDate=") +
               std::to_string(advance) +
               "\r\nSelect @TableName=FHeadTable From ICTransactionType Where FID=29\r\n"
               "If IsNull(@TableName,'')='' Select @TableName=FTableName From ICClassType Where FID=29\r\n\r\n"
               "Select @BillID=FMaxNum From ICMaxNum Where FTableName=@TableName\r\nIf IsNull(@BillID,0)=0\r\n   "
               "Begin\r\n"
               "       Set @BillID=1000\r\n       If @UpDate=1 Insert Into ICMaxNum(FTableName,FMaxNum) "
               "Values(@TableName,@BillID)\r\n"
               "   End\r\nElse\r\n   Begin\r\n       Set @BillID=@BillID+1\r\n"
               "       If @UpDate=1 Update ICMaxNum Set FMaxNum=@BillID Where FTableName=@TableName\r\n   End\r\n\r\n"
               "Set NoCount Off\r\nSelect @BillID As BillId";
    };
    // With 0 the number is shown but not stored: 2000 is on file, 2001 is offered, and the next
    // call gets 2001 again.
    EXPECT_EQ(text(scalar(*db, batch(0))), "2001");
    EXPECT_EQ(text(scalar(*db, batch(1))), "2001");
    // The call before stored 2001, so this one moves on to 2002.
    EXPECT_EQ(text(scalar(*db, batch(1))), "2002");
    run(*db, "delete from ICMaxNum");
    // With the row gone @BillID stays null, the batch takes the branch for a first number and
    // inserts 1000 instead of adding 1.
    EXPECT_EQ(text(scalar(*db, batch(1))), "1000");
    EXPECT_EQ(text(scalar(*db, "select FMaxNum from ICMaxNum where FTableName='ICStockBill'")), "1000");
}

TEST_P(Batches, CreateTableOnlyWhenMissing) {
    // The test for the table and its creation are one statement, so the text can be sent at each
    // start. The second time it must leave the table and its row alone.
    const char* text1 =
        "if object_id('t_UserNotView') is null Create table t_UserNotView(FUserName varchar(30) primary key,FPwd "
        "varchar(32),FAcctIDStr varchar(600) not null)";
    run(*db, text1);
    run(*db, "insert into t_UserNotView values ('当前登录用户', '', '(1,2)')");
    run(*db, text1);
    EXPECT_EQ(text(scalar(*db,
                          "select FAcctIDStr from t_UserNotView where FUserName =(select FUserName from "
                          "t_UserNotView where FUserName='当前登录用户')")),
              "(1,2)");
}

TEST_P(Batches, PaymentSummaryWalksACursor) {
    // Bill XOUT9 stands for two sales, F1 and F2. RMB is paid in both, 10.5 and 4, and ZZZ once
    // with 3, so the grouped query has two rows to walk.
    run(*db,
        "insert into ICStockBill (FInterID,FTranType,FBillNo,FDate,FExplanation) values "
        "(9,21,'XOUT9','2024-05-15','POS')"
        " insert into T_Pos_Build_Bill values ('F1','XOUT9',''), ('F2','XOUT9','')"
        " insert into T_Pos_PayList (FFlowNo,FOperDate,FPayWay,FPayAmount) values ('F1','2024-05-15','RMB',10.5),"
        " ('F2','2024-05-15','RMB',4), ('F2','2024-05-15','ZZZ',3)");
    // The first fetch comes before the loop and the next at the end of its body, so @@Fetch_Status
    // is fresh at each test. The line breaks in the text matter: each "--" comment runs to the end
    // of its line.
    run(*db,
        "--更新单据摘要\r\nDeclare @FPayNote nvarchar(100)\r\nDeclare @Notes    nvarchar(255)\r\nSet @Notes=''\r\n"
        "--获取多种付款方式明细汇总\r\nDeclare NoteList Cursor For\r\n"
        "Select B.FPayName + ':' + Cast(Convert(Decimal(18,2),A.FAmount) As nvarchar(20)) As FPayNote\r\nFrom (\r\n\r\n"
        "Select FPayWay,Sum(FPayAmount) As FAmount\r\nFrom T_Pos_PayList\r\n"
        "Where FFlowNo In(Select FFlowNo From T_Pos_Build_Bill Where FBillNo='XOUT9')\r\nGroup By FPayWay\r\n)A\r\n"
        "Left Join T_Pos_PaymentType B On A.FPayWay=B.FPayWay\r\n\r\nOpen NoteList\r\n"
        "Fetch Next From NoteList Into @FPayNote\r\n\r\nWhile @@Fetch_Status=0\r\nBegin\r\n"
        "if @Notes='' Set @Notes=@FPayNote Else Set @Notes=@Notes + ',' + @FPayNote\r\n"
        "Fetch Next From NoteList Into @FPayNote\r\nEnd\r\nClose NoteList\r\nDealLocate NoteList\r\n\r\n"
        "If @Notes<>'' UpDate ICStockBill Set FExplanation=FExplanation + ' ' + @Notes Where FInterID=9");
    // The sums 14.50 and 3.00 have two decimals from the conversion. The comma goes before the
    // second note and not the first, and the whole is appended to the 'POS' already there.
    EXPECT_EQ(text(scalar(*db, "select FExplanation from ICStockBill where FInterID=9")), "POS 人民币:14.50,其他:3.00");
}

TEST_P(Batches, CursorsFetchInEveryDirectionAndReportStatus) {
    auto rs = query(
        *db,
        "declare @n varchar(20), @s varchar(100) set @s = ''\r\n"
        "declare c scroll cursor for select FNumber from t_Stock order by FNumber\r\nopen c\r\n"
        "fetch last from c into @n set @s = @s + @n + '/'\r\nfetch prior from c into @n set @s = @s + @n + '/'\r\n"
        "fetch first from c into @n set @s = @s + @n + '/'\r\nfetch absolute 2 from c into @n set @s = @s + @n + "
        "'/'\r\n"
        "fetch relative 5 from c into @n set @s = @s + cast(@@fetch_status as varchar(3))\r\n"
        "close c deallocate c select @s");
    // Last, prior and first give 03, 02 and 01, and the second row in order is 0101. Five rows on
    // from there is past the end, so the status is -1, which is appended in place of a number.
    EXPECT_EQ(render(rs), "03/02/01/0101/-1");
    EXPECT_THROW(run(*db, "open nosuchcursor"), DbError);
    // The second declaration repeats a name that is still in use and fails the batch.
    EXPECT_THROW(run(*db, "declare c cursor for select 1 declare c cursor for select 2"), DbError);
    run(*db, "declare c cursor for select 1");             // the failed batch left no cursor behind
    EXPECT_THROW(run(*db, "fetch next from c"), DbError);  // declared but not open
    // A cursor declared by one text is still there for the next, so it is released here, without
    // having been opened.
    run(*db, "deallocate c");
}

TEST_P(Batches, ProceduresAreCalledWithOutputParameters) {
    // The registry is shared by the whole process, so the procedure is removed again at the end of
    // the test. @FPoints has a default of 1, used when a call leaves it out.
    sqldb::ProcedureRegistry::instance().registerProcedure(
        {"dbo.pr_AddPoints",
         {{"@FCardId", sqldb::TypeInfo::text(30), sqldb::ParamDirection::Input, std::nullopt},
          {"@FPoints", sqldb::TypeInfo::of(sqldb::ColumnType::Integer), sqldb::ParamDirection::Input, Value(1)},
          {"@FTotal", sqldb::TypeInfo::decimal(18, 2), sqldb::ParamDirection::Output, std::nullopt}},
         [](sqldb::ProcedureCall& call) {
             auto& engine = *tsql::Engine::shared();
             std::vector<Value> p{call.argument("FPoints"), call.argument("FCardId")};
             // Runs on the caller's connection, which puts the update inside the caller's batch
             // and transaction. The values follow the order of the question marks: points, then
             // card.
             engine.execute(call.connection, "update T_Pos_VipRecord set FAccNum = FAccNum + ? where FCardId = ?", p);
             std::vector<Value> q{call.argument("FCardId")};
             auto rs = engine.execute(call.connection, "select FAccNum from T_Pos_VipRecord where FCardId = ?", q);
             // The total is read before the next line moves the result set out of rs. Arguments
             // are found with or without the @.
             call.argument("@FTotal") = rs.firstResultSet()->at(0, 0);
             call.resultSets.push_back(std::move(*rs.takeFirstResultSet()));
             call.returnValue = 7;
         }});
    // The first call takes the card by position and the default of 1 point, 500 + 1 = 501; the
    // second names its arguments in another order and adds 10, which makes 511. The return code is
    // taken from the first call.
    auto r = run(*db,
                 "declare @t decimal(18,2), @rc int\r\nexec @rc = pr_AddPoints 'A001', @FTotal = @t output\r\n"
                 "EXECUTE dbo.pr_AddPoints @FPoints = 10, @FCardId = 'A001', @FTotal = @t OUT\r\nselect @t, @rc");
    // One result set from each call and one from the last SELECT.
    ASSERT_EQ(r.resultSets().size(), 3u);
    EXPECT_EQ(render(*r.lastResultSet()), "511|7");
    // The procedure's work is the batch's: a batch that fails after the call
    // keeps none of it, and a transaction rolled back takes it back.
    EXPECT_THROW(run(*db, "exec pr_AddPoints 'A001', 100\r\nraiserror('stop', 16, 1)"), DbError);
    run(*db, "begin tran\r\nexec pr_AddPoints 'A001', 100\r\nrollback");
    // Neither call with 100 points left a trace: 511 is what the two good calls had made.
    EXPECT_EQ(render(query(*db, "select FAccNum from T_Pos_VipRecord where FCardId = 'A001'")), "511");
    try {
        run(*db, "select 1\r\nexec pr_NoSuchProcedure 1");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), ErrorCode::NoSuchProcedure);
        // The line counted is that of the EXEC, not of the batch's start.
        EXPECT_EQ(e.line(), 2);
    }
    // Removed under the short name, though it was registered with "dbo.".
    sqldb::ProcedureRegistry::instance().unregisterProcedure("pr_AddPoints");
}

TEST_P(Batches, RaiserrorReachesTheCallerWithItsLine) {
    // Severity 10 is a notice: it arrives among the messages, in order with what PRINT writes, and
    // the batch goes on. Severity 16 below is an error.
    auto r = run(*db, "raiserror('note %s', 10, 1, 'only') print 'hello ' + 'there'");
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.messages[0], "note only");
    EXPECT_EQ(r.messages[1], "hello there");
    try {
        run(*db,
            "update t_Stock set FName = 'z'\r\n\r\nif 1 = 1\r\n  RAISERROR('卡 %s 余额不足: %d', 16, 1, 'A001', 42)");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), ErrorCode::Raised);
        EXPECT_EQ(e.message(), "卡 A001 余额不足: 42");
        EXPECT_EQ(e.line(), 4);
        EXPECT_EQ(e.severity(), 16);
    }
    // The raised error undoes the batch, so the update on its first line is gone.
    EXPECT_EQ(text(scalar(*db, "select count(*) from t_Stock where FName = 'z'")), "0");
}

TEST_P(Batches, DynamicSqlRunsOnTheSameConnection) {
    // The text is put together in a variable and run by EXEC; its result set comes back as if the
    // batch had asked the query itself.
    auto rs = query(
        *db, "declare @sql nvarchar(200) set @sql = 'select count(*) from t_Stock where FDeleted = 0' exec(@sql)");
    EXPECT_EQ(render(rs), "3");
}

}  // namespace

namespace {
TEST_P(Batches, StockShortageCheckOfGiftRedemptions) {
    // Three of the five rows count: 150 + 5 of item 10 and 1 of item 11. The fourth lies past the
    // end date, and the last has FFlag 1.
    run(*db,
        "insert into T_Pos_VipGiftList (Fbranchid,FCardId,flag,Fitemid,FItemNum,FOperDate,FFlag) values "
        "(4,'A001','2',10,150,'2024-05-02 09:00',0), (4,'A001','2',10,5,'2024-05-03',0), "
        "(4,'A001','2',11,1,'2024-05-03',0), (4,'A001','2',10,1,'2024-05-09',0), (4,'A001','2',10,1,'2024-05-02',1)");
    // The first temporary table sums what was given out per branch, item and property, the second
    // the stock of just those keys. The last query joins both and keeps the rows where more went
    // out than is there. The tables are dropped before and after, so the text can be sent again on
    // the same connection.
    auto r = run(
        *db,
        "Set NoCount On\r\n--获取所有未生成其他出库单的POS明细数据，汇总起来插入临时表\r\n"
        "If Object_ID('tempdb..#PosDetail') Is Not Null Drop Table #PosDetail\r\n"
        "If Object_ID('tempdb..#StoreDetail') Is Not Null Drop Table #StoreDetail\r\n\r\n"
        "Select FBranchID As FStockID,FItemID,FAuxPropID,Sum(FItemNum)As FQty_Out\r\nInto #PosDetail\r\n"
        "From T_Pos_VipGiftList\r\nWhere FItemID<>0 and FFlag=0 And FOperDate>='2024-05-01' And "
        "FOperDate<'2024-05-04'\r\n"
        "Group By FBranchId,FItemID,FAuxPropID\r\n\r\n--对应库存写入临时表\r\n"
        "Select A.FStockID,A.FItemID,A.FAuxPropId,Sum(A.FQty) As FQty\r\nInto #StoreDetail\r\nFrom IcInventory      "
        "A\r\n"
        "Inner Join #PosDetail B On A.FStockID=B.FStockID And A.FItemID=B.FItemID And A.FAuxPropId=B.FAuxPropID\r\n"
        "Where A.FQty>0\r\nGroup By A.FStockID,A.FItemID,A.FAuxPropId\r\n\r\nSet NoCount "
        "Off\r\n\r\n--获取库存不足的列表\r\n"
        "Select C.FName As FStoreName,D.FNumber As FItemNO,D.FName As FItemName,E.FName As FAuxPropName,F.FName As "
        "FUnitName,A.FQty_Out,IsNull(B.FQty,0) As FStore\r\nFrom #PosDetail         A\r\n"
        "Left Join #StoreDetail  B On A.FStockID=B.FStockID And A.FItemID=B.FItemID And A.FAuxPropId=B.FAuxPropID\r\n"
        "Left Join t_Stock       C On A.FStockId=C.FItemID\r\nLeft Join t_IcItem      D On A.FItemID=D.FItemID\r\n"
        "Left Join t_AuxItem     E On A.FAuxPropID=E.FItemID\r\nLeft Join t_MeasureUnit F On D.FUnitID=F.FItemID\r\n"
        "Where A.FQty_Out>IsNull(B.FQty,0)\r\nOrder By A.FStockID,A.FItemID,A.FAuxPropID\r\n\r\n"
        "If Object_ID('tempdb..#StoreDetail') Is Not Null Drop Table #StoreDetail\r\n"
        "If Object_ID('tempdb..#PosDetail') Is Not Null Drop Table #PosDetail");
    // NOCOUNT is on while the temporary tables are filled, so their counts do not appear and the
    // list of shortages is the single result.
    ASSERT_EQ(r.results.size(), 1u);
    // Item 10 needs 155 and has 100. Item 11 has no stock row, and IsNull makes that 0, so it is
    // listed as well and not lost in the comparison with a null.
    EXPECT_EQ(render(*r.firstResultSet()), "总店仓|I10|可乐|NULL|个|155|100;总店仓|I11|牛奶|NULL|个|1|0");
    EXPECT_EQ(text(scalar(*db, "select object_id('tempdb..#PosDetail')")), "NULL");
}
// Runs each test of the suite once per backend; the branches on onServer() and the casts to
// sqldb::Database are there because the same test body serves them.
INSTANTIATE_TEST_SUITE_P(Backends, Batches, fixture::bothBackends(), fixture::backendName);

}  // namespace
