// The points window's page 0 driven as a clerk drives it, over a real
// account set: award, deduction and clearing for a list of cards, their
// refusals, the task lock and the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeskShop.h"
#include "PointShop.h"
#include "QelCardManage/NetTask.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/MCMaintain.h"
#include "QelMCardManage/PointBatch.h"
#include "ZarGlobal/CDataSource.h"
#include "automation/Error.h"
#include "automation/Registry.h"
#include "host/ProxyGlobal.h"
#include "lumo/Dictionary.h"
#include "ui/Session.h"

namespace {

using automation::Variant;
using testsupport::ShopRole;

// ShowForm comes back once the script of the ui::Session made beforehand has closed the window, so
// a test builds its session first and checks finished() and the tables right after this call.
void openPointWindow(int page = 0) { automation::CreateObject("QelCardManage.Application")->call("ShowForm", 4, page); }

// The search without a number lists several cards, but points go to row 3 (P3) alone, so the
// confirmation counts one card. In the script's cell steps the column comes before the row: "3 3
// 10" puts 10 in column 3 of row 3. P1 shows 20.00 because it gained 100 and spent 80. After the
// save the cell is back at 0.00 and cmdCancel closes without a question.
TEST(PointAward, WritesJournalBranchTotalAndCardAndSkipsRowsWithoutPoints) {
    DeskShop shop(pointRows());
    ui::Session s(R"(
        expect form frmPointManage
        expect sstbPoint.Tab 0
        click cmdSearch(0)
        expect itCardID(0) P1
        expect itLeavePoint(0) 20.00
        edit vsDetail(0) 3 3 10
        click cmdOk
        expect dialog 是否确定对列表中会员进行积分奖励？（共1张卡）
        answer Yes
        expect dialog 已保存
        answer OK
        expect cell vsDetail(0) 3 3 0.00
        click cmdCancel
    )");
    openPointWindow();
    EXPECT_TRUE(s.finished());
    // P3 had no points and no consumption row at this branch: a new row takes the award twice.
    EXPECT_EQ(shop.value("select FAccNum from T_Pos_VipRecord where FCardId='P3'"), "10");
    EXPECT_EQ(rowOf(shop, "select FVipCurAccNum, FVipAccNum, FComFlag from T_Pos_VipConsume where FCardId='P3'"),
              "10/10/0");
    // Flag 3 marks an award in the journal; the tests below find 1 for a deduction and 5 for a
    // clearing.
    EXPECT_EQ(rowOf(shop, "select flag, FVipNum, FComFlag, memo from T_Pos_VipGiftList where FCardId='P3'"),
              "3/10/0/积分奖励");
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipGiftList"), "1") << "rows with 0 points write nothing";
    EXPECT_EQ(rowOf(shop, "select FDescription, FType from t_HostLog where FFunctionID='MCM0001'"),
              "积分管理---积分奖励/1");
}

// Points typed for the cards listed are asked about before a search lists
// others or another operation puts its own points in the rows: 取消 keeps
// them under their operation, 否 lets them go, 是 saves them first as the
// operation they were typed for.
TEST(PointWindow, PointsTypedAreAskedAboutBeforeASearchOrAnotherOperationDropsThem) {
    // One way of leaving 10 typed points behind: road is the step that would drop them, answer the
    // reply to the question it raises.
    struct Case {
        const char* road;
        const char* answer;
        const char* saving;  // the save's own steps after 是
        const char* after;   // what the window shows afterwards
        // The first journal row expected, as card/flag/points; empty where nothing may have been
        // written.
        const char* journal;
    };
    // Answering 是 does not save silently: the award asks its usual confirmation first, so these
    // steps come between the answer and what the window shows afterwards.
    const char* const saved =
        "expect dialog 是否确定对列表中会员进行积分奖励？（共1张卡）\nanswer Yes\nexpect dialog 已保存\nanswer OK\n";
    const Case cases[] = {
        {"set itNo(0) P2\nclick cmdSearch(0)", "Cancel", "",
         "expect itCardID(0) P3\nexpect cell vsDetail(0) 3 1 10.00\n", ""},
        {"set itNo(0) P2\nclick cmdSearch(0)", "No", "", "expect itCardID(0) P2\nexpect cell vsDetail(0) 3 1 0.00\n",
         ""},
        {"set itNo(0) P2\nclick cmdSearch(0)", "Yes", saved,
         "expect itCardID(0) P2\nexpect cell vsDetail(0) 3 1 0.00\n", "P3/3/10"},
        {"click optPoint(1)", "Cancel", "",
         "expect optPoint(0) True\nexpect cell vsDetail(0) 3 0 积分奖励\nexpect cell vsDetail(0) 3 1 10.00\n", ""},
        {"click optPoint(1)", "Yes", saved, "expect optPoint(1) True\nexpect cell vsDetail(0) 3 0 积分冲减\n",
         "P3/3/10"},
        // The clearing chosen for the cards listed is asked about in turn as the window closes.
        {"click optPoint(2)", "No", "",
         "expect optPoint(2) True\nexpect cell vsDetail(0) 3 0 积分清零\nclick cmdCancel\n"
         "expect dialog 数据已经改变，是否保存？\nanswer No\n",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.road) + " " + c.answer);
        // A new account set for each case, so that an award saved by one case cannot show up in
        // the journal of the next.
        DeskShop shop(pointRows());
        // After 取消 the points are still typed and unsaved, so closing the window raises the same
        // question again and the script has to answer it.
        const bool kept = std::string(c.answer) == "Cancel";
        // The clearing case closes the window within its own after steps; a second cmdCancel would
        // find no window to click.
        const bool closed = std::string(c.after).find("click cmdCancel") != std::string::npos;
        // The script is put together in the order the clerk meets it: type the points, take the
        // road, answer the question, go through the save if there is one, check the window, then
        // close it unless that is done already.
        ui::Session s(std::string("set itNo(0) P3\nclick cmdSearch(0)\nedit vsDetail(0) 3 1 10\n") + c.road +
                      "\nexpect dialog 数据已经改变，是否保存？\nanswer " + c.answer + "\n" + c.saving + c.after +
                      (closed ? "" : "click cmdCancel\n") +
                      (kept ? "expect dialog 数据已经改变，是否保存？\nanswer No\n" : ""));
        openPointWindow();
        EXPECT_TRUE(s.finished());
        // rowOf gives an empty string for a query without rows, so an empty journal here means
        // that nothing was saved.
        EXPECT_EQ(rowOf(shop, "select FCardId, flag, FVipNum from T_Pos_VipGiftList"), *c.journal ? c.journal : "");
    }
}

