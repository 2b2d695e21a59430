// The host's windows worked by mouse and keys on a real X server, as a
// clerk at a till works them: a click puts the caret where it lands in a
// box and what is typed next is saved as typed; a calendar and a name list
// are drawn over their form, answer a click and a double-click, and close
// on a press outside; Enter in an open calendar takes its day; a message
// box answers its buttons' letters; the card desk's list stays closed when
// the desk brings the focus back; every name list and calendar is worked by
// its keys alone.
#include <QApplication>

#include <QCalendarWidget>
#include <QCursor>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QTextLayout>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ClerkTableWalk.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "PicturedWindows.h"
#include "ScreenHostTest.h"
#include "automation/ClerkStep.h"
#include "automation/Convert.h"
#include "sqldb/Database.h"
#include "ui/Application.h"
#include "ui/DateTimePicker.h"
#include "ui/Form.h"
#include "ui/InputTool.h"
#include "ui/PopupWindow.h"
#include "ui/SSTab.h"
#include "ui/Script.h"
#include "ui/SpreadGrid.h"
#include "ui/TextBox.h"

namespace {

class WindowsOnAScreen : public hosttest::ScreenHostTest {
protected:
    WindowsOnAScreen() : ScreenHostTest("retail-host-screen") {}

    std::string value(const std::string& control) { return controlNamed(control).valueText(); }
    bool focused(const std::string& control) { return controlNamed(control).hasFocus(); }
    // Whether a name list or a calendar is shown, in the model or on the screen.
    bool popupShown() { return !ui::PopupWindow::shownPopups().empty() || windows->popupWindow() || openCalendar(); }
};

TEST_F(WindowsOnAScreen, TheCardEditorsBoxesTakeTheMouseAndSaveWhatWasTypedWhereItChose) {
    hand(R"(
        script pick tv "02 - 会员积分储值卡"
        tool tblViewItem iNew
        script expect form frmMCEdit
        click InputTool(0)
        type 800009990
        clickat InputTool(0) 0
        type 8
        click InputTool(1)
        type F009990
        click InputTool(3)
        type "Zhang temp"
        dblclickat InputTool(3) 7
        type San
        clickat InputTool(6) end
        key ctrl+a
        type 50
        drag InputTool(28) end 0
        type 100
        script expect InputTool(0) 8800009990
        script expect InputTool(3) "Zhang San"
        script expect InputTool(6) 50
        script expect InputTool(28) 100
        click cmdSave
    )");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100102"));
    EXPECT_EQ(one("select FVipName from T_Pos_VipRecord where FCardId = '8800009990'"), "Zhang San");
    EXPECT_EQ(
        MemberCardCodec::DecryptAmount(one("select FResidualAmt from T_Pos_VipRecord where FCardId = '8800009990'")),
        "50");
    EXPECT_EQ(one("select FPlusAmt from T_Pos_AddMoneyList where FCardId = '8800009990' and other1 = '初始金额'"),
              "50");
}

TEST_F(WindowsOnAScreen, TheBirthdayRangeEditedByMouseAndKeysGivesTheRowsOfTheScript) {
    std::string byHand, byScript;
    hand(R"(
        clickat bBirth end
        key BackSpace 5
        type 02-01
        clickat eBirth 0
        shiftclickat eBirth end
        type 02-28
        click cmdBirth
    )");
    then([&] {
        byHand = value("lblResult");
        ui::ScriptInterpreter().run("set bBirth 02-01");
        ui::ScriptInterpreter().run("set eBirth 02-28");
        ui::ScriptInterpreter().run("click cmdBirth");
        byScript = value("lblResult");
    });
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100102"));
    EXPECT_EQ(byHand, byScript);
    EXPECT_NE(byScript.find("条记录"), std::string::npos) << byScript;
}

TEST_F(WindowsOnAScreen, AReportFiltersCalendarAnswersTheMouseAndEnterTakesItsDay) {
    auto day = [this] { return value("DtpEDate").substr(8, 2); };
    hand("drop DtpEDate\nontop\nday 9");
    then([&] {
        EXPECT_EQ(day(), "09");
        EXPECT_FALSE(popupShown());
    });
    // The next press of the button shows it again; a press outside closes
    // it, and the box there takes nothing.
    hand("drop DtpEDate\nontop\nclick txtItem(0)");
    then([&] {
        EXPECT_FALSE(popupShown());
        EXPECT_TRUE(focused("DtpEDate"));
    });
    hand("drop DtpEDate\ndblday 15");
    then([&] {
        EXPECT_EQ(day(), "15");
        EXPECT_FALSE(popupShown());
        EXPECT_TRUE(focused("DtpEDate"));
    });
    // The calendar's own month menu and year arrows answer the mouse, and
    // a day clicked then is of the month and year the calendar shows.
    int year = 0;
    then([&] { year = std::stoi(value("DtpEDate").substr(0, 4)); });
    hand("drop DtpEDate\nmonth 11\nyearup\nday 20");
    then([&] {
        EXPECT_EQ(value("DtpEDate").substr(0, 10), std::to_string(year + 1) + "-11-20");
        EXPECT_FALSE(popupShown());
    });
    hand("key F4\nkey Up\nkey Return");
    then([&] {
        EXPECT_EQ(value("DtpEDate").substr(5, 5), "11-13");
        EXPECT_FALSE(popupShown());
        EXPECT_TRUE(focused("DtpEDate"));
    });
    ASSERT_NO_FATAL_FAILURE(playedThrough("run rpt10801"));
}

TEST_F(WindowsOnAScreen, ACardListAnswersAClickAndADoubleClickOnItsRows) {
    std::string second;
    hand("click itNo(1)\ntype 88000001\nontop");
    then([&] {
        // Under its box: the box's text stays in sight.
        QWidget& list = *windows->popupWindow();
        QWidget& box = fieldOf(widgetOf("itNo(1)"));
        EXPECT_GE(list.mapToGlobal(QPoint(0, 0)).y(), box.mapToGlobal(QPoint(0, box.height())).y());
    });
    hand("row @2");
    then([&] {
        const auto shown = ui::PopupWindow::shownPopups();
        ASSERT_EQ(shown.size(), 1u);
        const auto& view = shown.back()->view();
        ASSERT_EQ(view.selected, 1);
        second = view.rows[1].front();
        EXPECT_EQ(value("itNo(1)"), "88000001");
    });
    hand("dblrow @2");
    then([&] {
        EXPECT_FALSE(popupShown());
        EXPECT_EQ(value("itNo(1)"), second);
        EXPECT_TRUE(focused("itNo(1)"));
    });
    // A click on the search button while the list is open with a row lit
    // closes the list and searches for what was typed: the press picks
    // nothing.
    hand("key ctrl+a\ntype 8800000\nontop\nclick cmdSearch(1)\nanswer? OK");
    then([&] {
        EXPECT_FALSE(popupShown());
        EXPECT_EQ(value("itNo(1)"), "8800000");
    });
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100108"));
    EXPECT_EQ(second.rfind("88000001", 0), 0u) << second;
}

