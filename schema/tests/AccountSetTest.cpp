// A new account set holds every table and view of the schema, each table
// takes a row, and every view shows rows once its tables have some.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "schema/DatabaseCreator.h"
#include "schema/SchemaObjects.h"
#include "schema/Scripts.h"
#include "sqldb/Database.h"
#include "sqldb/DbError.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ServerDatabase.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/TextPattern.h"
#include "tsql/Engine.h"

namespace {

struct ColumnDefinition {
    std::string name;
    std::string type;
    bool identity = false;
};

// The columns of every table as the scripts declare them.
std::map<std::string, std::vector<ColumnDefinition>> declaredColumns() {
    std::map<std::string, std::vector<ColumnDefinition>> tables;
    static const testsupport::TextPattern table(R"(create table (\w+) \(([\s\S]*?)\n\);)");
    static const testsupport::TextPattern column(R"(^\s+(\w+) (\w+(?:\(\d+(?:,\d+)?\))?)(.*)$)");
    for (const auto& script : schema::accountSetScripts()) {
        for (const auto& found : table.searchAll(script.text)) {
            auto& columns = tables[found[1]];
            const std::string& body = found[2];
            size_t pos = 0;
            while (pos < body.size()) {
                size_t eol = body.find('\n', pos);
                std::string line = body.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
                pos = eol == std::string::npos ? body.size() : eol + 1;
                auto match = column.groupsOfMatch(line);
                if (!match.empty() && match[1] != "primary") {
                    columns.push_back({match[1], match[2], match[3].find("identity") != std::string::npos});
                }
            }
        }
    }
    return tables;
}

// A value that fits the column: two-character texts (so that the branch-shop
// view, which lists two-character numbers, shows the sample warehouse).
std::string sampleValue(const std::string& type) {
    if (type.starts_with("datetime")) return "'2024-05-01'";
    if (type.find("char") != std::string::npos) return type.find("(1)") != std::string::npos ? "'T'" : "'T1'";
    return "1";
}

TEST(AccountSet, EveryTableTakesARowAndEveryViewShowsRows) {
    auto accountSet = testsupport::TestDatabase::accountSet();
    auto columns = declaredColumns();
    auto objects = schema::accountSetObjects();
    ASSERT_GT(objects.size(), 80u);
    for (const auto& object : objects) {
        if (object.kind != schema::ObjectKind::Table) continue;
        SCOPED_TRACE(object.name);
        const auto& list = columns.at(object.name);
        std::string names, values;
        for (const auto& column : list) {
            if (column.identity) continue;
            names += (names.empty() ? "" : ", ") + column.name;
            values += (values.empty() ? "" : ", ") + sampleValue(column.type);
        }
        auto before = accountSet.run("select count(*) from " + object.name).firstResultSet()->at(0, 0).toInteger();
        // Seeded tables may already hold the sample key: start from an empty table.
        accountSet.run("delete from " + object.name);
        accountSet.seed("insert into " + object.name + " (" + names + ") values (" + values + ")");
        auto after = accountSet.run("select count(*) from " + object.name).firstResultSet()->at(0, 0).toInteger();
        EXPECT_EQ(after, 1) << "had " << before << " rows";
    }
    for (const auto& object : objects) {
        if (object.kind != schema::ObjectKind::View) continue;
        auto rows = accountSet.run("select count(*) from " + object.name).firstResultSet()->at(0, 0).toInteger();
        EXPECT_GE(rows, 1) << object.name;
    }
}

TEST(AccountSet, HeadOfficeAndAccountControlAreCreatedToo) {
    auto headOffice = testsupport::TestDatabase::headOffice();
    EXPECT_EQ(headOffice.run("select count(*) from T_Pos_VipRecord").firstResultSet()->at(0, 0).toInteger(), 0);
    auto control = testsupport::TestDatabase::accountControl();
    auto version = control.run("select FValue from t_ad_SystemProfile where FCategory = 'Base' and FKey = 'Version'");
    EXPECT_EQ(version.firstResultSet()->at(0, 0).toText(), "1.0");
    control.run("insert into t_ad_xwaccount_gl (FAcctNumber, FAcctName, FDBType) values ('01', '演示账套', 1)");
    auto ids = control.run("select FAcctID from t_ad_xwaccount_gl");
    EXPECT_EQ(ids.firstResultSet()->at(0, 0).toInteger(), 1) << "the id is given by the database";
}

TEST(AccountSet, IdentityColumnsNumberNewRows) {
    auto accountSet = testsupport::TestDatabase::accountSet();
    accountSet.run(
        "insert into T_Pos_VipGiftList (FCardId, flag, FVipNum) values ('C1', '3', 10)\n"
        "insert into T_Pos_VipGiftList (FCardId, flag, FVipNum) values ('C1', '1', 4)");
    auto rows = accountSet.run("select FFlowID, FFlag from T_Pos_VipGiftList order by FFlowID").takeFirstResultSet();
    ASSERT_EQ(rows->rowCount(), 2u);
    EXPECT_EQ(rows->at(1, 0).toInteger(), rows->at(0, 0).toInteger() + 1);
    EXPECT_EQ(rows->at(0, 1).toInteger(), 0) << "redemptions start as not yet issued";
}

}  // namespace