// The console opens the points window as the first thing the host's data
// source serves, before any call has given that data source the login: the
// journal rows of an award and of a clearing still name the login's user.
TEST(PointJournals, NameTheLoginsUserWhenThePointsWindowIsTheFirstOpened) {
    DeskShop shop(pointRows());
    // This has to follow the DeskShop and precede the opening of the window: the new data source
    // takes the place of the one in use, and the window is then the first to ask it for anything.
    host::ProxyGlobal::instance()->setMonitor(std::make_shared<ZarGlobal::CDataSource>());
    ui::Session s(R"(
        set itNo(0) P3
        click cmdSearch(0)
        edit vsDetail(0) 3 1 10
        click cmdOk
        answer Yes
        expect dialog 已保存
        answer OK
        set itNo(0) P2
        click cmdSearch(0)
        click optPoint(2)
        click cmdOk
        answer Yes
        expect dialog 已保存
        answer OK
        click cmdCancel
    )");
    openPointWindow();
    EXPECT_TRUE(s.finished());
    // The values of a column come back run together, so a second user among the rows would make
    // this text longer than one id. The count below makes sure that both the award and the
    // clearing are covered.
    EXPECT_EQ(shop.column("select distinct fuserid from T_Pos_VipGiftList"), "16394");
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipGiftList"), "2");
    EXPECT_EQ(shop.value("select fuserid from T_Pos_VipPointClear"), "16394");
}

