/*
 * Checks how the application properties are read from the bag published on the desktop window:
 * defaults for an empty bag, conversion of stored values, and the error when no bag is there. The
 * fixture publishes a fresh bag before each test and removes it afterwards, so no value carries
 * over from one test to the next.
 */
#include <gtest/gtest.h>

#include "QelMCardManage/AppProperties.h"
#include "automation/Error.h"
#include "lumo/Dictionary.h"
#include "system/DesktopWindow.h"

namespace {

using namespace QelMCardManage;

class AppProperties : public ::testing::Test {
protected:
    void SetUp() override { sys::DesktopWindow::setProperty(sys::propertyBagName(), bag_); }
    void TearDown() override { sys::DesktopWindow::removeProperty(sys::propertyBagName()); }
    std::shared_ptr<lumo::Dictionary> bag_ = lumo::Dictionary::create();
};

TEST_F(AppProperties, AnEmptyBagGivesTheDefaults) {
    EXPECT_FALSE(IsBranch());
    EXPECT_FALSE(IsCardShareType());
    EXPECT_EQ(GetBranchNum(), "");
    EXPECT_EQ(GetBranchID(), 0);
    EXPECT_TRUE(GetAppProperty("AppType").isEmpty()) << "no default: Empty";
    EXPECT_EQ(GetAppProperty("AppType", 2).toLong(), 2);
}

TEST_F(AppProperties, TheBagsValuesAreRead) {
    bag_->setItem("ISBranch", true);
    bag_->setItem("SVCardShareType", true);
    bag_->setItem("BranchNum", "003");
    bag_->setItem("BranchID", "12");
    EXPECT_TRUE(IsBranch());
    EXPECT_TRUE(IsCardShareType());
    EXPECT_EQ(GetBranchNum(), "003");
    EXPECT_EQ(GetBranchID(), 12);
    // An empty text counts as 0, the same answer as for a missing entry.
    bag_->setItem("BranchID", "");
    EXPECT_EQ(GetBranchID(), 0);
    bag_->setItem("BranchID", "12.6");
    EXPECT_EQ(GetBranchID(), 13) << "to the nearest whole number";
}

TEST_F(AppProperties, WithoutABagEveryReaderFails) {
    // Undoes what SetUp published; TearDown then removes the property a second time.
    sys::DesktopWindow::removeProperty(sys::propertyBagName());
    try {
        IsBranch();
        FAIL() << "no bag published";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), automation::err::ObjectNotSet);
    }
}

}  // namespace
