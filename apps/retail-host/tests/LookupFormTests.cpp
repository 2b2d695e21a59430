// The host's lookup form, scripted on the demo shop: both general-ledger
// name lists driving the real popup list in the boxes of the form.
#include <gtest/gtest.h>

#include <fstream>

#include "HostProgramTest.h"

namespace {

// Each test works on its own copy of the demo shop: a script is written to a file, the lookup form
// is run with it, and the test then reads the exit code and the printed output.
class LookupInTheHost : public hosttest::HostProgramTest {
protected:
    LookupInTheHost() : HostProgramTest("retail-host-lookup") {}
    void SetUp() override {
        writeDemoSettings();
        copyDemoShop();
    }
    // The same script file is overwritten on every call. The temporary stream closes at the end of
    // its statement, so the text is complete on disk before the program starts.
    int runScreen(const std::string& text) {
        auto p = dir.path() / "lookup.script";
        std::ofstream(p) << text;
        return run("run lookup --script '" + p.string() + "' " + shopArgument() + " --user demo", "Pa55-w0rd!\n");
    }
    std::string shopBytes() { return hosttest::fileText(shop / "data" / "retail.db"); }
};

TEST_F(LookupInTheHost, AccountsByNumberNameAndHelperCodeAndTheOlderItemsOfACategory) {
    const std::string before = shopBytes();
    // ENTER puts the selected number in the box, while ESC closes the list and leaves the typed
    // text alone. The search without a match raises a message that has to be answered before the
    // form can be closed.
    ASSERT_EQ(runScreen(R"(
        expect form frmLookup
        focus txtAccount
        type 1002.
        key {F8}
        expect popup 1002.01
        key {DOWN}
        expect popup 1002.02
        key {ENTER}
        expect popup closed
        expect txtAccount 1002.02
        expect lblChosen "1002.02 | 1002.02 | 银行存款-建设银行"
        set txtAccount 工商
        key {F9}
        expect popup 1002.01
        key {ESC}
        expect popup closed
        expect txtAccount 工商
        set txtAccount gsyh
        key {F9}
        popup
        key {DOWN}
        expect popup 1002.01
        key {ESC}
        focus txtOldItem
        type 01.
        popup
        expect popup 01.00001
        key {ESC}
        key {F9}
        expect title 沃朗提示
        expect dialog-contains 没有查询到名称包含
        answer OK
        click cmdClose
    )"),
              0)
        << output;
    // Only the category's items are listed.
    EXPECT_NE(output.find("01.00006"), std::string::npos) << output;
    // The leading space keeps a longer number with the same ending, such as 1002.00, from
    // matching.
    EXPECT_EQ(output.find(" 02.00"), std::string::npos) << output;
    EXPECT_NE(output.find("rows 1-1 of 1"), std::string::npos) << "the helper code finds one account\n" << output;
    EXPECT_EQ(shopBytes(), before) << "looking up writes nothing";
}

TEST_F(LookupInTheHost, CardsItemsAndCashiers) {
    // The typed digits need not begin the number: 00001 lies inside both 8800000010 and
    // 8800000011, and one DOWN moves from the first to the second.
    ASSERT_EQ(runScreen(R"(
        focus itCard
        type 00001
        key {F8}
        expect popup 8800000010
        key {DOWN}
        key {ENTER}
        expect itCard 8800000011
        expect lblChosen "8800000011 | 8800000011 | F0000011"
        focus txtItem
        type 01.0000
        popup
        expect popup 01.00001
        key {ESC}
        expect popup closed
        expect txtItem 01.0000
        focus txtCashier
        type zz
        key {F8}
        popup
        key {ESC}
        expect txtCashier zz
        click cmdClose
    )"),
              0)
        << output;
    EXPECT_NE(output.find("01.00001 | 苏打饼干 | 400g | "), std::string::npos) << "items of class 4: four columns\n"
                                                                               << output;
    // The typed zz stays in the cashier box but does not narrow the list.
    EXPECT_NE(output.find("rows 1-4 of 4"), std::string::npos) << "every cashier, whatever is typed\n" << output;
}

}  // namespace
