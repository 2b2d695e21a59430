// The points window (20100107) from "retail-host run" on the demo shop: an
// award to a listed set of cards, a deduction, a clearing, a new gift offer
// and its redemption, as a clerk drives them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "HostProgramTest.h"

namespace {

class PointWindowInTheHost : public hosttest::HostProgramTest {
protected:
    PointWindowInTheHost() : HostProgramTest("retail-host-points") {}

    void SetUp() override {
        writeDemoSettings();
        copyDemoShop();
    }

    int runScript(const std::string& scriptText) {
        auto p = dir.path() / "points.script";
        std::ofstream(p) << scriptText;
        return run("run 20100107 --script '" + p.string() + "' --shop '" + shop.string() + "' --user demo",
                   "Pa55-w0rd!\n");
    }
    double number(const std::string& sql) { return std::stod(one(sql)); }
};

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

TEST_F(PointWindowInTheHost, AwardDeductionClearingGiftOfferAndRedemptionLandWithTheirRows) {
    // Points cards the window lists: in normal use, not disabled, with points left.
    const std::string eligible =
        "from T_Pos_VipRecord r join T_Pos_VipType t on t.FTypeId = r.FCardType where t.FAccFlag = '1' and "
        "r.FCardStatus = '0' and r.FDeleted = 0 and r.FAccNum - r.FDecNum > 20 and r.FVipEndDate >= date('now', '+1 "
        "day')";
    const auto top = rows("select r.FAccNum - r.FDecNum " + eligible + " order by 1 desc limit 3");
    ASSERT_EQ(top.size(), 3u);
    const std::string bound = top[2];
    // The window lists every points card in normal use with at least that many points.
    const auto awarded = rows(
        "select r.FCardId from T_Pos_VipRecord r join T_Pos_VipType t on t.FTypeId = "
        "r.FCardType where t.FAccFlag = '1' and r.FCardStatus = '0' and r.FDeleted = 0 and "
        "r.FAccNum - r.FDecNum >= " +
        bound + " order by r.FCardId");
    const auto others = rows("select r.FCardId " + eligible + " and r.FAccNum - r.FDecNum < " + bound +
                             " order by r.FAccNum - r.FDecNum desc limit 2");
    ASSERT_EQ(others.size(), 2u);
    const std::string deducted = others[0], cleared = others[1];
    const double deductedPoints =
        number("select FAccNum - FDecNum from T_Pos_VipRecord where FCardId = '" + deducted + "'");
    const double clearedPoints =
        number("select FAccNum - FDecNum from T_Pos_VipRecord where FCardId = '" + cleared + "'");
    // The deduction leaves 5 points, which the new offer takes; no demo offer is that cheap.
    ASSERT_GT(number("select min(FVipNum) from T_Pos_VipGift"), 5);
    const std::string item =
        one("select min(FNumber) from t_ICItem where FItemID not in (select FItemID from T_Pos_VipGift)");
    const int offers = static_cast<int>(number("select count(*) from T_Pos_VipGift"));
    std::vector<double> before;
    for (const auto& card : awarded)
        before.push_back(number("select FAccNum from T_Pos_VipRecord where FCardId = '" + card + "'"));

    std::string script = R"(
        expect form frmPointManage
        set txtLeavePoint BOUND
        click cmdSearch(0)
        expect vsDetail(0).MaxRows LISTED
        edit vsDetail(0) 3 1 25
        click cmdBatchAdd(0)
        click cmdOk
        expect dialog 是否确定对列表中会员进行积分奖励？（共LISTED张卡）
        answer Yes
        expect dialog 已保存
        answer OK
        set txtLeavePoint 0
        click optPoint(1)
        set itNo(0) DEDUCTED
        click cmdSearch(0)
        edit vsDetail(0) 3 1 DEDUCT
        click cmdOk
        expect dialog 是否确定对列表中会员进行积分冲减（共1张卡）
        answer Yes
        expect dialog 已保存
        answer OK
        click optPoint(2)
        set itNo(0) CLEARED
        click cmdSearch(0)
        click cmdOk
        expect dialog 你确认现在对列表中的会员进行积分清零操作？（共1张卡）
        answer Yes
        expect dialog 已保存
        answer OK
        tab sstbPoint 1
        expect vsDetail(1).MaxRows OFFERS
        click cmdAdd(1)
        edit vsDetail(1) 1 NEWROW ITEM
        cell vsDetail(1) 7 NEWROW
        edit vsDetail(1) 7 NEWROW 5
        click cmdOk
        expect dialog 确定保存礼品设置修改？
        answer Yes
        expect dialog 已保存
        answer OK
        tab sstbPoint 2
        set itNo(2) DEDUCTED
        click cmdSearch(2)
        expect vsDetail(2).MaxRows 1
        check vsDetail(2) 1 1
        click cmdOk
        expect dialog 确定对会员[DEDUCTED]的积分进行礼品兑换？
        answer Yes
        expect dialog 已保存
        answer OK
        expect itLeavePoint(2) 0
        close
    )";
    char deduct[32];
    std::snprintf(deduct, sizeof deduct, "%g", deductedPoints - 5);
    replaceAll(script, "BOUND", bound);
    replaceAll(script, "LISTED", std::to_string(awarded.size()));
    replaceAll(script, "DEDUCTED", deducted);
    replaceAll(script, "DEDUCT\n", std::string(deduct) + "\n");
    replaceAll(script, "CLEARED", cleared);
    replaceAll(script, "OFFERS", std::to_string(offers));
    replaceAll(script, "NEWROW", std::to_string(offers + 1));
    replaceAll(script, "ITEM", item);
    ASSERT_EQ(runScript(script), 0) << output << script;