// The stored-value window's card list is worked by its keys: Esc closes it
// for good, the arrows light a row that stays lit and Enter takes it.
TEST_F(WindowsOnAScreen, AStoredValueCardListAnswersItsKeys) {
    std::string lit;
    hand("click itNo(1)\ntype 88000001\nontop\nkey Escape");
    then([&] {
        EXPECT_FALSE(popupShown()) << "shown again as Esc came up";
        EXPECT_EQ(value("itNo(1)"), "88000001");
    });
    hand("key BackSpace\nontop\nkey Down 2");
    then([&] {
        const auto shown = ui::PopupWindow::shownPopups();
        ASSERT_EQ(shown.size(), 1u);
        const auto& view = shown.back()->view();
        ASSERT_GE(view.selected, 0) << "no row lit by Down";
        ASSERT_LT(static_cast<size_t>(view.selected), view.rows.size());
        lit = view.rows[static_cast<size_t>(view.selected)].front();
    });
    hand("key Return\nanswer? OK");
    then([&] {
        EXPECT_FALSE(popupShown());
        EXPECT_EQ(value("itNo(1)"), lit);
    });
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100108"));
    EXPECT_EQ(lit.rfind("8800000", 0), 0u) << lit;
}

// Every popup name list of the windows worked by its keys, as a clerk
// works it without the mouse: typing opens it; Esc closes it, keeps what
// was typed, and it stays closed as the key comes up; Down and Up light a
// row that stays lit; Enter takes the lit row into the box, closes the list
// and goes on as Enter goes on in that box (a search, or the next box); a
// message box answered, the focus back in the box, shows no list.
TEST_F(WindowsOnAScreen, EveryNameListAnswersItsKeys) {
    enum class Enter { Stays, MovesOn };
    struct Row {
        const char* start;       // the command line after "retail-host"
        const char* open;        // by hand: reach the box and open its list
        const char* box;         // the box the list serves
        const char* reopen;      // opens it again once Esc closed it
        Enter enter;             // where the focus is once Enter took the row
        const char* after;       // by hand, after Enter: what its message box asks
        const char* message;     // by hand: a message box shown from the box, the focus coming back to it
        const char* close = "";  // by hand: leaves the window, where closing it would ask to save
    };
    const Row rows[] = {
        {"run 20100103", "click itNumber\ntype 880000000\nkey F8", "itNumber", "key F8", Enter::Stays, "",
         "key ctrl+a\nkey BackSpace\nkey Return\nanswer OK"},
        {"run 20100108", "click itNo(1)\ntype 8800000", "itNo(1)", "key BackSpace", Enter::MovesOn, "answer? OK",
         "click itNo(1)\nkey ctrl+a\ntype 1\nkey Escape\nkey Return\nanswer OK"},
        {"run 20100108", "tab sstbStoreCard 1\nclick itFCardType(1)\ntype 0", "itFCardType(1)", "key BackSpace",
         Enter::MovesOn, "answer? OK", ""},
        // The card lit is no points card: the search refuses it, and the box
        // keeps the focus for the next number.
        {"run 20100107", "click itNo(0)\ntype 8800000", "itNo(0)", "key BackSpace", Enter::Stays, "answer? OK",
         "click itNo(0)\nkey ctrl+a\ntype 9\nkey Escape\nkey Return\nanswer OK"},
        {"run 20100107", "click itCondition(1)\ntype 0", "itCondition(1)", "key BackSpace", Enter::MovesOn, "", ""},
        {"run 20100102", "tool tblViewItem iNew\nscript expect form frmMCEdit\nclick InputTool(2)\ntype 0",
         "InputTool(2)", "key BackSpace", Enter::MovesOn, "", "", "click cmdCancel\nanswer? No"},
        {"run 20100105", "click iptCard(1)\ntype 0", "iptCard(1)", "key BackSpace", Enter::MovesOn, "", "",
         "click cmdCancel\nanswer? No"},
        {"run 20110726", "click itCardType\ntype 0", "itCardType", "key BackSpace", Enter::Stays, "", ""},
        {"run lookup", "click itCard\ntype 8800000\nkey F8", "itCard", "key F8", Enter::Stays, "", ""},
        {"run lookup", "click txtItem\ntype 0", "txtItem", "key BackSpace", Enter::Stays, "", ""},
        {"run lookup", "click txtOldItem\ntype 01.", "txtOldItem", "key BackSpace\ntype .", Enter::Stays, "", ""},
    };
    auto litRow = [](int& index, std::vector<std::string>& cells) {
        const auto shown = ui::PopupWindow::shownPopups();
        ASSERT_EQ(shown.size(), 1u) << "no list shown";
        const auto& view = shown.back()->view();
        index = view.selected;
        ASSERT_GE(index, 0) << "no row lit";
        ASSERT_LT(static_cast<size_t>(index), view.rows.size());
        cells = view.rows[static_cast<size_t>(index)];
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.start) + " " + r.box);
        std::string typed;
        int lit = -1;
        std::vector<std::string> cells;
        hand(std::string(r.open) + "\nontop");
        then([&] { typed = value(r.box); });
        hand("key Escape");
        then([&] {
            EXPECT_FALSE(popupShown()) << "the list is shown after Esc";
            EXPECT_EQ(value(r.box), typed);
            EXPECT_TRUE(focused(r.box));
        });
        hand(std::string(r.reopen) + "\nontop\nkey Down 2");
        then([&] { litRow(lit, cells); });
        hand("key Up");
        then([&] {
            int up = -1;
            litRow(up, cells);
            EXPECT_EQ(up, lit - 1) << "Up did not light the row over the one Down lit";
            lit = up;
        });
        hand("key Return");
        hand(r.after);
        then([&] {
            EXPECT_FALSE(popupShown()) << "the list is shown after Enter";
            const std::string now = value(r.box);
            EXPECT_NE(std::find(cells.begin(), cells.end(), now), cells.end())
                << "the box holds \"" << now << "\", not the lit row's";
            EXPECT_EQ(focused(r.box), r.enter == Enter::Stays);
        });
        if (*r.message) {
            hand(r.message);
            then([&] { EXPECT_FALSE(popupShown()) << "the list is shown after the message box"; });
        }
        hand(r.close);
        EXPECT_EQ(runInWindows(r.start), 0) << output;
        EXPECT_TRUE(steps.empty()) << steps.size() << " steps were not played";
        steps.clear();
    }
}

