// What a branch sharing cards with head office spends bringing head office's
// card types and cards in: a throwaway PostgreSQL head office holding N cards
// (50,000 unless given) of 20 card types with their rules, a SQLite branch
// that starts with none of them, and the steps `retail-host sync` and the
// start-up send take after the send (cards and types brought in, the
// branch's own operations copied in, landings on cards out of use, the
// fields of members' data head office kept over the branch's changes, the
// cards' figures aligned), on one connection to head office as `sync` opens
// it (its opening timed with the first step), timed one by one:
//   - the first take-in, every card and type new to the branch;
//   - a sync with nothing new (the median of three);
//   - a sync after head office made 100 cards more (the median of three,
//     100 new cards each time);
//   - a sync after head office changed 100 of its cards (the median of
//     three, 100 other cards each time).
// Each sync prints how many of the branch's cards its alignment compared,
// and the two aims beside their figures: a sync with nothing new under
// 0.2 s, comparing no card, and one after 100 changed cards comparing those
// 100 only.
// Then the peak memory of the process. The head office's cards are written
// straight on the server, the way a large chain's head office has them.
//
//   headOfficeSyncBenchmark [cards]        (or HEAD_OFFICE_SYNC_CARDS=cards)
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "MemberCardCodec/AmountScrambler.h"
#include "QelMCardManage/HeadOfficeAlignment.h"
#include "QelMCardManage/HeadOfficeCards.h"
#include "QelMCardManage/HeadOfficeCopyIn.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeSender.h"
#include "QelMCardManage/HeadOfficeSession.h"
#include "QelMCardManage/MemberDataConflicts.h"
#include "QelMCardManage/OutOfUseLandings.h"
#include "QelMCardManage/Registration.h"
#include "ZarGlobal/CDataSource.h"
#include "ZarGlobal/Registration.h"
#include "benchsupport/Timing.h"
#include "host/PropertyBag.h"
#include "host/ProxyGlobal.h"
#include "host/ShareProps.h"
#include "hostui/HostWindows.h"
#include "sqldb/PgConnection.h"
#include "testsupport/HostLogin.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ServerDatabase.h"
#include "testsupport/ShopFixture.h"
#include "tsql/Engine.h"

