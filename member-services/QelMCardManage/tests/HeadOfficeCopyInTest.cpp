// Two branches that share cards with head office on a throwaway PostgreSQL
// server, their operations interleaved, some of them taken by head office
// alone (the branch died after head office's COMMIT): a branch's copy-in
// brings in its own such operations, each row as head office holds it, and
// no other branch's; it replaces its own points totals only, takes the new
// card's member data of a change of card, and leaves a card one of whose
// changes still waits for head office as the branch holds it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BranchOperations.h"
#include "ChangeOfCardBatch.h"
#include "MemberRows.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeCopyIn.h"
#include "QelMCardManage/HeadOfficeDecision.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/MoneyOperation.h"
#include "QelMCardManage/OperationId.h"
#include "ado/Recordset.h"
#include "host/ProxyGlobal.h"
#include "testsupport/PgCluster.h"
#include "testsupport/SharingBranches.h"

namespace {

using branchops::onBranch;
using branchops::onHeadOffice;
using branchops::Query;
using namespace QelMCardManage;

// The member rows, N2 a card of type 02 not issued yet (for C003), and every
// database's points totals of O'NEIL at branches 02 and 03 (ids 12 and 13).
std::string copyInRows() {
    return memberRows() +
           "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, FResidualAmt) "
           "values ('N2', '02', '', '2099-12-31', '9', '0');\n"
           "insert into T_Pos_VipConsume (FCardId, Fbranchid, FBranchno, FVipCurAccNum, FVipAccNum, "
           "FVipMinusTotalNum, FComFlag) values ('O''NEIL', 12, '02', 40, 40, 0, '0'), "
           "('O''NEIL', 13, '03', 40, 40, 0, '0');\n";
}

// Every row of a query, its values joined by "|", one a line.
std::string copiedRows(const Query& run, const std::string& sql) {
    auto result = run(sql);
    const auto* rows = result.lastResultSet();
    std::string text;
    for (size_t r = 0; rows && r < rows->rowCount(); ++r) {
        for (size_t c = 0; c < rows->columnCount(); ++c)
            text += (c ? "|" : "") + (rows->at(r, c).isNull() ? std::string("<null>") : rows->at(r, c).toText());
        text += "\n";
    }
    return text;
}

// Every column of the rows an operation wrote, but their own row numbers.
const char* const kOperationRows[] = {
    "select FOperationID, FBranchNo, FOperDate from T_Pos_VipOperation",
    "select FCardId, Fbranchid, FBranchno, other1, FPlusAmt, FPlusRealAmt, FOldAmt, FResidualAmt, FBalanceStyle, "
    "fuserid, FOperDate, FComFlag, FOperationID from T_Pos_AddMoneyList",
    "select Fbranchid, FBranchno, FCardId, flag, Fitemid, FAuxPropID, FItemNum, FVipNum, FVipPlusAmt, fuserid, "
    "FOperDate, memo, FComFlag, FFlag, FOperationID from T_Pos_VipGiftList",
    "select FDate, FUserID, FFunctionID, FStatement, FDescription, FMachineName, FIPAddress, FOperationID from t_Log",
};

std::string copiedOperation(const Query& run, const std::string& operationId) {
    std::string text;
    for (const char* rows : kOperationRows)
        text += copiedRows(run, std::string(rows) + " where FOperationID = '" + operationId + "' order by 1, 2, 3");
    return text;
}

// Head office decides and commits an operation of the branch, which never
// writes it: as when the branch's process died right after head office's COMMIT.
std::string takenByHeadOfficeAlone(testsupport::SharingBranches& chain, int branch,
                                   const std::function<HeadOfficeChange()>& make) {
    ShopLogin clerk(chain.loginProperties(branch));
    const HeadOfficeChange change = make();
    HeadOfficeDecision decision;
    EXPECT_TRUE(decision.apply(change)) << decision.failure();
    EXPECT_FALSE(decision.commitOrWait(false));
    return change.operationId;
}

// C003 changed for N2, as the card desk's change of card makes it at the logged-in branch.
HeadOfficeChange changeOfCard(const std::string& oldNumber, const std::string& newNumber) {
    auto tier = host::ProxyGlobal::instance()->create<MCMaintain>("QelMCardManage.MCMaintain");
    auto read = tier->execQuery("select * from T_Pos_VipRecord where FCardId = '" + oldNumber + "'");
    ChangeOfCardBatch move;
    move.oldNumber = oldNumber;
    move.newNumber = newNumber;
    move.userId = 16394;
    move.branchId = GetBranchID();
    move.branchNumber = GetBranchNum();
    move.now = "2024-05-20 09:30:00";
    move.operationId = OperationId::make();
    return {move.moveText(*RecordsetToDictionary(*read)), CardChange, move.operationId, {}, {oldNumber, newNumber}};
}

TEST(HeadOfficeCopyIn, ABranchTakesInItsOwnOperationsRowForRowAndNothingOfAnotherBranch) {
    auto& server = testsupport::PgCluster::shared();
    testsupport::ServerBack back(server);
    MemberTier::registerOnce();
    testsupport::SharingBranches chain(server, 2, copyInRows());
    const Query headOffice = onHeadOffice(chain);
    auto alone = [&](int branch, const std::function<MoneyOperation()>& make) {
        return takenByHeadOfficeAlone(chain, branch, [&] { return HeadOfficeChange::of(make()); });
    };
    auto saved = [&](int branch, const std::function<MoneyOperation()>& make) {
        ShopLogin clerk(chain.loginProperties(branch));
        EXPECT_EQ(SaveMoneyOperation(make()), MoneySaved::Now);
    };
    // The two branches' operations on O'NEIL interleave; 02 (branch 0) lacks
    // four of its own, 03 one.
    std::vector<std::string> lacking[2];
    lacking[0].push_back(alone(0, [] { return branchops::award("O'NEIL", 7); }));
    saved(1, [] { return branchops::topUp("O'NEIL", 20); });
    lacking[1].push_back(alone(1, [] { return branchops::deduction("O'NEIL", 3); }));
    lacking[0].push_back(alone(0, [] { return branchops::topUp("O'NEIL", 10); }));
    saved(0, [] { return branchops::award("O'NEIL", 2); });
    lacking[0].push_back(takenByHeadOfficeAlone(chain, 0, [] { return changeOfCard("C003", "N2"); }));
    lacking[0].push_back(alone(0, [] { return branchops::topUp("C001", 10); }));
    // A top-up of C001 at 02 while head office is away waits for it.
    server.stop();
    saved(0, [] { return branchops::topUp("C001", 1); });
    server.start();

    for (int branch : {0, 1}) {
        SCOPED_TRACE("branch " + testsupport::SharingBranches::branchNumber(branch));
        const Query shop = onBranch(chain, branch);
        const std::string own = std::to_string(testsupport::SharingBranches::branchId(branch));
        const std::string other = std::to_string(testsupport::SharingBranches::branchId(1 - branch));
        const std::string otherTotals =
            "select * from T_Pos_VipConsume where Fbranchid = " + other + " order by FCardId";
        const std::string otherTotalsBefore = copiedRows(shop, otherTotals);
        {
            ShopLogin clerk(chain.loginProperties(branch));
            const auto copied = HeadOfficeCopyIn::bringIn();
            EXPECT_EQ(copied.failure, "");
            EXPECT_EQ(copied.copied, static_cast<int32_t>(lacking[branch].size()));
        }
        for (const auto& id : lacking[branch]) {
            EXPECT_NE(copiedOperation(headOffice, id), "");
            EXPECT_EQ(copiedOperation(shop, id), copiedOperation(headOffice, id)) << id;
        }
        // Nothing of the other branch's came in.
        for (const auto& id : lacking[1 - branch]) EXPECT_EQ(copiedOperation(shop, id), "") << id;
        EXPECT_EQ(copiedRows(shop, "select count(*) from T_Pos_VipOperation where FBranchNo <> '" +
                                       testsupport::SharingBranches::branchNumber(branch) + "'"),
                  "0\n");
        // The branch's own totals are head office's; another branch's stay as the branch held them.
        EXPECT_EQ(
            copiedRows(shop, "select * from T_Pos_VipConsume where Fbranchid = " + own + " order by FCardId"),
            copiedRows(headOffice, "select * from T_Pos_VipConsume where Fbranchid = " + own + " order by FCardId"));
        EXPECT_NE(otherTotalsBefore, "");
        EXPECT_EQ(copiedRows(shop, otherTotals), otherTotalsBefore);
    }
    // 02's cards of its copied operations are head office's (the change of
    // card's two every column, the new one with the member's data), but
    // C001, one of whose changes waits: 02's own 51.00, not head office's 60.00.
    const Query branch02 = onBranch(chain, 0);
    EXPECT_EQ(branchops::cardOf(branch02, "O'NEIL"), branchops::cardOf(headOffice, "O'NEIL"));
    for (const char* card : {"C003", "N2"}) {
        const std::string sql = std::string("select * from T_Pos_VipRecord where FCardId = '") + card + "'";
        EXPECT_EQ(copiedRows(branch02, sql), copiedRows(headOffice, sql)) << card;
    }
    EXPECT_EQ(copiedRows(branch02, "select FVipName from T_Pos_VipRecord where FCardId = 'N2'"), "王五\n");
    EXPECT_EQ(branchops::figuresOf(branch02, "C001"), "51 100 0");
    EXPECT_EQ(branchops::figuresOf(headOffice, "C001"), "60 100 0");
}

}  // namespace
