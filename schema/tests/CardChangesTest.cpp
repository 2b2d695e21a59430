// Head office's record of which cards changed: every write of a card's row
// (made, changed, renumbered, deleted) is found by the next read from the
// mark of the one before, in a file and on a server, and on a server a writer
// that took its stamp before another and committed after it is found too; a
// truncate on a server makes the record anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "schema/CardChanges.h"
#include "sqldb/PgConnection.h"
#include "testsupport/OtherDatabaseTransaction.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ServerDatabase.h"
#include "testsupport/TestDatabase.h"
#include "tsql/Engine.h"

namespace {

constexpr const char* kCards =
    "insert into T_Pos_VipType (FTypeId, type_name, FSaleWay, FAccFlag, FSavingFlag) values ('01', 'a', '0', '1', "
    "'1');\n"
    "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FCardStatus) values ('K1', '01', 'a', '0');\n"
    "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FCardStatus) values ('K2', '01', 'b', '0');\n"
    "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FCardStatus) values ('K3', '01', 'c', '0');\n"
    "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FCardStatus) values ('K4', '01', 'd', '0');\n";

std::vector<std::string> sorted(std::vector<std::string> cards) {
    std::sort(cards.begin(), cards.end());
    return cards;
}

void run(sqldb::DbConnection& db, const std::string& tsql) { tsql::Engine::shared()->execute(db, tsql, {}); }

TEST(CardChanges, EveryWriteOfACardIsFoundByTheNextReadOnFileAndServer) {
    auto file = testsupport::TestDatabase::headOffice(kCards);
    auto server = testsupport::ServerDatabase::headOffice(testsupport::PgCluster::shared(), kCards);
    const struct {
        const char* where;
        sqldb::DbConnection& db;
    } heads[] = {{"file", file.db()}, {"server", server.connection()}};
    for (const auto& head : heads) {
        SCOPED_TRACE(head.where);
        ASSERT_TRUE(schema::keepsCardChanges(head.db)) << "head office keeps the record from the start";
        const auto first = schema::readCardChanges(head.db, std::nullopt);
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->cards.empty()) << "no cards without a mark to read from";
        EXPECT_NE(first->source, "");

        run(head.db, "insert into T_Pos_VipRecord (FCardId, FCardType, FCardStatus) values ('K5', '01', '9')");
        run(head.db, "update T_Pos_VipRecord set FVipName = 'x' where FCardId = 'K1'");
        run(head.db, "update T_Pos_VipRecord set FCardId = 'K6' where FCardId = 'K2'");
        run(head.db, "delete from T_Pos_VipRecord where FCardId = 'K3'");
        const auto second = schema::readCardChanges(head.db, first->mark);
        ASSERT_TRUE(second);
        const std::vector<std::string> changed{"K1", "K2", "K3", "K5", "K6"};
        EXPECT_EQ(second->source, first->source);
        EXPECT_LE(first->mark, second->ceiling);
        const auto third = schema::readCardChanges(head.db, second->mark);
        if (&head.db == &file.db()) {
            EXPECT_EQ(sorted(second->cards), changed);
            EXPECT_TRUE(third->cards.empty()) << "nothing since";
        } else {
            // A server's mark is the oldest transaction still running on the
            // whole server: while another database's writer runs, cards written
            // before come again (safe: they are compared). The changed ones are
            // there, and nothing but the head office's cards.
            auto got = sorted(second->cards);
            EXPECT_TRUE(std::includes(got.begin(), got.end(), changed.begin(), changed.end())) << testing::PrintToString(got);
            for (const auto& card : third->cards)
                EXPECT_TRUE(card.size() == 2 && card[0] == 'K' && card[1] >= '1' && card[1] <= '6') << card;
        }
    }

    // Every card at once: a file's delete names each, a truncate on a server
    // names none and draws the record again, so that a branch's mark is of
    // another record and every card is compared.
    const auto fileBefore = schema::readCardChanges(file.db(), std::nullopt);
    run(file.db(), "delete from T_Pos_VipRecord");
    EXPECT_EQ(sorted(schema::readCardChanges(file.db(), fileBefore->mark)->cards),
              (std::vector<std::string>{"K1", "K4", "K5", "K6"}));
    const auto serverBefore = schema::readCardChanges(server.connection(), std::nullopt);
    server.connection().exec("TRUNCATE \"T_Pos_VipRecord\"");
    EXPECT_NE(schema::readCardChanges(server.connection(), serverBefore->mark)->source, serverBefore->source);
}

