// What a hostile clerk types on the roads where a value once reached its
// column unchecked, through the program's windows as a script drives them on
// the demo shop: each is refused in Chinese naming its field, or stored as
// shown, and the windows show and take the text a person sees.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "InProcessRun.h"

namespace {

namespace fs = std::filesystem;

// The suite's tests keep to rows of their own (cards 55..., 66..., 77..., card
// type 91).
class ValuesInTheHost : public hosttest::SharedShopHostTest {
protected:
    ValuesInTheHost() : SharedShopHostTest("retail-host-values") {}

    // Runs `retail-host run WHAT --script`, failing the test (with what was
    // printed) unless the script ran to its end.
    void play(const std::string& what, const std::string& script) {
        EXPECT_EQ(runHere("run " + what, script), 0) << script << output;
        EXPECT_FALSE(has("!!")) << output;
    }

    // A card of the demo shop in normal use.
    std::string cardInUse() {
        return one("select min(FCardId) from T_Pos_VipRecord where FCardStatus = '0' and FDeleted = 0");
    }
};

// Characters GBK lacks reach no varchar column: a function key's texts, the
// card readers' prefix, batch card making's prefix, a server parameter.
TEST_F(ValuesInTheHost, CharactersGbkLacksAreRefusedNamingTheField) {
    const std::string keys = one("select group_concat(coalesce(FFuncUdname, '') || Memo, ',') from T_Pos_Function");
    play("20080207", R"(
        expect form frmPOSFun
        edit fpSpread 3 1 结😀
        expect dialog 【显示名称】不能输入“😀”：这个字符不在GBK字符集中，保存不了。
        answer OK
        edit fpSpread 6 1 备😀
        expect dialog 【备注】不能输入“😀”：这个字符不在GBK字符集中，保存不了。
        answer OK
        click cmdCancel
    )");
    EXPECT_EQ(one("select group_concat(coalesce(FFuncUdname, '') || Memo, ',') from T_Pos_Function"), keys);

    play("20100104", R"(
        expect form frmMemberConfig
        set txtCardNumProfix 😀
        expect dialog 【读卡器前缀】不能输入“😀”：这个字符不在GBK字符集中，保存不了。
        answer OK
        click cmdExit
    )");

    play("20100105", R"(
        expect form frmBatchMakeCard
        click iptCard(1) button
        expect form frmMCType
        dblclick Ldg 1
        expect form frmBatchMakeCard
        set iptCard(5) 😀
        set iptCard(6) 5500000001
        set IntCardCount 2
        click cmdOK
        expect dialog 【前缀】只能是字母和数字，“😀”不行！
        answer OK
        click cmdCancel
        expect dialog 数据已经修改，是否保存？
        answer No
    )");
    EXPECT_EQ(one("select count(*) from T_Pos_VipRecord where FCardId like '%5500000001'"), "0");

    play("acctctl", R"(
        expect form frmAcctCtl
        set txtProfileKey Greeting
        set txtProfileValue 值😀
        click cmdSetProfile
        expect lblMessage 【参数值】不能输入“😀”：这个字符不在GBK字符集中，保存不了。
        click cmdClose
        expect dialog 数据已经修改，是否保存？
        answer No
    )");
}

// Amounts keep to whole hundredths within what money counts exactly, and a
// refusal names the bound that was passed.
TEST_F(ValuesInTheHost, AmountsPastTheRulesAreRefusedOrStoredAsShown) {
    play("20100102", R"(
        expect form frmMemberCard
        pick tv K_01
        click tblViewItem iNew
        expect form frmMCEdit
        set InputTool(0) 7700000001
        set InputTool(1) 7700000001
        set InputTool(10) 1.005
        key {TAB}
        expect InputTool(10) 1.01
        set chkContinue 0
        click cmdSave
        expect form frmMemberCard
    )");
    EXPECT_EQ(one("select FVipTax from T_Pos_VipRecord where FCardId = '7700000001'"), "1.01");

    const std::string most = "【储值卡最大充值金额】的值不能大于9999999999999.99。";
    play("20100104", R"(
        expect form frmMemberConfig
        tab SSTabConfig 1
        set fltMaxFillAmount 12345678901234.56
        expect dialog )" +
                         most + R"(
        answer OK
        set fltMaxFillAmount 10000000000000
        expect dialog )" +
                         most + R"(
        answer OK
        set fltMaxFillAmount 123456789012345678
        expect dialog )" +
                         most + R"(
        answer OK
        click cmdExit
    )");

    const std::string item =
        one("select min(FNumber) from t_ICItem where FItemID not in (select FItemID from T_Pos_VipGift)");
    const std::string offers = one("select count(*) from T_Pos_VipGift");
    const std::string row = std::to_string(std::stoi(offers) + 1);
    play("20100107", R"(
        expect form frmPointManage
        tab sstbPoint 1
        click cmdAdd(1)
        edit vsDetail(1) 1 )" +
                         row + " " + item + R"(
        edit vsDetail(1) 7 )" +
                         row + R"( 99999999999999
        click cmdOk
        expect dialog 确定保存礼品设置修改？
        answer Yes
        expect dialog "第【)" +
                         row + R"(】行对应积分超出可以准确计算的范围（最大 9999999999999.99），未保存！"
        answer OK
        close
        expect dialog 数据已经改变，是否保存？
        answer No
    )");
    EXPECT_EQ(one("select count(*) from T_Pos_VipGift"), offers);
}

