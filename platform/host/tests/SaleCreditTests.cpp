// The sales-credit stand-in records each adjustment inside the caller's
// transaction and refuses when the account set says so.
#include <gtest/gtest.h>

#include "HostTestShop.h"
#include "ado/Connection.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "host/WriterConnections.h"
#include "lumo/Dictionary.h"

using automation::Variant;
using hosttest::Shop;

namespace {

// The login properties carry the user, while group and doSwitch are the values that come back in
// the stored row. The other items are the same for each request.
Variant request(const std::string& props, int group, int doSwitch) {
    auto d = lumo::Dictionary::create();
    d->setItem("sDsn", Variant(props));
    d->setItem("BillSource", Variant(int16_t{0}));
    d->setItem("ActType", Variant(int16_t{6}));
    d->setItem("DoSwitch", Variant(doSwitch));
    d->setItem("FGroupNo", Variant(group));
    return Variant(d);
}

}  // namespace

TEST(SaleCredit, RecordsInsideTheWritersTransactionAndRefusesWhenSet) {
    Shop shop;
    auto credit = automation::CreateObject("QelMSaleCredit.clsSetData");
    // Kept in a variable because the call takes its argument by reference.
    Variant first = request(shop.props(20), 7, 1);
    EXPECT_TRUE(credit->call("AdjustCredit", automation::byRef(first)).toBool());
    // Joins three columns into one text so that a single scalar checks the whole row: group 7,
    // switch 1, user 20. The subquery has no condition, so it relies on this being the only row so
    // far.
    EXPECT_EQ(shop.scalar("select cast(FGroupNo as varchar(9)) + '|' + cast(FDoSwitch as varchar(9)) + '|' + "
                          "cast(FUserID as varchar(9)) from t_SaleCreditAdjust"),
              "7|1|20");

    // Written on the connection that holds the write transaction: rolled back with it.
    auto writer = host::AccountSet::open(shop.props(20));
    // The transaction is open before the connection is published, so the adjustment made in
    // between becomes part of it, and the connection is withdrawn before the transaction ends.
    writer->beginTrans();
    host::WriterConnections::publish(writer);
    Variant second = request(shop.props(20), 8, 0);
    EXPECT_TRUE(credit->call("AdjustCredit", automation::byRef(second)).toBool());
    host::WriterConnections::withdraw(writer);
    writer->rollbackTrans();
    // Still only the first adjustment. Had the second been written on a connection of its own, it
    // would have survived the rollback and the count would be 2.
    EXPECT_EQ(shop.scalar("select count(*) from t_SaleCreditAdjust"), "1");

    // Set while the credit object already exists, so the setting must be looked up at the call and
    // not when the object is created.
    shop.run("insert into t_SystemProfile (FCategory, FKey, FValue) values ('SaleCredit', 'RefuseAdjust', '1')");
    Variant third = request(shop.props(20), 9, 1);
    // A refusal is a False result with the reason left in Err, not a raised error, and it writes
    // no row.
    EXPECT_FALSE(credit->call("AdjustCredit", automation::byRef(third)).toBool());
    EXPECT_EQ(automation::Err().description(), "信用调整被拒绝。");
    EXPECT_EQ(shop.scalar("select count(*) from t_SaleCreditAdjust"), "1");
}
