// Several processes hook and unhook the same entries at once: the lock row
// serialises the saves, so group numbers stay unique, no entry is hooked
// beyond its quantity, and every entry's cumulative quantity is the sum of
// its relation rows.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "HookTierFixture.h"
#include "ado/Recordset.h"
#include "host/ProxyGlobal.h"

namespace {

using automation::Variant;

// One process: its own data source and connections, a few hooks of 3 of the
// invoice entry with 3 of the receipt, removing every second group it made.
[[noreturn]] void hookAndUnhook(const std::string& login, int seed) {
    int failures = 0;
    try {
        auto source = std::make_shared<ZarGlobal::CDataSource>();
        source->setDsn(login);
        host::ProxyGlobal::instance()->setMonitor(source);
        auto factory = host::ProxyGlobal::instance();
        auto get = factory->create<QelMHookBill::HookBillGetData>("QelMHookBill.HookBillGetData");
        auto save = factory->create<QelMHookBill::HookBillSaveData>("QelMHookBill.HookBillSaveData");
        auto profile = get->GetProfiles(login);
        for (int i = 0; i < 4; ++i) {
            Variant numbers;
            try {
                save->HookBill(login, HookTier::selection("10:1:3", "22:1:3"), 0, profile, numbers);
                if ((i + seed) % 2 == 0) {
                    auto group = get->GetThisBillInfo(login, 0, 10);
                    save->UnHookBill(login, 0, group->value("FHookInterID").toLong());
                }
            } catch (const automation::AutomationError& e) {
                // Refused beyond the quantity, or a group another process removed: expected.
                if (e.description().find("超过") == std::string::npos &&
                    e.description().find("反钩稽") == std::string::npos)
                    ++failures;
            }
        }
    } catch (...) {
        ++failures;
    }
    ::_exit(failures == 0 ? 0 : 1);
}

TEST(HookConcurrency, ProcessesHookAndUnhookTheSameEntries) {
    HookTier tier(
        "insert into ICStockBill (FInterID, FTranType, FBillNo, FDate, FSupplyID, FPOStyle, FCheckerID) values (22, 1, "
        "'IN-22', '2026-03-07', 100, 251, 16394);"
        "insert into ICStockBillEntry (FInterID, FEntryID, FItemID, FDCStockID, FQty, FAmount) values (22, 1, 1, 901, "
        "10, "
        "100);");
    std::vector<pid_t> children;
    for (int seed = 0; seed < 3; ++seed) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) hookAndUnhook(tier.login(), seed);
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(tier.rows("select count(*) from (select FGroupNo from ICHookRelations where FIBTag=0 group by FGroupNo "
                        "having count(*)>1) x"),
              "0");
    EXPECT_EQ(tier.rows("select count(*) from ICPurchaseEntry where abs(FAllHookQTY)>abs(FQty) union all "
                        "select count(*) from ICStockBillEntry where abs(FAllHookQTY)>abs(FQty)"),
              "0;0");
    EXPECT_EQ(
        tier.rows("select count(*) from ICPurchaseEntry e where e.FAllHookQTY<>(select isnull(sum(r.FHookQty),0) "
                  "from ICHookRelations r where r.FIBTag=0 and r.FIBInterID=e.FInterID and r.FEntryID=e.FEntryID)"),
        "0");
    EXPECT_EQ(
        tier.rows("select count(*) from ICStockBillEntry e where e.FAllHookQTY<>(select isnull(sum(r.FHookQty),0) "
                  "from ICHookRelations r where r.FIBTag=1 and r.FIBInterID=e.FInterID and r.FEntryID=e.FEntryID)"),
        "0");
    // Each group standing has one credit record more for its making than for its removal.
    EXPECT_EQ(tier.rows("select count(distinct FGroupNo) from ICHookRelations"),
              tier.rows("select sum(case FDoSwitch when 1 then 1 else -1 end) from t_SaleCreditAdjust"));
    EXPECT_NE(tier.rows("select count(*) from t_SaleCreditAdjust"), "0");
}

}  // namespace