// Dates are told in Chinese naming the field, a card is never saved
// already expired, and an extension past the calendar's end is refused.
TEST_F(ValuesInTheHost, DatesAreRefusedInTheClerksWords) {
    play("20100102", R"(
        expect form frmMemberCard
        pick tv K_01
        click tblViewItem iNew
        expect form frmMCEdit
        set InputTool(13) 2026-02-29
        key {TAB}
        expect dialog 【出生日期】“2026-02-29”不是有效的日期。
        answer OK
        set InputTool(0) 7700000002
        set InputTool(1) 7700000002
        set InputTool(4) 2026-12-16
        set InputTool(5) 2020-01-01
        set chkContinue 0
        click cmdSave
        expect dialog 【有效期到】2020-01-01早于【有效期从】2026-12-16，会员卡一保存就已过期，请改正有效期！
        answer OK
        click cmdCancel
        expect dialog 当前数据已修改，是否保存？
        answer No
    )");
    play("20100105", R"(
        expect form frmBatchMakeCard
        set iptCard(3) 2099-13-45
        key {TAB}
        expect dialog 【有效期从】“2099-13-45”不是有效的日期。
        answer OK
        click iptCard(1) button
        expect form frmMCType
        dblclick Ldg 1
        expect form frmBatchMakeCard
        set iptCard(3) 2026-12-16
        set iptCard(4) 2020-01-01
        set iptCard(6) 5500000001
        click cmdOK
        expect dialog 【有效期到】2020-01-01早于【有效期从】2026-12-16，会员卡一保存就已过期，请改正有效期！
        answer OK
        click cmdCancel
        expect dialog 数据已经修改，是否保存？
        answer No
    )");
    EXPECT_EQ(one("select count(*) from T_Pos_VipRecord where FCardId in ('7700000002', '5500000001')"), "0");

    const std::string card = cardInUse();
    exec("update T_Pos_VipRecord set FVipEndDate = '9999-12-01 00:00:00.000' where FCardId = '" + card + "'");
    play("20100103", R"(
        expect form frmMemCardManage
        set itNumber )" + card +
                         R"(
        click cmdSearch
        click cmdStatus(2)
        answer 36499
        expect dialog 延期36499天后有效期将超过9999-12-31，这张会员卡最多还能延期30天！
        answer OK
        answer 30
        expect dialog-contains 延期操作成功
        answer OK
        close
    )");
    EXPECT_EQ(one("select substr(FVipEndDate, 1, 10) from T_Pos_VipRecord where FCardId = '" + card + "'"),
              "9999-12-31");

    play("acctctl", R"(
        expect form frmAcctCtl
        set txtProfileKey Long
        set txtProfileValue )" +
                        std::string(3000, 'x') + R"(
        click cmdSetProfile
        expect lblMessage 【参数值】最多只能输入255个字节（一个汉字算2个字节），输入的内容过长。
        click cmdClose
        expect dialog 数据已经修改，是否保存？
        answer No
    )");
}

// Batch card making counts only digits, and a run started again after one
// broken off says how many existing numbers it passed over.
TEST_F(ValuesInTheHost, BatchCardMakingCountsDigitsOnlyAndTellsWhatItSkipped) {
    const std::string pickType = R"(
        expect form frmBatchMakeCard
        click iptCard(1) button
        expect form frmMCType
        dblclick Ldg 1
        expect form frmBatchMakeCard
    )";
    play("20100105", pickType + R"(
        set iptCard(6) 55ab01
        set IntCardCount 2
        click cmdOK
        expect dialog 【开始号】只能是0到9的数字，“55ab01”不行！
        answer OK
        set iptCard(6) 6600000001
        click cmdOK
        expect dialog 制卡成功,共生成了2张会员卡
        answer OK
        set IntCardCount 4
        click cmdOK
        expect dialog 会员卡号6600000001已存在，是否继续!
        answer Yes
        expect dialog 制卡成功,共生成了4张会员卡,跳过了2个已存在的卡号
        answer OK
        click cmdCancel
    )");
    EXPECT_EQ(
        rows("select FCardId from T_Pos_VipRecord where FCardId like '66000000%' order by FCardId"),
        (std::vector<std::string>{"6600000001", "6600000002", "6600000003", "6600000004", "6600000005", "6600000006"}));
}

