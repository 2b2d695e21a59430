// The script's mouse on an open list, when the list goes away under it: a
// double click that chooses a row closes the list and lets go of its
// window, and the command that sent the click must not touch it afterwards.
#include <gtest/gtest.h>

#include "ui/PopupWindow.h"
#include "ui/Session.h"

using namespace ui;

TEST(PopupCommand, AListThatClosesAndGoesOnItsOwnDoubleClickIsLeftAlone) {
    for (const auto& [command, event] : {std::pair{"popup dblclick 1", "DblClick"}, {"popup click 1", "MouseDown"}}) {
        Session s;
        // Like a name list: its only holder drops the window when a row is
        // chosen (a double click, or a click on the row under the button).
        auto holder = std::make_shared<PopupWindow>();
        std::string chosen;
        auto choose = [&](std::span<Variant>) {
            chosen = holder->view().rows.front().front();
            holder->hide();
            holder.reset();
        };
        holder->on(event, choose);
        holder->place(10, 10, 100, 30);
        holder->setView({.rows = {{"0101", "Apple"}}, .selected = 0, .firstRow = 1, .totalRows = 1, .rowHeight = 14});
        s.run(command);
        EXPECT_EQ(chosen, "0101") << command;
        EXPECT_TRUE(PopupWindow::shownPopups().empty()) << command;
    }
}
