// A form's geometry: places given as data, the resize routine run after
// Load and on every resize, bars aligned to the edges, and the one layout of
// forms whose controls are not placed one by one (checked by the tests'
// layout check).
#include <gtest/gtest.h>

#include "layoutcheck/LayoutCheck.h"
#include "ui/CheckBox.h"
#include "ui/CommandButton.h"
#include "ui/FormGeometry.h"
#include "ui/FormLayout.h"
#include "ui/Frame.h"
#include "ui/InputTool.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/Session.h"
#include "ui/StatusBar.h"
#include "ui/TextBox.h"
#include "ui/Toolbar.h"

using namespace ui;
using layoutcheck::layoutFaults;
using layoutcheck::layoutFaultsAtTwoSizes;

namespace {

const std::vector<std::string> kNoFaults;

// A list window whose layout is left to the runtime: fields, a group, a
// list taking the space left, buttons, a toolbar and a status bar.
class LaidOutForm : public Form {
public:
    LaidOutForm() : Form("LaidOutForm") {
        setCaption("卡类别");
        lblCode.setCaption("编码(&C):");
        lblName.setCaption("会员卡类别名称:");
        chkActive.setCaption("启用");
        fraMore.setCaption("折扣");
        lblRate.setCaption("折扣率:");
        itPoints.setCaption("积分倍数");
        cmdPick.setCaption("...");
        cmdOK.setCaption("确定(&O)");
        cmdCancel.setCaption("取消(&C)");
        tbr.setHeight(420);
        sb.setHeight(300);
        FormLayout()
            .field(lblCode, txtCode, 1500)
            .field(lblName, txtName)
            .beside(cmdPick)
            .field(chkActive)
            .group(fraMore, [&](FormLayout& g) { g.fields(2).field(lblRate, txtRate).field(itPoints); })
            .fill(lstRows)
            .buttons({&cmdOK, &cmdCancel})
            .applyTo(*this);
        onResize([this] { ++resizes; });
    }
    Toolbar& tbr = add<Toolbar>("tbr");
    Label& lblCode = add<Label>("lblCode");
    TextBox& txtCode = add<TextBox>("txtCode");
    Label& lblName = add<Label>("lblName");
    TextBox& txtName = add<TextBox>("txtName");
    CommandButton& cmdPick = add<CommandButton>("cmdPick");
    CheckBox& chkActive = add<CheckBox>("chkActive");
    Frame& fraMore = add<Frame>("fraMore");
    Label& lblRate = add<Label>("lblRate");
    TextBox& txtRate = add<TextBox>("txtRate");
    InputTool& itPoints = add<InputTool>("itPoints");
    ListBox& lstRows = add<ListBox>("lstRows");
    CommandButton& cmdOK = add<CommandButton>("cmdOK");
    CommandButton& cmdCancel = add<CommandButton>("cmdCancel");
    StatusBar& sb = add<StatusBar>("sb");
    int resizes = 0;
};

int right(const Control& c) { return c.left() + c.width(); }
int bottom(const Control& c) { return c.top() + c.height(); }

}  // namespace

TEST(FormGeometry, PlacesControlsInTheirContainersAndArraysInRows) {
    Session s;
    Form f("frmPlaces");
    auto& fra = f.add<Frame>("fra");
    auto& lbl = f.add<Label>("lbl");
    auto& opt = f.add<CheckBox>("chk");
    auto& e0 = f.add<TextBox>("txtItem", 0);
    auto& e1 = f.add<TextBox>("txtItem", 1);
    auto& e2 = f.add<TextBox>("txtItem", 2);
    f.setClientArea(6000, 4000);
    place({{fra, 60, 60, 5000, 2000}, {lbl, 120, 2200, 900, 255}});
    placeIn(fra, {{opt, 120, 240, 1200, 255}});
    placeInRows(elementsOf(f.array<TextBox>("txtItem")), {120, 2600, 1800, 400, 2, 1560, 300});

    EXPECT_EQ(f.width(), 6120);
    EXPECT_EQ(f.height(), 4450);
    EXPECT_EQ(opt.container(), &fra);
    EXPECT_EQ((std::vector<int>{opt.left(), opt.top(), opt.width(), opt.height()}),
              (std::vector<int>{120, 240, 1200, 255}));
    // Two to a row, in the order of the indexes.
    EXPECT_EQ((std::vector<int>{e0.left(), e0.top(), e1.left(), e1.top(), e2.left(), e2.top(), e2.width()}),
              (std::vector<int>{120, 2600, 1920, 2600, 120, 3000, 1560}));
}