// P1 has 100 - 80 = 20 points left, so deducting 30 is refused; P2 has 100 - 60 = 40, so the same
// 30 goes through and leaves 10. The refused points stay typed, which is why the search for P2
// first asks about them.
TEST(PointDeduction, RefusedBeyondTheRemainingPointsAndWrittenWithinThem) {
    DeskShop shop(pointRows());
    ui::Session s(R"(
        click optPoint(1)
        expect cell vsDetail(0) 3 0 积分冲减
        set itNo(0) P1
        click cmdSearch(0)
        edit vsDetail(0) 3 1 30
        click cmdOk
        expect dialog 是否确定对列表中会员进行积分冲减（共1张卡）
        answer Yes
        expect dialog 卡号【P1】冲减积分超过剩余积分，不能冲减！
        answer OK
        set itNo(0) P2
        click cmdSearch(0)
        expect dialog 数据已经改变，是否保存？
        answer No
        edit vsDetail(0) 3 1 30
        click cmdOk
        expect dialog 是否确定对列表中会员进行积分冲减（共1张卡）
        answer Yes
        expect dialog 已保存
        answer OK
        expect itLeavePoint(0) 10.00
        click cmdCancel
    )");
    openPointWindow();
    EXPECT_TRUE(s.finished());
    // P1 is as it was seeded, while the deduction raised P2's FDecNum from 60 to 90. FAccNum stays
    // at 100 for both, as a deduction adds to what is spent and takes nothing from what was
    // gained.
    EXPECT_EQ(rowOf(shop, "select FAccNum, FDecNum from T_Pos_VipRecord where FCardId='P1'"), "100/80");
    EXPECT_EQ(rowOf(shop, "select FAccNum, FDecNum from T_Pos_VipRecord where FCardId='P2'"), "100/90");
    EXPECT_EQ(shop.value("select FVipMinusTotalNum from T_Pos_VipConsume where FCardId='P2'"), "90");
    EXPECT_EQ(rowOf(shop, "select FCardId, flag, FVipNum, FComFlag from T_Pos_VipGiftList"), "P2/1/30/1");
}

// The first Enter both runs the search and moves the focus to the list; the second goes from the
// tab control to the number box of the page shown.
TEST(PointWindow, EnterMovesOnFromTheNumberBoxAfterItsSearchAndFromTheTabControl) {
    DeskShop shop(pointRows());
    ui::Session s(R"(
        focus itNo(0)
        type P2
        key {ENTER}
        expect itCardID(0) P2
        expect focus vsDetail(0)
        focus sstbPoint
        key {ENTER}
        expect focus itNo(0)
        click cmdCancel
    )");
    openPointWindow();
    EXPECT_TRUE(s.finished());
}

// Deleting row 2 moves P3 up into it while the card's fields show P1, so the list and the fields
// disagree for a moment. Focusing the list must bring the fields back to its active row, still row
// 2, now P3.
TEST(PointWindow, ComingBackToTheListShowsTheCardOfItsActiveRow) {
    DeskShop shop(pointRows());
    ui::Session s(R"(
        click cmdSearch(0)
        click vsDetail(0) 1 2
        expect itCardID(0) P2
        click cmdDel(0)
        expect cell vsDetail(0) 1 2 P3
        expect itCardID(0) P1
        focus vsDetail(0)
        expect itCardID(0) P3
        click cmdCancel
    )");
    openPointWindow();
    EXPECT_TRUE(s.finished());
}

