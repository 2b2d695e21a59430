// The host's forms as windows ("retail-host run WHAT --windows"), run in
// this process under Qt's offscreen platform: the forms that exist are drawn
// as the model places them, with their Chinese texts in the font's glyphs,
// and the card desk and the stored-value form driven by mouse clicks and
// typed keys leave the same rows in the account set as the scripts of the
// same actions. The program itself loads its windows module and shows the
// form.
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "FormsAwaitingLayout.h"
#include "WindowsHostTest.h"
#include "layoutcheck/LayoutCheck.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "uiqt/DrawnFormCheck.h"
#include "uiqt/WindowsFrontEnd.h"

namespace {

namespace fs = std::filesystem;

class WindowsInTheHost : public hosttest::WindowsHostTest {
protected:
    WindowsInTheHost() : WindowsHostTest("retail-host-windows") {}

    // Grabs the active form's window (kept as <form>.png beside the test)
    // and checks it against the model.
    void checkDrawn(const std::string& formName) {
        ui::Form& f = activeForm();
        ASSERT_EQ(f.name(), formName);
        windows->repaintNow();
        QImage shot = windows->windowOf(f)->grab().toImage();
        EXPECT_TRUE(shot.save(QString::fromStdString((dir.path() / (formName + ".png")).string())));
        // A form awaiting its layout is still drawn where its model places it.
        auto faults = hosttest::awaitingLayout(formName) ? std::vector<std::string>{} : layoutcheck::layoutFaults(f);
        const auto drawnFaults = uiqt::differencesFromModel(*windows, f, shot);
        faults.insert(faults.end(), drawnFaults.begin(), drawnFaults.end());
        EXPECT_EQ(faults, std::vector<std::string>{}) << formName;
        EXPECT_EQ(uiqt::missingGlyphs(*windows, f, shot), std::vector<std::string>{}) << formName;
        drawn.push_back(formName);
    }

    std::vector<std::string> drawn;
};

TEST_F(WindowsInTheHost, TheFormsThatExistAreDrawnAsTheirModelsPlaceThem) {
    then([&] { checkDrawn("frmItem"); });
    EXPECT_EQ(runInWindows("run item 02.00007"), 0) << output;

    then([&] { checkDrawn("frmMCType"); });
    then([&] { QTest::mouseClick(widgetNamed("tblViewItem").findChild<QToolButton*>("iNew"), Qt::LeftButton); });
    then([&] { checkDrawn("frmMCTypeEdit"); });
    EXPECT_EQ(runInWindows("run 20100101"), 0) << output;

    for (const auto& [function, form] : {std::pair<int32_t, std::string>{20100102, "frmMemberCard"},
                                         {20100103, "frmMemCardManage"},
                                         {20100108, "frmStoreCardManage"}}) {
        then([&, form = form] { checkDrawn(form); });
        EXPECT_EQ(runInWindows("run " + std::to_string(function)), 0) << output;
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"frmItem", "frmMCType", "frmMCTypeEdit", "frmMemberCard",
                                               "frmMemCardManage", "frmStoreCardManage"}));
}

// In a process of its own: the member services keep the account set they
// first wrote to for the life of the process, and this test writes to
// another shop than the tests before it.
class WindowsByHandInTheHost : public WindowsInTheHost {
protected:
    // Runs `script` in the terminal on the test's shop, as the tests of the
    // terminal do.
    void runScript(const std::string& what, const std::string& script) {
        const fs::path file = dir.path() / "by-hand.script";
        std::ofstream(file) << script;
        ASSERT_EQ(
            run("run " + what + " --script '" + file.string() + "' " + shopArgument() + " --user demo", "Pa55-w0rd!\n"),
            0)
            << output;
        ASSERT_FALSE(has("!!")) << output;
    }
    // The rows `sql` reads in `folder`'s account set.
    std::vector<std::string> rowsIn(const fs::path& folder, const std::string& sql) {
        const fs::path keep = shop;
        shop = folder;
        auto r = rows(sql);
        shop = keep;
        return r;
    }
};

