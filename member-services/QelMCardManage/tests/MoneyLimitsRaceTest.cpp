// Three clerks' processes top up, deduct, award and deduct points on the same
// two cards at once, with amounts at the limits: the largest top-up a balance
// takes, the smallest amount refused, the largest deduction and single cents.
// Whatever interleaving the processes find, the balances and points end at
// the opening figures plus exactly what was accepted, and every journal row
// agrees with the balance change it records, to the cent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "MemberCardCodec/AmountScrambler.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/MoneyOperation.h"
#include "QelMCardManage/OperationId.h"
#include "QelMCardManage/PointBatch.h"
#include "QelMCardManage/Registration.h"
#include "QelMCardManage/StoredValueBatch.h"
#include "ZarGlobal/CDataSource.h"
#include "ZarGlobal/Registration.h"
#include "ado/DataFolder.h"
#include "automation/Error.h"
#include "hostui/HostWindows.h"
#include "testsupport/HostLogin.h"
#include "testsupport/ProcessRace.h"

namespace {

using namespace QelMCardManage;

// One operation of a clerk: money (cents) or points (hundredths) on a card;
// negative points are a deduction.
struct LimitOperation {
    const char* card;
    bool points;
    std::int64_t hundredths;
};

std::vector<LimitOperation> limitOperations() {
    std::vector<LimitOperation> list = {
        {"E1", false, 999'999'999'999'999},    // the largest top-up: lands while E1 is at 0
        {"E1", false, 1'000'000'000'000'000},  // the smallest amount refused
        {"E1", false, -1},                     // a cent off
        {"E1", false, 1},                      // and back
        {"E1", false, -999'999'999'999'999},   // the largest deduction
    };
    for (int round = 0; round < 4; ++round) {
        list.push_back({"E2", false, 10});
        list.push_back({"E2", false, -7});
        list.push_back({"E2", true, 10});
        list.push_back({"E2", true, 20});
        list.push_back({"E2", true, -20});
    }
    return list;
}

std::string limitBatch(const LimitOperation& o, const std::string& id) {
    const double value = static_cast<double>(o.hundredths) / 100;
    if (!o.points)
        return StoredValueBatch{"16394", "11", "01", "2024-05-20 09:00:00", id}.topUp(
            1, {o.card, value, value, "", "2024-05-20 09:00:00", "1"});
    PointBatch batch{"11", "01", "16394", o.hundredths > 0 ? "积分奖励" : "积分冲减", id};
    return o.hundredths > 0 ? batch.award(o.card, value) : batch.deduction(1, o.card, -value);
}

TEST(MoneyLimitsRaceWorker, Run) {
    const char* out = std::getenv("MONEY_LIMITS_OUT");
    if (!out) GTEST_SKIP() << "runs only as a clerk's process of the money race";
    hostui::registerPlatform();
    ZarGlobal::registerClasses();
    QelMCardManage::registerClasses();
    ado::setDataDirectory(std::getenv("MONEY_LIMITS_DATA"));
    const std::string login = std::getenv("MONEY_LIMITS_LOGIN");
    auto source = std::make_shared<ZarGlobal::CDataSource>();
    source->setDsn(login);
    testsupport::logInAsTheHost(login, source);
    testsupport::waitAtStartingGate();
    std::ofstream accepted(out);
    for (const auto& o : limitOperations()) {
        MoneyOperation save{"", "会员卡金额与积分", 1, OperationId::make()};
        try {
            save.batch = limitBatch(o, save.operationId);
            SaveMoneyOperation(save);
            accepted << o.card << ' ' << o.points << ' ' << o.hundredths << '\n';
        } catch (const automation::AutomationError&) {
            // Refused (beyond the bound, short of money or points, or the
            // account set busy): nothing of it stays.
        }
    }
}

std::int64_t limitCents(const sqldb::Value& v) { return std::llround(v.toReal() * 100); }

TEST(MoneyLimitsRace, JournalsEqualBalanceChangesToTheCentWhateverTheClerksInterleave) {
    const std::string rows =
        "insert into T_Pos_VipType (FTypeId, type_name, FSavingFlag, FAccFlag) values ('01', 'A', '1', '1');\n"
        "insert into T_Pos_VipRecord (FCardId, FCardType, FCardStatus, FResidualAmt, FAccNum, FDecNum) values "
        "('E1', '01', '0', '0', 0, 0);\n"
        "insert into T_Pos_VipRecord (FCardId, FCardType, FCardStatus, FResidualAmt, FAccNum, FDecNum) values "
        "('E2', '01', '0', '" +
        MemberCardCodec::EncryptAmount("1124.71") + "', 0.3, 0.1);\n";
    MemberTier tier(testsupport::ShopRole::StandAlone, rows);
    const std::string folder = tier.shop().dataFolder().string();
    testsupport::ProcessRace race("MoneyLimitsRaceWorker.Run");
    for (const char* clerk : {"A", "B", "C"})
        race.add({{"MONEY_LIMITS_OUT", folder + "/limits-" + clerk},
                  {"MONEY_LIMITS_LOGIN", tier.loginProperties()},
                  {"MONEY_LIMITS_DATA", folder}});
    ASSERT_EQ(race.run(), std::vector<int>({0, 0, 0})) << "every clerk's process ends well";

    // What the clerks were told was saved, per card.
    std::map<std::string, std::int64_t> money = {{"E1", 0}, {"E2", 112471}}, points = {{"E1", 0}, {"E2", 20}};
    std::map<std::string, int> topUps;
    int largest = 0;
    for (const char* clerk : {"A", "B", "C"}) {
        std::ifstream in(folder + "/limits-" + clerk);
        std::string card;
        bool isPoints = false;
        std::int64_t hundredths = 0;
        while (in >> card >> isPoints >> hundredths) {
            EXPECT_LT(std::llabs(hundredths), 1'000'000'000'000'000)
                << "the smallest amount beyond the bound is refused";
            (isPoints ? points : money)[card] += hundredths;
            if (!isPoints) ++topUps[card];
            if (hundredths == 999'999'999'999'999) ++largest;
        }
    }
    EXPECT_GE(largest, 1) << "the largest top-up lands on a card at 0";

    for (const char* card : {"E1", "E2"}) {
        const std::string where = std::string(" where FCardId = '") + card + "'";
        const std::string balance =
            MemberCardCodec::DecryptAmount(tier.shopValue("select FResidualAmt from T_Pos_VipRecord" + where).toText());
        EXPECT_EQ(std::llround(std::stod(balance) * 100), money[card])
            << card << ": the opening balance plus what was saved";
        EXPECT_EQ(limitCents(tier.shopValue("select FAccNum - FDecNum from T_Pos_VipRecord" + where)), points[card])
            << card;
        EXPECT_EQ(
            limitCents(tier.shopValue(
                "select isnull(sum(case flag when '3' then FVipNum else -FVipNum end), 0) from T_Pos_VipGiftList" +
                where)) +
                (std::string(card) == "E2" ? 20 : 0),
            points[card])
            << card << ": the points journal";
        auto journal = tier.shop().shop().run("select FOldAmt, FPlusAmt, FResidualAmt from T_Pos_AddMoneyList" + where +
                                              " order by FFlowID");
        const auto* set = journal.firstResultSet();
        ASSERT_EQ(set->rowCount(), static_cast<std::size_t>(topUps[card])) << card << ": one row per saved amount";
        std::int64_t at = card == std::string("E2") ? 112471 : 0;
        for (std::size_t r = 0; r < set->rowCount(); ++r) {
            EXPECT_EQ(limitCents(set->at(r, 0)), at) << card << " row " << r << ": starts where the last ended";
            at += limitCents(set->at(r, 1));
            EXPECT_EQ(limitCents(set->at(r, 2)), at) << card << " row " << r << ": old + amount = new";
        }
        EXPECT_EQ(at, money[card]) << card;
    }
}

}  // namespace