// The limit of 20 lists P1 (20 points), P2 (40) and P6 (100). P3 with none and P7 and P8 with 10
// fall below it; P4, of a type with FAccFlag 0, and P5, with status 2, are left out although each
// holds 100. The window searches again after the save, and as the cleared cards no longer reach
// 20, it reports that no record matches.
TEST(PointClearing, ClearsTheListedCardsWithOneClearingRow) {
    DeskShop shop(pointRows());
    ui::Session s(R"(
        set txtLeavePoint 20
        click cmdSearch(0)
        expect cell vsDetail(0) 1 3 P6
        click optPoint(2)
        expect cell vsDetail(0) 3 1 20.00
        expect cell vsDetail(0) 3 2 40.00
        click cmdOk
        expect dialog 你确认现在对列表中的会员进行积分清零操作？（共3张卡）
        answer Yes
        expect dialog 已保存
        answer OK
        expect dialog 没有符合条件的记录存在!
        answer OK
        expect itLeavePoint(0) 0
        click cmdCancel
    )");
    openPointWindow();
    EXPECT_TRUE(s.finished());
    for (const char* card : {"P1", "P2", "P6"}) EXPECT_EQ(pointsOf(shop, card), 0) << card;
    // The three journaled amounts run together in card order: 20 for P1, 40 for P2 and 100 for P6.
    EXPECT_EQ(shop.column("select FVipNum from T_Pos_VipGiftList where flag='5' order by FCardId"), "2040100");
    // P2 had 60 spent, and clearing its remaining 40 brings the branch total to 100. P6 had no row
    // in T_Pos_VipConsume, so the clearing has to add one.
    EXPECT_EQ(shop.value("select FVipMinusTotalNum from T_Pos_VipConsume where FCardId='P2'"), "100");
    EXPECT_EQ(rowOf(shop, "select FVipMinusTotalNum, FComFlag from T_Pos_VipConsume where FCardId='P6'"), "100/0");
    // One row here for the whole operation, however many cards it cleared; the journal above has
    // one for each card.
    EXPECT_EQ(rowOf(shop, "select count(*), max(memo) from T_Pos_VipPointClear"), "1/积分清除操作");
    EXPECT_EQ(pointsOf(shop, "P7"), 10) << "a card outside the list keeps its points";
}

// Typing 5 and then 0 still counts as a change, so the award asks for confirmation, without a
// number of cards, and only then finds nothing to save. The clearing of P3, which has no points,
// ends without a message after 是 and the window closes at once. Neither leaves a journal, clearing
// or log row.
TEST(PointSave, RowsWithoutPointsWriteNothingAndOnlyAClearingCallsThatSuccess) {
    DeskShop shop(pointRows());
    ui::Session s(R"(
        set itNo(0) P3
        click cmdSearch(0)
        edit vsDetail(0) 3 1 5
        edit vsDetail(0) 3 1 0
        click cmdOk
        expect dialog 是否确定对列表中会员进行积分奖励？
        answer Yes
        expect dialog 没有需要保存的数据！
        answer OK
        click optPoint(2)
        click cmdOk
        expect dialog 你确认现在对列表中的会员进行积分清零操作？
        answer Yes
        click cmdCancel
    )");
    openPointWindow();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipGiftList"), "0");
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipPointClear"), "0");
    EXPECT_EQ(shop.value("select count(*) from t_HostLog where FFunctionID='MCM0001'"), "0");
}

// 确定 with nothing to save says so, as it does after points typed and
// taken back: points typed that the grid shows as 0.00, a list with no
// points typed.
TEST(PointSave, ASaveWithNothingToSaveSaysSo) {
    const char* const told = "expect dialog 没有需要保存的数据！\nanswer OK\n";
    // Neither script answers a confirmation: with no points to save the message comes straight
    // after cmdOk. The first case types 0.001, which the cell rounds to 0.00.
    const std::string cases[] = {
        std::string("edit vsDetail(0) 3 1 0.001\nexpect cell vsDetail(0) 3 1 0.00\nclick cmdOk\n") + told +
            "click cmdCancel",
        std::string("click cmdOk\n") + told + "click cmdCancel",
    };
    for (const auto& typed : cases) {
        SCOPED_TRACE(typed);
        DeskShop shop(pointRows());
        ui::Session s("set itNo(0) P3\nclick cmdSearch(0)\n" + typed + "\n");
        openPointWindow();
        EXPECT_TRUE(s.finished());
        EXPECT_EQ(shop.value("select count(*) from T_Pos_VipGiftList"), "0");
    }
}

