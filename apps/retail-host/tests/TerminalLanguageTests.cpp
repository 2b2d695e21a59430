// The forms at the terminal and under a script speak the user's language:
// a message box's buttons, a box's refusal and what the driver says when
// the input ends while a form waits, in Chinese and, by the user's setting,
// in English.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "HostProgramTest.h"

namespace {

class TerminalLanguageInTheHost : public hosttest::HostProgramTest {
protected:
    TerminalLanguageInTheHost() : HostProgramTest("retail-host-terminal-language") {}
    void SetUp() override {
        writeDemoSettings();
        copyDemoShop();
    }
    void speakEnglish() {
        std::ofstream(settingsFile(), std::ios::app) << "[HKCU\\Software\\Tessary\\Retail]\n\"Language\"=\"en\"\n";
    }
    // A top-up of 100 on a card in the stored-value window with a remark too
    // long for its column, then the question before the save, answered
    // with `answer` by a person at the terminal.
    int topUpAtTheTerminal(const std::string& answer) {
        return run(shopArgument(),
                   "demo\nPa55-w0rd!\n20100108\nfocus itNo(1)\ntype 8800000004\nkey {ENTER}\n"
                   "cell vsDetail(1) 3 1\ntype 100\nkey {ENTER}\nedit vsDetail(1) 8 1 " +
                       std::string(60, 'x') + "\n1\nclick cmdOk\n" + answer + "\nq\nq\n");
    }
    // The same under a script that ends while the window waits.
    int topUpByScript(const std::string& answer) {
        return runScriptOnShop("20100108",
                               "focus itNo(1)\ntype 8800000004\nkey {ENTER}\ncell vsDetail(1) 3 1\n"
                               "type 100\nkey {ENTER}\nclick cmdOk\nanswer " +
                                   answer + "\n");
    }
    std::string amountSaved() {
        return one("select count(*) from T_Pos_AddMoneyList where FCardId = '8800000004' and FPlusAmt = 100");
    }
};

TEST_F(TerminalLanguageInTheHost, ButtonsRefusalsAndTheDriversWordsAreChineseByDefault) {
    EXPECT_EQ(topUpAtTheTerminal("否"), 0) << output;
    EXPECT_TRUE(has("【备注】最多只能输入40个字节")) << output;
    EXPECT_TRUE(has("是否确认【会员卡充值】?（共1张卡）\n    1) 是  2) 否\n")) << output;
    EXPECT_EQ(amountSaved(), "0") << "answered No by its caption";

    EXPECT_EQ(topUpByScript("否"), 1) << output;
    EXPECT_TRUE(has("!! 输入已经结束，模态窗体“储值管理”（“frmStoreCardManage”）还在等待")) << output;
    EXPECT_EQ(amountSaved(), "0");
    // The scripts written so far answer by the button's constant name.
    EXPECT_EQ(topUpByScript("Yes"), 1) << output;
    EXPECT_EQ(amountSaved(), "1");
}

TEST_F(TerminalLanguageInTheHost, ButtonsRefusalsAndTheDriversWordsAreEnglishByTheUsersSetting) {
    speakEnglish();
    EXPECT_EQ(topUpAtTheTerminal("No"), 0) << output;
    EXPECT_TRUE(has("\"备注\" holds at most 40 bytes (a Chinese character counts 2): the text is too long.")) << output;
    EXPECT_TRUE(has("是否确认【会员卡充值】?（共1张卡）\n    1) Yes  2) No\n")) << output;
    EXPECT_FALSE(has("最多只能输入")) << output;

    EXPECT_EQ(topUpByScript("是"), 1) << output;
    EXPECT_TRUE(has("has no button \"是\" (it offers: Yes No)")) << output;
    EXPECT_EQ(topUpByScript("No"), 1) << output;
    EXPECT_TRUE(has("the input ended while the modal form \"储值管理\" (frmStoreCardManage) waits")) << output;
    EXPECT_EQ(amountSaved(), "0");
}

}  // namespace