namespace {

bool hasColumn(testsupport::TestDatabase& db, const std::string& table, const std::string& column) {
    return db.run("select count(*) from syscolumns where id = object_id('" + table + "') and name = '" + column + "'")
               .firstResultSet()
               ->at(0, 0)
               .toInteger() == 1;
}

}  // namespace

// An account set made before the operation identifiers and the head-office
// queue existed gets them when it is brought up to date, as often as that
// happens, and keeps its rows.
TEST(AccountSetUpgrade, AnEarlierAccountSetGetsTheOperationTablesAndColumnsAndKeepsItsRows) {
    auto db = testsupport::TestDatabase::accountSet(
        "insert into T_Pos_AddMoneyList (FCardId, FPlusAmt) values ('C1', 10);\n"
        "insert into T_Pos_VipGiftList (FCardId, flag, FVipNum) values ('C1', '3', 5);\n");
    // What an earlier version made: none of it.
    db.db().exec(
        "drop table T_Pos_VipOperation; drop table T_Pos_HeadOfficeQueue; "
        "alter table T_Pos_AddMoneyList drop column FOperationID; "
        "alter table T_Pos_VipGiftList drop column FOperationID;");
    ASSERT_FALSE(hasColumn(db, "T_Pos_AddMoneyList", "FOperationID"));
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        schema::upgradeAccountSet(db.db());
        EXPECT_TRUE(hasColumn(db, "T_Pos_AddMoneyList", "FOperationID"));
        EXPECT_TRUE(hasColumn(db, "T_Pos_VipGiftList", "FOperationID"));
        EXPECT_TRUE(hasColumn(db, "T_Pos_VipOperation", "FOperationID"));
        EXPECT_TRUE(hasColumn(db, "T_Pos_HeadOfficeQueue", "FStatement"));
    }
    EXPECT_EQ(db.run("select sum(FPlusAmt) from T_Pos_AddMoneyList").firstResultSet()->at(0, 0).toInteger(), 10);
    db.run("insert into T_Pos_VipOperation (FOperationID) values ('X')");
    EXPECT_THROW(db.run("insert into T_Pos_VipOperation (FOperationID) values ('X')"), sqldb::DbError)
        << "an operation is there once";
}

// An account set that has everything is brought up to date without the
// write lock, so that opening it while another process writes waits for
// nothing; one that lacks something still waits its turn to make it.
TEST(AccountSetUpgrade, ACurrentAccountSetIsBroughtUpToDateWithoutWaitingForAnotherWriter) {
    auto db = testsupport::TestDatabase::accountSet();
    db.db().setBusyTimeout(std::chrono::milliseconds(10));
    sqldb::Database holder(db.path().string());
    holder.exec("BEGIN IMMEDIATE");
    EXPECT_NO_THROW(schema::upgradeAccountSet(db.db()));
    holder.exec("ROLLBACK");
    db.db().exec("alter table T_Pos_VipGiftList drop column FOperationID");
    holder.exec("BEGIN IMMEDIATE");
    try {
        schema::upgradeAccountSet(db.db());
        ADD_FAILURE() << "made a column while another writer held the lock";
    } catch (const sqldb::DbError& e) {
        EXPECT_EQ(e.code(), sqldb::ErrorCode::Busy) << e.message();
    }
    holder.exec("ROLLBACK");
    schema::upgradeAccountSet(db.db());
    EXPECT_TRUE(hasColumn(db, "T_Pos_VipGiftList", "FOperationID"));
}

namespace {

std::string operationsTableSql(testsupport::TestDatabase& db) {
    return db.db()
        .query("select sql from sqlite_master where type = 'table' and name = 'T_Pos_VipOperation'")
        .at(0, 0)
        .toText();
}

}  // namespace

