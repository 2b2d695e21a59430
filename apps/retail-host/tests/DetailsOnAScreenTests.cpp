// The smaller things a clerk sees on the windows of a real X server, each
// worked through the server: labels on their frame's ground, figures of a
// list standing right with their editor's decimals, a label's access key,
// the focus where typing goes on after 新增 and a search, a report filter
// that reaches what was done since its last run, a date box's last second,
// a time box told as a time and by its name, report filters titled as
// such and refusing a period that ends before it begins.
#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QLabel>

#include <map>
#include <string>

#include "ScreenHostTest.h"
#include "automation/Convert.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/ListView.h"
#include "ui/SpreadGrid.h"
#include "uiqt/DrawnFormCheck.h"
#include "vb/Clock.h"

namespace {

class DetailsOnAScreen : public hosttest::ScreenHostTest {
protected:
    DetailsOnAScreen() : ScreenHostTest("retail-host-details") {}

    std::string value(const std::string& control) { return controlNamed(control).valueText(); }
    std::string focused() {
        ui::Control* c = ui::app().focusedControl();
        return c ? c->displayName() : "nothing";
    }

    // The shown labels of the active form drawn with a ground of another
    // colour round their text than the ground just outside them: the most
    // common colour inside each label against the colour just above it.
    std::vector<std::string> labelPatches() {
        std::vector<std::string> patches;
        windows->repaintNow();
        QWidget& window = *windows->windowOf(activeForm());
        const QImage shot = window.grab().toImage();
        for (const auto& c : activeForm().controls()) {
            auto* label = dynamic_cast<ui::Label*>(c.get());
            QWidget* w = label ? windows->widgetOf(*label) : nullptr;
            if (!w || !w->isVisible() || !label->effectivelyVisible() || label->caption().empty()) continue;
            const ui::Control* ground = label->container() ? label->container() : label->form();
            if (label->backStyle() == 0 || ground->backColor() != label->backColor()) continue;
            const QRect inside(w->mapTo(&window, QPoint(0, 0)), w->size());
            std::map<QRgb, int> counts;
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x) ++counts[shot.pixel(x, y)];
            QRgb most = 0;
            for (const auto& [colour, n] : counts)
                if (!counts.count(most) || n > counts[most]) most = colour;
            // The ground two pixels above the label's middle, where its parent shows.
            const QPoint above(inside.center().x(), inside.top() - 2);
            if (above.y() < 0 || window.childAt(above) != w->parentWidget()) continue;
            if (shot.pixel(above) != most)
                patches.push_back(label->displayName() + " \"" + label->caption() + "\"");
        }
        return patches;
    }
};

// 卡类别's editor, every page: no label stands in a patch of the form's
// colour on its frame's lighter ground (元, 积, 分, 天, 倍积分, 到).
TEST_F(DetailsOnAScreen, LabelsStandOnTheirFramesGroundWithoutPatches) {
    hand(R"(
        click Ldg 2 2
        tool tblViewItem iEdit
        script expect form frmMCTypeEdit
    )");
    for (int page = 0; page < 3; ++page) {
        hand("tab SSTabMCInfo " + std::to_string(page));
        then([this, page] { EXPECT_EQ(labelPatches(), std::vector<std::string>{}) << "page " << page; });
    }
    hand("script close\nanswer? No");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100101"));
}

// 收银员: 最低折扣% shows the figure its editor shows ("80.00"), standing
// right in its column; the counters' 面积 stands right too.
TEST_F(DetailsOnAScreen, AListsFiguresStandRightWithTheirEditorsDecimals) {
    std::string listed;
    then([&] {
        auto& list = dynamic_cast<ui::ListView&>(controlNamed("lvInfo"));
        int column = 0;
        for (int c = 1; c <= list.columnCount(); ++c)
            if (list.column(automation::Variant(c)).getText() == "最低折扣%") column = c;
        ASSERT_GT(column, 0);
        listed = list.item(automation::Variant(1)).cell(column);
        auto* view = dynamic_cast<QAbstractItemView*>(&widgetOf("lvInfo"));
        windows->repaintNow();
        const QImage shot = view->grab().toImage();
        const auto figure = [view, column](int col, int, const QString&) {
            return view->model()->headerData(col, Qt::Horizontal).toString() == "最低折扣%" && col == column - 1;
        };
        EXPECT_EQ(uiqt::figuresNotRight(*windows, controlNamed("lvInfo"), shot, figure), std::vector<std::string>{});
    });
    hand(R"(
        dblclick lvInfo 1
        script expect form frmCashierEdit
    )");
    then([&] { EXPECT_EQ(value("txtDiscRate"), listed) << "the list and the editor show the rate alike"; });
    hand("click btnCancel\nanswer? No");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20080203"));
}

// 会员卡's "输入会员卡号、卡面卡号、手机号(Q)": Alt+Q takes the clerk to the box.
TEST_F(DetailsOnAScreen, ALabelsAccessKeyTakesTheClerkToItsBox) {
    hand(R"(
        click Ldg 2 2
        key alt+q
        type 8800000005
        script expect focus txtQuery
        script expect txtQuery 8800000005
    )");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100102"));
}