// Every calendar of a date picker worked by its keys: F4 and Alt+Down drop
// it, the arrows move its day, Enter takes the day; Esc closes it and the
// box keeps its date.
TEST_F(WindowsOnAScreen, EveryCalendarAnswersItsKeys) {
    struct Row {
        const char* start;  // the command line after "retail-host"
        const char* reach;  // by hand: the picker's form shown
        const char* picker;
    };
    const Row rows[] = {
        {"run rpt10801", "", "DtpBDate"},
        {"run rpt10902", "", "DtpEDate"},
        {"run 20080202", "", "dtpStart"},
        {"run 20100109", "", "dtpEnd"},
    };
    auto day = [this](const char* picker) {
        return QDate::fromString(QString::fromStdString(value(picker).substr(0, 10)), "yyyy-MM-dd");
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.start) + " " + r.picker);
        QDate before;
        if (*r.reach) hand(r.reach);
        hand(std::string("click ") + r.picker + "\nkey F4\nontop\nkey Up\nkey Right");
        then([&] {
            before = day(r.picker);
            EXPECT_TRUE(before.isValid()) << value(r.picker);
        });
        hand("key Return");
        then([&] {
            EXPECT_FALSE(popupShown()) << "the calendar is shown after Enter";
            EXPECT_EQ(day(r.picker), before.addDays(-6));
            EXPECT_TRUE(focused(r.picker));
            before = day(r.picker);
        });
        hand("key alt+Down\nontop\nkey Left\nkey Escape");
        then([&] {
            EXPECT_FALSE(popupShown()) << "the calendar is shown after Esc";
            EXPECT_EQ(day(r.picker), before);
            EXPECT_TRUE(focused(r.picker));
        });
        EXPECT_EQ(runInWindows(r.start), 0) << output;
        EXPECT_TRUE(steps.empty()) << steps.size() << " steps were not played";
        steps.clear();
    }
}

TEST_F(WindowsOnAScreen, TheCardDesksListStaysClosedAfterAMessageBoxAnsweredByItsLetters) {
    hand(R"(
        click itNumber
        type 8800000004
        click cmdSearch
        click cmdStatus(0)
        key n
        script expect itItem(6) 正常
        click cmdStatus(0)
        key y
        script expect dialog-contains 挂失操作成功
        key Return
    )");
    then([&] {
        EXPECT_FALSE(popupShown());
        EXPECT_TRUE(focused("itNumber"));
    });
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100103"));
    EXPECT_EQ(one("select FCardStatus from T_Pos_VipRecord where FCardId = '8800000004'"), "2");
}

// A point typed over a selection that holds the number's point replaces
// it, as every other key does: Ctrl+A and ".5" is half a yuan, not five.
TEST_F(WindowsOnAScreen, ANumberBoxTakesAPointTypedOverTheSelectedPoint) {
    hand(R"(
        tab SSTabConfig 1
        click fltLeaveAmount
        key ctrl+a
        type .5
        click fltMaxFillAmount
        key ctrl+a
        type 1234.56
        drag fltMaxFillAmount 4 end
        type .5
        script expect fltLeaveAmount 0.50
        script expect fltMaxFillAmount 1234.5
        click cmdSave
    )");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100104"));
    auto saved = [this](const char* key) {
        return one("select FValue from t_SystemProfile where FCategory = 'VIP' and FKey = '" + std::string(key) + "'");
    };
    EXPECT_EQ(saved("LeaveAmount"), "0.50");
    EXPECT_EQ(saved("MaxFillAmount"), "1234.50");
}

// Every window the README pictures (docs/windows) opened on the screen and
// worked once by mouse and keys: a popup opened and a row or day picked
// where the window has one, something typed, then saved or closed.
TEST_F(WindowsOnAScreen, EveryPicturedWindowIsWorkedOnceByMouse) {
    struct Visit {
        const char* start;  // the command line after "retail-host"
        const char* steps;  // by hand (ScreenHostTest.h)
    };
    const Visit visits[] = {
        {"run 20100103", R"(
            click itNumber
            type 880000000
            key F8
            ontop
            dblrow @1
            click cmdSearch
            click cmdCancel)"},
        {"run 20100108", R"(
            click itNo(1)
            type 8800000005
            click cmdSearch(1)
            click vsDetail(1) 3 1
            type 150
            drag vsDetail(1) end 0
            type 100
            key Return
            click cmdOk
            answer Yes
            script expect dialog 已保存
            answer OK
            click cmdCancel)"},
        {"run 20100107", R"(
            click itNo(0)
            type 8800000002
            key Return
            click itNo(0)
            nocurrent vsDetail(0)
            whole vsDetail(0) 卡号 卡类别
            tab sstbPoint 1
            whole vsDetail(1) 主条码
            click cmdCancel)"},
        {"run 20100102", R"(
            tool tblViewItem iNew
            script expect form frmMCEdit
            click InputTool(2)
            type 01
            ontop
            row @1
            click InputTool(3)
            clickat InputTool(2) end
            key BackSpace
            type 2
            ontop
            lastrow
            dblrow @1
            click cmdCancel
            answer? No)"},
        {"run 20100101", R"(
            whole Ldg 名称
            click Ldg 2 2
            tool tblViewItem iEdit
            script expect form frmMCTypeEdit
            pick cmbSuitPrice 会员价
            drag fltFixRate end 0
            type 95
            script expect fltFixRate.Text 95
            click cmdCancel
            answer? No)"},
        {"run item 02.00007", R"(
            click Spread 5 1
            type 1.85
            key Return
            click cmdOK)"},
        {"run 20080201", R"(
            dblclick lvInfo 1
            script expect form frmPosEdit
            clickat txtPOSDesc end
            type -2
            click btnCancel
            answer? No
            click cmdCancel)"},
        {"run rpt10801", R"(
            click DtpBDate
            key ctrl+a
            type "2020-01-01 00:00:00"
            drop DtpEDate
            ontop
            day 16
            click cmdFilterOK
            script expect form frmReportView
            whole lvwRows 日期 商品编码
            click cmdClose)"},
        {"run 20080202", R"(
            pick cmbDept 门店销售部
            drop dtpStart
            ontop
            day 1
            clickat txtPeriod end
            type 1
            click cmdExit)"},
        {"run hook", R"(
            click txtHookType
            type 0
            click txtInvoice
            type HK-PI-001
            click cmdOpen
            drag txtGroup end 0
            type 1
            click cmdClose)"},
        {"run acctctl", R"(
            click txtProfileCategory
            key ctrl+a
            type "VIP X"
            dblclickat txtProfileCategory 4
            key BackSpace 2
            click txtProfileKey
            type PosSavingServerDb
            click cmdGetProfile
            script expect txtProfileCategory VIP
            click cmdClose)"},
    };
    for (const Visit& v : visits) {
        hand(v.steps);
        EXPECT_EQ(runInWindows(v.start), 0) << v.start << "\n" << output;
        EXPECT_TRUE(steps.empty()) << v.start << ": " << steps.size() << " steps were not played";
        steps.clear();
    }
}

}  // namespace

