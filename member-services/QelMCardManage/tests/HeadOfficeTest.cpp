/*
 * Checks a branch's link to head office: when card operations are let through, how the connection
 * string is built from the branch's setting and kept, and how a batch is replayed at head office
 * with a log row. The replay tests mostly run the batch at the shop first, hand the same text to
 * WriteBranchLog, then compare both databases. WriteBranchLog does not write the batch at the
 * shop, so the local run has to come first. Message boxes are held by a ui::Session, whose answers
 * are scripted before the call that opens the box. The last group repeats this against a
 * PostgreSQL server shared by its tests, which has to be running again after each cut.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "MemberRows.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeReplay.h"
#include "QelMCardManage/OperationId.h"
#include "QelMCardManage/PublicFunctions.h"
#include "ado/DataFolder.h"
#include "ado/ServerConnectionString.h"
#include "automation/Error.h"
#include "host/ShareProps.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "sqldb/Database.h"
#include "sqldb/PgConnection.h"
#include "sqldb/Value.h"
#include "system/SettingsStore.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ServerDatabase.h"
#include "tsql/Engine.h"
#include "ui/Session.h"

namespace {

using namespace QelMCardManage;
using testsupport::PgCluster;
using testsupport::ShopRole;

// Indexed by the operation code given to CheckHeadOfficeOnline, so the order of the texts matters:
// code 2 must show the third one. Codes 0 to 6 have an entry; 7 has none and must not be used as
// an index.
const char* const kRefusals[] = {
    "检测到未联上总部数据库，请联网后再冲减积分！",
    "礼品兑换需与总部联网，请联网后再兑换！",
    "充值需与总部联网，请联网后再充值！",
    "积分转储值需与总部联网，请联网后再转！",
    "卡状态操作要求与总部联网，请先联网！",
    "修改密码需要与总部联网，请先联网！",
    "换卡必须先联网，请先联网！",
};

// The batch of a stored-value top-up of card C001 by 100 (balance 50 -> 150).
std::string topUpBatch() {
    // The card row takes the new balance as scrambled text, while the journal row takes plain
    // figures: 50 + 100 = 150. The balance is a fixed value and not an addition, so a batch run
    // twice would still read 150; the count of journal rows is what shows that it ran once.
    return "update T_Pos_VipRecord set FResidualAmt='" + MemberCardCodec::EncryptAmount("150") +
           "' where FCardId='C001'\r\n"
           "insert T_Pos_AddMoneyList(FCardId, FPlusAmt, FOldAmt, Fbranchid, FBranchno, FResidualAmt, other1, "
           "FComFlag)\r\nselect 'C001', 100, 50, 11, '01', 150, '', '1'";
}

// A read of head office that cannot reach it says so: an empty answer would
// pass for "no such card".
void expectUnreachableReads() {
    // Covers both ways of reading, the rows as a list and a single field, each in its own try so
    // that the first one raising does not skip the second.
    for (const auto& read : std::vector<std::function<void()>>{
             [] { QueryHeadOffice("select * from T_Pos_VipRecord"); },
             [] { GetHeadOfficeFieldValue("select FCardId from T_Pos_VipRecord", "FCardId"); }}) {
        try {
            read();
            ADD_FAILURE() << "a read of head office out of reach answered";
        } catch (const automation::AutomationError& e) {
            // The text has to stand at the very start of the description; whatever follows it,
            // such as the cause, is left open.
            EXPECT_EQ(e.description().find("无法连接总部数据库"), 0u) << e.description();
        }
    }
}

TEST(HeadOfficeLink, EachOperationIsRefusedWithItsOwnMessageWhileHeadOfficeIsMissing) {
    MemberTier tier(ShopRole::BranchSharedOffline, memberRows());
    // Without this the refusals below would prove nothing: a head office file left in place could
    // be reached.
    ASSERT_FALSE(std::filesystem::exists(tier.shop().headOfficeFile()));
    ui::Session session;
    for (int16_t code = 0; code <= 6; ++code) {
        // One answer for each round, given before the call because the box is opened and answered
        // inside it. After code n the session therefore holds n + 1 dialogs, and the last one
        // belongs to this code.
        session.script("answer OK");
        EXPECT_FALSE(CheckHeadOfficeOnline(code)) << code;
        ASSERT_EQ(session.dialogs().size(), static_cast<size_t>(code + 1));
        EXPECT_EQ(session.dialogs().back().request.text, kRefusals[code]);
        EXPECT_EQ(ui::messageBoxIcon(session.dialogs().back().request.style), "Information");
        EXPECT_EQ(session.dialogs().back().request.title, ui::app().title());
    }
    EXPECT_FALSE(CheckHeadOfficeOnline(7));
    EXPECT_EQ(session.dialogs().size(), 7u) << "an unknown operation is refused without a message";
    EXPECT_FALSE(TestHeadOfficeLink());
    expectUnreachableReads();
}

TEST(HeadOfficeLink, ShopsWithoutSharedCardsNeverAskHeadOffice) {
    for (auto role : {ShopRole::StandAlone, ShopRole::HeadOffice, ShopRole::BranchOwnCards}) {
        MemberTier tier(role, memberRows());
        ui::Session session;
        // Code 7 passes here too, although a sharing branch cut off from head office is refused
        // it: for a shop that shares no cards the code makes no difference.
        for (int16_t code = 0; code <= 7; ++code) EXPECT_TRUE(CheckHeadOfficeOnline(code));
        EXPECT_TRUE(session.dialogs().empty());
        EXPECT_TRUE(HeadOfficeConnectString().empty()) << "the setting is not even read";
        // True means that no replay was owed, not that one took place.
        EXPECT_TRUE(WriteBranchLog(topUpBatch(), StoredValueTopUp)) << "nothing to replay";
    }
}

TEST(HeadOfficeLink, ReachableHeadOfficePassesTheCheck) {
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows());
    ui::Session session;
    EXPECT_TRUE(CheckHeadOfficeOnline(StoredValueTopUp));
    EXPECT_TRUE(session.dialogs().empty());
    EXPECT_TRUE(TestHeadOfficeLink());
    // rfind with position 0 only tests the beginning of the string. The password that follows is
    // not compared.
    EXPECT_EQ(HeadOfficeConnectString().rfind("Provider=SQLOLEDB.1;User ID=retail;Password=", 0), 0u);
}

// A full setting has four parts split by slashes: server, catalog, user and password. With the
// password left out no string is built, and the link test answers false without raising anything.
TEST(HeadOfficeLink, ASettingOfThreePartsNeverConnects) {
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows());
    tier.shop().shop().run(
        "update t_SystemProfile set FValue = 'HQSERVER/HQRETAIL/retail' where FCategory = 'VIP' and FKey = "
        "'PosSavingServerDb'");
    EXPECT_FALSE(TestHeadOfficeLink());
    EXPECT_TRUE(HeadOfficeConnectString().empty()) << "read again at the next attempt";
}

TEST(HeadOfficeLink, APartOfTheSettingCannotAddKeysToTheConnectionString) {
    // Each password would name another server if it could end its value early.
    for (const char* password : {"x;Data Source=NOWHERE", "x}y;Data Source=NOWHERE", "{x};Data Source=NOWHERE",
                                 "\"x\";Data Source=NOWHERE", "x}\";Data Source=NOWHERE"}) {
        // Each password gets a shop of its own, with the setting changed before the first
        // connection. A string once built is kept, so a later change in the same shop would go
        // unseen and the earlier password would be tested again.
        MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows());
        // The password is bound as a value, so its braces, quotes and semicolon reach the setting
        // exactly as written in the list.
        tier.shop().shop().db().execute(
            "update t_SystemProfile set FValue = ? where FCategory = 'VIP' and FKey = 'PosSavingServerDb'",
            std::vector<sqldb::Value>{std::string("HQSERVER/HQRETAIL/retail/") + password});
        // Reaching head office is the proof: had the password's semicolon ended its value, NOWHERE
        // would have been read as a server of its own and the connection would fail.
        EXPECT_TRUE(TestHeadOfficeLink()) << password;
    }
    // A part holding every kind of quote and brace cannot be written: no connection, nothing raised.
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows());
    // The doubled quote is SQL's escape, so the password stored is a'b"c}d, with a single quote, a
    // double quote and a closing brace together.
    tier.shop().shop().db().execute(
        "update t_SystemProfile set FValue = 'HQSERVER/HQRETAIL/retail/a''b\"c}d' where FCategory = 'VIP' and "
        "FKey = 'PosSavingServerDb'");
    EXPECT_FALSE(TestHeadOfficeLink());
    EXPECT_TRUE(HeadOfficeConnectString().empty());
}

TEST(HeadOfficeLink, TheBuiltConnectionStringIsKeptOnTheThread) {
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows());
    ASSERT_TRUE(TestHeadOfficeLink());
    tier.shop().shop().run(
        "update t_SystemProfile set FValue = 'OTHER/NOWHERE/u/p' where FCategory = 'VIP' and FKey = "
        "'PosSavingServerDb'");
    // The setting now names a server that cannot be reached, so success can only come from the
    // string built by the first call.
    EXPECT_TRUE(TestHeadOfficeLink()) << "the running library keeps the string it built";
    // Whatever changes the setting while the program runs has to make this call as well, or the
    // link goes on using the old string.
    ForgetHeadOfficeConnectString();
    EXPECT_FALSE(TestHeadOfficeLink());
}

// The string is kept per account set: a second shop opened in the same
// process reaches the head office of its own setting, and the first shop
// keeps its own.
TEST(HeadOfficeLink, ASecondShopOfTheProcessReachesItsOwnHeadOffice) {
    MemberTier first(ShopRole::BranchSharedOnline, memberRows(), memberRows());
    ASSERT_TRUE(TestHeadOfficeLink());
    const std::string firstString = HeadOfficeConnectString();
    const std::string firstLogin = first.loginProperties();

    MemberTier second(ShopRole::BranchSharedOnline, memberRows(), memberRows());
    second.shop().shop().run(
        "update t_SystemProfile set FValue = 'OTHER/NOWHERE/u/p' where FCategory = 'VIP' and FKey = "
        "'PosSavingServerDb'");
    // A string kept without regard to the shop would answer true here, since the first shop's head
    // office can still be reached.
    EXPECT_FALSE(TestHeadOfficeLink()) << "the second shop's head office, not the first shop's";
    // A string is built and returned even though nothing answers at it. It is empty when the
    // setting cannot be turned into one, not when the server is out of reach.
    EXPECT_NE(HeadOfficeConnectString().find("Initial Catalog=NOWHERE"), std::string::npos);

    // Back at the first shop (its login, and its data folder behind the same server name).
    ado::setDataDirectory(first.shop().dataFolder().string());
    // Both the folder and the login have to be put back: the login names the server and catalog,
    // and the data folder decides which files stand behind those names.
    host::ShareProps::setCurrent(host::ShareProps::PropsString, firstLogin);
    EXPECT_EQ(HeadOfficeConnectString(), firstString);
}

TEST(OperationIds, AreUniqueHexDigitsLedByTheTimeTheyWereMade) {
    auto milliseconds = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    // The clock is read before and after in the same unit the identifiers use, so the time in each
    // one must lie between the two readings, both ends included.
    const long long before = milliseconds();
    std::vector<std::string> ids;
    // Two hundred in a row take so little time that many can share a millisecond. Their leading 12
    // digits are then equal, and only the remaining 20 keep them apart.
    for (int i = 0; i < 200; ++i) ids.push_back(QelMCardManage::OperationId::make());
    const long long after = milliseconds();
    for (const auto& id : ids) {
        ASSERT_EQ(id.size(), 32u) << id;
        EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;
        // The leading digits are when it was made: later ones sort after.
        const long long made = std::stoll(id.substr(0, 12), nullptr, 16);
        EXPECT_GE(made, before) << id;
        EXPECT_LE(made, after) << id;
    }
    // Sorting puts equal identifiers side by side, so one pass over neighbours finds a repeat
    // anywhere in the list.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "an identifier came twice";
}

// A process started by fork after its parent made an identifier makes
// its own: it does not take the random part the parent makes next.
TEST(OperationIds, AProcessStartedByForkMakesItsOwn) {
    // The parent has to make one first, so that whatever the generator keeps already exists at the
    // fork and is copied into the child. Without this call the two would start separately and the
    // test would prove nothing.
    QelMCardManage::OperationId::make();
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child only sends its identifier through the pipe and leaves by _exit, so it neither runs
    // the rest of the tests nor the exit handlers it shares with the parent.
    if (child == 0) {
        const std::string id = QelMCardManage::OperationId::make();
        const bool written = ::write(pipeEnds[1], id.data(), id.size()) == static_cast<ssize_t>(id.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    // The parent has closed its own writing end by now. Were it still open, a child that died
    // without writing would leave the read below waiting for ever, as the pipe would never report
    // its end.
    std::string childId(32, ' ');
    size_t got = 0;
    while (got < childId.size()) {
        // A read may bring fewer bytes than asked for, so the loop goes on from where the last one
        // stopped. At the end of the pipe or on an error it leaves, and the count checked below
        // falls short of 32.
        const ssize_t n = ::read(pipeEnds[0], childId.data() + got, childId.size() - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(pipeEnds[0]);
    // Waiting collects the child so that it does not linger as a zombie. Its status is not
    // examined, since a failed write already shows in the count.
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(got, childId.size());
    // The random part follows the 12 digits of the time.
    EXPECT_NE(childId.substr(12), QelMCardManage::OperationId::make().substr(12));
}

TEST(HeadOfficeReplay, ABatchLandsLocallyAndIsReplayedWithItsLogRow) {
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows());
    ui::Session session;
    ASSERT_TRUE(CheckHeadOfficeOnline(StoredValueTopUp));
    tier.plainly()->executeSQL(tier.loginProperties(), topUpBatch());
    ASSERT_TRUE(WriteBranchLog(topUpBatch(), StoredValueTopUp));
    EXPECT_TRUE(session.dialogs().empty());

    const std::string balance = MemberCardCodec::EncryptAmount("150");
    EXPECT_EQ(tier.shopValue("select FResidualAmt from T_Pos_VipRecord where FCardId = 'C001'").toText(), balance);
    EXPECT_EQ(tier.headOfficeValue("select FResidualAmt from T_Pos_VipRecord where FCardId = 'C001'").toText(),
              balance);
    EXPECT_EQ(tier.headOfficeValue("select count(*) from T_Pos_AddMoneyList where FCardId = 'C001'").toInteger(), 1);

    auto log = tier.shop().headOffice()->run(
        "select FUserID, FFunctionID, FStatement, FDescription, FMachineName, FIPAddress, "
        "datepart(second, FDate) from t_Log");
    ASSERT_EQ(log.firstResultSet()->rowCount(), 1u);
    // The user id of the shop's login, which the log row takes over.
    EXPECT_EQ(log.firstResultSet()->at(0, 0).toInteger(), 16394);
    EXPECT_EQ(log.firstResultSet()->at(0, 1).toText(), "MCM0001");
    EXPECT_EQ(log.firstResultSet()->at(0, 2).toInteger(), 5);
    EXPECT_EQ(log.firstResultSet()->at(0, 3).toText(), "分店[01]进行储值管理---会员卡充值");
    EXPECT_EQ(log.firstResultSet()->at(0, 4).toText(), GetLocalHostName());
    EXPECT_EQ(log.firstResultSet()->at(0, 5).toText(), GetLocalIP());
    EXPECT_EQ(log.firstResultSet()->at(0, 6).toInteger(), 0) << "the log keeps no seconds";
    EXPECT_EQ(tier.shopValue("select count(*) from t_Log").toInteger(), 0) << "the log row is head office's";
}

TEST(HeadOfficeReplay, ChangeOfCardLogNamesTheBranchAndUnknownCodesReplayWithoutLog) {
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows());
    ASSERT_TRUE(WriteBranchLog("update T_Pos_VipRecord set FCardStatus = '3' where FCardId = 'C003'", CardChange));
    EXPECT_EQ(tier.headOfficeValue("select FDescription from t_Log").toText(), "分店[01]换卡");
    // Code 7 has no log text, yet its batch still runs: the status goes from 3 to 1 while the log
    // keeps the single row of the card change above.
    ASSERT_TRUE(WriteBranchLog("update T_Pos_VipRecord set FCardStatus = '1' where FCardId = 'C003'", 7));
    EXPECT_EQ(tier.headOfficeValue("select count(*) from t_Log").toInteger(), 1);
    EXPECT_EQ(tier.headOfficeValue("select FCardStatus from T_Pos_VipRecord where FCardId = 'C003'").toText(), "1");
}

// Only the journal table is missing at head office, so the balance update, which comes first in
// the batch, could succeed there by itself. Finding 50 and not 150 afterwards shows that the
// failed insert took the update back with it.
TEST(HeadOfficeReplay, AFailingReplayIsReportedAndLosesNothingLocally) {
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows());
    // Head office cannot take the journal row: the replay fails there.
    tier.shop().headOffice()->run("drop table T_Pos_AddMoneyList");
    ui::Session session("answer OK");
    ASSERT_TRUE(CheckHeadOfficeOnline(StoredValueTopUp));
    tier.plainly()->executeSQL(tier.loginProperties(), topUpBatch());
    EXPECT_FALSE(WriteBranchLog(topUpBatch(), StoredValueTopUp));

    ASSERT_EQ(session.dialogs().size(), 1u);
    const std::string& told = session.dialogs().front().request.text;
    EXPECT_NE(told.find("未能同步到总部数据库"), std::string::npos) << told;
    EXPECT_NE(told.find("T_Pos_AddMoneyList"), std::string::npos) << "the reason is shown: " << told;

    const std::string balance = MemberCardCodec::EncryptAmount("150");
    EXPECT_EQ(tier.shopValue("select FResidualAmt from T_Pos_VipRecord where FCardId = 'C001'").toText(), balance);
    EXPECT_EQ(tier.shopValue("select count(*) from T_Pos_AddMoneyList").toInteger(), 1);
    // Head office kept none of the batch, nor its log row.
    EXPECT_EQ(tier.headOfficeValue("select FResidualAmt from T_Pos_VipRecord where FCardId = 'C001'").toText(),
              MemberCardCodec::EncryptAmount("50"));
    EXPECT_EQ(tier.headOfficeValue("select count(*) from t_Log").toInteger(), 0);
}

TEST(HeadOfficeReplay, ALogRowThatCannotBeMadeIsAFailedReplayToo) {
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows());
    tier.plainly()->executeSQL(tier.loginProperties(), topUpBatch());
    // A login whose user id is no number: the log row cannot be written down.
    std::string login = tier.loginProperties();
    // The length 12 is that of "UserID=16394", 7 characters and 5 digits. If the fixture's login
    // used another id, find would return npos and replace would throw.
    login.replace(login.find("UserID=16394"), 12, "UserID=abc");
    // Changed only after the batch has run at the shop, so the bad user id affects the replay
    // alone.
    tier.dataSource()->setDsn(login);
    ui::Session session("answer OK");
    EXPECT_FALSE(WriteBranchLog(topUpBatch(), StoredValueTopUp));
    ASSERT_EQ(session.dialogs().size(), 1u);
    EXPECT_NE(session.dialogs().front().request.text.find("未能同步到总部数据库"), std::string::npos);
    EXPECT_EQ(tier.shopValue("select count(*) from T_Pos_AddMoneyList").toInteger(), 1);
    // Head office could have taken this batch, as its tables are complete. No journal row there
    // means that the log row's failure held the batch back too.
    EXPECT_EQ(tier.headOfficeValue("select count(*) from T_Pos_AddMoneyList").toInteger(), 0);
}

TEST(HeadOfficeReplay, HeadOfficeGoneBeforeTheReplayIsReportedToo) {
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows());
    // The check passes while head office is still there; it goes away between the check and the
    // replay, so a passed check is no promise that the replay will land.
    ASSERT_TRUE(CheckHeadOfficeOnline(StoredValueTopUp));
    tier.plainly()->executeSQL(tier.loginProperties(), topUpBatch());
    // Closed before the move, so that the test's own connection no longer holds the file that is
    // renamed.
    tier.shop().headOffice()->close();
    std::filesystem::rename(tier.shop().headOfficeFile(), tier.shop().headOfficeFile().string() + ".away");
    ui::Session session("answer OK");
    EXPECT_FALSE(WriteBranchLog(topUpBatch(), StoredValueTopUp));
    ASSERT_EQ(session.dialogs().size(), 1u);
    // The text looked for is that of a failed connection; where head office answers but refuses
    // the batch, the tests look for the one about failed synchronisation.
    EXPECT_NE(session.dialogs().front().request.text.find("无法连接总部数据库"), std::string::npos);
    EXPECT_EQ(tier.shopValue("select count(*) from T_Pos_AddMoneyList").toInteger(), 1);
}

TEST(HeadOfficeReplay, QueriesReadHeadOfficeAsTrimmedTexts) {
    // The name has two blanks in front and one behind at head office only, which shows both the
    // trimming and which database was read.
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(),
                    memberRows() + "update T_Pos_VipRecord set FVipName = '  张三 ' where FCardId = 'C001'");
    auto rows = QueryHeadOffice(
        "select FCardId, FVipName, FAccNum, password from T_Pos_VipRecord where FCardId = 'C002' or FCardId = 'C001' "
        "order by FCardId");
    ASSERT_EQ(rows->count(), 2);
    // Items are counted from 1, so item(1) is C001, the first in the order asked for.
    auto first = std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(1).toObject());
    EXPECT_EQ(first->item("FVipName").toString(), "张三");
    EXPECT_EQ(first->item("FAccNum").toString(), "100");
    auto second = std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(2).toObject());
    // A null column stays null in a row and does not become an empty text, unlike the single field
    // read below, which gives an empty text when no row matches.
    EXPECT_TRUE(second->item("password").isNull());
    // No matching row gives an empty list and raises nothing; only a head office out of reach
    // raises.
    EXPECT_EQ(QueryHeadOffice("select * from T_Pos_VipRecord where 1 = 0")->count(), 0);
    EXPECT_EQ(
        GetHeadOfficeFieldValue("select FAccNum from T_Pos_VipRecord where FCardId = 'C001'", "FAccNum").toDouble(),
        100);
    EXPECT_EQ(GetHeadOfficeFieldValue("select FAccNum from T_Pos_VipRecord where 1 = 0", "FAccNum").toString(), "");
}

// ---- head office on a PostgreSQL server ----------------------------------------
// A branch on its own database file whose head office is a database of the
// throwaway server, reached through the branch's setting and the settings
// that mark the server: the link refuses each operation with its own message
// while the server is stopped, listens on another port or refuses the login;
// a replay cut off by the server going away is told, the shop's write stays
// and head office keeps none of it.

// Starts the server again however the test ends.
struct RestartAtEnd {
    // The tests also start the server themselves, and two of the ways to cut it off never stop it,
    // so start is called on a running server as well and has to accept that.
    PgCluster& server;
    ~RestartAtEnd() { server.start(); }
};

// One way of losing the server: a label for the failure trace, and the step that brings it about.
// The step is given the tier because a wrong password is written into that shop's own setting.
struct Unreachable {
    const char* how;
    std::function<void(MemberTier&)> cut;
};

TEST(HeadOfficeOnAServer, EachOperationIsRefusedWithItsOwnMessageWhileTheServerCannotBeReached) {
    auto& server = PgCluster::shared();
    RestartAtEnd restart{server};
    const std::vector<Unreachable> ways = {
        {"another port",
         [](MemberTier&) {
             sys::SettingsStore::current().setValue(
                 std::string(ado::kServerSettingsKey) + "\\" + testsupport::ShopFixture::kHeadOfficeServer, "Port",
                 std::string("1"));
         }},
        {"a wrong password",
         [&](MemberTier& tier) {
             // Server, database and user stay right and only the password differs, so it is the
             // login that gets refused.
             tier.shop().shop().run("update t_SystemProfile set FValue = 'HQSERVER/" +
                                    tier.shop().serverHeadOffice()->name() + "/" + server.user() +
                                    "/Wrong-Pass-4711' where FCategory = 'VIP' and FKey = 'PosSavingServerDb'");
         }},
        {"the server stopped", [&](MemberTier&) { server.stop(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        // A new shop for each way, so that a setting changed by one is not carried into the next.
        MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows(), 16394, &server);
        ui::Session session;
        // Shows that the refusals below come from the cut and not from a server that was never
        // reached.
        ASSERT_TRUE(CheckHeadOfficeOnline(StoredValueTopUp)) << "reachable before";
        EXPECT_TRUE(session.dialogs().empty());

        way.cut(tier);
        // The check above has already built a string with the good password. Unless it is dropped,
        // the changed setting would not be read and the wrong password would never be tried.
        ForgetHeadOfficeConnectString();
        for (int16_t code = 0; code <= 6; ++code) {
            session.script("answer OK");
            EXPECT_FALSE(CheckHeadOfficeOnline(code)) << code;
            ASSERT_EQ(session.dialogs().size(), static_cast<size_t>(code + 1));
            EXPECT_EQ(session.dialogs().back().request.text, kRefusals[code]);
        }
        expectUnreachableReads();

        // A write made before head office went away is kept at the shop, and the failed replay is told.
        tier.plainly()->executeSQL(tier.loginProperties(), topUpBatch());
        session.script("answer OK");
        EXPECT_FALSE(WriteBranchLog(topUpBatch(), StoredValueTopUp));
        // Seven refusals and one failed replay. The two reads in between raise errors and open no
        // box, so they add nothing to the count.
        ASSERT_EQ(session.dialogs().size(), 8u);
        const std::string& told = session.dialogs().back().request.text;
        EXPECT_NE(told.find("无法连接总部数据库"), std::string::npos) << told;
        EXPECT_EQ(tier.shopValue("select count(*) from T_Pos_AddMoneyList").toInteger(), 1);
        // The next round needs the server to set up its own head office, and RestartAtEnd acts
        // only when the whole test ends.
        server.start();
    }
}

TEST(HeadOfficeOnAServer, AReplayCutOffByTheServerGoingAwayIsToldAndLosesNothingLocally) {
    auto& server = PgCluster::shared();
    RestartAtEnd restart{server};
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows(), 16394, &server);
    ui::Session session("answer OK");
    ASSERT_TRUE(CheckHeadOfficeOnline(StoredValueTopUp));
    tier.plainly()->executeSQL(tier.loginProperties(), topUpBatch());

    // Another clerk at head office is writing (the card's row among others):
    // the replay waits for its turn, and the server goes away while it waits.
    sqldb::PgConnection clerk(server.parameters(tier.shop().serverHeadOffice()->name()));
    // The transaction stays open on purpose: the row lock lasts until it ends, which happens here
    // only when the server stops.
    clerk.beginTransaction();
    // Setting the name to itself changes no data but still locks the row, and the first statement
    // of the replay wants that same row.
    tsql::Engine::shared()->execute(clerk, "update T_Pos_VipRecord set FVipName = FVipName where FCardId = 'C001'", {});
    // A second thread is needed because WriteBranchLog blocks the calling one while it waits for
    // the lock. Stopping only once a lock wait is seen makes the cut fall in the middle of the
    // replay without relying on a sleep.
    std::thread cut([&server, &tier] {
        server.waitForALockWait(tier.shop().serverHeadOffice()->name());
        server.stop();
    });
    const bool replayed = WriteBranchLog(topUpBatch(), StoredValueTopUp);
    // Joined before anything is checked: leaving the test with the thread still joinable would end
    // the whole process.
    cut.join();
    EXPECT_FALSE(replayed);

    ASSERT_EQ(session.dialogs().size(), 1u);
    const std::string& told = session.dialogs().front().request.text;
    EXPECT_NE(told.find("未能同步到总部数据库"), std::string::npos) << told;
    EXPECT_EQ(told.find(server.password()), std::string::npos) << "no password in what the clerk is told";
    EXPECT_NE(told.find("broke"), std::string::npos) << told;

    const std::string balance = MemberCardCodec::EncryptAmount("150");
    EXPECT_EQ(tier.shopValue("select FResidualAmt from T_Pos_VipRecord where FCardId = 'C001'").toText(), balance);
    EXPECT_EQ(tier.shopValue("select count(*) from T_Pos_AddMoneyList").toInteger(), 1);
    // Head office's figures can only be read once the server runs again. They must be those from
    // before the replay, as its unit was never committed.
    server.start();
    EXPECT_EQ(tier.headOfficeValue("select FResidualAmt from T_Pos_VipRecord where FCardId = 'C001'").toText(),
              MemberCardCodec::EncryptAmount("50"));
    EXPECT_EQ(tier.headOfficeValue("select count(*) from T_Pos_AddMoneyList").toInteger(), 0);
    EXPECT_EQ(tier.headOfficeValue("select count(*) from t_Log").toInteger(), 0);
}

TEST(HeadOfficeOnAServer, AReplayLandsWithItsLogRowInOneUnit) {
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows(), 16394, &PgCluster::shared());
    ui::Session session;
    ASSERT_TRUE(CheckHeadOfficeOnline(StoredValueTopUp));
    EXPECT_EQ(HeadOfficeConnectString().rfind("Provider=SQLOLEDB.1;", 0), 0u) << "the components' own string";
    tier.plainly()->executeSQL(tier.loginProperties(), topUpBatch());
    ASSERT_TRUE(WriteBranchLog(topUpBatch(), StoredValueTopUp));
    EXPECT_TRUE(session.dialogs().empty());
    EXPECT_EQ(tier.headOfficeValue("select FResidualAmt from T_Pos_VipRecord where FCardId = 'C001'").toText(),
              MemberCardCodec::EncryptAmount("150"));
    EXPECT_EQ(tier.headOfficeValue("select FDescription from t_Log").toText(), "分店[01]进行储值管理---会员卡充值");
    EXPECT_EQ(tier.headOfficeValue("select datepart(second, FDate) from t_Log").toInteger(), 0);

    // A batch head office refuses leaves none of itself there, nor its log row.
    tier.shop().runOnHeadOffice("drop table T_Pos_AddMoneyList");
    session.script("answer OK");
    // The card C003 is put in front because C001 already stands at 150 from the first replay, so
    // its balance could not show whether this batch was undone. C003 has to keep its status 2
    // although its update comes before the failing insert.
    EXPECT_FALSE(WriteBranchLog(
        "update T_Pos_VipRecord set FCardStatus = '3' where FCardId = 'C003'\r\n" + topUpBatch(), StoredValueTopUp));
    ASSERT_EQ(session.dialogs().size(), 1u);
    EXPECT_NE(session.dialogs().front().request.text.find("T_Pos_AddMoneyList"), std::string::npos)
        << session.dialogs().front().request.text;
    EXPECT_EQ(tier.headOfficeValue("select FCardStatus from T_Pos_VipRecord where FCardId = 'C003'").toText(), "2");
    // The one row left is that of the first replay, which landed.
    EXPECT_EQ(tier.headOfficeValue("select count(*) from t_Log").toInteger(), 1);
}

}  // namespace