TEST(FormGeometry, ResizeRunsAfterLoadAndOnceForEachResizeWithTheBarsAlreadyAtTheEdges) {
    Session s;
    auto form = std::make_shared<Form>("frmBars");
    Form& f = *form;
    auto& tbr = f.add<Toolbar>("tbr");
    auto& sb = f.add<StatusBar>("sb");
    auto& lst = f.add<ListBox>("lst");
    tbr.setHeight(420);
    sb.setHeight(300);
    f.setClientArea(6000, 4000);
    std::vector<std::string> seen;
    f.onLoad([&] { seen.push_back("Load"); });
    // The resize routine finds the bars placed: the list fills what they leave.
    f.onResize([&] {
        seen.push_back("Resize");
        lst.move(0, tbr.height(), f.scaleWidth(), sb.top() - tbr.height());
    });
    f.show();
    EXPECT_EQ(seen, (std::vector<std::string>{"Load", "Resize"}));
    EXPECT_EQ((std::vector<int>{tbr.left(), tbr.top(), tbr.width(), sb.top(), sb.width(), lst.height()}),
              (std::vector<int>{0, 0, 6000, 3700, 6000, 3280}));

    f.resizeClient(8000, 5000);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ((std::vector<int>{tbr.width(), sb.top(), lst.width(), lst.height()}),
              (std::vector<int>{8000, 4700, 8000, 4280}));
}

TEST(FormLayout, PlacesFieldsGroupsTheListAndTheButtonsAsAClerkReadsThem) {
    Session s;
    auto f = std::make_shared<LaidOutForm>();
    f->show();
    EXPECT_EQ(layoutFaultsAtTwoSizes(*f), kNoFaults);
    EXPECT_TRUE(f->hasClientArea());

    // Labels beside their boxes, one caption column, the fields under the toolbar in their order.
    EXPECT_LT(right(f->lblName), f->txtName.left());
    EXPECT_EQ(f->txtCode.left(), f->txtName.left());
    EXPECT_EQ(f->chkActive.left(), f->txtName.left());
    EXPECT_GE(f->lblCode.top(), f->tbr.height());
    EXPECT_LT(f->txtCode.top(), f->txtName.top());
    EXPECT_LT(f->txtName.top(), f->chkActive.top());
    EXPECT_EQ(f->txtCode.width(), 1500);
    EXPECT_EQ(f->cmdPick.top(), f->txtName.top());
    EXPECT_GT(f->cmdPick.left(), right(f->txtName));
    // The group's fields inside its frame, two to a row; the input box's caption in the frame's caption column.
    EXPECT_EQ(f->txtRate.container(), &f->fraMore);
    EXPECT_EQ(f->itPoints.container(), &f->fraMore);
    EXPECT_EQ(f->itPoints.top(), f->txtRate.top());
    EXPECT_GT(f->itPoints.left(), right(f->txtRate));
    EXPECT_EQ(f->itPoints.captionWidth(), f->txtRate.left() - f->lblRate.left());
    // The list under the group, the buttons at the bottom right above the status bar.
    EXPECT_GT(f->lstRows.top(), bottom(f->fraMore));
    EXPECT_EQ(right(f->cmdCancel), f->scaleWidth() - FormLayout::Margin);
    EXPECT_EQ(bottom(f->cmdCancel), f->sb.top() - FormLayout::Margin);
    EXPECT_EQ(f->cmdOK.top(), f->cmdCancel.top());
    EXPECT_LT(right(f->cmdOK), f->cmdCancel.left());

    // A larger window: the list takes the space, the buttons keep to the corner, the fields stay.
    const int listHeight = f->lstRows.height(), listWidth = f->lstRows.width(), nameLeft = f->txtName.left();
    f->resizeClient(f->scaleWidth() + 1500, f->scaleHeight() + 1000);
    EXPECT_EQ(f->lstRows.height(), listHeight + 1000);
    EXPECT_EQ(f->lstRows.width(), listWidth + 1500);
    EXPECT_EQ(right(f->cmdCancel), f->scaleWidth() - FormLayout::Margin);
    EXPECT_EQ(bottom(f->cmdCancel), f->sb.top() - FormLayout::Margin);
    EXPECT_EQ(f->txtName.left(), nameLeft);
    EXPECT_EQ(layoutFaults(*f), kNoFaults);
    EXPECT_GE(f->resizes, 2);
}

TEST(FormLayout, AHeadingStandsOverItsFieldsAndButtonsKeepToTheBottomWithoutGaps) {
    Session s;
    auto form = std::make_shared<Form>("frmAsk");
    Form& f = *form;
    auto& head = f.add<Label>("lblHead");
    auto& lbl = f.add<Label>("lbl");
    auto& txt = f.add<TextBox>("txt");
    auto& ok = f.add<CommandButton>("ok");
    auto& cancel = f.add<CommandButton>("cancel");
    head.setCaption("基本信息");
    lbl.setCaption("数量:");
    ok.setCaption("确定");
    cancel.setCaption("取消");
    FormLayout().heading(head).field(lbl, txt).buttons({&ok, &cancel}).applyTo(f, 6000, 3000);
    // The form hides a button when it loads: the row closes up to the right.
    f.onLoad([&] { cancel.setVisible(false); });
    f.show();
    EXPECT_EQ(f.scaleWidth(), 6000);
    EXPECT_EQ(f.scaleHeight(), 3000);
    EXPECT_EQ(head.left(), lbl.left());
    EXPECT_LT(bottom(head), txt.top());
    EXPECT_GE(head.width(), 4 * 12 * 15);
    EXPECT_EQ(bottom(ok), 3000 - FormLayout::Margin);
    EXPECT_EQ(right(ok), 6000 - FormLayout::Margin);
    EXPECT_EQ(layoutFaults(f), kNoFaults);
}