namespace {

// The clipboard is the X server's: another program reads what a box
// copied and pastes what it copied into a box; what is pasted passes the
// box's checks as typing does (the card number's key filter, a character
// GBK lacks, a name longer than its column, an amount's digits).
TEST_F(WindowsOnAScreen, TheClipboardIsTheServersAndWhatIsPastedIsCheckedAsTyped) {
    hand(R"(
        tool tblViewItem iNew
        script expect form frmMCEdit
        click InputTool(0)
        type 88000099
        key ctrl+a
        key ctrl+c
        copied 88000099
        offer "8800 0099-77"
        key ctrl+v
        script expect InputTool(0) 8800009977
        click InputTool(3)
        offer "张😀"
        key ctrl+v
        script expect dialog-contains 不在GBK字符集中
        answer OK
        script expect InputTool(3) ""
        offer 张三李四王五赵六孙七周八吴九郑十冯一陈二褚三卫四蒋五沈六韩七杨八
        key shift+Insert
        script expect dialog-contains 最多只能输入
        answer OK
        script expect InputTool(3) ""
        offer 李四
        key shift+Insert
        script expect InputTool(3) 李四
        key ctrl+a
        key ctrl+x
        copied 李四
        script expect InputTool(3) ""
        click InputTool(10)
        key ctrl+a
        offer 1e5
        key ctrl+v
        script expect dialog-contains 指数
        answer OK
        key ctrl+a
        offer "1,234.5x6"
        key ctrl+v
        script expect dialog-contains 不是数字
        answer OK
        key ctrl+a
        offer " 1,234.56 "
        key ctrl+v
        script expect InputTool(10) 1234.56
        click cmdCancel
        answer? No
    )");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100102"));
    steps.clear();

    // A list's row copied whole is no card number: refused, not run together
    // into one; its one cell is taken. A number cell the same as a number
    // box: "1e5" typed key by key is 15, pasted it is refused.
    hand(R"(
        offer "1\t8800000004\tF0000004\t张三\t02"
        key ctrl+v
        script expect dialog-contains 只能粘贴一个值
        answer OK
        script expect itNo(1) ""
        offer 8800000004
        key ctrl+v
        script expect itNo(1) 8800000004
        key ctrl+a
        type 8800000005
        key alt+s
        hasrows vsDetail(1)
        click vsDetail(1) 4 1
        offer 1e5
        key ctrl+v
        script expect dialog-contains 指数
        answer OK
        script expect cell vsDetail(1) 4 1 0.00
        offer "１,２００"
        key ctrl+v
        key Return
        script expect cell vsDetail(1) 4 1 1200.00
        key alt+c
        answer No
    )");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100108"));
}

// Access keys through the server: Alt and the letter a caption shows press
// its button (储值管理's 查询(&S) searches, 取消(&C) closes the window);
// on a button, the letter alone does the same.
TEST_F(WindowsOnAScreen, AnAccessKeyPressesTheButtonItsCaptionShows) {
    hand(R"(
        type 8800000005
        key alt+s
        hasrows vsDetail(1)
        script expect itCardID(1) 8800000005
        key alt+c
    )");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100108"));
    hand(R"(
        type 8800000002
        key Tab
        script expect focus cmdSearch
        key o
        script expect itItem(0) 8800000002
        key alt+c
    )");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100103"));
}

// A window opens with the focus in its first input box: the member-card
// editor takes a card number typed at once, Tab, and the face number; the
// focus is seen where it is (a button Tab came to draws its mark); after
// Enter searched 礼品兑换 (or 储值管理) for a card that is missing, the next
// number typed replaces the refused one in its box.
TEST_F(WindowsOnAScreen, TheFirstBoxIsReadyTheFocusIsSeenAndNoNumberIsLost) {
    hand(R"(
        tool tblViewItem iNew
        script expect form frmMCEdit
        type 8800009966
        key Tab
        type F9966
        script expect InputTool(0) 8800009966
        script expect InputTool(1) F9966
        click cmdCancel
        answer? No
    )");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100102"));
    steps.clear();

    QImage before;
    hand("type 8800000004");
    then([&] {
        windows->repaintNow();
        before = widgetOf("cmdSearch").grab().toImage();
    });
    hand("key Tab\nscript expect focus cmdSearch");
    then([&] {
        windows->repaintNow();
        EXPECT_NE(widgetOf("cmdSearch").grab().toImage(), before) << "查询 draws no mark of the focus";
    });
    hand("key space\nscript expect itItem(0) 8800000004");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100103"));
    steps.clear();

    hand(R"(
        tab sstbPoint 2
        script expect focus itNo(2)
        type 8800099999
        key Return
        script expect dialog 会员卡号不存在
        answer OK
        script expect focus itNo(2)
        type 8800000002
        script expect itNo(2) 8800000002
    )");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100107"));
    steps.clear();

    // 储值管理 the same: its Enter has sent the focus on before the search refuses.
    hand(R"(
        type 8800099999
        key Return
        answer? OK
        script expect focus itNo(1)
        type 8800000005
        script expect itNo(1) 8800000005
        key alt+c
    )");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100108"));
}

// 积分管理 › 礼品设置: a click on a new row's 会员类别 cell leaves every
// column drawn once in its place, and the card-type list opens under the
// cell, not at the grid's corner; what is typed shows once.
TEST_F(WindowsOnAScreen, TheGiftGridStaysWholeAndItsCardTypeListOpensUnderTheCell) {
    hand("tab sstbPoint 1\nclick cmdAdd(1)");
    send([this](auto& in) {
        const int row = static_cast<ui::SpreadGrid&>(controlNamed("vsDetail(1)")).maxRows();
        in.click(cellOf("vsDetail(1)", 6, row));
    });
    hand("ontop\ntype 0\nontop");
    then([this] {
        EXPECT_EQ(uiqt::misdrawnColumns(*windows, controlNamed("vsDetail(1)")), std::vector<std::string>{});
        auto& grid = static_cast<ui::SpreadGrid&>(controlNamed("vsDetail(1)"));
        const QPoint cell = cellOf("vsDetail(1)", 6, grid.maxRows());
        QWidget* list = windows->popupWindow();
        ASSERT_NE(list, nullptr) << "no card-type list is shown";
        const QRect shown(list->mapToGlobal(QPoint(0, 0)), list->size());
        EXPECT_GT(shown.top(), cell.y()) << "the list covers the cell";
        EXPECT_LT(shown.top(), cell.y() + 40) << "the list is not under the cell";
        EXPECT_LT(std::abs(shown.left() - cell.x()), 60) << "the list is not under the cell";
    });
    // The type typed names none: leaving the row says so, then the typed
    // work is given up.
    hand("key Escape\nclick cmdCancel\nanswer OK\nanswer? No");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100107"));
}

