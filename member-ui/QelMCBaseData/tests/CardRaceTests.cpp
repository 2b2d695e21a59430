// Two clerks' processes make cards in one account set at once: two batch
// runs whose number ranges overlap, and two card editors saving the same new
// numbers. Every number ends up as one card with its opening rows, each
// process's count is right, and a clerk who lost a number is told so in the
// window's own words, never by a raw error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "MemberCardRows.h"
#include "MemberUiShop.h"
#include "QelMCBaseData/Registration.h"
#include "QelMCardManage/Registration.h"
#include "QelMMCBaseData/Registration.h"
#include "ZarGlobal/CDataSource.h"
#include "ZarGlobal/Registration.h"
#include "ZarVBF/Registration.h"
#include "ZarVBF/ReturnCollection.h"
#include "ado/Connection.h"
#include "frmBatchMakeCard.h"
#include "frmMCEdit.h"
#include "host/PropertyBag.h"
#include "host/ProxyGlobal.h"
#include "host/ShareProps.h"
#include "hostui/HostWindows.h"
#include "testsupport/HostLogin.h"
#include "testsupport/ProcessRace.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Session.h"

namespace {

constexpr int kRaceBatchCount = 30;
constexpr int kRaceEditorCards = 15;

std::string raceEditorNumber(int i) { return "R" + std::to_string(100 + i); }

// Answers Yes to every question and OK to every notice, and writes down
// what it was shown.
class CardRaceDialogs : public ui::DialogHost {
public:
    explicit CardRaceDialogs(std::ofstream& out) : out_(out) {}
    ui::DialogAnswer show(const ui::DialogRequest& request) override {
        out_ << "dialog " << request.text << "\n";
        if (!request.detail.empty()) out_ << "detail " << request.detail << "\n";
        ui::DialogAnswer answer;
        answer.button = (request.style & 7) == ui::vbYesNo ? ui::vbYes : ui::vbOK;
        return answer;
    }

private:
    std::ofstream& out_;
};

// Logs the racer in the way the host does for a clerk.
void logInAsClerk(const std::string& login) {
    hostui::registerPlatform();
    ZarGlobal::registerClasses();
    ZarVBF::registerClasses();
    QelMCardManage::registerClasses();
    QelMMCBaseData::registerClasses();
    QelMCBaseData::registerClasses();
    auto source = std::make_shared<ZarGlobal::CDataSource>();
    source->setDsn(login);
    testsupport::logInAsTheHost(login, source);
}

void runBatchRacer(const std::string& start, std::ofstream& out) {
    auto w = std::make_shared<QelMCBaseData::frmBatchMakeCard>();
    w->load();
    w->card(1).setItemId("02");
    w->card(1).setItemNumber("02");
    w->card(1).setItemName("储值卡");
    w->card(1).setText("储值卡");
    w->card(6).setText(start);
    w->card(7).setText("5");
    w->card(8).setText("20");
    w->IntCardCount.setValue(kRaceBatchCount);
    testsupport::waitAtStartingGate();
    w->cmdOK.userClick();
    out << "made " << w->madeCards() << "\n";
}

void runEditorRacer(std::ofstream& out) {
    auto answer = ZarVBF::ReturnCollection::create();
    answer->events().connect("Changed", [&](auto) { out << "saved " << answer->returnValue().toString() << "\n"; });
    auto editor = std::make_shared<QelMCBaseData::frmMCEdit>();
    editor->setEditMode(1);
    editor->setCardTypeID("02");
    editor->setCardTypeName("储值卡");
    editor->setReturnInformation(answer);
    editor->show(ui::vbModeless);
    testsupport::waitAtStartingGate();
    for (int i = 0; i < kRaceEditorCards; ++i) {
        editor->box(0).setText(raceEditorNumber(i));
        editor->box(1).setText("F" + raceEditorNumber(i));
        editor->box(6).setText("50");
        editor->box(28).setText("100");
        editor->cmdSave.userClick();
    }
    // The racer ends with the window open: closing it after a refused
    // number would only ask about the emptied box.
}

TEST(CardRaceWorker, Run) {
    const char* role = std::getenv("CARD_RACE_ROLE");
    if (!role) GTEST_SKIP() << "runs only as a clerk's process of the card race";
    logInAsClerk(std::getenv("CARD_RACE_LOGIN"));
    std::ofstream out(std::getenv("CARD_RACE_OUT"));
    ui::Session session;
    ui::app().setDialogHost(std::make_shared<CardRaceDialogs>(out));
    if (std::string(role) == "editor") runEditorRacer(out);
    else runBatchRacer(role, out);
    out.flush();
    host::PropertyBag::withdraw();
    host::ProxyGlobal::instance()->setMonitor(nullptr);
}

// The lines of a racer's record, by their first word.
std::multimap<std::string, std::string> cardRaceRecord(const std::string& file) {
    std::multimap<std::string, std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const size_t space = line.find(' ');
        lines.emplace(line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1));
    }
    return lines;
}

std::vector<std::string> valuesOf(const std::multimap<std::string, std::string>& record, const std::string& word) {
    std::vector<std::string> values;
    for (auto [it, end] = record.equal_range(word); it != end; ++it) values.push_back(it->second);
    return values;
}

