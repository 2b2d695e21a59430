// What a clerk does on a window with the mouse and the keys, through a real
// X server, reaches the form as the script driver's verb for it does: a
// right-click makes its row current before any menu, a tree's node clicked
// or reached by the keys filters the list, a list and a report grid copy
// their rows, every box and grid has the desktop's edit menu, and the card
// just added is the list's current row.
#include <QApplication>

#include <string>

#include "ScreenHostTest.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/LedgerGrid.h"

namespace {

class GesturesOnAScreen : public hosttest::ScreenHostTest {
protected:
    GesturesOnAScreen() : ScreenHostTest("retail-host-gestures") {}

    std::string value(const std::string& control) { return controlNamed(control).valueText(); }
    // What the active form shows: each control's value, whether it may be
    // used, and where the focus is.
    std::string formState() {
        std::string state;
        ui::Form& f = activeForm();
        for (const auto& c : f.controls())
            state += c->displayName() + ": " + c->valueText() + (c->enabled() ? "" : " (greyed)") +
                     (c->hasFocus() ? " (focus)" : "") + "\n";
        return f.className() + "\n" + state;
    }
    // The card number of the member-card list's current row.
    std::string currentCard() {
        auto& grid = dynamic_cast<ui::LedgerGrid&>(controlNamed("Ldg"));
        return grid.cellText(grid.currentRow(), 2);
    }
};

// 会员卡: row 4 clicked, row 6 right-clicked: row 6 is current, in the
// model, on the screen and for 修改, as `pick Ldg 6` makes it.
TEST_F(GesturesOnAScreen, ARightClickMakesItsRowCurrentBeforeAnyMenu) {
    hand(R"(
        click Ldg 2 4
        rightclick Ldg 6
    )");
    then([&] {
        EXPECT_EQ(currentCard(), "8800000007");
        EXPECT_EQ(value("iptMember(0)"), "朱杰");
        EXPECT_NE(value("SBar").find("8800000007"), std::string::npos) << value("SBar");
    });
    hand(R"(
        tool tblViewItem iEdit
        script expect form frmMCEdit
        script expect InputTool(0) 8800000007
        click cmdCancel
        answer? No
    )");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100102"));

    // 收银员: the list view the same: the window as `pick lvInfo 2` leaves it.
    std::string byHand;
    hand(R"(
        click lvInfo 3 1
        rightclick lvInfo 2
    )");
    then([&] { byHand = formState(); });
    hand(R"(
        script pick lvInfo 1
        script pick lvInfo 2
    )");
    then([&] {
        EXPECT_NE(byHand.find("lvInfo: " + value("lvInfo")), std::string::npos) << byHand;
        EXPECT_EQ(byHand, formState());
    });
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20080203"));
}

}  // namespace