// The report viewer's amounts and quantities stand right and its heading
// names the period; the card-type list shows 修改人 and 适用价格 whole; the
// calendar's lit day goes with ◀ to the month before; 付款方式's 修改
// button stays where it was after an edit; the export dialog calls a
// file's size 大小.
TEST_F(WindowsOnAScreen, ReportsAndListsShowTheirFiguresAndTitlesAsAClerkReadsThem) {
    hand(R"(
        drop DtpEDate
        ontop
        prevmonth
    )");
    then([this] {
        auto& picker = static_cast<ui::DateTimePicker&>(controlNamed("DtpEDate"));
        auto* calendar = openCalendar()->findChild<QCalendarWidget*>();
        const automation::DateParts day = automation::splitDate(picker.calendarDay());
        EXPECT_EQ(calendar->selectedDate(), QDate(day.year, day.month, day.day));
        EXPECT_EQ(calendar->monthShown(), day.month) << "the lit day stayed in the month before";
    });
    std::string litDay;
    then([&] {
        litDay =
            automation::formatGeneralDate(static_cast<ui::DateTimePicker&>(controlNamed("DtpEDate")).calendarDay());
    });
    hand("key Return");
    then([&] { EXPECT_EQ(value("DtpEDate").substr(0, 10), litDay.substr(0, 10)); });
    hand("click cmdFilterCancel");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run rpt10801"));
    steps.clear();

    hand(R"(
        click DtpBDate
        key ctrl+a
        type "2020-01-01 00:00:00"
        click cmdFilterOK
        script expect form frmReportView
        hasrows lvwRows
    )");
    then([this] {
        EXPECT_NE(value("lblTitle").find("日期：2020-01-01 00:00:00 至"), std::string::npos) << value("lblTitle");
        windows->repaintNow();
        auto& rows = widgetOf("lvwRows");
        auto* view = dynamic_cast<QAbstractItemView*>(&rows);
        const QImage drawn = rows.grab().toImage();
        int figures = 0;
        const auto figure = [view, &figures](int column, int, const QString&) {
            const QString title = view->model()->headerData(column, Qt::Horizontal).toString();
            const bool is = title.contains("数量") || title.contains("价") || title.contains("额");
            figures += is;
            return is;
        };
        EXPECT_EQ(uiqt::figuresNotRight(*windows, controlNamed("lvwRows"), drawn, figure), std::vector<std::string>{});
        EXPECT_GT(figures, 0) << "no figure in sight";
    });
    hand("click cmdExport");
    waitUntil([this] { return windows->dialogWindow() != nullptr; }, "no export dialog");
    then([this] {
        auto* files = windows->dialogWindow()->findChild<QTreeView*>("treeView");
        ASSERT_NE(files, nullptr) << "the export dialog lists no files";
        QStringList titles;
        for (int c = 0; c < files->model()->columnCount(); ++c)
            titles << files->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_TRUE(titles.contains("大小")) << titles.join(",").toStdString();
        EXPECT_FALSE(titles.contains("体积")) << titles.join(",").toStdString();
    });
    hand("key Escape\nclick cmdClose");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run rpt10801"));
    steps.clear();

    hand("whole Ldg 适用价格 修改人");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100101"));
    steps.clear();

    int left = -1;
    waitUntil([this] { return windowsDown().empty(); }, "the windows did not come up");
    then([&] { left = widgetOf("cmdModify").mapToGlobal(QPoint(0, 0)).x(); });
    hand(
        "dblclick lvInfo 1\nscript expect form frmPayMentTypeEdit\nclick btnCancel\nanswer? No\nscript expect form "
        "frmPayMentType");
    then([&] { EXPECT_EQ(widgetOf("cmdModify").mapToGlobal(QPoint(0, 0)).x(), left) << "修改 moved"; });
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20080209"));
}

// A message box shows its question without a word alone on a line (a
// long one in lines of even length): 礼品兑换's question after 确定.
TEST_F(WindowsOnAScreen, AMessageBoxLeavesNoCharacterAloneOnALine) {
    hand(R"(
        tab sstbPoint 2
        type 8800000002
        key Return
        hasrows vsDetail(2)
        script check vsDetail(2) 1 1
        click cmdOk
    )");
    waitUntil([this] { return windows->dialogWindow() != nullptr; }, "no question");
    then([this] {
        auto* text = windows->dialogWindow()->findChild<QLabel*>("text");
        ASSERT_NE(text, nullptr);
        EXPECT_NE(text->text().indexOf("礼品兑换"), -1) << text->text().toStdString();
        QTextLayout layout(text->text(), text->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        std::vector<int> lengths;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(text->contentsRect().width());
            lengths.push_back(line.textLength());
        }
        layout.endLayout();
        for (int n : lengths) EXPECT_GT(n, 3) << "a line of " << n << " characters in " << text->text().toStdString();
    });
    hand("answer No\nclick cmdCancel");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100107"));
}

// The question a message box asks, as the screen shows it.
std::string shownQuestion(uiqt::WindowsFrontEnd& windows) {
    QWidget* box = windows.dialogWindow();
    auto* text = box ? box->findChild<QLabel*>("text") : nullptr;
    return text ? text->text().toStdString() : std::string("(no message box)");
}

// What a grid's cell shows (col and row from 1).
std::string shownCell(QWidget& grid, int col, int row) {
    auto* view = dynamic_cast<QAbstractItemView*>(&grid);
    if (!view || row > view->model()->rowCount()) return "(no such cell)";
    return view->model()->index(row - 1, col - 1).data().toString().toStdString();
}

// An amount typed for a card and a query of another (cards no other test
// of the screen changes): the question comes up on the screen, 取消 keeps the card and the amount drawn in the grid, 否
// lists the other card; nothing of the amount is stored.
TEST_F(WindowsOnAScreen, AQueryOfAnotherCardAsksBeforeTheAmountTypedGoes) {
    const std::string before = one("select count(*) from T_Pos_AddMoneyList where FCardId = '8800000010'");
    hand(R"(
        click itNo(1)
        type 8800000010
        click cmdSearch(1)
        hasrows vsDetail(1)
        click vsDetail(1) 3 1
        type 100
        click itNo(1)
        key ctrl+a
        type 8800000011
        click cmdSearch(1)
    )");
    waitUntil([this] { return windows->dialogWindow() != nullptr; }, "no question before the query");
    then([this] { EXPECT_EQ(shownQuestion(*windows), "数据已经修改，是否保存？"); });
    hand("answer Cancel");
    waitUntil([this] { return windows->dialogWindow() == nullptr; }, "the question stayed");
    then([this] {
        EXPECT_EQ(shownCell(widgetOf("vsDetail(1)"), 1, 1), "8800000010");
        EXPECT_EQ(shownCell(widgetOf("vsDetail(1)"), 3, 1), "100.00");
    });
    hand("click cmdSearch(1)");
    waitUntil([this] { return windows->dialogWindow() != nullptr; }, "no question before the query again");
    hand("answer No");
    waitUntil([this] { return shownCell(widgetOf("vsDetail(1)"), 1, 1) == "8800000011"; },
              [this] { return "the other card is not listed: " + shownCell(widgetOf("vsDetail(1)"), 1, 1); });
    hand("click cmdCancel");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100108"));
    EXPECT_EQ(one("select count(*) from T_Pos_AddMoneyList where FCardId = '8800000010'"), before);
}