// The refusal comes after the confirmation and puts the active column on the points, column 3. It
// must hold for a deduction as well, where taking away -15 would add 15 points. 否 on the change of
// operation resets the cell to 0.00, so -15 has to be typed again.
TEST(PointSave, NegativePointsAreRefusedAtTheirCell) {
    DeskShop shop(pointRows());
    ui::Session s(R"(
        set itNo(0) P2
        click cmdSearch(0)
        edit vsDetail(0) 3 1 -15
        click cmdOk
        answer Yes
        expect dialog 卡号【P2】的积分不能小于0！
        answer OK
        expect vsDetail(0).ActiveCol 3
        click optPoint(1)
        expect dialog 数据已经改变，是否保存？
        answer No
        expect cell vsDetail(0) 3 1 0.00
        edit vsDetail(0) 3 1 -15
        click cmdOk
        answer Yes
        expect dialog 卡号【P2】的积分不能小于0！
        answer OK
        click cmdCancel
        expect dialog 数据已经改变，是否保存？
        answer No
    )");
    openPointWindow();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(pointsOf(shop, "P2"), 40);
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipGiftList"), "0");
}

TEST(PointSave, ARefusedTaskLockSavesNothingAndTheWindowReleasesItsOwnLock) {
    DeskShop shop(pointRows());
    ui::Session s(R"(
        set itNo(0) P2
        click cmdSearch(0)
        edit vsDetail(0) 3 1 5
        click cmdOk
        answer Yes
        expect dialog-contains 当前使用的功能与当前或其他用户有冲突
        answer OK
        click cmdCancel
        expect dialog 数据已经改变，是否保存？
        answer No
    )");
    // Another holder takes the task for P2 before the window opens, so the window's own attempt
    // collides with it. A positive number means the lock was granted; without it the refusal below
    // would prove nothing, hence the ASSERT.
    int32_t other = QelCardManage::BeginNetTask(QelCardManage::CardTask, Variant("P2"), "hy0008");
    ASSERT_GT(other, 0);
    openPointWindow();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(pointsOf(shop, "P2"), 40);
    // The lock has to be given back before the second session, whose identical save must now
    // succeed and raise P2 from 40 to 45.
    QelCardManage::EndNetTask(other);

    ui::Session again(R"(
        set itNo(0) P2
        click cmdSearch(0)
        edit vsDetail(0) 3 1 5
        click cmdOk
        answer Yes
        expect dialog 已保存
        answer OK
        click cmdCancel
    )");
    openPointWindow();
    EXPECT_TRUE(again.finished());
    EXPECT_EQ(pointsOf(shop, "P2"), 45);
    // Taking the same task again shows that the closed window holds no lock on P2; a leftover one
    // would refuse this call.
    int32_t next = QelCardManage::BeginNetTask(QelCardManage::CardTask, Variant("P2"), "hy0008");
    EXPECT_GT(next, 0) << "the window let its lock go when it closed";
    QelCardManage::EndNetTask(next);
}

TEST(PointSave, APointsSaveWhoseLogRowCannotBeWrittenLeavesNothingAndSaysSo) {
    DeskShop shop(pointRows());
    // Dropped after the account set is built, so that the save fails only when it comes to write
    // its log row. The points and the journal row must then be undone with it.
    shop.raw("drop table t_HostLog");
    ui::Session s(R"(
        set itNo(0) P2
        click cmdSearch(0)
        edit vsDetail(0) 3 1 5
        click cmdOk
        answer Yes
        expect dialog-contains 操作日志未能写入，本次操作没有保存。
        answer OK
        expect dialog 保存数据失败！
        answer OK
        click cmdCancel
        answer No
    )");
    openPointWindow();
    EXPECT_TRUE(s.finished());
    // Still 100 - 60 = 40: the 5 points did not stay. They remained typed in the window, so the
    // script also answers the question at closing.
    EXPECT_EQ(pointsOf(shop, "P2"), 40);
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipGiftList"), "0");
}

