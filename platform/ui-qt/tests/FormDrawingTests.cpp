// A form drawn as a window: each control a widget at its place, with its
// text and the CJK font's glyphs; hidden controls and other tab pages not
// shown; a change made by form code (a timer) drawn without any input.
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <cstdlib>

#include "WindowTestForms.h"
#include "WindowTestSupport.h"
#include "ui/InputTool.h"
#include "uiqt/DrawnFormCheck.h"

namespace {

using uiqttest::KindsForm;

class FormDrawing : public uiqttest::WindowsTest {};

const std::vector<std::string> kNoFaults;

TEST_F(FormDrawing, DrawsEveryShownControlAtItsPlaceWithItsTextAndGlyphs) {
    auto f = std::make_shared<KindsForm>();
    f->show();
    windows.repaintNow();
    QImage shot = window(*f).grab().toImage();
    // Into the test's own folder; a person who wants to look at it names a
    // folder in RETAIL_WINDOW_SHOTS.
    QTemporaryDir folder;
    const char* shots = std::getenv("RETAIL_WINDOW_SHOTS");
    ASSERT_TRUE(shot.save(shots && *shots ? QDir(shots).filePath("KindsForm.png") : folder.filePath("KindsForm.png")));
    EXPECT_EQ(faultsOf(*f, shot), kNoFaults);
    EXPECT_EQ(uiqt::missingGlyphs(windows, *f, shot), kNoFaults);

    EXPECT_EQ(window(*f).windowTitle(), QString::fromUtf8("会员卡资料"));
    EXPECT_EQ(window(*f).size(), QSize(8880 / 15, 6750 / 15));
    EXPECT_FALSE(widget(f->lblHidden).isVisible());
    EXPECT_FALSE(widget(f->lblPage1).isVisible());
    // Inside a frame the place is the frame's, as on the form.
    EXPECT_EQ(widget(f->optMale).parentWidget(), &widget(f->fraMore));
    EXPECT_EQ(widget(f->optMale).geometry(), QRect(16, 20, 60, 21));
    EXPECT_EQ(widget(f->lblName).font().pixelSize(), 12);  // 9 points at 96 dpi
}

TEST_F(FormDrawing, AFormWithEveryControlAtTheCornerIsNotDrawnWell) {
    auto f = std::make_shared<KindsForm>();
    for (const auto& c : f->controls()) c->move(0, 0);
    f->show();
    windows.repaintNow();
    const auto faults = faultsOf(*f, window(*f).grab().toImage());
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults.front().find("lblName [Label]"), std::string::npos) << faults.front();
    EXPECT_NE(faults.front().find("overlaps txtName [TextBox]"), std::string::npos) << faults.front();
}

TEST_F(FormDrawing, APersonsResizeOfTheWindowIsTheFormsResize) {
    auto f = std::make_shared<KindsForm>();
    int resizes = 0;
    f->onResize([&] {
        ++resizes;
        f->grdRows.setWidth(f->scaleWidth() - 2 * f->grdRows.left());
    });
    f->show();
    windows.repaintNow();
    resizes = 0;
    window(*f).resize(700, 520);  // as the window's border does
    QCoreApplication::processEvents();
    windows.repaintNow();
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ((std::vector<int>{f->scaleWidth(), f->scaleHeight()}), (std::vector<int>{700 * 15, 520 * 15}));
    EXPECT_EQ(widget(f->grdRows).width(), 700 - 2 * 8);
    // Never smaller than designed; a window of fixed border keeps its size.
    EXPECT_EQ(window(*f).minimumSize(), QSize(8880 / 15, 6750 / 15));
    f->setBorderStyle(1);
    windows.repaintNow();
    EXPECT_EQ(window(*f).maximumSize(), window(*f).size());
}

TEST_F(FormDrawing, TheOtherTabPageShowsItsControlsWhenItsTabIsClicked) {
    auto f = std::make_shared<KindsForm>();
    then([&] {
        auto* bar = widget(f->tabPages).findChild<QTabBar*>();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    });
    then([&] { QTest::mouseClick(&widget(f->cmdCancel), Qt::LeftButton); });
    f->show(ui::vbModal);
    EXPECT_EQ(f->tabPages.tab(), 1);
}

TEST_F(FormDrawing, WhatFormCodeChangesIsDrawnWhenTheRuntimeSaysSo) {
    auto f = std::make_shared<KindsForm>();
    f->tmrClock.setInterval(1000);
    f->tmrClock.onTimer([&] {
        f->lblName.setCaption("卡号:");
        f->lstCards.addItem("00003 王五");
        f->txtName.setVisible(false);
    });
    f->tmrClock.setEnabled(true);
    f->show();
    windows.repaintNow();
    // Changed outside any action of the runtime: nothing tells the windows.
    f->lblName.setCaption("未告知");
    windows.step();
    EXPECT_EQ(static_cast<QLabel&>(widget(f->lblName)).text(), QString::fromUtf8("会员姓名(N):"));
    session.advance(1000);  // the timer runs as the runtime's own action; no input comes
    windows.step();
    QImage shot = window(*f).grab().toImage();
    EXPECT_EQ(static_cast<QLabel&>(widget(f->lblName)).text(), QString::fromUtf8("卡号:"));
    EXPECT_FALSE(widget(f->txtName).isVisible());
    EXPECT_EQ(faultsOf(*f, shot), kNoFaults);
}

// A small progress window with its frame only, a caption beside a list box
// and a check box, as a clerk reads them.
class LookForm : public ui::Form {
public:
    LookForm() : Form("LookForm") {
        setTitleBar(false);
        setBorderStyle(3);
        setClientArea(4500, 1500);
        lblStatus.setCaption("状态:");
        lblStatus.move(120, 150, 900, 255);
        itStatus.setInputKind(ui::InputTool::ListKind);
        itStatus.move(1100, 120, 1200, 315);  // narrower than an item's whole text
        itStatus.addItem("正常                                  |0");
        itStatus.addItem("挂失                                  |9");
        itStatus.setListIndex(1);
        chkAll.setCaption("全部");
        chkAll.move(2500, 120, 1000, 315);
    }
    ui::Label& lblStatus = add<ui::Label>("lblStatus");
    ui::InputTool& itStatus = add<ui::InputTool>("itStatus");
    ui::CheckBox& chkAll = add<ui::CheckBox>("chkAll");
};

TEST_F(FormDrawing, CaptionsStandOnTheFormsGroundAndAListBoxShowsItsItemsName) {
    auto f = std::make_shared<LookForm>();
    f->show();
    windows.repaintNow();
    QImage shot = window(*f).grab().toImage();
    EXPECT_EQ(faultsOf(*f, shot), kNoFaults);
    // The name, not the code's tail that an edit field scrolled to its end shows.
    auto* edit = widget(f->itStatus).findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QString::fromUtf8("挂失"));
    // A label and a check box are drawn on the grey of the form, not on white boxes.
    const QColor ground = shot.pixelColor(5, 5);
    for (const ui::Control* c : {static_cast<ui::Control*>(&f->lblStatus), static_cast<ui::Control*>(&f->chkAll)}) {
        const QRect r = widget(*c).geometry();
        EXPECT_EQ(shot.pixelColor(r.right() - 1, r.bottom() - 1), ground) << c->name();
    }
    // Frame only: the client area is all but the frame, and no title bar is drawn.
    EXPECT_EQ(f->height(), 1500 + 120);
    EXPECT_EQ(f->scaleHeight(), 1500);
    EXPECT_TRUE(window(*f).windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window(*f).size(), QSize(4500 / 15, 1500 / 15));
}

}  // namespace