// 保存 with 连续新增 ticked, by the mouse: "已保存" comes up, the boxes are
// drawn empty for the next type, and the next 保存 makes a second type, the
// first one standing.
TEST_F(WindowsOnAScreen, ASaveWithContinueTickedSaysSavedAndStartsTheNextType) {
    hand(R"(
        tool tblViewItem iNew
        script expect form frmMCTypeEdit
        script expect chkContinue 1
        click iptNumber
        type 88
        click iptName
        type Mouse
        click cmdOK
    )");
    waitUntil([this] { return windows->dialogWindow() != nullptr; }, "no word of the save");
    then([this] { EXPECT_EQ(shownQuestion(*windows), "已保存"); });
    hand("answer OK");
    waitUntil([this] { return windows->dialogWindow() == nullptr; }, "the notice stayed");
    then([this] {
        EXPECT_EQ(fieldOf(widgetOf("iptNumber")).text().toStdString(), "");
        EXPECT_EQ(fieldOf(widgetOf("iptName")).text().toStdString(), "");
    });
    hand(R"(
        click iptNumber
        type 89
        click iptName
        type Keyboard
        click cmdOK
        answer OK
        click cmdCancel
        script expect form frmMCType
        tool tblViewItem iExit
    )");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100101"));
    EXPECT_EQ(one("select FTypeId, type_name from T_Pos_VipType where FTypeId in ('88', '89') order by FTypeId"),
              "88|Mouse");
    EXPECT_EQ(rows("select FTypeId from T_Pos_VipType where FTypeId in ('88', '89')").size(), 2u);
}

// The cashiers' disable tool is drawn with what it does for the cashier
// selected, does it, and its question names the cashier.
TEST_F(WindowsOnAScreen, TheCashiersDisableToolDoesWhatItsCaptionShows) {
    const auto toolShown = [this] {
        auto* b = widgetOf("tblItem").findChild<QToolButton*>("iUForbid");
        return b && b->isVisible() ? b->text().toStdString() : std::string("(no tool)");
    };
    // The first cashier, in use, is selected as the window opens.
    waitUntil([&] { return toolShown() == "禁用"; }, [&] { return "the tool shows " + toolShown(); });
    hand("tool tblItem iUForbid");
    waitUntil([this] { return windows->dialogWindow() != nullptr; }, "no question");
    then([this] { EXPECT_EQ(shownQuestion(*windows), "您是否真的要禁用“0101 张伟”?"); });
    hand("answer Yes");
    waitUntil([&] { return toolShown() == "反禁用"; }, [&] { return "the tool shows " + toolShown(); });
    then([this] { EXPECT_EQ(one("select Status from T_Pos_cashier where FCashierNo = '0101'"), "1"); });
    hand("tool tblItem iUForbid");
    waitUntil([this] { return windows->dialogWindow() != nullptr; }, "no question to restore");
    then([this] { EXPECT_EQ(shownQuestion(*windows), "您是否真的要反禁用“0101 张伟”?"); });
    hand("answer Yes\ntool tblItem iExit");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20080203"));
    EXPECT_EQ(one("select Status from T_Pos_cashier where FCashierNo = '0101'"), "0");
}

// While another writer holds the shop, a save waits for it, and the window
// says so as long as it waits: a notice drawn over it on the screen and the
// busy cursor; once the other writer lets go the save goes through, and the
// notice and the cursor go.
TEST_F(WindowsOnAScreen, AWaitForAnotherWriterIsShownOverTheWindowWhileItLasts) {
    // A bound only a fault reaches: the other writer lets go once the notice is seen.
    std::ofstream(settingsFile(), std::ios::app) << "[HKCU\\Software\\Tessary\\Retail\\Host]\n\"LockWaitSeconds\"=60\n";
    sqldb::Database holder((shop / "data" / "retail.db").string());
    bool seen = false, busyCursor = false;
    hand(R"(
        tool tblViewItem iNew
        script expect form frmMCTypeEdit
        click iptNumber
        type 87
        click iptName
        type Waited
    )");
    then([&] {
        holder.exec("BEGIN IMMEDIATE");
        // Looked at each time the waiting window is drawn again.
        auto shownBefore = std::make_shared<automation::WaitShower>(automation::setWaitShower({}));
        automation::setWaitShower([&, shownBefore](automation::Waiting state) {
            (*shownBefore)(state);
            if (state != automation::Waiting::Going || seen) return;
            QWidget* notice = windows->waitNotice();
            if (!notice || shownAlike(*notice) < 90) return;
            seen = true;
            busyCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            holder.exec("ROLLBACK");
        });
    });
    hand("click cmdOK");
    waitUntil([this] { return windows->dialogWindow() != nullptr; }, "no word of the save");
    then([&] {
        EXPECT_TRUE(seen) << "no notice was drawn while the save waited";
        EXPECT_TRUE(busyCursor);
        EXPECT_EQ(shownQuestion(*windows), "已保存");
        EXPECT_EQ(windows->waitNotice(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    });
    hand(R"(
        answer OK
        click cmdCancel
        script expect form frmMCType
        tool tblViewItem iExit
    )");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100101"));
    EXPECT_EQ(one("select type_name from T_Pos_VipType where FTypeId = '87'"), "Waited");
}

class DesktopClerkOnAScreen : public hosttest::ClerkTableWalk {
protected:
    DesktopClerkOnAScreen() : ClerkTableWalk("retail-host-clerk") {}
};

// The table of what every window must do for a clerk used to desktop
// programs (ClerkTableWalk.h), walked over every window the README pictures
// (docs/windows): each row on each window, with the mouse and the keys
// through the server and the screen and the clipboard read back. Where a
// row has nothing to walk (a window without grids, captions without access
// keys), the row passes over it.
TEST_F(DesktopClerkOnAScreen, EveryPicturedWindowDoesWhatADesktopClerkExpects) {
    for (const hosttest::PicturedWindow& w : hosttest::kPicturedWindows) {
        SCOPED_TRACE(std::string(w.start) + " " + w.reach);
        hand(w.reach);
        firstFocus(w.firstFocus);
        hand(w.prepare);
        accessKeys();
        focusMarks();
        clipboard();
        gridsWhole();
        figuresRight();
        hand(w.accessKey);
        hand(w.leave);
        EXPECT_EQ(runInWindows(w.start), 0) << output;
        EXPECT_TRUE(steps.empty()) << steps.size() << " steps were not played";
        steps.clear();
    }
}