// The terminal and the script driver show and take the text a person sees.
TEST_F(ValuesInTheHost, TheTerminalShowsAndTakesWhatAPersonSees) {
    play("20100105", R"(
        expect form frmBatchMakeCard
        expect iptCard(2) 未使用
        pick iptCard(2) 正常
        expect iptCard(2) 正常
        click cmdCancel
        expect dialog 数据已经修改，是否保存？
        answer No
    )");
    play("hook", R"(
        expect form frmHook
        expect cboHookType 采购发票
        set txtInvoice HK-PI-001
        click cmdOpen
        show
        click cmdClose
    )");
    EXPECT_TRUE(has("未钩稽")) << output;
    play("rpt10801", R"(
        expect form frmFilter10801
        set DtpBDate 2020-01-01 00:00:00
        set DtpEDate 2026-11-30 23:59:59
        read DtpEDate
        help DtpEDate
        close
    )");
    EXPECT_TRUE(has("2026-11-30 23:59")) << output;
    EXPECT_TRUE(has("T23:59:59")) << output;
}

// Issue 80's smaller points: an item price is stored as shown or refused, an
// export prompt answered with its OK caption keeps its file, shift times are
// real times, and a card type converts each figure of points at one rate.
TEST_F(ValuesInTheHost, PricesExportsShiftTimesAndConversionStepsKeepToTheirRules) {
    play("item 02.00007", R"(
        expect form frmItem
        edit Spread 4 1 12.34565
        expect dialog 第1行的零售价[12.34565]的小数超过4位，请重新输入！
        answer OK
        click cmdCancel
        expect dialog 数据已经修改，是否保存？
        answer Yes
        expect dialog 第1行的零售价[12.34565]的小数超过4位，请重新输入！
        answer OK
        click cmdCancel
        expect dialog 数据已经修改，是否保存？
        answer No
    )");
    EXPECT_EQ(one("select count(*) from t_ItemPrice where FSalePrice = 12.34565"), "0");

    const fs::path exports = dir.path() / "exports";
    fs::create_directories(exports);
    std::ofstream(suiteSettings(), std::ios::app)
        << "[HKCU\\Software\\Tessary\\Retail\\Host]\n\"ExportFolder\"=\"" << exports.string() << "\"\n";
    play("rpt10801", R"(
        expect form frmFilter10801
        click VyxRptFilter OK
        expect form frmReportView
        click cmdExport
        answer 确定
        expect dialog-contains 已引出到
        answer OK
        click cmdClose
    )");
    EXPECT_FALSE(fs::exists("确定"));
    EXPECT_FALSE(fs::is_empty(exports));

    play("20080110", R"(
        expect form frmRetailConfig
        expect cell grdConfig 1 3 pos_m_endtime
        edit grdConfig 2 3 abc
        click cmdOK
        expect dialog "【早班结束时间】“abc”不是有效的班次时间：要写成 时:分:秒 加上第几天（1 或 2），如 08:00:001。"
        answer OK
        edit grdConfig 2 3 25:61:001
        click cmdOK
        expect dialog "【早班结束时间】“25:61:001”不是有效的班次时间：要写成 时:分:秒 加上第几天（1 或 2），如 08:00:001。"
        answer OK
        click cmdCancel
        expect dialog 数据已经修改，是否保存？
        answer No
    )");
    EXPECT_EQ(one("select FValue from t_SystemProfile where FCategory = 'POS' and FKey = 'pos_m_endtime'"),
              "14:00:001");

    play("20100101", R"(
        expect form frmMCType
        click tblViewItem iNew
        expect form frmMCTypeEdit
        set iptNumber 91
        set iptName 阶梯卡
        tab SSTabMCInfo 1
        set chkPoint 1
        click cmdAdd(1)
        click fpPoint 2 1
        answer 1
        edit fpPoint 4 1 10
        edit fpPoint 5 1 2
        tab SSTabMCInfo 2
        set chkStore 1
        set chkPointToStore 1
        click cmdAdd(2)
        edit fpStore 1 1 5000
        edit fpStore 2 1 10
        click cmdAdd(2)
        edit fpStore 1 2 5000
        edit fpStore 2 2 20
        set chkContinue 0
        click cmdSave
        expect dialog 本行分值不能和第【1】行分值重复！
        answer OK
        edit fpStore 1 2 1000.5
        click cmdSave
        expect dialog 本行分值必须是整数，“1000.5”不行!
        answer OK
        click cmdCancel
        expect dialog 当前数据已修改，是否保存？
        answer No
    )");
    EXPECT_EQ(one("select count(*) from T_Pos_VipPointToAmt where FTypeId = '91'"), "0");
}

}  // namespace