namespace {

using namespace QelMCardManage;

constexpr int kTypes = 20;
constexpr int kNewCards = 100;

// Card types 01 to 20, each with a points rule and a discount, as head office holds them.
std::string cardTypes() {
    std::string rows;
    for (int t = 1; t <= kTypes; ++t) {
        char id[8];
        std::snprintf(id, sizeof id, "%02d", t);
        rows +=
            std::string("insert into T_Pos_VipType (FTypeId, type_name, FSaleWay, FAccFlag, FSavingFlag) values ('") +
            id + "', '类别" + id + "', '0', '1', '1');\n";
        rows += std::string("insert into T_Pos_VipSet (FTypeId, item_cls, FVipAmt, FVipNum) values ('") + id +
                "', 0, 10, 1);\n";
        rows += std::string("insert into T_Pos_VipDiscount (FTypeId, FAccNumMin, FAccNum, FAccDisc) values ('") + id +
                "', 0, 0, 95);\n";
    }
    return rows;
}

// Cards from..to-1 at head office, every column a member's record fills.
void makeCards(sqldb::PgConnection& headOffice, long from, long to, const std::string& balance) {
    headOffice.exec(
        "INSERT INTO \"T_Pos_VipRecord\" (\"FCardId\", \"FCardFlowno\", \"FCardType\", \"FVipName\", "
        "\"FVipStartDate\", \"FVipEndDate\", \"FCardStatus\", \"FAccNum\", \"FResidualAmt\", \"FOperDate\", "
        "\"password\", \"FVipSex\", \"mobile\", \"FVipAdd\", \"memo\") "
        "SELECT '66' || lpad(i::text, 8, '0'), 'F' || lpad(i::text, 8, '0'), lpad((1 + i % " +
        std::to_string(kTypes) +
        ")::text, 2, '0'), '会员' || i, "
        "timestamp '2024-01-01', timestamp '2099-12-31', '0', i % 500, '" +
        balance +
        "', timestamp '2024-01-01', '123456', '男', '139' || lpad(i::text, 8, '0'), '幸福路 ' || i || ' 号', "
        "'benchmark' FROM generate_series(" +
        std::to_string(from) + ", " + std::to_string(to - 1) + ") AS i");
    headOffice.exec("ANALYZE \"T_Pos_VipRecord\"");
}

struct SyncTimes {
    double cards = 0, copyIn = 0, landings = 0, kept = 0, alignment = 0;
    HeadOfficeCards::TakenIn in;
    int32_t aligned = 0, compared = 0;
    int openings = 0;  // head office opened for the steps
    int changeReads = 0;  // head office's record of changed cards read
    double total() const { return cards + copyIn + landings + kept + alignment; }
};

// The steps of `sync` after the send, as HeadOfficeSync runs them.
SyncTimes syncOnce() {
    SyncTimes times;
    HeadOfficeSender::sendQueue();
    // One connection for the steps, as `sync` opens it: its opening is timed
    // with the first step.
    HeadOfficeSession session;
    times.cards = benchsupport::seconds([&] { times.in = HeadOfficeCards::bringIn(session); });
    HeadOfficeCopyIn::Result copied;
    times.copyIn = benchsupport::seconds([&] { copied = HeadOfficeCopyIn::bringIn(session); });
    OutOfUseLandings::Result landed;
    times.landings = benchsupport::seconds([&] { landed = OutOfUseLandings::bringIn(session); });
    MemberDataConflicts::Result conflicts;
    times.kept = benchsupport::seconds([&] { conflicts = MemberDataConflicts::bringIn(session); });
    HeadOfficeAlignment::InLine inLine;
    times.alignment = benchsupport::seconds([&] { inLine = HeadOfficeAlignment::bringInLine(session); });
    times.openings = session.openings();
    times.changeReads = session.changeReads();
    times.aligned = inLine.aligned;
    times.compared = inLine.compared;
    for (const auto* failure :
         {&times.in.failure, &copied.failure, &landed.failure, &conflicts.failure, &inLine.failure})
        if (!failure->empty()) {
            std::fprintf(stderr, "sync failed: %s\n", failure->c_str());
            std::exit(1);
        }
    return times;
}

void print(const char* what, const SyncTimes& t) {
    std::printf(
        "%-34s %7.3f s  (cards and types %.3f, copy-in %.3f, landings %.3f, members' data kept %.3f, alignment "
        "%.3f; %d types, %d cards taken in, %d compared, %d aligned; head office opened %d times, its record of changed cards read %d times)\n",
        what, t.total(), t.cards, t.copyIn, t.landings, t.kept, t.alignment, t.in.types, t.in.cards, t.compared,
        t.aligned, t.openings, t.changeReads);
}

SyncTimes median(std::vector<SyncTimes> runs) {
    std::sort(runs.begin(), runs.end(), [](const SyncTimes& a, const SyncTimes& b) { return a.total() < b.total(); });
    return runs[runs.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    long cards = 50000;
    if (const char* given = argc > 1 ? argv[1] : std::getenv("HEAD_OFFICE_SYNC_CARDS")) cards = std::atol(given);
    if (cards < 1) {
        std::fprintf(stderr, "usage: headOfficeSyncBenchmark [cards]\n");
        return 2;
    }
    hostui::registerPlatform();
    ZarGlobal::registerClasses();
    QelMCardManage::registerClasses();

    auto& server = testsupport::PgCluster::shared();
    auto shop = testsupport::ShopFixture::create(testsupport::ShopRole::BranchSharedOnline, {}, cardTypes(), &server);
    auto& headOffice = shop.serverHeadOffice()->connection();
    const std::string balance = MemberCardCodec::EncryptAmount("88.5");
    const double made = benchsupport::seconds([&] { makeCards(headOffice, 1, cards + 1, balance); });
    std::printf("head office: %ld cards of %d types, made in %.1f s\n", cards, kTypes, made);

    const std::string login = shop.loginProperties(16394);
    auto source = std::make_shared<ZarGlobal::CDataSource>();
    source->setDsn(login);
    testsupport::logInAsTheHost(login, source);

    print("first take-in", syncOnce());
    std::vector<SyncTimes> unchanged, fewNew;
    for (int round = 0; round < 3; ++round) unchanged.push_back(syncOnce());
    print("sync, nothing new (median of 3)", median(unchanged));
    long next = cards + 1;
    for (int round = 0; round < 3; ++round) {
        makeCards(headOffice, next, next + kNewCards, balance);
        next += kNewCards;
        fewNew.push_back(syncOnce());
    }
    print("sync, 100 new cards (median of 3)", median(fewNew));
    std::vector<SyncTimes> fewChanged;
    for (int round = 0; round < 3; ++round) {
        const long first = 1 + round * kNewCards * 7;
        headOffice.exec("UPDATE \"T_Pos_VipRecord\" SET \"FVipAdd\" = '改过 " + std::to_string(round) +
                        "' WHERE \"FCardId\" BETWEEN '66' || lpad('" + std::to_string(first) +
                        "', 8, '0') AND '66' || lpad('" + std::to_string(first + kNewCards - 1) + "', 8, '0')");
        fewChanged.push_back(syncOnce());
    }
    print("sync, 100 changed cards (median of 3)", median(fewChanged));

    const SyncTimes quiet = median(unchanged), changed = median(fewChanged);
    std::printf("aim: a sync with nothing new under 0.2 s comparing no card: %.3f s, %d compared (%s)\n", quiet.total(),
                quiet.compared, quiet.total() < 0.2 && quiet.compared == 0 ? "met" : "not met");
    std::printf("aim: a sync after 100 changed cards compares those only: %d compared, %d aligned (%s)\n",
                changed.compared, changed.aligned,
                changed.compared == kNewCards && changed.aligned == kNewCards ? "met" : "not met");

    std::vector<double> opens;
    for (int round = 0; round < 5; ++round) opens.push_back(benchsupport::seconds([] { TestHeadOfficeLink(); }));
    std::printf("%-34s %7.3f s\n", "head office opened (median of 5)", benchsupport::median(opens));

    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory %.1f MB\n", usage.ru_maxrss / 1024.0);

    ForgetHeadOfficeConnectString();
    host::PropertyBag::withdraw();
    host::ShareProps::clearCurrent();
    host::ProxyGlobal::instance()->setMonitor(nullptr);
    return 0;
}
