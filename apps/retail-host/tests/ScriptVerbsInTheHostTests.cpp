// The script's verbs on the host's own windows do what their help says: a
// card type is entered into the card editor by "set" as a clerk enters it
// (typed into the box and taken from its name list), and the card-type
// list's rows are picked and opened by the number their 序号 column shows.
#include <gtest/gtest.h>

#include <string>

#include "HostProgramTest.h"

namespace {

class ScriptVerbsInTheHost : public hosttest::HostProgramTest {
protected:
    ScriptVerbsInTheHost() : HostProgramTest("retail-host-script-verbs") {}
    void SetUp() override {
        writeDemoSettings();
        copyDemoShop();
    }
};

TEST_F(ScriptVerbsInTheHost, SetEntersTheCardTypeAndLedgerRowsGoByTheirShownNumbers) {
    EXPECT_EQ(runScriptOnShop("20100102",
                              "expect form frmMemberCard\nclick tblViewItem iNew\nexpect form frmMCEdit\n"
                              "set InputTool(2) 02\nexpect InputTool(2).ItemID 02\n"
                              "expect InputTool(2) 会员积分储值卡\nclick cmdCancel\nanswer No\n"
                              "click tblViewItem iExit\n"),
              0)
        << output;
    EXPECT_FALSE(has("!!")) << output;

    // The demo's card types are numbered 01 to 06 in their list's order.
    EXPECT_EQ(runScriptOnShop("20100101",
                              "expect form frmMCType\ndblclick Ldg 5\nexpect form frmMCTypeEdit\n"
                              "expect iptNumber 05\nclick cmdCancel\nexpect form frmMCType\npick Ldg 4\n"
                              "click tblViewItem iEdit\nexpect iptNumber 04\nclick cmdCancel\n"
                              "click tblViewItem iExit\n"),
              0)
        << output;
    EXPECT_FALSE(has("!!")) << output;
}

}  // namespace