TEST(CardChanges, AWriterThatCommitsAfterALaterOneIsFoundByTheNextRead) {
    auto& cluster = testsupport::PgCluster::shared();
    auto headOffice = testsupport::ServerDatabase::headOffice(cluster, kCards);
    const auto params = cluster.parameters(headOffice.name());
    sqldb::PgConnection slow(params), quick(params);
    const auto before = schema::readCardChanges(headOffice.connection(), std::nullopt);
    ASSERT_TRUE(before);

    // The slow writer stamps K1 first, the quick one K2 after it, and the
    // quick one commits first.
    slow.exec("BEGIN; UPDATE \"T_Pos_VipRecord\" SET \"FVipName\" = 'slow' WHERE \"FCardId\" = 'K1'");
    quick.exec("BEGIN; UPDATE \"T_Pos_VipRecord\" SET \"FVipName\" = 'quick' WHERE \"FCardId\" = 'K2'; COMMIT");
    const auto between = schema::readCardChanges(headOffice.connection(), before->mark);
    ASSERT_TRUE(between);
    // A mark is the oldest transaction still running on the whole server:
    // while another database's writer was running at the first read, the
    // cards written when the head office was made come again. More cards
    // than changed is safe (they are compared); the quick writer's must be among them.
    EXPECT_NE(std::find(between->cards.begin(), between->cards.end(), "K2"), between->cards.end());
    slow.exec("COMMIT");

    const auto after = schema::readCardChanges(headOffice.connection(), between->mark);
    ASSERT_TRUE(after);
    EXPECT_NE(std::find(after->cards.begin(), after->cards.end(), "K1"), after->cards.end())
        << "the slow writer's card, committed after the read that saw the quick one";
}

// A writer in another database of the server (another account set, the
// catalogue, a tool left in a transaction) writes no card of head office's:
// it holds no read's mark back, or every read while it runs would bring
// every card written since it began.
TEST(CardChanges, ALongWriterInAnotherDatabaseHoldsNoMarkBack) {
    auto& cluster = testsupport::PgCluster::shared();
    testsupport::OtherDatabaseTransaction elsewhere(cluster);
    auto headOffice = testsupport::ServerDatabase::headOffice(cluster, kCards);
    const auto first = schema::readCardChanges(headOffice.connection(), std::nullopt);
    ASSERT_TRUE(first);
    EXPECT_GT(first->mark, elsewhere.id());
    run(headOffice.connection(), "update T_Pos_VipRecord set FVipName = 'x' where FCardId = 'K1'");
    const auto second = schema::readCardChanges(headOffice.connection(), first->mark);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->cards, std::vector<std::string>{"K1"}) << "the cards written before the first read stay out";

    // A head office an earlier version made reads from the oldest
    // transaction on the whole server: its upgrade makes the read anew.
    auto& db = headOffice.connection();
    std::string earlier = db.query("SELECT pg_get_functiondef('pos_card_changes_read'::regproc)").at(0, 0).toText();
    earlier = std::regex_replace(earlier, std::regex("WITH elsewhere AS \\([^\\n]*\\n"), "");
    earlier = std::regex_replace(
        earlier, std::regex("coalesce\\(\\(SELECT min\\(x\\).*?txid_snapshot_xmax\\(txid_current_snapshot\\(\\)\\)\\)"),
        "txid_snapshot_xmin(txid_current_snapshot())");
    db.exec(earlier);
    ASSERT_LE(schema::readCardChanges(db, std::nullopt)->mark, elsewhere.id()) << earlier;
    schema::keepCardChanges(db);
    EXPECT_GT(schema::readCardChanges(db, std::nullopt)->mark, elsewhere.id());
    EXPECT_EQ(schema::readCardChanges(db, second->mark)->source, second->source) << "the same record";
}

}  // namespace
