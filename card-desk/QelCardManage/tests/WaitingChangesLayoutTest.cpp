// At a branch sharing cards the card desk, the stored-value and the points
// windows tell how many changes wait for head office: the line has a place
// of its own in each, clear of the other controls, at any size.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DeskShop.h"
#include "frmMemCardManage.h"
#include "frmPointManage.h"
#include "frmStoreCardManage.h"
#include "layoutcheck/LayoutCheck.h"
#include "ui/Session.h"

namespace {

using testsupport::ShopRole;

TEST(CardWindowsAtASharingBranch, TheCountOfWaitingChangesHasAPlaceOfItsOwn) {
    DeskShop shop(deskRows(), ShopRole::BranchSharedOnline, deskRows());
    ui::Session s;
    auto check = [&](const std::shared_ptr<ui::Form>& form) {
        form->show(ui::vbModeless);
        s.run();
        const ui::Control& count = form->control("lblHeadOfficeQueue");
        EXPECT_TRUE(count.visible()) << form->name();
        EXPECT_GT(count.width(), 0) << form->name();
        EXPECT_EQ(layoutcheck::layoutFaultsAtTwoSizes(*form), std::vector<std::string>{}) << form->name();
        form->unload();
    };
    check(std::make_shared<QelCardManage::frmMemCardManage>());
    check(std::make_shared<QelCardManage::frmStoreCardManage>());
    check(std::make_shared<QelCardManage::frmPointManage>());
}

}  // namespace
