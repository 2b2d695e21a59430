// The host's forms as windows ("retail-host run WHAT --windows"), run in
// this process under Qt's offscreen platform: the forms that exist are drawn
// as the model places them, with their Chinese texts in the font's glyphs,
// and the stored-value form driven by mouse clicks and typed keys leaves the
// same rows in the account set as the script of the same actions. The
// program itself loads its windows module and shows the form.
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "FormsAwaitingLayout.h"
#include "WindowsHostTest.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/LayoutCheck.h"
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
        auto faults = uiqt::differencesFromModel(*windows, f, shot);
        // A form awaiting its layout is still drawn where its model places it.
        if (hosttest::awaitingLayout(formName))
            faults.erase(faults.begin(), faults.begin() + ui::layoutFaults(f).size());
        EXPECT_EQ(faults, std::vector<std::string>{}) << formName;
        EXPECT_EQ(uiqt::missingGlyphs(*windows, f, shot), std::vector<std::string>{}) << formName;
        drawn.push_back(formName);
    }

    std::vector<std::string> drawn;
};

// In a process of its own: the member services keep the account set they
// first wrote to for the life of the process, and this test writes to
// another shop than the tests before it.
class WindowsTopUpInTheHost : public WindowsInTheHost {};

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

TEST_F(WindowsTopUpInTheHost, ATopUpByMouseAndKeysLeavesTheRowsOfItsScript) {
    // A stored-value card in use that the window lists (valid after tomorrow).
    char tomorrow[16];
    const std::time_t later = std::time(nullptr) + 2 * 24 * 3600;
    std::strftime(tomorrow, sizeof tomorrow, "%Y-%m-%d", std::localtime(&later));
    const std::string card =
        one("select r.FCardId from T_Pos_VipRecord r join T_Pos_VipType t on t.FTypeId = r.FCardType where "
            "r.FCardStatus = '0' and r.FDeleted = 0 and t.FSavingFlag = '1' and r.FVipEndDate > '" +
            std::string(tomorrow) + "' order by r.FCardId");
    ASSERT_NE(card, "<none>");
    const fs::path windowsShop = dir.path() / "windows-shop";
    fs::copy(shop, windowsShop, fs::copy_options::recursive);

    // The script of the actions, as the tests of the terminal run it.
    const fs::path script = dir.path() / "topup.script";
    std::ofstream(script) << "focus itNo(1)\ntype " << card
                          << "\nclick cmdSearch(1)\ncell vsDetail(1) 3 1\ntype 100\nkey {ENTER}\nclick cmdOk\n"
                             "answer Yes\nclick cmdCancel\n";
    ASSERT_EQ(run("run 20100108 --script '" + script.string() + "' " + shopArgument() + " --user demo", "Pa55-w0rd!\n"),
              0)
        << output;
    ASSERT_FALSE(has("!!")) << output;

    // The same by mouse and keys in the window.
    auto cell = [&](int col, int row) {
        auto& view = static_cast<QTableView&>(widgetNamed("vsDetail", 1));
        return view.visualRect(view.model()->index(row - 1, col - 1)).center();
    };
    then([&] { QTest::mouseClick(&widgetNamed("itNo", 1), Qt::LeftButton); });
    then([&] { QTest::keyClicks(&widgetNamed("itNo", 1), QString::fromStdString(card)); });
    then([&] { QTest::mouseClick(&widgetNamed("cmdSearch", 1), Qt::LeftButton); });
    then([&] {
        auto& view = static_cast<QTableView&>(widgetNamed("vsDetail", 1));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell(3, 1));
    });
    then([&] { QTest::keyClicks(&widgetNamed("vsDetail", 1), "100"); });
    then([&] { QTest::keyClick(&widgetNamed("vsDetail", 1), Qt::Key_Return); });
    then([&] { QTest::mouseClick(&widgetNamed("cmdOk"), Qt::LeftButton); });
    then([&] {
        QWidget* box = windows->dialogWindow();
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->findChild<QPushButton*>("Yes"), Qt::LeftButton);
    });
    then([&] { QTest::mouseClick(&widgetNamed("cmdCancel"), Qt::LeftButton); });
    ASSERT_EQ(runInWindows("run 20100108", windowsShop), 0) << output;
    EXPECT_TRUE(steps.empty()) << steps.size() << " steps were not played";

    const std::string rowsOfCard =
        "select FPlusAmt, FPlusRealAmt, other1, FBalanceStyle, FComFlag, FOldAmt, FResidualAmt from T_Pos_AddMoneyList "
        "where FCardId = '" +
        card + "' order by FFlowID";
    const auto scripted = rows(rowsOfCard);
    const fs::path scriptShop = shop;
    shop = windowsShop;
    EXPECT_EQ(rows(rowsOfCard), scripted) << output;
    EXPECT_EQ(one("select FResidualAmt from T_Pos_VipRecord where FCardId = '" + card + "'"), [&] {
        shop = scriptShop;
        auto r = one("select FResidualAmt from T_Pos_VipRecord where FCardId = '" + card + "'");
        shop = windowsShop;
        return r;
    }());
    EXPECT_GT(scripted.size(), 0u);
}

TEST_F(WindowsInTheHost, TheProgramLoadsItsWindowsModuleAndShowsTheForm) {
    // Nobody clicks: after a second and a half without an event the waiting
    // form fails the run as an ended script would, naming the form.
    runUnder = "env QT_QPA_PLATFORM=offscreen RETAIL_WINDOWS_IDLE_LIMIT_MS=1500 LSAN_OPTIONS=suppressions=" +
               std::string(RETAIL_SOURCE_DIR) + "/platform/ui-qt/qt-leaks.supp";
    EXPECT_EQ(run("run 20100108 --windows " + shopArgument() + " --user demo", "Pa55-w0rd!\n"), 1) << output;
    EXPECT_TRUE(has("frmStoreCardManage")) << output;
    // Asked for windows where there is no display: said, nothing opened.
    runUnder = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";
    EXPECT_EQ(run("run 20100108 --windows " + shopArgument() + " --user demo", "Pa55-w0rd!\n"), 1) << output;
    EXPECT_TRUE(has("没有显示器")) << output;
    runUnder.clear();
}

}  // namespace