// The operations table keeps its rows in its key. One made by an earlier
// version beside a rowid is made again when the account set is brought up to
// date, as often as that happens, with every row and the key still unique.
TEST(AccountSetUpgrade, OperationsKeptBesideARowidAreRekeyedWithEveryRow) {
    auto db = testsupport::TestDatabase::accountSet();
    EXPECT_NE(operationsTableSql(db).find("WITHOUT ROWID"), std::string::npos) << "a new account set";
    db.db().exec(
        "drop table T_Pos_VipOperation;"
        "create table T_Pos_VipOperation (FOperationID varchar(40) collate TEXTCI not null primary key, "
        "FBranchNo varchar(10) collate TEXTCI, FOperDate datetime);"
        "insert into T_Pos_VipOperation values ('0190A1', 'B01', '2024-05-01 09:00:00'), ('0190A2', null, null);");
    ASSERT_EQ(operationsTableSql(db).find("WITHOUT ROWID"), std::string::npos);
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        schema::upgradeAccountSet(db.db());
        EXPECT_NE(operationsTableSql(db).find("WITHOUT ROWID"), std::string::npos);
        auto rows = db.run("select FOperationID, FBranchNo, FOperDate from T_Pos_VipOperation order by FOperationID")
                        .takeFirstResultSet();
        ASSERT_EQ(rows->rowCount(), 2u);
        EXPECT_EQ(rows->at(0, 0).toText(), "0190A1");
        EXPECT_EQ(rows->at(0, 1).toText(), "B01");
        EXPECT_EQ(rows->at(0, 2).toText().substr(0, 16), "2024-05-01 09:00");
        EXPECT_EQ(rows->at(1, 0).toText(), "0190A2");
        EXPECT_TRUE(rows->at(1, 1).isNull());
    }
    EXPECT_THROW(db.run("insert into T_Pos_VipOperation (FOperationID) values ('0190a1')"), sqldb::DbError)
        << "an operation is there once, whatever the case of its identifier";
    EXPECT_EQ(
        db.db().query("select count(*) from sqlite_master where name like 'T_Pos_VipOperation_%'").at(0, 0).toInteger(),
        0)
        << "nothing of the old table is left";
}

// An account set made before its unique columns had their indexes, in a file
// and on a server. Where its rows hold a value twice the upgrade names them,
// in the clerk's words, and leaves them as they are, while a write still
// refuses a new one; once they differ, the next upgrade makes the index,
// which refuses SQL of its own too.
TEST(AccountSetUpgrade, UniqueColumnsGetTheirIndexOrTheRowsSharingAValueAreNamed) {
    const std::string rows =
        "insert into T_Pos_VipType (FTypeId, type_name) values ('01', '普通卡');\n"
        "insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType) values ('C1', 'F1', '01'), ('C2', 'F2', '01'), "
        "('C3', '', '01'), ('C4', '', '01');\n"
        "insert into T_Pos_ShopMan (FSaleId, FSaleName) values ('0001', '张三'), ('0002', '李四');\n";
    auto file = testsupport::TestDatabase::accountSet(rows);
    auto server = testsupport::ServerDatabase::accountSet(testsupport::PgCluster::shared(), rows);
    for (sqldb::DbConnection* db :
         {static_cast<sqldb::DbConnection*>(&file.db()), static_cast<sqldb::DbConnection*>(&server.connection())}) {
        const bool onServer = db == &server.connection();
        SCOPED_TRACE(onServer ? "on a server" : "in a file");
        auto tsql = [&](const std::string& text) { tsql::Engine::shared()->execute(*db, text, {}); };
        // What an earlier version made: no unique index, and rows that share values.
        const std::string table = onServer ? "\"T_Pos_VipRecord$" : "\"", men = onServer ? "\"T_Pos_ShopMan$" : "\"";
        db->exec("drop index " + table + "UX_T_Pos_VipRecord_FCardFlowno\"; drop index " + men +
                 "UX_T_Pos_ShopMan_FSaleName\"; "
                 R"(update "T_Pos_VipRecord" set "FCardFlowno" = 'F1' where "FCardId" = 'C2'; )"
                 R"(update "T_Pos_ShopMan" set "FSaleName" = '张三' where "FSaleId" = '0002')");
        const std::vector<std::string> named = {
            "【卡面卡号】“F1”有2条记录共用（会员卡号：C1、C2）。这些记录保持原样，以后保存时【卡面卡号】仍不能与其他"
            "记录重复：请修改其中的记录。",
            "【名称】“张三”有2条记录共用（编码：0001、0002）。这些记录保持原样，以后保存时【名称】仍不能与其他记录重复"
            "：请修改其中的记录。"};
        for (int time = 1; time <= 2; ++time) EXPECT_EQ(schema::upgradeAccountSet(*db), named) << time;
        EXPECT_THROW(tsql("update T_Pos_VipRecord set FCardFlowno = 'F1' where FCardId = 'C3'"), sqldb::DbError);

        tsql(
            "update T_Pos_VipRecord set FCardFlowno = 'F2' where FCardId = 'C2' "
            "update T_Pos_ShopMan set FSaleName = '李四' where FSaleId = '0002'");
        EXPECT_EQ(schema::upgradeAccountSet(*db), std::vector<std::string>{});
        for (const char* past : {R"(update "T_Pos_VipRecord" set "FCardFlowno" = 'f2 ' where "FCardId" = 'C3')",
                                 R"(update "T_Pos_ShopMan" set "FSaleName" = '李四' where "FSaleId" = '0001')"})
            EXPECT_THROW(db->exec(past), sqldb::DbError) << past;
    }
}
