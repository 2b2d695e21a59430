#pragma once
// RetailConfigMaintain ("QelMRetailConfig.RetailConfigMaintain"): the store
// of the account set's point-of-sale settings, the rows of category 'POS' of
// t_SystemProfile, through which the host's retail configuration window
// reads and saves them.
//
//   auto store = automation::CreateObject("QelMRetailConfig.RetailConfigMaintain");
//   auto rows = store->call("GetConfigInfo");           // a list vector of the 'POS' rows
//   store->call("GetItemInfo", "POS", "shift_ctrl");    // one value; "" for none
//   Variant batch("update t_SystemProfile set FValue='1' where FCategory='POS' and FKey='shift_ctrl'");
//   store->call("SaveConfigInfo", byRef(batch));        // True; the batch all or nothing
//   store->call("SaveConfigInfo", byRef(batch), asRead); // refused if a value read changed since
//   auto stocks = store->call("GetStockList", "");      // the stocks not deleted, by number
//
// SaveConfigInfo runs the caller's batch as it is (building it is the
// caller's job; values go in through the one quoting helper) in one
// transaction, joining a unit of work that holds one. Given the values the
// window read of the settings it changes (a lumo::Dictionary, FKey to the
// text of FValue), it first compares them with the stored ones inside that
// transaction and raises host::RecordChangedError, running nothing, when
// another clerk changed one since. No member catches an error: a failing
// batch raises and leaves nothing of it.
#include <memory>
#include <string>

#include "QelMCardManage/MemberServiceFrame.h"
#include "automation/Variant.h"

namespace ado {
class Recordset;
}
namespace lumo {
class Vector;
}

namespace QelMRetailConfig {

class RetailConfigMaintain : public QelMCardManage::MemberServiceFrame {
public:
    RetailConfigMaintain();
    const automation::ClassInfo& classInfo() const override;

    // Runs the batch (the text of `properties`); True once it ran. `asRead`
    // (optional): the values read of the settings the batch changes.
    bool saveConfigInfo(automation::Variant& properties, const automation::Variant& asRead = {});
    // Every 'POS' row (all its columns) as a record dictionary, in the order
    // the database gives them; empty when there is none.
    std::shared_ptr<lumo::Vector> getConfigInfo();
    // The value of one setting; "" when there is no row or it is Null.
    std::string getItemInfo(const std::string& category, const std::string& key);
    // FitemID, FNumber, FName of every stock not deleted, by number.
    // `number` is not used.
    std::shared_ptr<ado::Recordset> getStockList(const std::string& number);

private:
    std::shared_ptr<ado::Recordset> openRecordset(const std::string& sql);
    automation::Variant getConfigInfoLate();
};

}  // namespace QelMRetailConfig