    for (size_t i = 0; i < awarded.size(); ++i) {
        EXPECT_EQ(number("select FAccNum from T_Pos_VipRecord where FCardId = '" + awarded[i] + "'"), before[i] + 25)
            << awarded[i];
        EXPECT_EQ(one("select flag, FVipNum from T_Pos_VipGiftList where FCardId = '" + awarded[i] +
                      "' and memo = '积分奖励'"),
                  "3|25");
    }
    EXPECT_EQ(one("select FVipNum from T_Pos_VipGiftList where flag = '1' and memo = '积分冲减' and FCardId = '" +
                  deducted + "'"),
              deduct);
    EXPECT_EQ(number("select FAccNum - FDecNum from T_Pos_VipRecord where FCardId = '" + cleared + "'"), 0);
    EXPECT_EQ(number("select FVipNum from T_Pos_VipGiftList where flag = '5' and FCardId = '" + cleared + "'"),
              clearedPoints);
    EXPECT_EQ(one("select count(*) from T_Pos_VipPointClear"), "1");
    const std::string itemId = one("select FItemID from t_ICItem where FNumber = '" + item + "'");
    EXPECT_EQ(one("select FCardType, FVipNum, FItemNum from T_Pos_VipGift where FItemID = " + itemId), "All|5|1");
    EXPECT_EQ(number("select count(*) from T_Pos_VipGift"), offers + 1);
    EXPECT_EQ(one("select flag, FVipNum, memo from T_Pos_VipGiftList where Fitemid = " + itemId + " and FCardId = '" +
                  deducted + "'"),
              "2|5|礼品兑换");
    EXPECT_EQ(number("select FAccNum - FDecNum from T_Pos_VipRecord where FCardId = '" + deducted + "'"), 0);
    EXPECT_EQ(rows("select FDescription from t_HostLog where FFunctionID = 'MCM0001' and FType = 1 order by FLogID"),
              (std::vector<std::string>{"积分管理---积分奖励", "积分管理---积分冲减", "积分管理---积分清零",
                                        "积分管理---礼品设置", "积分管理---礼品兑换"}));
}

