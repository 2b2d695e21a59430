/*
 * Records a credit adjustment asked for by a client as a row in t_SaleCreditAdjust, unless a
 * system profile setting refuses it. The login string inside the request names both the account
 * set to open and the user to record.
 */
#include "host/SaleCredit.h"

#include "ado/Connection.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "host/LoginProperties.h"
#include "lumo/Dictionary.h"
#include "vb/Clock.h"

namespace host {

bool SaleCredit::adjustCredit(automation::Variant& request) {
    auto dictionary = request.isObject() ? std::dynamic_pointer_cast<lumo::Dictionary>(request.obj()) : nullptr;
    if (!dictionary) automation::raise(automation::err::InvalidCall, "QelMSaleCredit.clsSetData.AdjustCredit");
    const std::string props = dictionary->getValue("sDsn").toString();
    auto db = AccountSet::open(props);
    // Only the exact text "1" refuses; a missing setting lets the adjustment through.
    auto refused =
        firstValue(*db, "select FValue from t_SystemProfile where FCategory='SaleCredit' and FKey='RefuseAdjust'");
    if (refused && refused->toText() == "1") {
        // A refusal is left in Err and returned as false, before anything is inserted, whereas a
        // request that is not a Dictionary raises an error.
        automation::Err().set(automation::ErrorState{-1, "QelMSaleCredit.clsSetData", "信用调整被拒绝。"});
        return false;
    }
    auto login = LoginProperties::parse(props);
    // A login string without a user id is recorded under user 0.
    int32_t userId = login.find(LoginProperties::UserID) ? login.userId() : 0;
    // Entries the request lacks are stored as 0, and the date comes from the program's clock
    // rather than from the database server.
    runSql(*db,
           "insert into t_SaleCreditAdjust (FGroupNo, FDoSwitch, FActType, FBillSource, FUserID, FDate) "
           "values (?, ?, ?, ?, ?, ?)",
           {dictionary->getValue("FGroupNo", automation::Variant(0)).toLong(),
            dictionary->getValue("DoSwitch", automation::Variant(0)).toLong(),
            static_cast<int32_t>(dictionary->getValue("ActType", automation::Variant(0)).toInteger()),
            static_cast<int32_t>(dictionary->getValue("BillSource", automation::Variant(0)).toInteger()), userId,
            toSqlValue(automation::Variant(vb::Clock::instance().now()))});
    return true;
}

const automation::ClassInfo& SaleCredit::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<SaleCredit>(
        "clsSetData", [](auto& c) { c.method("AdjustCredit", &SaleCredit::adjustCredit); });
    return info;
}

void registerSaleCredit() { automation::Registry::instance().addClass<SaleCredit>("QelMSaleCredit.clsSetData"); }

}  // namespace host
