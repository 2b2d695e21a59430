// A pop-up menu offers its items without separators and access-key marks
// and answers the index of the chosen item.
#include <gtest/gtest.h>

#include "ui/PopupMenu.h"
#include "ui/Session.h"

namespace {

TEST(PopupMenu, AnswersTheChosenItemPastSeparatorsOrNoneWhenClosed) {
    const std::vector<std::string> items{"所有商品(&A)", "-", "已设置零售资料商品(&B)", "R&&D"};
    ui::Session session(R"(
        expect title popMenu
        answer 已设置零售资料商品(B)
        answer 3
        answer Cancel
    )");
    EXPECT_EQ(ui::PopupMenu("popMenu", items), 2);
    EXPECT_EQ(ui::PopupMenu("popMenu", items), 3);
    EXPECT_EQ(ui::PopupMenu("popMenu", items), -1);
    EXPECT_TRUE(session.finished());
    ASSERT_FALSE(session.dialogs().empty());
    EXPECT_EQ(session.dialogs().front().request.choices,
              (std::vector<std::string>{"所有商品(A)", "已设置零售资料商品(B)", "R&D"}));
}

}  // namespace