// What the window refuses is told by its cause, naming the column the grid
// shows: a figure written with an exponent, a figure past what points count,
// a day the calendar lacks in the gift set-up; never the runtime's words
// ("Type mismatch") nor a tail of its numbers ("(6 QelMCardManage)").
TEST_F(PointWindowInTheHost, TheGridsRefusalsTellTheirCauseNamingTheColumn) {
    const std::string award = "click optPoint(0)\nset itNo(0) 8800000004\nclick cmdSearch(0)\n";
    const std::string saved = "click cmdOk\nexpect dialog 是否确定对列表中会员进行积分奖励？（共1张卡）\nanswer Yes\n";
    const std::pair<std::string, std::string> cases[] = {
        {award + "edit vsDetail(0) 3 1 1e20\n", "“1e20”是带指数的写法，【积分奖励】需要写成普通的数字。"},
        {award + "edit vsDetail(0) 3 1 100000000000000000000\n" + saved,
         "积分超出可以准确计算的范围（最大 9999999999999.99），未保存！"},
        {"tab sstbPoint 1\nedit vsDetail(1) 8 1 2026-02-29\nclick cmdOk\nanswer Yes\n",
         "第【1】行【有效期始】“2026-02-29”不是有效的日期。"},
        {"tab sstbPoint 1\nedit vsDetail(1) 9 1 0000-00-00\nclick cmdOk\nanswer Yes\n",
         "第【1】行【有效期至】“0000-00-00”不是有效的日期。"},
    };
    for (const auto& [steps, told] : cases) {
        ASSERT_EQ(runScript(steps + "expect dialog \"" + told + "\"\nanswer OK\n"), 1) << steps << output;
        // The script ends with the window still open: every line before ran.
        EXPECT_TRUE(has("输入已经结束")) << steps << output;
        // A save refused keeps the rows typed, which go with the window, said.
        EXPECT_EQ(has("“积分管理”中输入的数据没有保存，已经放弃。"), steps.find("click cmdOk") != std::string::npos)
            << steps << output;
    }
}

// 礼品设置: a warehouse typed while its name list is open under the cell is
// weighed as the clerk leaves the cell, for another column or another row:
// a name two warehouses share is told then, and again when typed again after a warehouse was taken; the save
// refuses it as shared, naming the row and column, and the row stays.
TEST_F(PointWindowInTheHost, AWarehouseTypedWithItsNameListOpenIsToldAsTheCellIsLeft) {
    exec("insert into t_Stock (FItemID, FNumber, FName) values (1091, '91', '后仓'), (1092, '92', '后仓')");
    const std::string row = std::to_string(std::stoi(one("select count(*) from T_Pos_VipGift")) + 1);
    std::string script = R"(
        tab sstbPoint 1
        click cmdAdd(1)
        edit vsDetail(1) 1 ROW 01.00002
        edit vsDetail(1) 10 ROW 后仓
        cell vsDetail(1) 10 ABOVE
        expect dialog 【对应仓库】“后仓”是多条记录共有的名称：请输入它的代码，或从列表中选择。
        answer OK
        edit vsDetail(1) 10 ROW 01.01
        cell vsDetail(1) 7 ROW
        expect cell vsDetail(1) 10 ROW 旗舰店仓库
        edit vsDetail(1) 10 ROW 后仓
        cell vsDetail(1) 7 ROW
        expect dialog 【对应仓库】“后仓”是多条记录共有的名称：请输入它的代码，或从列表中选择。
        answer OK
        click cmdOk
        expect dialog 确定保存礼品设置修改？
        answer Yes
        expect dialog 第【ROW】行【对应仓库】“后仓”是多条记录共有的名称：请输入它的代码，或从列表中选择。
        answer OK
        expect cell vsDetail(1) 10 ROW 后仓
        close
        answer No
    )";
    replaceAll(script, "ABOVE", std::to_string(std::stoi(row) - 1));
    replaceAll(script, "ROW", row);
    ASSERT_EQ(runScript(script), 0) << output << script;
    EXPECT_EQ(one("select count(*) from T_Pos_VipGift where FBranchID in (1091, 1092)"), "0");
}

}  // namespace
