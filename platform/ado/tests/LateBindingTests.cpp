/*
 * Drives connection, recordset, command and stream objects purely by ProgID and member name,
 * without their C++ classes. It is one long scenario on a single database file, and later steps
 * rely on earlier ones: the rows inserted first are read, one is edited through a second
 * recordset, and the command then looks for the edited text. The first recordset is filtered and
 * detached early on and is saved to a stream near the end.
 */
#include <gtest/gtest.h>

#include "AdoTestSupport.h"
#include "automation/SafeArray.h"

using namespace adotest;
using automation::byRef;
using automation::CreateObject;
using automation::ObjectPtr;
using automation::Variant;

// The way VB components call the layer: objects created by ProgID, members
// by name, default members and by-reference arguments.
TEST(AdoLateBound, ComponentsDriveTheLayerByMemberName) {
    // CreateObject finds a class by its ProgID, so the classes are registered before the first
    // object is made.
    ado::registerClasses();
    TempDir dir;
    ObjectPtr cn = CreateObject("ADODB.Connection");
    cn->let("CursorLocation", Variant(ado::adUseClient));
    cn->call("Open", "Provider=SQLite;Data Source=" + dir.file("late.db"), "", "", -1);
    EXPECT_EQ(cn->get("State").toLong(), ado::adStateOpen);
    cn->call("Execute",
             "create table t_Log (FID integer primary key, FUserID int, FStatement nvarchar(100) collate TEXTCI)");
    Variant affected;
    cn->call("Execute",
             "insert into t_Log (FUserID, FStatement) values (16394, 'a');"
             "insert into t_Log (FUserID, FStatement) values (1, 'B')",
             byRef(affected), 129);
    // The count covers both statements of the text, 1 + 1 = 2, and comes back through the
    // by-reference argument.
    EXPECT_EQ(affected.toLong(), 2);

    Variant rsv = cn->call("Execute", "select FUserID, FStatement from t_Log order by FUserID");
    // rs is a reference to the object inside rsv, so rsv has to stay in place for as long as rs is
    // used, which is up to the Save below.
    auto& rs = automation::objectOf(rsv);
    EXPECT_EQ(rs.get("RecordCount").toLong(), 2);
    // Ordered by FUserID, the first row is the one of user 1, with the text 'B'. The field is
    // found although its name is given in lower case.
    EXPECT_EQ(rs.get("Fields", "fstatement").value().toString(), "B");  // rs("FStatement")
    EXPECT_TRUE(rs.get("Fields").isObject());
    EXPECT_EQ(objectOf(rs.get("Fields", 0)).get("Value").toLong(), 1);  // rs.Fields(0).Value
    EXPECT_EQ(objectOf(rs.get("Fields")).get("Count").toLong(), 2);
    EXPECT_EQ(objectOf(rs.get("Fields", "FUserID")).get("Type").toLong(), ado::adInteger);
    rs.call("MoveNext");
    EXPECT_EQ(rs.get("Collect", "FUserID").toLong(), 16394);
    rs.call("MoveNext");
    EXPECT_TRUE(rs.get("EOF").toBool());
    // 'b' finds 'B' because the column was created with the TEXTCI collation. This filter stays
    // set, and the saved copy at the end depends on it.
    rs.let("Filter", Variant("FStatement = 'b'"));
    EXPECT_EQ(rs.get("RecordCount").toLong(), 1);
    // Setting the connection to Nothing detaches the recordset but keeps its rows, which are still
    // saved further down.
    rs.set("ActiveConnection", Variant::nothing());
    EXPECT_TRUE(rs.get("ActiveConnection").isNothing());

    // rs("x") = v on an updatable recordset.
    ObjectPtr edit = CreateObject("ADODB.Recordset");
    edit->let("CursorLocation", Variant(ado::adUseClient));
    edit->call("Open", "select * from t_Log", Variant(cn), ado::adOpenStatic, ado::adLockBatchOptimistic);
    // For an assignment with an index, the index comes first and the new value last.
    Variant args[] = {Variant("FStatement"), Variant("changed")};
    // The edit applies to the current row, the first one after Open, which is that of user 16394.
    // Nothing reaches the table until UpdateBatch.
    edit->invokeByName("Fields", automation::CallType::Let, args);
    edit->call("UpdateBatch");
    EXPECT_EQ(objectOf(cn->call("Execute", "select count(*) from t_Log where FStatement = 'changed'"))
                  .get("Fields", 0)
                  .value()
                  .toLong(),
              1);

    // Errors after a failing statement.
    EXPECT_EQ(errorOf([&] { cn->call("Execute", "select * from t_Missing"); }), ado::err::NoSuchTable);
    // The failed statement leaves one entry in the connection's own Errors collection, with the
    // same number that was raised.
    auto& errors = objectOf(cn->get("Errors"));
    EXPECT_EQ(errors.get("Count").toLong(), 1);
    auto& first = objectOf(errors.get("Item", 0));
    EXPECT_EQ(first.get("Number").toLong(), ado::err::NoSuchTable);
    EXPECT_EQ(first.get("SQLState").toString(), "42S02");
    EXPECT_EQ(objectOf(cn->get("Properties", "DBMS Name")).get("Value").toString(), "SQLite");

    // A command with a "?" parameter, made by CreateParameter.
    ObjectPtr cmd = CreateObject("ADODB.Command");
    cmd->set("ActiveConnection", Variant(cn));
    cmd->let("CommandText", Variant("select FUserID from t_Log where FStatement = ?"));
    cmd->let("CommandType", Variant(ado::adCmdText));
    // The parameter has no name and is bound to the "?" by its position. "CHANGED" finds 'changed'
    // through the column's collation, which leads to user 16394.
    Variant p = cmd->call("CreateParameter", "", ado::adVarWChar, ado::adParamInput, 100, "CHANGED");
    objectOf(cmd->get("Parameters")).call("Append", p);
    Variant found = cmd->call("Execute");
    EXPECT_EQ(objectOf(found).get("Fields", 0).value().toLong(), 16394);

    // Save into a Stream and open again, as the name-list controls copy a recordset.
    ObjectPtr stream = CreateObject("ADODB.Stream");
    rs.call("Save", Variant(stream), 0);
    ObjectPtr copy = CreateObject("ADODB.Recordset");
    copy->call("Open", Variant(stream), Variant::missing(), -1, -1, -1);
    // Only the row that passed the filter was saved, so the copy holds user 1 alone, out of two
    // rows in the table.
    EXPECT_EQ(copy->get("RecordCount").toLong(), 1);
    EXPECT_EQ(copy->get("Fields", "FUserID").value().toLong(), 1);

    cn->call("Close");
    EXPECT_EQ(cn->get("State").toLong(), ado::adStateClosed);
}
