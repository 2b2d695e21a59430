// What a person at the terminal sees and hears: grids cut to their columns,
// the dialog's detail lines, beeps; and the screen's mouse pointer.
#include <gtest/gtest.h>

#include <sstream>

#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/ListView.h"
#include "ui/Screen.h"
#include "ui/Session.h"
#include "ui/SpreadGrid.h"
#include "ui/Terminal.h"

using namespace ui;

namespace {

class PriceForm : public Form {
public:
    PriceForm() : Form("PriceForm") {
        grid.setMaxCols(3);
        grid.setMaxRows(1);
        grid.setColWidth(1, 6);
        grid.setColWidth(2, 4);
        grid.setColWidth(3, 8);
        // A combo text as the unit column keeps it: the name, blanks, the id.
        grid.setText(1, 1, Variant("可乐"));
        grid.setText(2, 1, Variant("个" + std::string(150, ' ') + "17"));
        grid.setText(3, 1, Variant("12.50"));
        list.addColumn("名称", 360);  // four display columns
        list.addColumn("单位", 1440);
        list.addItem("纯净水饮料").setSubItem(1, "瓶");
    }
    SpreadGrid& grid = add<SpreadGrid>("grid");
    ListView& list = add<ListView>("list");
};

std::string terminalShowing(const std::function<void()>& start, const std::string& typed) {
    std::istringstream in(typed);
    std::ostringstream out;
    runTerminal(in, out, start);
    return out.str();
}

}  // namespace

TEST(Terminal, GridCellsAreCutToTheirColumnsWhileTheirValuesStay) {
    Session s;
    std::shared_ptr<PriceForm> f;
    std::string shown = terminalShowing(
        [&] {
            f = std::make_shared<PriceForm>();
            f->show(vbModeless);
        },
        "show\n");
    EXPECT_NE(shown.find("| 可乐  个    12.50\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("17"), std::string::npos) << "the hidden id stays out of view";
    EXPECT_NE(shown.find("| 纯净  瓶\n"), std::string::npos) << shown;
    EXPECT_EQ(f->grid.getText(2, 1), "个" + std::string(150, ' ') + "17");
}

TEST(Terminal, ClippingNeverSplitsACharacter) {
    EXPECT_EQ(clipToWidth("个个", 3), "个");
    EXPECT_EQ(clipToWidth("ab个", 3), "ab");
    EXPECT_EQ(clipToWidth("abc", 5), "abc");
    EXPECT_EQ(clipToWidth("abc", 0), "");
}

TEST(Terminal, DialogDetailReachesTheRecordAndThePerson) {
    DialogRequest r;
    r.title = "信息提示";
    r.text = "保存失败";
    r.detail = "错误号: 5\r\n来源: QelMCardManage";
    r.style = vbCritical;
    std::string shown = describeDialog(r);
    EXPECT_NE(shown.find("   | 错误号: 5\n   | 来源: QelMCardManage\n"), std::string::npos) << shown;

    Session s("answer OK");
    ShowDialog(r);
    ASSERT_EQ(s.dialogs().size(), 1u);
    EXPECT_EQ(s.dialogs()[0].request.detail, r.detail);
}

TEST(Terminal, BeepsAreCountedAndHeard) {
    Session s;
    int before = app().beepCount();
    Beep();
    Beep();
    EXPECT_EQ(app().beepCount(), before + 2);
    std::string shown = terminalShowing([] { Beep(); }, "");
    EXPECT_NE(shown.find("(beep)"), std::string::npos) << shown;
}

TEST(Screen, MousePointerIsKeptAndCheckedAndResetWithTheRuntime) {
    Session s;
    screen()->setMousePointer(vbHourglass);
    EXPECT_EQ(screen()->get("MousePointer").toLong(), vbHourglass);
    screen()->let("MousePointer", Variant(vbDefault));
    EXPECT_EQ(screen()->mousePointer(), vbDefault);
    try {
        screen()->setMousePointer(42);
        FAIL() << "42 is no mouse pointer";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), uierr::InvalidPropertyValue);
    }
    screen()->setMousePointer(vbHourglass);
    app().reset();
    EXPECT_EQ(screen()->mousePointer(), vbDefault);
    EXPECT_THROW(screen()->get("ActiveForm"), automation::AutomationError);
}