// 积分增减: after a search by its button, what is typed goes into the first
// card's points; 礼品设置 › 新增: into the new row's gift code; 储值's
// 会员卡充值: into the first card's amount.
TEST_F(DetailsOnAScreen, TypingGoesOnWhereTheClerkIsAfterASearchAndAfterNew) {
    hand(R"(
        click itNo(0)
        type 8800000002
        click cmdSearch(0)
        hasrows vsDetail(0)
        type 25
    )");
    then([&] {
        EXPECT_EQ(focused(), "vsDetail(0)");
        auto& grid = dynamic_cast<ui::SpreadGrid&>(controlNamed("vsDetail(0)"));
        EXPECT_TRUE(grid.editing()) << "what was typed went nowhere";
        EXPECT_EQ(grid.editorText(), "25");
    });
    hand(R"(
        key Escape
        tab sstbPoint 1
        click cmdAdd(1)
        type 0
    )");
    then([&] {
        EXPECT_EQ(focused(), "vsDetail(1)");
        auto& grid = dynamic_cast<ui::SpreadGrid&>(controlNamed("vsDetail(1)"));
        EXPECT_TRUE(grid.editing()) << "what was typed went nowhere";
        EXPECT_EQ(grid.editorText(), "0");
    });
    hand("key Escape\nclick cmdCancel\nscript expect dialog 数据已经改变，是否保存？\nanswer No");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100107"));

    hand(R"(
        click itNo(1)
        type 8800000005
        click cmdSearch(1)
        hasrows vsDetail(1)
        type 150
    )");
    then([&] {
        EXPECT_EQ(focused(), "vsDetail(1)");
        auto& grid = dynamic_cast<ui::SpreadGrid&>(controlNamed("vsDetail(1)"));
        EXPECT_TRUE(grid.editing()) << "what was typed went nowhere";
        EXPECT_EQ(grid.editorText(), "150");
        EXPECT_EQ(grid.activeCol(), 3) << "the amount topped up";
    });
    hand("key Escape\nclick cmdCancel\nanswer? No");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100108"));
}

// A report's filter opened again after a run whose period ended where the
// filter offered it (now, or today's end) offers that end afresh, so that
// the run reaches what was sold or topped up since the last one; an end the
// clerk typed is remembered as typed.
TEST_F(DetailsOnAScreen, AReportsFilterReopensReachingWhatWasDoneSinceItsLastRun) {
    struct RealTimeAgain {
        ~RealTimeAgain() { vb::Clock::instance().useRealTime(); }
    } realTimeAgain;
    struct Reopening {
        const char* report;
        const char* typed;     // the end typed before the run, or none: the end offered
        const char* reopened;  // when the filter opens again
        const char* end;       // the end it then offers
    } reopenings[] = {
        {"rpt10801", "", "2026-06-01 12:30:00", "2026-06-01 12:30:00"},  // the journal, up to now
        {"rpt10803", "", "2026-06-02 09:00:00", "2026-06-02 23:59:59"},  // the summary, up to today's end
        {"rpt10805", "", "2026-06-02 09:00:00", "2026-06-02"},           // the commissions, up to today
        {"rpt10905", "", "2026-06-02 09:00:00", "2026-06-02 09:00:00"},  // the top-ups, up to now
        {"rpt10804", "2026-06-01 18:00:00", "2026-06-02 09:00:00", "2026-06-01 18:00:00"},
    };
    for (const Reopening& r : reopenings) {
        SCOPED_TRACE(r.report);
        vb::Clock::instance().setTime(*automation::parseDate("2026-06-01 10:00:00"));
        if (*r.typed) hand(std::string("click DtpEDate\nkey ctrl+a\ntype \"") + r.typed + "\"");
        hand(R"(
            key alt+o
            script expect form frmReportView
            click cmdClose
        )");
        ASSERT_NO_FATAL_FAILURE(playedThrough(std::string("run ") + r.report));
        vb::Clock::instance().setTime(*automation::parseDate(r.reopened));
        hand(std::string("script expect DtpEDate \"") + r.end + "\"\nclick cmdFilterCancel");
        ASSERT_NO_FATAL_FAILURE(playedThrough(std::string("run ") + r.report));
    }
}

// A date box takes the last second of its last day; the shift's time box
// tells a time it cannot read as a time, by the name of what it holds.
TEST_F(DetailsOnAScreen, ADateBoxTakesItsLastSecondAndATimeBoxIsToldAsATime) {
    hand(R"(
        click DtpEDate
        key ctrl+a
        type "9999-12-31 23:59:59"
        script expect DtpEDate "9999-12-31 23:59:59"
        click cmdFilterCancel
    )");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run rpt10801"));
    hand(R"(
        offer 25:99
        click chkManage(0)
        click dtpTime(0)
        key ctrl+v
        script expect dialog 【早班开始时间】“25:99”不是有效的时间。
        answer OK
        click cmdCancel
        answer? No
    )");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run base 48"));
}

// Every report's filter is titled 过滤 (rpt10805's was "Form1"), and a
// period that ends before it begins is refused at the filter, naming both
// boxes, where it would have given no rows without a word.
TEST_F(DetailsOnAScreen, AReportFilterIsTitledAndRefusesAPeriodEndingBeforeItBegins) {
    then([this] { EXPECT_EQ(activeForm().caption(), "过滤"); });
    hand("click cmdFilterCancel");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run rpt10805"));
    for (const char* report : {"rpt10801", "rpt10903"}) {
        SCOPED_TRACE(report);
        hand(R"(
            click DtpBDate
            key ctrl+a
            type 2026-03-09
            click DtpEDate
            key ctrl+a
            type 2026-03-01
            key alt+o
            script expect dialog-contains 起始日期
            script expect dialog-contains 截至日期
            answer OK
            script expect focus DtpBDate
            click cmdFilterCancel
        )");
        ASSERT_NO_FATAL_FAILURE(playedThrough(std::string("run ") + report));
    }
}

}  // namespace