// The card desk and the stored-value window driven by mouse clicks where
// their controls are drawn and by typed keys, on one copy of the shop, leave
// the rows that the scripts of the same actions leave on another.
TEST_F(WindowsByHandInTheHost, TheCardDeskAndATopUpByMouseAndKeysLeaveTheRowsOfTheirScripts) {
    // A stored-value card in use that the windows list (valid after tomorrow).
    char tomorrow[16];
    const std::time_t later = std::time(nullptr) + 2 * 24 * 3600;
    std::strftime(tomorrow, sizeof tomorrow, "%Y-%m-%d", std::localtime(&later));
    const auto cards = rows(
        "select r.FCardId, r.password from T_Pos_VipRecord r join T_Pos_VipType t on t.FTypeId = r.FCardType "
        "where r.FCardStatus = '0' and r.FDeleted = 0 and t.FSavingFlag = '1' and r.FVipEndDate > '" +
        std::string(tomorrow) + "' and r.password <> '' order by r.FCardId");
    ASSERT_GE(cards.size(), 2u);
    const std::string desk = cards[0].substr(0, cards[0].find('|')), password = cards[0].substr(desk.size() + 1);
    const std::string card = cards[1].substr(0, cards[1].find('|'));
    const fs::path windowsShop = dir.path() / "windows-shop";
    fs::copy(shop, windowsShop, fs::copy_options::recursive);

    // The desk: find the card, give it a new password, report it lost.
    runScript("20100103", "focus itNumber\ntype " + desk +
                              "\nclick cmdSearch\nclick cmdStatus(6)\nfocus txtPWD(0)\ntype " + password +
                              "\nfocus txtPWD(1)\ntype 864200\nfocus txtPWD(2)\ntype 864200\nclick cmdOK\n"
                              "answer Yes\nanswer OK\nclick cmdStatus(0)\nanswer Yes\nanswer OK\nclick cmdCancel\n");
    then([&] { clickDrawn("itNumber"); });
    then([&] { typeKeys(QString::fromStdString(desk)); });
    then([&] { clickDrawn("cmdSearch"); });
    then([&] { clickDrawn("cmdStatus", 6); });
    for (const auto& [box, text] : {std::pair{0, password}, {1, std::string("864200")}, {2, std::string("864200")}}) {
        then([&, box = box] { clickDrawn("txtPWD", box); });
        then([&, text = text] { typeKeys(QString::fromStdString(text)); });
    }
    then([&] { clickDrawn("cmdOK"); });
    then([&] { clickAnswer("Yes"); });
    then([&] { clickAnswer("OK"); });
    then([&] { clickDrawn("cmdStatus", 0); });
    then([&] { clickAnswer("Yes"); });
    then([&] { clickAnswer("OK"); });
    then([&] { clickDrawn("cmdCancel"); });
    ASSERT_EQ(runInWindows("run 20100103", windowsShop), 0) << output;
    EXPECT_TRUE(steps.empty()) << steps.size() << " steps of the desk were not played";
    steps.clear();

    // The stored value: find the card, top it up by 100 in the grid, save.
    runScript("20100108", "focus itNo(1)\ntype " + card +
                              "\nclick cmdSearch(1)\ncell vsDetail(1) 3 1\ntype 100\nkey {ENTER}\nclick cmdOk\n"
                              "answer Yes\nexpect dialog 已保存\nanswer OK\nclick cmdCancel\n");
    then([&] { clickDrawn("itNo", 1); });
    then([&] { typeKeys(QString::fromStdString(card)); });
    then([&] { clickDrawn("cmdSearch", 1); });
    then([&] { clickCell("vsDetail", 1, 3, 1); });
    then([&] { typeKeys("100"); });
    then([&] { pressKey(Qt::Key_Return); });
    then([&] { clickDrawn("cmdOk"); });
    then([&] { clickAnswer("Yes"); });
    then([&] { clickAnswer("OK"); });
    then([&] { clickDrawn("cmdCancel"); });
    ASSERT_EQ(runInWindows("run 20100108", windowsShop), 0) << output;
    EXPECT_TRUE(steps.empty()) << steps.size() << " steps of the stored value were not played";

    const std::vector<std::string> queries{
        "select FCardId, FCardStatus, password, FResidualAmt from T_Pos_VipRecord where FCardId in ('" + desk + "', '" +
            card + "') order by FCardId",
        "select FCardId, FPlusAmt, FPlusRealAmt, other1, FBalanceStyle, FComFlag, FOldAmt, FResidualAmt from "
        "T_Pos_AddMoneyList where FCardId in ('" +
            desk + "', '" + card + "') order by FFlowID",
        "select FFunctionID, FDescription from t_HostLog order by FDescription"};
    for (const auto& sql : queries) EXPECT_EQ(rowsIn(windowsShop, sql), rows(sql)) << sql;
    // What the scripts changed, so that equal rows say something.
    EXPECT_EQ(one("select FCardStatus, password from T_Pos_VipRecord where FCardId = '" + desk + "'"), "2|864200");
    EXPECT_EQ(one("select count(*) from T_Pos_AddMoneyList where FCardId = '" + card + "' and FPlusAmt = 100"), "1");
}

TEST_F(WindowsInTheHost, TheProgramLoadsItsWindowsModuleAndShowsTheForm) {
    // Nobody clicks: after a second and a half without an event the waiting
    // form fails the run as an ended script would, naming the form.
    runUnder = "env QT_QPA_PLATFORM=offscreen RETAIL_WINDOWS_IDLE_LIMIT_MS=1500 LSAN_OPTIONS=suppressions=" +
               std::string(RETAIL_SOURCE_DIR) + "/platform/ui-qt/qt-leaks.supp:exitcode=86";
    EXPECT_EQ(run("run 20100108 --windows " + shopArgument() + " --user demo", "Pa55-w0rd!\n"), 1) << output;
    EXPECT_TRUE(has("frmStoreCardManage")) << output;
    // Asked for windows where there is no display: said, nothing opened.
    runUnder = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";
    EXPECT_EQ(run("run 20100108 --windows " + shopArgument() + " --user demo", "Pa55-w0rd!\n"), 1) << output;
    EXPECT_TRUE(has("没有显示器")) << output;
    runUnder.clear();
}

}  // namespace