// A picker ends alike whichever road ends it, and the program ends with its
// last window: from the menu, the bill run's 客户 picker (its "...") is
// answered by a row and 确定, a double-click on the row and a row and
// Enter (the customer taken), by 取消, Esc and the window manager's close
// (nothing taken); 确定 with no row chosen leaves the picker up and still
// asked. Each time the picker is gone from the screen and the window goes
// on; 退出 then brings the menu back, and so does the window manager's close
// of the window opened again; the menu then reads q.
TEST_F(WindowsOnAScreen, APickerEndsAlikeOnEveryRoadAndTheProgramEndsWithItsLastWindow) {
    auto pickerShown = [this] {
        return windows->dialogWindow() && windows->dialogWindow()->isVisible() && ui::app().openDialog();
    };
    auto pickerGone = [this] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "uiqtDialog" && w->isVisible()) return false;
        return !ui::app().openDialog();
    };
    std::string chosen, before;
    hand("click cmdCust\nanswer OK");
    then([&] {
        EXPECT_TRUE(pickerShown()) << "确定 with no row chosen closed the picker";
        chosen = ui::app().openDialog() ? ui::app().openDialog()->request.choices.at(0) : "";
    });
    hand("answer Cancel");
    const struct {
        const char* road;
        bool takes;  // the row chosen is the box's customer afterwards
    } roads[] = {
        {"choose 1\nanswer OK", true},      {"dblchoose 1", true},           {"choose 1\nkey Return", true},
        {"choose 1\nanswer Cancel", false}, {"choose 1\nkey Escape", false}, {"choose 1\nclose", false},
    };
    for (const auto& r : roads) {
        hand("script set txtCust \"\"\nclick txtCust");
        then([&] { before = value("txtCust"); });
        hand("click cmdCust");
        waitUntil(pickerShown, "the picker did not come up");
        hand(r.road);
        waitUntil(pickerGone, std::string("the picker stayed after ") + r.road);
        then([&, r] {
            SCOPED_TRACE(r.road);
            EXPECT_EQ(ui::app().activeForm() ? ui::app().activeForm()->name() : "", "frmCreateSaleBill");
            if (r.takes)
                EXPECT_NE(chosen.find(value("txtCust")), std::string::npos) << value("txtCust") << " / " << chosen;
            else EXPECT_EQ(value("txtCust"), before);
        });
    }
    // The window itself ends alike by its 退出 and by the window manager's close.
    hand("click cmdExit\nclose");
    moreInput = "20080202\n20080202\nq\n";
    ASSERT_NO_FATAL_FAILURE(playedThrough(""));
    EXPECT_EQ(closings_, 0) << "the windows were left for the test to close";
    size_t prompts = 0;
    for (size_t at = output.find("q 退出"); at != std::string::npos; at = output.find("q 退出", at + 1)) ++prompts;
    EXPECT_EQ(prompts, 3u) << "the menu did not come back after the window: " << output;
}

// 积分管理 › 礼品设置: F7 in a new row's 会员类别 cell opens the card-type
// picker, whose type fills the cell; the window comes back on 礼品设置 with
// the keys in its grid, not on 积分增减. A double-click on the row's 礼品编码
// cell opens the 物料 picker, as the script's dblclick of the cell does.
TEST_F(WindowsOnAScreen, F7InTheGiftSetupKeepsItsPageAndADoubleClickOnAGiftCodeOpensTheItemPicker) {
    int row = 0;
    auto grid = [this]() -> ui::SpreadGrid& { return static_cast<ui::SpreadGrid&>(controlNamed("vsDetail(1)")); };
    hand("tab sstbPoint 1\nclick cmdAdd(1)");
    then([&] { row = grid().maxRows(); });
    send([&](auto& in) { in.click(cellOf("vsDetail(1)", 6, row)); });
    hand("key F7\nscript expect form frmMCType\ndblclick Ldg 1\nscript expect form frmPointManage");
    then([&] {
        EXPECT_EQ(static_cast<ui::SSTab&>(controlNamed("sstbPoint")).tab(), 1) << "the page flipped";
        auto* bar = widgetOf("sstbPoint").findChild<QTabBar*>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->currentIndex(), 1) << "the page drawn";
        EXPECT_TRUE(focused("vsDetail(1)")) << "the keys go elsewhere";
        EXPECT_EQ(grid().getText(6, row), "普通会员卡");
    });
    send([&](auto& in) { in.doubleClick(cellOf("vsDetail(1)", 1, row)); });
    waitUntil([] { return ui::app().openDialog() && ui::app().openDialog()->request.text == "请选择物料"; },
              "a double-click on the gift code opened no item picker");
    hand("answer Cancel\nclick cmdCancel\nanswer No");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100107"));
}

// The editors' record navigator is drawn and worked on the screen: a click
// on its next or previous button, and Page Down or Page Up with the focus in
// a box, move the editor to the card (the card type) the script's `nav` of
// that button moves it to.
TEST_F(WindowsOnAScreen, TheEditorsNavigatorMovesByItsButtonsAndThePageKeysAsTheScriptsNav) {
    const struct {
        const char* start;
        const char* open;  // by hand: the editor opened on a record
        const char* navigator;
        const char* box;  // the record's code in the editor
    } editors[] = {
        {"run 20100102", "click Ldg 2 2\ntool tblViewItem iEdit\nscript expect form frmMCEdit", "adoMC",
         "InputTool(0)"},
        {"run 20100101", "click Ldg 2 2\ntool tblViewItem iEdit\nscript expect form frmMCTypeEdit", "adoMCType",
         "iptNumber"},
    };
    for (const auto& e : editors) {
        SCOPED_TRACE(e.start);
        std::string first, byScript;
        hand(e.open);
        then([&, e] {
            first = value(e.box);
            ui::ScriptInterpreter().run(std::string("nav ") + e.navigator + " next");
            byScript = value(e.box);
            ui::ScriptInterpreter().run(std::string("nav ") + e.navigator + " previous");
            ASSERT_NE(byScript, first) << "the script's nav did not move";
            EXPECT_EQ(value(e.box), first);
        });
        hand(std::string("tool ") + e.navigator + " next");
        then([&, e] { EXPECT_EQ(value(e.box), byScript) << "a click on the navigator's next button"; });
        hand(std::string("tool ") + e.navigator + " previous");
        then([&, e] { EXPECT_EQ(value(e.box), first) << "a click on the navigator's previous button"; });
        hand(std::string("click ") + e.box + "\nkey Page_Down");
        then([&, e] { EXPECT_EQ(value(e.box), byScript) << "Page Down in a box"; });
        hand("key Page_Up");
        then([&, e] { EXPECT_EQ(value(e.box), first) << "Page Up in a box"; });
        hand("click cmdCancel\nanswer? No");
        ASSERT_NO_FATAL_FAILURE(playedThrough(e.start));
    }
}

