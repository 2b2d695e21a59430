#pragma once
// ConfigMaintain ("QelMCardManage.ConfigMaintain"): the member settings of
// the card desk, kept in the account set's t_systemprofile under a category
// ("VIP"). The desk reads a category as a dictionary and saves the settings
// it changed with an SQL batch of its own, which runs here as one
// transaction together with the operation log line "修改会员设置" (MCM0003).
//
//   auto config = host::ProxyGlobal::instance()->create<QelMCardManage::ConfigMaintain>(
//       "QelMCardManage.ConfigMaintain");
//   auto settings = config->getConfigInfo("VIP");     // FKey -> FValue; nullptr when it cannot be read (why: in Err)
//   Variant batch(std::string("update t_systemprofile set FValue='1' where FCategory='VIP' and FKey='X'"));
//   config->saveConfigInfo(batch, Variant(asRead));    // raises: nothing of the batch remains
//
// The desk hands over, with its batch, the values it read of the settings
// the batch changes (FKey to the text of FValue, Null for a setting not
// stored): they are compared with the stored ones inside the transaction,
// and a setting another clerk changed since refuses the save with
// host::RecordChangedError, writing nothing. A failed save raises its error
// (a read-only shop, a full disk, a value too long for its column), so that
// the desk tells it by its cause. A failed read answers nullptr. The class
// has no TransMode.
#include <memory>
#include <string>

#include "QelMCardManage/MemberServiceFrame.h"
#include "automation/Variant.h"

namespace lumo {
class Dictionary;
}

namespace QelMCardManage {

class ConfigMaintain : public MemberServiceFrame {
public:
    ConfigMaintain();
    const automation::ClassInfo& classInfo() const override;

    // Runs the caller's batch (the text of `properties`) and logs the change,
    // all or nothing; True when it ran. `asRead` (optional): the values read
    // of the settings the batch changes, compared first.
    bool saveConfigInfo(automation::Variant& properties, const automation::Variant& asRead = {});
    // The settings of a category (setting name to value); empty when the
    // category has no rows.
    std::shared_ptr<lumo::Dictionary> getConfigInfo(const std::string& category);

private:
    automation::Variant getConfigInfoLate(const std::string& category);
};

}  // namespace QelMCardManage