// Every card of the race has exactly one of each opening row: as many rows
// as cards in each table, and every card among them.
void expectOpeningRowsOfEachCard(MemberUiShop& shop, const std::string& cards) {
    const int64_t count = shop.value("select count(*) from T_Pos_VipRecord c where " + cards).toInteger();
    const struct {
        const char* table;
        const char* which;
    } openingRows[] = {{"T_Pos_AddMoneyList", "r.other1 = '初始金额'"},
                       {"T_Pos_VipGiftList", "r.flag = '3'"},
                       {"T_Pos_VipConsume", "1 = 1"}};
    for (const auto& o : openingRows) {
        const std::string from = std::string(" from ") + o.table +
                                 " r join T_Pos_VipRecord c on c.FCardId = r.FCardId where " + o.which + " and " +
                                 cards;
        EXPECT_EQ(shop.value("select count(*)" + from).toInteger(), count) << o.table;
        EXPECT_EQ(shop.value("select count(distinct r.FCardId)" + from).toInteger(), count) << o.table;
    }
}

// Another process logs in to the shop's file by its path.
std::string cardRaceLogin(MemberUiShop& shop) {
    return "ConnectString={Provider=SQLite;Data Source=" + shop.shop().shop().path().string() +
           "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;SubID=1;UserID=16394;"
           "UserName=administrator;MachineName=DESK-07;IP=10.1.2.7";
}

TEST(CardRace, OverlappingBatchesMakeEveryNumberOnceWithItsOpeningRows) {
    MemberUiShop shop(memberCardRows());
    const std::string folder = shop.shop().dataFolder().string();
    testsupport::ProcessRace race("CardRaceWorker.Run");
    // The second run starts inside the first one's range: each meets cards
    // the other made, skips them and goes on until it made its own count.
    for (const char* start : {"0001", "0016"})
        race.add({{"CARD_RACE_ROLE", start},
                  {"CARD_RACE_LOGIN", cardRaceLogin(shop)},
                  {"CARD_RACE_OUT", folder + "/batch-" + start}});
    ASSERT_EQ(race.run(), std::vector<int>({0, 0})) << "both clerks' processes end well";

    for (const char* start : {"0001", "0016"}) {
        const auto record = cardRaceRecord(folder + "/batch-" + start);
        EXPECT_EQ(valuesOf(record, "made"), std::vector<std::string>{std::to_string(kRaceBatchCount)}) << start;
        const auto dialogs = valuesOf(record, "dialog");
        ASSERT_FALSE(dialogs.empty()) << start;
        // What it passed over is told with what it made.
        EXPECT_TRUE(dialogs.back().starts_with("制卡成功,共生成了" + std::to_string(kRaceBatchCount) + "张会员卡"))
            << start << ": " << dialogs.back();
        for (size_t i = 0; i + 1 < dialogs.size(); ++i)
            EXPECT_TRUE(dialogs[i].ends_with("已存在，是否继续!")) << start << ": " << dialogs[i];
    }
    // Together they filled 0001 to 0060 without a gap and without a repeat.
    const std::string batch = "c.FCardType = '02' and c.FCardFlowno like '00%'";
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipRecord c where " + batch).toInteger(), 2 * kRaceBatchCount);
    EXPECT_EQ(shop.value("select count(distinct c.FCardFlowno) from T_Pos_VipRecord c where " + batch).toInteger(),
              2 * kRaceBatchCount);
    EXPECT_EQ(
        shop.value("select min(c.FCardFlowno) + '-' + max(c.FCardFlowno) from T_Pos_VipRecord c where " + batch).text(),
        "0001-0060");
    expectOpeningRowsOfEachCard(shop, batch);
}

TEST(CardRace, TwoEditorsSavingOneNewNumberMakeOneCard) {
    MemberUiShop shop(memberCardRows());
    const std::string folder = shop.shop().dataFolder().string();
    testsupport::ProcessRace race("CardRaceWorker.Run");
    for (const char* clerk : {"a", "b"})
        race.add({{"CARD_RACE_ROLE", "editor"},
                  {"CARD_RACE_LOGIN", cardRaceLogin(shop)},
                  {"CARD_RACE_OUT", folder + "/editor-" + clerk}});
    ASSERT_EQ(race.run(), std::vector<int>({0, 0})) << "both clerks' processes end well";

    std::map<std::string, int> savedBy;
    for (const char* clerk : {"a", "b"}) {
        const auto record = cardRaceRecord(folder + "/editor-" + clerk);
        const auto saved = valuesOf(record, "saved");
        for (const auto& number : saved) ++savedBy[number];
        // Each number this clerk did not get was refused in plain words.
        // A save that stood says so: the refusals are the dialogs besides.
        std::vector<std::string> dialogs;
        for (const auto& text : valuesOf(record, "dialog"))
            if (text != "已保存") dialogs.push_back(text);
        EXPECT_EQ(saved.size() + dialogs.size(), static_cast<size_t>(kRaceEditorCards)) << clerk;
        std::string details;
        for (const auto& d : valuesOf(record, "detail")) details += d + "\n";
        // The number taken, or its face number (the other editor's card holds
        // both), whichever was looked at first after the other's save.
        for (const auto& text : dialogs)
            EXPECT_TRUE(text == "会员卡号已存在，请重新输入！" ||
                        (text.rfind("【卡面卡号】“FR1", 0) == 0 &&
                         (text.find("的卡面卡号，请重新输入！") != std::string::npos ||
                          text.find("已被其他记录使用") != std::string::npos)))
                << text << " (" << clerk << ")\n"
                << details;
    }
    for (int i = 0; i < kRaceEditorCards; ++i)
        EXPECT_EQ(savedBy[raceEditorNumber(i)], 1) << raceEditorNumber(i) << ": exactly one editor saved it";
    const std::string cards = "c.FCardId like 'R1%'";
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipRecord c where " + cards).toInteger(), kRaceEditorCards);
    expectOpeningRowsOfEachCard(shop, cards);
    EXPECT_EQ(shop.value("select count(*) from t_HostLog where FDescription like '新增会员卡:R1%'").toInteger(),
              kRaceEditorCards);
}

}  // namespace