// 新增 opens the card editor with the focus in 会员卡号 from every node of
// the type tree, a stored-value type's too (whose password boxes open with
// it): the number typed at once goes into the card number, never into the
// masked password box.
TEST_F(WindowsOnAScreen, ANewCardOpensWithTheFocusInTheCardNumberFromEveryTypeNode) {
    for (const char* node : {"会员卡", "01 - 普通会员卡", "02 - 会员积分储值卡", "05 - 储值卡"}) {
        SCOPED_TRACE(node);
        hand(std::string("node tv \"") + node + "\"\ntool tblViewItem iNew\nscript expect form frmMCEdit\ntype 8812");
        then([&] {
            EXPECT_TRUE(focused("InputTool(0)"));
            EXPECT_EQ(value("InputTool(0)"), "8812");
            EXPECT_EQ(static_cast<ui::TextBox&>(controlNamed("txtPwd")).text(), "");
            EXPECT_EQ(fieldOf(widgetOf("InputTool(0)")).text().toStdString(), "8812") << "drawn in the box";
        });
        hand("click cmdCancel\nanswer? No\nscript expect form frmMemberCard");
    }
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100102"));
}

// 卡类别's 积分设置 page: the lookup button's column of the point rules has
// no title of its own, and none drawn empty: 商品类别 is drawn once across
// the category and its button.
TEST_F(WindowsOnAScreen, TheCategoryTitleSpansItsLookupButtonsColumn) {
    hand("click Ldg 2 2\ntool tblViewItem iEdit\nscript expect form frmMCTypeEdit\ntab SSTabMCInfo 1\nhasrows fpPoint");
    then([this] {
        auto* view = dynamic_cast<QTableView*>(&widgetOf("fpPoint"));
        ASSERT_NE(view, nullptr);
        QHeaderView& titles = *view->horizontalHeader();
        titles.repaint();
        const QImage drawn = titles.grab().toImage();
        // The dark pixels of the titles over the first two columns: the title's middle.
        const int from = titles.sectionViewportPosition(0),
                  to = titles.sectionViewportPosition(1) + titles.sectionSize(1);
        int left = -1, right = -1;
        for (int x = from + 2; x < to - 2; ++x)
            for (int y = 2; y < drawn.height() - 2; ++y)
                if (qGray(drawn.pixel(x, y)) < 80) {
                    if (left < 0) left = x;
                    right = x;
                }
        ASSERT_GE(left, 0) << "no title is drawn over the category's columns";
        EXPECT_NEAR((left + right) / 2, (from + to) / 2, 4)
            << "商品类别 is not drawn across its lookup button's column";
    });
    hand("click cmdCancel\nanswer? No");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100101"));
}

// A box the keys bring the clerk back into shows its text selected, so that
// what is typed replaces it: 储值管理's 卡类别 left with Tab and come back to
// with Shift+Tab takes 05 in place of 04; 会员卡's query box reached by its
// access key Alt+Q takes 12 in place of what it held.
TEST_F(WindowsOnAScreen, ABoxTheKeysBringTheClerkBackIntoHasItsTextSelected) {
    hand(R"(
        click itFCardType(1)
        type 04
        key Tab
        key shift+Tab
    )");
    then([this] {
        EXPECT_TRUE(fieldOf(widgetOf("itFCardType(1)")).hasSelectedText()) << "the text is not drawn selected";
    });
    hand("type 05\nkey Escape");
    then([this] { EXPECT_EQ(fieldOf(widgetOf("itFCardType(1)")).text().toStdString(), "05"); });
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100108"));

    hand(R"(
        click txtQuery
        type 8800
        click Ldg 2 2
        key alt+q
        type 12
    )");
    then([this] {
        EXPECT_TRUE(focused("txtQuery"));
        EXPECT_EQ(value("txtQuery"), "12");
        EXPECT_EQ(fieldOf(widgetOf("txtQuery")).text().toStdString(), "12");
    });
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100102"));
}

// A picker opened by F7 in the card editor (a window inside the card list),
// on the salesman the card names, comes up over the editor and stays there:
// its row and its 确定 clicked through the server end it with the salesman
// taken, and the editor and the list then end by their own roads.
TEST_F(WindowsOnAScreen, APickerOpenedByF7InAnInnerEditorIsAnsweredByTheMouse) {
    auto pickerShown = [this] {
        return windows->dialogWindow() && windows->dialogWindow()->isVisible() && ui::app().openDialog();
    };
    std::string chosen;
    hand("click Ldg 2 2\ntool tblViewItem iEdit\nscript expect form frmMCEdit\nclick InputTool(8)\nkey F7");
    waitUntil(pickerShown, "F7 brought up no salesman picker");
    then([&] { chosen = ui::app().openDialog()->request.choices.at(0); });
    hand("choose 1\nanswer OK");
    waitUntil([] { return !ui::app().openDialog(); }, "the picker under the editor took no click");
    then([&] {
        EXPECT_FALSE(value("InputTool(8)").empty());
        EXPECT_NE(chosen.find(value("InputTool(8)")), std::string::npos) << value("InputTool(8)") << " / " << chosen;
        EXPECT_EQ(ui::app().activeForm() ? ui::app().activeForm()->name() : "", "frmMCEdit");
    });
    hand("click cmdCancel\nanswer? No\nscript expect form frmMemberCard\nclose");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100102"));
    EXPECT_EQ(closings_, 0) << "the windows were left for the test to close";
}

// The card editor's navigator clicked onto the next card, which another
// clerk deleted since the list was read: the clerk is told, the editor stays
// on the card it shows, and a change typed there is saved to that card.
TEST_F(WindowsOnAScreen, TheNavigatorToACardDeletedMeanwhileSaysSoAndTheShownCardStillSaves) {
    std::string shown, next;
    hand("click Ldg 2 2\ntool tblViewItem iEdit\nscript expect form frmMCEdit");
    then([&] {
        shown = value("InputTool(0)");
        ui::ScriptInterpreter().run("nav adoMC next");
        next = value("InputTool(0)");
        ui::ScriptInterpreter().run("nav adoMC previous");
        ASSERT_NE(next, shown);
        exec("update T_Pos_VipRecord set FDeleted = 1 where FCardId = '" + next + "'");
    });
    hand("tool adoMC next");
    then([&] {
        ASSERT_TRUE(ui::app().openDialog()) << "the move to a deleted card said nothing";
        EXPECT_EQ(ui::app().openDialog()->request.text, "会员卡【" + next + "】已被其他用户删除。");
    });
    hand("answer OK\nclick InputTool(3)\nkey ctrl+a\ntype Zed\nclick cmdSave");
    then([&] {
        ASSERT_TRUE(ui::app().openDialog());
        EXPECT_EQ(ui::app().openDialog()->request.text, "已保存");
        EXPECT_EQ(value("InputTool(0)"), shown);
        EXPECT_EQ(one("select FVipName from T_Pos_VipRecord where FCardId = '" + shown + "'"), "Zed");
    });
    hand("answer OK\nclick cmdCancel\nanswer? No");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100102"));
}

}  // namespace