// ---- the statements themselves, run as one batch on the account set ------------------

struct PointBatchCase {
    const char* name;
    // A plain function pointer: the lambdas below capture nothing and receive the PointBatch as
    // their argument.
    std::string (*batch)(const QelMCardManage::PointBatch&);
    const char* error;  // nullptr: the batch lands
    const char* check;  // a query over the cards after the batch
    // The values of the check's column run together without a separator, in the order of its rows.
    const char* expected;
};

TEST(PointBatchStatements, DoTheirArithmeticOnTheDatabaseAndStopWholeForAShortOrMissingCard) {
    const QelMCardManage::PointBatch b{"0", "", "16394", "积分冲减"};
    // In the first case P1 spends exactly its last 20 (80 + 20 = 100) and P2 another 5 (60 + 5 =
    // 65), giving "10065": a deduction equal to the remaining points is allowed. In the second, 21
    // exceeds P1's 20, and the award to P3 earlier in the batch must vanish too.
    const std::vector<PointBatchCase> cases = {
        {"deduction within the points, rows 1 and 3 in one batch",
         [](const QelMCardManage::PointBatch& b) { return b.deduction(1, "P1", 20) + b.deduction(3, "P2", 5); },
         nullptr, "select FDecNum from T_Pos_VipRecord where FCardId in ('P1','P2') order by FCardId", "10065"},
        {"a deduction short of points takes the award before it along",
         [](const QelMCardManage::PointBatch& b) { return b.award("P3", 5) + b.deduction(2, "P1", 21); },
         "卡号【P1】冲减积分超过剩余积分，不能冲减！",
         "select isnull(FAccNum,0) from T_Pos_VipRecord where FCardId='P3'", "0"},
        {"a missing card", [](const QelMCardManage::PointBatch& b) { return b.award("X9", 5); },
         "卡号【X9】不存在，不能保存！", "select count(*) from T_Pos_VipGiftList", "0"},
        {"clearing journals what is there when it runs",
         [](const QelMCardManage::PointBatch& b) {
             // The update raises P2's gained points to 150 within the same batch. The clearing
             // must journal 150 - 60 = 90 and bring FDecNum to 150, hence "90150"; an amount
             // worked out before the batch ran would have been 40.
             return std::string("update T_Pos_VipRecord set FAccNum=150 where FCardId='P2'\r\n") + b.clearing(1, "P2");
         },
         nullptr,
         "select FVipNum from T_Pos_VipGiftList union all select FDecNum from T_Pos_VipRecord where FCardId='P2'",
         "90150"},
        {"a redemption short of points",
         [](const QelMCardManage::PointBatch& b) {
             // The gift costs 30 points and P1 has 20, so the redemption must fail and leave
             // FDecNum at 80.
             auto gift = lumo::Dictionary::create();
             gift->setItem("FBranchID", "3");
             gift->setItem("FBranchNo", "01.01");
             gift->setItem("FItemID", "12");
             gift->setItem("FItemNum", 1);
             gift->setItem("FVipNum", 30);
             gift->setItem("FAuxPropID", "0");
             return b.redemption(1, "P1", *gift);
         },
         "卡号【P1】积分不足，不能进行兑换！", "select FDecNum from T_Pos_VipRecord where FCardId='P1'", "80"},
    };
    for (const auto& c : cases) {
        DeskShop shop(pointRows());
        auto tier = host::ProxyGlobal::instance()->create<QelMCardManage::MCMaintain>("QelMCardManage.MCMaintain");
        std::string error;
        try {
            tier->executeSQL(QelMCardManage::GetPropsString(), c.batch(b));
        } catch (const automation::AutomationError& e) {
            error = e.description();
        }
        // The description may hold more than the message, so a part of it is enough; a batch that
        // should land must leave no error text at all.
        if (c.error) EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        else EXPECT_EQ(error, "") << c.name;
        // Checked after failures too, since a refused batch must leave the tables as they were.
        EXPECT_EQ(shop.column(c.check), c.expected) << c.name;
    }
}

}  // namespace
