#pragma once
// ConfigMaintain ("QelMCardManage.ConfigMaintain"): the member settings of
// the card desk, kept in the account set's t_systemprofile under a category
// ("VIP"). The desk reads a category as a dictionary and saves the settings
// it changed with an SQL batch of its own, which runs here as one
// transaction together with the operation log line "修改会员设置" (MCM0003).
//
//   auto config = host::ProxyGlobal::instance()->create<QelMCardManage::ConfigMaintain>(
//       "QelMCardManage.ConfigMaintain");
//   auto settings = config->getConfigInfo("VIP");     // FKey -> FValue; nullptr when it cannot be read
//   Variant batch(std::string("update t_systemprofile set FValue='1' where FCategory='VIP' and FKey='X'"));
//   bool saved = config->saveConfigInfo(batch);        // False: nothing of the batch remains
//
// Neither member raises: a failed save answers False (the unit of work stays
// marked failed), a failed read answers nullptr. The class has no TransMode.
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
    // all or nothing. True when it ran.
    bool saveConfigInfo(automation::Variant& properties);
    // The settings of a category (setting name to value); empty when the
    // category has no rows.
    std::shared_ptr<lumo::Dictionary> getConfigInfo(const std::string& category);

private:
    automation::Variant getConfigInfoLate(const std::string& category);
};

}  // namespace QelMCardManage
